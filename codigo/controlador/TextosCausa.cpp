/*
 * Words a write's cause in the current language, using the wordings table for write causes.
 */
#include "TextosCausa.h"

#include "GestorIdiomas.h"

std::string TextoCausaEscritura(const TGestorIdiomas& idiomas, const plataforma::CausaEscritura& causa) {
  return EnIdioma(idiomas, plataforma::kRedaccionesEscritura, causa.tipo, causa.valores);
}
