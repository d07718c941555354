#pragma once
// ZIP archives unpacked by Info-ZIP unzip as ("unzip", "-q", "-n", archive, patterns, "-x",
// exclusions, "-d", work folder), the archive being a plain second name for the chosen file
// inside the work folder, and the patterns what the archive's own listing says may be unpacked.
// A member unzip cannot write (damaged, a name too long for the disk, a method it lacks), a link,
// an encrypted member, a member in a folder and a second member of one name are each refused
// alone; the others are taken.

#include <optional>
#include <string>

#include "Extractor.h"
#include "QuejasUnzip.h"

namespace plataforma {

class ExtractorZip : public Extractor {
 public:
  // The program can be replaced (tests); by default "unzip" found on PATH.
  explicit ExtractorZip(std::string programa = "unzip") : programa_(std::move(programa)) {}

  ExtraccionArchivo Extrae(const std::filesystem::path& archivo,
                           const std::filesystem::path& carpetaPadre,
                           const LimitesExtraccion& limites = {}) override;

  // What unzip's exit code and complaints say went wrong with the whole archive; none for
  // success (0) and for warnings only (1: a "../" or absolute name was cut down to stay inside
  // the folder). unzip's code for a failed write (50) is a full disk only when the disk is.
  static std::optional<MotivoExtraccion> FalloUnzip(int codigo, const QuejasUnzip& quejas, bool discoLleno);

 private:
  std::string programa_;
};

}  // namespace plataforma
