/*
 * Words extraction failures: a reason's template is filled with its values, and the whole is
 * placed in the archive message.
 */
#include "TextosExtraccion.h"

#include "GestorIdiomas.h"
#include "Texto.h"
#include "TextosCausa.h"

std::string TextoMotivoExtraccion(const TGestorIdiomas& idiomas, const plataforma::MotivoExtraccion& motivo) {
  std::vector<std::string> valores = motivo.valores;
  // The worded cause is appended after the reason's own values, so it fills the last slot.
  if (motivo.causa) valores.push_back(TextoCausaEscritura(idiomas, *motivo.causa));
  return EnIdioma(idiomas, plataforma::kRedaccionesExtraccion, motivo.tipo, valores);
}

std::string TextoFalloExtraccion(const TGestorIdiomas& idiomas, const plataforma::ExtraccionArchivo& extraccion,
                                 const std::string& nombre) {
  // Without a reason the extractor's error text is returned untranslated; otherwise "VE0" gets the
  // archive name, then the reason.
  if (!extraccion.motivo) return extraccion.error;
  return plataforma::RellenaHuecos(idiomas.DameTexto("VE0"),
                                   {nombre, TextoMotivoExtraccion(idiomas, *extraccion.motivo)});
}
