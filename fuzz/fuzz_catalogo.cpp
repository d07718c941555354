// The song catalogue on any bytes, read as the program reads it.
#include <cstddef>
#include <cstdint>

#include "LeeRaiz.h"
#include "TBDCanciones.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  TBDCanciones raiz;
  LeeRaizDeBytes(datos, tamano, raiz);
  return 0;
}
