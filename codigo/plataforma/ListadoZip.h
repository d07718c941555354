#pragma once
// What a ZIP archive says it holds, read from its central directory without unpacking
// anything, so that sizes can be checked before a single byte is written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plataforma {

struct MiembroZip {
  std::string nombre;        // as stored ("sub/song.kar"; a folder ends with "/")
  std::uint64_t tamano = 0;  // unpacked size as listed (ZIP64 sizes included)
  bool EsCarpeta() const { return !nombre.empty() && nombre.back() == '/'; }
};

// The members listed by the archive's central directory; none when the directory cannot be
// found or read (a damaged or non-ZIP file: the extractor then says what is wrong).
std::optional<std::vector<MiembroZip>> LeeListadoZip(const std::filesystem::path& archivo);

}  // namespace plataforma
