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

class QComboBox;

class TGestorConfig : public TObjetoPersistente {
 public:
  TGestorConfig() = default;
  // The file that LeeDeArchivo and GuardaEnArchivo use (TSistema::DameArchivoConfig).
  explicit TGestorConfig(std::filesystem::path archivo) : archivo_(std::move(archivo)) {}

  const std::filesystem::path& Archivo() const noexcept { return archivo_; }

  // Appends the records of the file. False when the file cannot be opened or read; then
  // DameMotivoFallo says why, naming the path. A damaged file throws EErrorFlujo, and the
  // records read before the damage stay.
  bool LeeDeArchivo();
  const std::string& DameMotivoFallo() const noexcept { return motivoFallo_; }
  // LeeDeArchivo for the start-up: a damaged file (empty, cut short, garbled) is moved aside
  // under a dated name beside it, and the store starts over from the seed file installed with
  // the program (empty when there is none or it is damaged too), which is written in its
  // place at once. False only when the file cannot be read, or a damaged one cannot be moved
  // aside (DameMotivoFallo).
  bool LeeORecupera(const std::filesystem::path& semilla);
  // Where the damaged file went, after LeeORecupera set it aside.
  const std::optional<std::filesystem::path>& Apartado() const noexcept { return apartado_; }
  // Replaces the file by the whole store; on failure throws plataforma::EErrorArchivo and
  // the old file stays as it was.
  void GuardaEnArchivo() const;

  // Section without regard to case, name exactly; the first in list order, or none.
  TConfig* BuscaConfig(std::string_view seccion, std::string_view nombre);
  // A new record without pairs at the end of the list.
  TConfig& AgregaConfig(std::string seccion, std::string nombre);
  // Removes and destroys the record.
  void EliminaConfig(const TConfig* registro);

  // The names of one section's records, sorted without regard to case; of names equal but
  // for case, the first in list order.
  std::vector<std::string> DameNombresOrdenados(std::string_view seccion) const;
  // Fills the combo box with those names and selects the first (none when empty).
  void RellenaComboNombres(QComboBox& combo, std::string_view seccion) const;

  const std::vector<std::unique_ptr<TConfig>>& Registros() const noexcept { return registros_; }

  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TGestorConfig"; }

 private:
  std::filesystem::path archivo_;
  std::string motivoFallo_;
  std::optional<std::filesystem::path> apartado_;
  std::vector<std::unique_ptr<TConfig>> registros_;
};
