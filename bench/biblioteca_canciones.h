#pragma once
// Songs shaped like the karaoke files of a real collection, for the library benchmarks: about
// 20 KB each, a lyrics track with title and artist tags and three instrument tracks. Song n has
// its own title, so no two of them are the same song to the library.

#include <filesystem>
#include <string>

#include "EscritorSmf.h"

namespace banco {

inline prueba::Bytes CancionReal(int n) {
  prueba::PistaSmf tempo;
  tempo.tempo(0, 500000).compas(0, 4, 4).fin();
  prueba::PistaSmf letra;
  letra.nombre(0, "Words")
      .texto(0, "@TCancion " + std::to_string(n))
      .texto(0, "@TArtista " + std::to_string(n % 700));
  for (int i = 0; i < 240 + n % 30; ++i) letra.letra(48, i % 6 == 0 ? "/pa" : "la ");
  letra.fin();
  prueba::EscritorSmf smf;
  smf.cabecera(1, 5, 96).pista(tempo).pista(letra);
  for (int canal = 0; canal < 3; ++canal) {
    prueba::PistaSmf notas;
    notas.programa(0, canal, 8 * canal + n % 8);
    for (int i = 0; i < 700; ++i) {
      const int nota = 40 + (i * 7 + canal * 5 + n) % 40;
      notas.notaOn(i % 4 == 0 ? 24 : 0, canal, nota).notaOff(24, canal, nota);
    }
    smf.pista(notas.fin());
  }
  return smf.datos();
}

// Writes songs primera .. primera + cuantas - 1 into `carpeta` as "Cancion <n>.kar".
inline void EscribeCanciones(const std::filesystem::path& carpeta, int primera, int cuantas) {
  std::filesystem::create_directories(carpeta);
  for (int n = primera; n < primera + cuantas; ++n)
    prueba::guardaBytes(carpeta / ("Cancion " + std::to_string(n) + ".kar"), CancionReal(n));
}

}  // namespace banco
