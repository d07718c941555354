#include "TextosEscritorio.h"

#include "GestorIdiomas.h"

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
  std::string texto = idiomas.DameTexto(codigo);
  // The name is put in as plain text, never read as a format.
  if (const auto p = texto.find("%s"); p != std::string::npos) texto.replace(p, 2, resultado.objeto);
  return texto;
}
