#include "IdiomaInicial.h"

#include <array>

#include "GestorConfig.h"
#include "GestorIdiomas.h"
#include "SistemaEntorno.h"
#include "UnitIdioma.h"

namespace {

// One table serves both the Windows identifiers and the locale names.
struct IdiomaConocido {
  std::uint32_t primario;  // primary language identifier (the low ten bits)
  std::string_view iso;    // ISO 639-1 code of the locale names
  std::string_view codigo;
};

constexpr std::array<IdiomaConocido, 8> kIdiomasConocidos{{
    {0x07, "de", "DE"},
    {0x09, "en", "EN"},
    {0x0A, "es", "ES"},
    {0x0C, "fr", "FR"},
    {0x0E, "hu", "HU"},
    {0x10, "it", "IT"},
    {0x13, "nl", "NL"},
    {0x16, "pt", "PT"},
}};

}  // namespace

std::string_view CodigoDeIdiomaWindows(std::uint32_t idIdioma) {
  const std::uint32_t primario = idIdioma & 0x3FF;
  for (const auto& idioma : kIdiomasConocidos)
    if (idioma.primario == primario) return idioma.codigo;
  return {};
}

std::string_view CodigoDeLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const auto fin = locale.find_first_of("_.@");
  const std::string_view lengua = locale.substr(0, fin);
  if (lengua.size() != 2) return {};
  std::string minusculas;
  for (char c : lengua) minusculas += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  for (const auto& idioma : kIdiomasConocidos)
    if (idioma.iso == minusculas) return idioma.codigo;
  return {};
}

void SeleccionaIdiomaInicial(TGestorIdiomas& gestor, TGestorConfig& config,
                             const FuentesIdiomaInicial& fuentes) {
  if (const TConfig* general = config.BuscaConfig("GEN", "KAR")) {
    const std::string& guardado = general->DameValor("IDI");
    if (!guardado.empty()) {
      gestor.PonIdiomaActual(guardado);
      return;
    }
  }
  const std::string_view delUsuario = CodigoDeLocale(plataforma::IdiomaDelEntorno(fuentes.entorno));
  if (!delUsuario.empty()) {
    gestor.PonIdiomaActual(std::string(delUsuario));
    return;
  }
  gestor.PonIdiomaActual("EN");
  gestor.PonIdiomaActual(fuentes.eligeIdioma(gestor));
}

void SeleccionaIdiomaInicial(TGestorIdiomas& gestor, TGestorConfig& config) {
  const plataforma::EntornoProceso entorno;
  // A dialog without a parent window is centred on the screen when it shows.
  SeleccionaIdiomaInicial(gestor, config,
                          {entorno, [](TGestorIdiomas& g) { return TForm3().EligeIdioma(g); }});
}
