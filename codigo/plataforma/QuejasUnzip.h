#pragma once
// Everything unzip (run with -q) said on its error stream, read here and nowhere else: the
// members it could not write, so that one bad member is refused alone while the rest of its
// archive is taken, and the complaints that concern the whole archive. Quiet, unzip names the
// member in each complaint of one member, as the path it wrote it under.

#include <string>
#include <string_view>
#include <utility>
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
  // It asked for a password the archive's listing gave no sign of.
  bool clave = false;
  // Entries whose data overlap (a ZIP bomb).
  bool solapadas = false;
  // The first entry whose path it refused to make ("checkdir error"), as the archive names it,
  // without unzip's words nor the folder; empty when none.
  std::string entradaRechazada;
  // A complaint of no one member, or of a form not known here: it may concern the whole archive.
  bool otras = false;

  // Whether every complaint was of one member, so that a failure they explain spares the others.
  bool SoloDeMiembros() const {
    return !escrituraFallida && !clave && !solapadas && entradaRechazada.empty() && !otras;
  }
};

// unzip's error stream read one line at a time as it comes, so that every complaint counts
// however much it says, with nothing held but what was found.
class LectorQuejasUnzip {
 public:
  // `carpeta` is the folder unzip was told to unpack into ("-d"), as it was given.
  explicit LectorQuejasUnzip(std::string carpeta) : carpeta_(std::move(carpeta)) {}
  // One line, without its end.
  void Linea(std::string_view linea);
  // A line seen only in part: what it said cannot be judged, so it may concern anything.
  void LineaCortada();
  // The stream ends (one run of unzip): the next line starts afresh.
  void TerminaSalida() { sigue_ = Sigue::Nada; }
  const QuejasUnzip& Quejas() const { return quejas_; }

 private:
  // What an indented line goes on: the system's words of a file not made, or a warning's text.
  enum class Sigue { Nada, NoCreado, Aviso };
  bool Miembro(QuejaMiembro::Tipo tipo, std::string_view ruta);

  std::string carpeta_;
  QuejasUnzip quejas_;
  Sigue sigue_ = Sigue::Nada;
};

// A whole error text, read as the lines above.
QuejasUnzip LeeQuejasUnzip(std::string_view errores, std::string_view carpeta);

}  // namespace plataforma
