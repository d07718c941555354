/*
 * Attaches voice sources to the engine's mixer only while its output device is open, and detaches
 * them from it.
 */
#include "SalidaVoz.h"

#include "sonido/Mezclador.h"
#include "sonido/SalidaAudio.h"

bool SalidaVozMezclador::Conecta(plataforma::FuenteAudio& fuente) {
  return salida_.abierta() && mezclador_.anadeFuente(&fuente);
}

void SalidaVozMezclador::Desconecta(plataforma::FuenteAudio& fuente) {
  mezclador_.quitaFuente(&fuente);
}
