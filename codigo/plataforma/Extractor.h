#pragma once
// Unpacking an archive of songs: what the installation asks for, so that its tests can give a
// fake. The real extractor is ExtractorZip (Info-ZIP unzip).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CarpetaTrabajo.h"

namespace plataforma {

// One unpacked archive. The work folder lives as long as this does and is then removed whole.
struct ExtraccionArchivo {
  std::unique_ptr<CarpetaTrabajo> carpeta;  // none when it could not be made
  std::filesystem::path contenido;  // the folder inside it that the archive was unpacked into
  // The regular files at the top of what was unpacked, by name; none after an error.
  std::vector<std::filesystem::path> archivos;
  // Members left packed because the archive lists them larger than the limit, as stored.
  std::vector<std::string> grandes;
  // Why the archive could not be unpacked; empty when it was.
  std::string error;

  bool Correcta() const { return error.empty(); }
};

// How much an unpacking may write, and when it must stop.
struct LimitesExtraccion {
  std::uintmax_t tamanoMiembro = 0;  // larger members are left packed; no file grows past it
  std::uintmax_t tamanoTotal = 0;    // an archive listing more than this is not unpacked
  std::function<bool()> detener;     // asked while it works; true ends it at once
};

class Extractor {
 public:
  virtual ~Extractor() = default;
  // Unpacks the archive, exactly the file named whatever its name, into a fresh private work
  // folder inside the parent folder. Waits for the end while the windows keep painting. Never
  // asks anything (an encrypted archive is an error). Limits of 0 are no limits.
  virtual ExtraccionArchivo Extrae(const std::filesystem::path& archivo,
                                   const std::filesystem::path& carpetaPadre,
                                   const LimitesExtraccion& limites = {}) = 0;
};

}  // namespace plataforma
