/*
 * Maps each kind of desktop failure to a language text code and fills that text's placeholder with
 * what was to be opened. Otro alone returns the back-end's own reason, untranslated.
 */
#include "TextosEscritorio.h"

#include "GestorIdiomas.h"
#include "Texto.h"

std::string TextoFalloEscritorio(const TGestorIdiomas& idiomas, const plataforma::ResultadoEscritorio& resultado) {
  using plataforma::FalloEscritorio;
  const char* codigo = nullptr;
  switch (resultado.fallo) {
    case FalloEscritorio::Otro: return resultado.motivo;
    case FalloEscritorio::SinPrograma: codigo = "VT7"; break;
    case FalloEscritorio::NoExisteArchivo: codigo = "VT8"; break;
    case FalloEscritorio::NoExisteCarpeta: codigo = "VT9"; break;
    case FalloEscritorio::NoEsEnlace: codigo = "VTA"; break;
    case FalloEscritorio::SinMezclador: codigo = "VT5"; break;
    case FalloEscritorio::MezcladorNoArranca: codigo = "VT6"; break;
  }
  // Only one value is passed, so the text's first placeholder receives the object's name.
  return plataforma::RellenaHuecos(idiomas.DameTexto(codigo), {resultado.objeto});
}
