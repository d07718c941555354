#pragma once
// Whole-file reads and writes of the data files. A data file is written to a temporary file
// beside it, flushed to disk and renamed over the old one, so a crash or a full disk never
// leaves it empty or cut short. Called from the user-interface thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

class EErrorArchivo : public std::runtime_error {
 public:
  explicit EErrorArchivo(const std::string& motivo, int error = 0) : std::runtime_error(motivo), error_(error) {}
  // The system's error number (errno); 0 when the system did not say.
  int Error() const noexcept { return error_; }

 private:
  int error_;
};

// The whole regular file, or its first `maximo` bytes; none when it cannot be opened or read,
// or is no regular file (a folder, a pipe, a device), with the reason (naming the path) in
// *motivo and the system's error number in *error when given.
std::optional<std::vector<std::uint8_t>> LeeArchivoCompleto(const std::filesystem::path& ruta,
                                                            std::string* motivo = nullptr,
                                                            std::size_t maximo = SIZE_MAX,
                                                            int* error = nullptr);

// What a failed read's error number tells the user: the file is not there (or something on its
// way is no folder), they may not read it or enter a folder on its way, or another fault.
enum class FalloLectura { NoExiste, SinPermiso, Otro };
FalloLectura ClaseDeFalloLectura(int error);

// The mark of every temporary name the program makes: hidden, then the program's own "vx-", so
// that no name a user would choose is ever taken for a leftover.
inline constexpr std::string_view kMarcaTemporal = "vx-";

// A file being replaced piece by piece: the bytes go to a temporary file beside it
// (".<name>.vx-XXXXXX"), and
// Termina flushes that and renames it over the file, so the file is always either the old one
// or the whole new one. Dropped before Termina, it removes the temporary and changes nothing.
// Failures throw EErrorArchivo ("Cannot create file <path>: <reason>", "Cannot write file ...").
class EscritorSeguro {
 public:
  explicit EscritorSeguro(std::filesystem::path destino);
  ~EscritorSeguro();
  EscritorSeguro(const EscritorSeguro&) = delete;
  EscritorSeguro& operator=(const EscritorSeguro&) = delete;

  void Escribe(std::span<const std::uint8_t> datos);
  void Termina();

 private:
  std::filesystem::path destino_;
  std::string temporal_;
  int descriptor_ = -1;
  bool renombrado_ = false;
};

// Replaces the file with these bytes, or leaves it as it was and throws EErrorArchivo.
void EscribeArchivoSeguro(const std::filesystem::path& ruta, std::span<const std::uint8_t> datos);

// Whether `nombre` is `prefijo` followed by the six letters or digits that mkstemp and mkdtemp
// put in place of "XXXXXX".
bool EsNombreDePlantilla(std::string_view nombre, std::string_view prefijo);
// Whether `nombre` is the name of a temporary an EscritorSeguro of the file `archivo` (a plain
// name) makes beside it: ".<archivo>.vx-" and six letters or digits.
bool EsTemporalDeEscritura(std::string_view nombre, std::string_view archivo);

}  // namespace plataforma
