#pragma once
// What a ZIP archive says it holds, read from its central directory without unpacking
// anything, so that sizes can be checked before a single byte is written.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace plataforma {

struct MiembroZip {
  std::string nombre;        // as stored ("sub/song.kar"; a folder ends with "/")
  std::uint64_t tamano = 0;  // unpacked size as listed (ZIP64 sizes included)
  std::uint16_t metodo = 0;  // how it is packed: 0 stored, 8 deflated, others rarer
  bool EsCarpeta() const { return !nombre.empty() && nombre.back() == '/'; }
};

struct ListadoZip {
  enum class Estado {
    Leido,
    SinFinal,  // no end record: not a ZIP archive, or cut short
    Ilegible,  // an end record whose directory cannot be read (or is larger than any listing)
  };
  Estado estado = Estado::Leido;
  std::vector<MiembroZip> miembros;  // as the central directory lists them; none unless read
};

ListadoZip LeeListadoZip(const std::filesystem::path& archivo);

}  // namespace plataforma
