#pragma once
// What unzip (run with -q) said about the members it could not write, read from its error
// stream, so that one bad member is refused alone while the rest of its archive is taken. Quiet,
// unzip names the member in each such complaint, as the path it wrote it under.

#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

struct QuejaMiembro {
  enum class Tipo {
    Danado,    // its data did not unpack to what the archive stored (check sum, compressed data)
    NoCreado,  // its file could not be made
  };
  Tipo tipo = Tipo::Danado;
  std::string nombre;   // below the folder unzip unpacked into
  std::string sistema;  // for NoCreado, the system's words as unzip gave them
};

struct QuejasUnzip {
  std::vector<QuejaMiembro> miembros;
  // A write failed part way. unzip asks "disk full?" whatever the cause: only the disk can tell.
  bool escrituraFallida = false;
  // A complaint of no one member, or of a form not known here: it may concern the whole archive.
  bool otras = false;
};

// `carpeta` is the folder unzip was told to unpack into ("-d"), as it was given.
QuejasUnzip LeeQuejasUnzip(std::string_view errores, std::string_view carpeta);

}  // namespace plataforma
