/*
 * Gives each kind of extraction reason an English template with "%s" holes, and fills those holes
 * with the reason's values so the reason can be read in English.
 */
#include "Extractor.h"

#include "Texto.h"

namespace plataforma {

// A kind's English template, with one "%s" for each value its reasons carry: CodigoUnzip takes
// unzip's code, and TerminoAnormal takes the program and then the library's words.
std::string_view PlantillaInglesa(MotivoExtraccion::Tipo tipo) {
  using T = MotivoExtraccion::Tipo;
  switch (tipo) {
    case T::Sistema: return "%s";
    case T::NoExiste: return "the file does not exist";
    case T::DemasiadoGrande: return "it holds more than %s MB of files, far more than any collection of songs";
    case T::SinUnzip: return "the program %s is not installed (install the package unzip)";
    case T::Cifrado: return "the archive is encrypted (archives with a password are not supported)";
    case T::Solapado: return "the archive's entries overlap (a ZIP bomb)";
    case T::Danado: return "the archive is damaged";
    case T::NoEsZip: return "the file is not a ZIP archive, or it is damaged";
    case T::Vacio: return "the archive holds no files";
    case T::DiscoLleno: return "the disk is full";
    case T::MetodoNoSoportado: return "the archive uses a compression method that unzip does not support";
    case T::Interrumpido: return "unzip was interrupted";
    case T::CodigoUnzip: return "unzip failed with code %s";
    case T::EntradaRechazada:
      return "unzip refused an entry (%s): an entry goes through a link or a file of the archive";
    case T::MiembroGrande: return "%s unpacks to more than the archive's listing says";
    case T::SinCarpeta: return "cannot make a work folder: %s";
    case T::CarpetaNoExiste: return "the folder %s does not exist";
    case T::Detenido: return "%s was stopped";
    case T::TerminoAnormal: return "%s ended abnormally: %s";
    case T::ListadoIlegible: return "the archive's list of files cannot be read, so the sizes of its files are not known";
  }
  // Reached by SinPermiso, by every kind from MiembroDanado on, by NumeroDeTipos and by any value
  // outside the enum; the template then shows the first value alone.
  return "%s";
}

std::string EnIngles(const MotivoExtraccion& motivo) {
  // Only `valores` fills the holes; `causa` plays no part here.
  return RellenaHuecos(PlantillaInglesa(motivo.tipo), motivo.valores);
}

}  // namespace plataforma
