#include "TextosExtraccion.h"

#include "GestorIdiomas.h"
#include "Texto.h"

std::string TextoMotivoExtraccion(const TGestorIdiomas& idiomas, const plataforma::MotivoExtraccion& motivo) {
  return EnIdioma(idiomas, plataforma::kRedaccionesExtraccion, motivo.tipo, motivo.valores);
}

std::string TextoFalloExtraccion(const TGestorIdiomas& idiomas, const plataforma::ExtraccionArchivo& extraccion,
                                 const std::string& nombre) {
  if (!extraccion.motivo) return extraccion.error;
  return plataforma::RellenaHuecos(idiomas.DameTexto("VE0"),
                                   {nombre, TextoMotivoExtraccion(idiomas, *extraccion.motivo)});
}
