#pragma once
// The language tables of "idiomas.dat": every text a window, dialog or message shows is looked
// up by a short code in the current interface language. The file comes with the program and is
// only ever read; a code or language it lacks reads "Sin definir", never an error.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CodigosIdioma.h"
#include "FlujoComponentes.h"
#include "Redaccion.h"

// What every lookup of a missing language or code gives.
inline constexpr std::string_view kSinDefinir = "Sin definir";

// The eight interface languages, in the order of the chooser and of the file.
using plataforma::kCodigosIdioma;

// One text: its code, a second text that is carried along unread, and the text shown.
class TTextoIdioma : public TObjetoPersistente {
 public:
  TTextoIdioma() = default;
  TTextoIdioma(std::string codigo, std::string texto, std::string segundoTexto = {});

  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TTextoIdioma"; }

  const std::string& Codigo() const noexcept { return codigo_; }
  const std::string& SegundoTexto() const noexcept { return segundoTexto_; }
  const std::string& Texto() const noexcept { return texto_; }

 private:
  std::string codigo_;
  std::string segundoTexto_;
  std::string texto_;
};

// One language: its code and its texts, owned, in file order.
class TIdioma : public TObjetoPersistente {
 public:
  TIdioma() = default;
  explicit TIdioma(std::string codigo) : codigo_(std::move(codigo)) {}

  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TIdioma"; }

  const std::string& Codigo() const noexcept { return codigo_; }
  const std::vector<std::unique_ptr<TTextoIdioma>>& Textos() const noexcept { return textos_; }
  void AnadeTexto(std::unique_ptr<TTextoIdioma> texto) { textos_.push_back(std::move(texto)); }

  // The first text whose code matches without regard to case, or none.
  const TTextoIdioma* BuscaTexto(std::string_view codigo) const;

 private:
  std::string codigo_;
  std::vector<std::unique_ptr<TTextoIdioma>> textos_;
};

// The one language manager of the process: the languages of the file and the current code.
class TGestorIdiomas : public TObjetoPersistente {
 public:
  TGestorIdiomas() = default;

  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TGestorIdiomas"; }

  // Reads the whole file into this manager, appending its languages. False, adding nothing,
  // when the file cannot be opened or read or is damaged (cut, garbled); then DameMotivoFallo
  // says why, naming the path.
  bool LeeDeArchivo(const std::filesystem::path& archivo);
  const std::string& DameMotivoFallo() const noexcept { return motivoFallo_; }

  const std::vector<std::unique_ptr<TIdioma>>& Idiomas() const noexcept { return idiomas_; }
  void AnadeIdioma(std::unique_ptr<TIdioma> idioma) { idiomas_.push_back(std::move(idioma)); }

  // The first language whose code matches without regard to case, or none.
  const TIdioma* BuscaIdioma(std::string_view codigo) const;

  // The text of a code in a language, or "Sin definir". The reference stays valid while the
  // manager lives; callers copy it.
  const std::string& DameTextoIdioma(std::string_view idioma, std::string_view codigo) const;
  const std::string& DameTexto(std::string_view codigo) const {
    return DameTextoIdioma(idiomaActual_, codigo);
  }

  // The current code is not checked against the languages: an unknown one reads "Sin definir".
  const std::string& DameIdiomaActual() const noexcept { return idiomaActual_; }
  void PonIdiomaActual(std::string codigo) { idiomaActual_ = std::move(codigo); }

 private:
  std::vector<std::unique_ptr<TIdioma>> idiomas_;
  std::string idiomaActual_;
  std::string motivoFallo_;
};

// A reason of a family in the current language, its values put in; the kind without a code
// gives its value as it is.
template <typename Tipo, std::size_t N>
std::string EnIdioma(const TGestorIdiomas& idiomas, const plataforma::Redaccion<Tipo> (&tabla)[N], Tipo tipo,
                     const std::vector<std::string>& valores) {
  const auto& redaccion = plataforma::RedaccionDe(tabla, tipo);
  if (redaccion.codigo == nullptr) return plataforma::RellenaHuecos(redaccion.ingles, valores);
  return plataforma::RellenaHuecos(idiomas.DameTexto(redaccion.codigo), valores);
}
