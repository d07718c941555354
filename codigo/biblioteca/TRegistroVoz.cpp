/*
 * Keeps a voice track's values in step with its tag text, which is all the stream reads and
 * writes; reading a track rebuilds its values from that text.
 */
#include "TRegistroVoz.h"

#include "Etiquetas.h"
#include "RutaGuardada.h"

void TRegistroVoz::ComponeEtiquetas() {
  Etiquetas = ComponeEtiquetasSeguras(
      [this] {
        // The second numbers, 0 and 100, are the fields' own defaults.
        return std::vector<ElementoEtiqueta>{
            {"t", NumeroSiNoEs(Transposicion, 0)},      {"v", NumeroSiNoEs(Velocidad, 100)},
            {"m", NumeroSiNoEs(CanalesSilenciados, 0)}, {"tc", TextoSiNoVacio(Titulo)},
            {"av", TextoSiNoVacio(ArchivoAudio)},
        };
      },
      {&Titulo, &ArchivoAudio});
}

void TRegistroVoz::InterpretaEtiquetas(std::string_view texto) {
  // A tag that does not occur leaves its field as it was, the default on a fresh track.
  Etiquetas = std::string(texto);
  LeeEnteroEtiqueta(Etiquetas, "t", Transposicion);
  LeeEnteroEtiqueta(Etiquetas, "v", Velocidad);
  LeeEnteroEtiqueta(Etiquetas, "m", CanalesSilenciados);
  LeeTextoEtiqueta(Etiquetas, "tc", Titulo);
  LeeTextoEtiqueta(Etiquetas, "av", ArchivoAudio);
}

void TRegistroVoz::LeeDeFlujo(TLectorFlujo& lector) {
  TObjetoPersistente::LeeDeFlujo(lector);
  // The base part comes first in the stream, then the tag text, mirroring GuardaEnFlujo.
  InterpretaEtiquetas(lector.LeeCadena());
}

void TRegistroVoz::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeCadena(Etiquetas);
}

std::filesystem::path TRegistroVoz::RutaAudio() const { return RutaDeSistema(ArchivoAudio); }
