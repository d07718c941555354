// The config.dat on any bytes, read as the program reads it.
#include <cstddef>
#include <cstdint>

#include "LeeRaiz.h"
#include "GestorConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  TGestorConfig raiz;
  LeeRaizDeBytes(datos, tamano, raiz);
  return 0;
}
