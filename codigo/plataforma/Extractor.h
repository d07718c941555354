#pragma once
// Unpacking an archive of songs: what the installation asks for, so that its tests can give a
// fake. The real extractor is ExtractorZip (Info-ZIP unzip).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CarpetaTrabajo.h"

namespace plataforma {

// One unpacked archive. The work folder lives as long as this does and is then removed whole.
struct ExtraccionArchivo {
  std::unique_ptr<CarpetaTrabajo> carpeta;  // none when it could not be made
  // The regular files at the top of the work folder, by name; none after an error.
  std::vector<std::filesystem::path> archivos;
  // Why the archive could not be unpacked; empty when it was.
  std::string error;

  bool Correcta() const { return error.empty(); }
};

class Extractor {
 public:
  virtual ~Extractor() = default;
  // Unpacks the archive into a fresh private work folder inside the parent folder. Waits for
  // the end while the windows keep painting. Never asks anything (an encrypted archive is an
  // error).
  virtual ExtraccionArchivo Extrae(const std::filesystem::path& archivo,
                                   const std::filesystem::path& carpetaPadre) = 0;
};

}  // namespace plataforma
