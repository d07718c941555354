// The idiomas.dat on any bytes, read as the program reads it.
#include <cstddef>
#include <cstdint>

#include "LeeRaiz.h"
#include "GestorIdiomas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  TGestorIdiomas raiz;
  LeeRaizDeBytes(datos, tamano, raiz);
  return 0;
}
