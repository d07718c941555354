#pragma once
// The one configuration store of the process: every record of "config.dat", read once at
// start-up and written whole when the main window closes and at shutdown. The store owns
// every record, also those the windows add.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Config.h"
#include "FlujoComponentes.h"

namespace plataforma {
class ArchivosSistema;
}  // namespace plataforma

class TGestorConfig : public TObjetoPersistente {
 public:
  TGestorConfig() = default;
  // The file that LeeDeArchivo and GuardaEnArchivo use (TSistema::DameArchivoConfig).
  explicit TGestorConfig(std::filesystem::path archivo) : archivo_(std::move(archivo)) {}

  const std::filesystem::path& Archivo() const noexcept { return archivo_; }

  // No real settings file comes near this size; a larger one is damaged and is never read whole.
  static constexpr std::size_t kTamanoMaximo = 16u << 20;

  // Appends the records of the file. False when the file cannot be opened or read, or is no
  // regular file; then DameMotivoFallo says why, naming the path. A damaged file (also one
  // larger than kTamanoMaximo) throws EErrorFlujo, and the records read before the damage stay.
  bool LeeDeArchivo();
  const std::string& DameMotivoFallo() const noexcept { return motivoFallo_; }
  // A damaged file that could not be set aside: GuardaEnArchivo refuses to write over it.
  bool EsIntocable() const noexcept { return intocable_; }

  // What LeeORecupera found in the file's place.
  enum class Hallado { Bueno, Falta, Danado };
  // LeeDeArchivo for the start-up, which always ends with a store to run on. A missing file
  // (nothing at all in its place), or one that cannot be read or is damaged (a folder, a pipe,
  // a dangling link, empty, cut short, garbled, far too large), gives the store of the seed
  // file installed with the program (empty when there is none or it is damaged too), which is
  // written in its place at once. What was there is first kept beside it under a dated name
  // (Apartado), so that a kill at any moment leaves either it or the seed; when it cannot be
  // kept, nothing is ever written over it (GuardaEnArchivo refuses). DameMotivoFallo says what
  // was wrong with it, DameFalloEscritura what could not be written.
  Hallado LeeORecupera(const std::filesystem::path& semilla);
  Hallado LeeORecupera(const std::filesystem::path& semilla, plataforma::ArchivosSistema& archivos);
  // Where the damaged file was kept, after LeeORecupera set it aside.
  const std::optional<std::filesystem::path>& Apartado() const noexcept { return apartado_; }
  // Why LeeORecupera could not keep the damaged file or write the seed; empty when it could.
  const std::string& DameFalloEscritura() const noexcept { return falloEscritura_; }
  // The system's error number of the seed's failed write; 0 when it gave none or the write did
  // not fail.
  int DameErrorEscritura() const noexcept { return errorEscritura_; }
  // Replaces the file by the whole store; on failure throws plataforma::EErrorArchivo, with
  // the system's error number (0 for the damaged file kept as it is), and the old file stays
  // as it was.
  void GuardaEnArchivo() const;
  // The same through `archivos`.
  void GuardaEnArchivo(plataforma::ArchivosSistema& archivos) const;

  // Section without regard to case, name exactly; the first in list order, or none.
  TConfig* BuscaConfig(std::string_view seccion, std::string_view nombre);
  // A new record without pairs at the end of the list.
  TConfig& AgregaConfig(std::string seccion, std::string nombre);
  // Removes and destroys the record.
  void EliminaConfig(const TConfig* registro);

  // The names of one section's records, sorted without regard to case; of names equal but
  // for case, the first in list order.
  std::vector<std::string> DameNombresOrdenados(std::string_view seccion) const;

  const std::vector<std::unique_ptr<TConfig>>& Registros() const noexcept { return registros_; }

  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TGestorConfig"; }

 private:
  std::filesystem::path archivo_;
  std::string motivoFallo_;
  std::string falloEscritura_;
  int errorEscritura_ = 0;
  bool intocable_ = false;  // a damaged file that could not be set aside stands in the way
  std::optional<std::filesystem::path> apartado_;
  std::vector<std::unique_ptr<TConfig>> registros_;
};
