// vocalindorex-indexa: builds "repositorio.dat" for a data folder from the songs below its
// "canciones", the way the library's rebuild does. The installation uses it so the demo songs
// of a fresh data folder are in the library at the first start.
#include <cstdio>

#include "Biblioteca.h"
#include "CausaEscritura.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vocalindorex-indexa <data folder>\n");
    return 2;
  }
  TBiblioteca biblioteca(argv[1]);
  if (!biblioteca.Repositorio.Regenera()) {
    std::fprintf(stderr, "vocalindorex-indexa: no classification below %s/canciones\n", argv[1]);
    return 1;
  }
  // Song numbers end at 65,534: the songs beyond them are named.
  for (const auto& ruta : biblioteca.Repositorio.FueraPorNumeros)
    std::fprintf(stderr, "vocalindorex-indexa: no song number is left for %s\n", ruta.c_str());
  if (!biblioteca.Repositorio.Guarda(true)) {
    const auto causa = plataforma::CausaDeEscritura(biblioteca.Repositorio.FalloIndice().error);
    std::fprintf(stderr, "vocalindorex-indexa: cannot write the index in %s: %s\n", argv[1],
                 plataforma::EnIngles(causa).c_str());
    return 1;
  }
  return 0;
}
