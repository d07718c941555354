#pragma once
// Why a write was refused (a song's copy, the library index, the settings), in the words the
// user is told: the causes a user meets by their name, any other by the system's own words.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Redaccion.h"

namespace plataforma {

struct CausaEscritura {
  enum class Tipo : std::uint8_t {
    Sistema,      // the system's own words for its error number
    DiscoLleno,   // no room (nor inodes) left
    SinPermiso,   // the user may not write the file or its folder, or the file is immutable
    SoloLectura,  // the file system is mounted read-only
    SinMotivo,    // the call failed without an error number
    FalloDisco,   // the disk or its connection failed (an input/output error)
    // A new kind goes here, with its row in kRedaccionesEscritura.
    NumeroDeTipos
  };
  Tipo tipo = Tipo::SinMotivo;
  std::vector<std::string> valores;
};

// The cause of a write that failed with the system's error number `error` (errno; 0: none).
CausaEscritura CausaDeEscritura(int error);

// The cause a helper program gave in the system's own words as they are written untranslated
// (strerror in the C locale): by its name when a write names it, else in those words.
CausaEscritura CausaDePalabras(std::string_view palabras);

inline constexpr Redaccion<CausaEscritura::Tipo> kRedaccionesEscritura[] = {
    {CausaEscritura::Tipo::Sistema, nullptr, "%s"},
    {CausaEscritura::Tipo::DiscoLleno, "WE1", "the disk is full"},
    {CausaEscritura::Tipo::SinPermiso, "WE2", "you have no permission to write that file or its folder"},
    {CausaEscritura::Tipo::SoloLectura, "WE3", "it is on a read-only disk"},
    {CausaEscritura::Tipo::SinMotivo, "WE4", "the system did not say why"},
    {CausaEscritura::Tipo::FalloDisco, "WTE", "the disk reported an input/output error"},
};
static_assert(Completa(kRedaccionesEscritura));

inline std::string EnIngles(const CausaEscritura& causa) {
  return EnIngles(kRedaccionesEscritura, causa.tipo, causa.valores);
}

}  // namespace plataforma
