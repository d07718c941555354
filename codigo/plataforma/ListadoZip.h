#pragma once
// What a ZIP archive says it holds, read from its central directory without unpacking
// anything, so that sizes can be checked before a single byte is written; and a second archive
// of chosen members, for unzip to be asked for one member of a name that others share.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Extractor.h"

namespace plataforma {

struct MiembroZip {
  std::string nombre;        // as stored ("sub/song.kar"; a folder ends with "/")
  std::uint64_t tamano = 0;  // unpacked size as listed (ZIP64 sizes included)
  std::uint16_t metodo = 0;  // how it is packed: 0 stored, 8 deflated, others rarer
  bool cifrado = false;      // it needs a password (bit 0 of its flags)
  bool enlace = false;       // its mode, as Unix systems store it, is a symbolic link's
  std::uint64_t comprimido = 0;     // packed size as listed
  std::uint64_t desplazamiento = 0;  // where its local header is
  std::uint64_t registro = 0;        // where its record of the central directory is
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

// Writes `destino`, a new archive of these members of `origen` (as LeeListadoZip listed them),
// each copied as it is packed. A member whose packed data the archive cannot hold, or that is
// listed far larger packed than unpacked, is left out and named in `danados`. False, with why
// in `motivo`, when the new archive cannot be written.
bool CopiaMiembrosZip(const std::filesystem::path& origen, const std::vector<const MiembroZip*>& miembros,
                      const std::filesystem::path& destino, std::vector<std::string>& danados,
                      MotivoExtraccion& motivo);

}  // namespace plataforma
