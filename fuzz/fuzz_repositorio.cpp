// The library index on any bytes, read by a library on an empty data folder as at start-up.
#include <cstddef>
#include <cstdint>

#include "BibliotecaTemporal.h"
#include "LeeRaiz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  const auto biblioteca = BibliotecaTemporal();
  LeeRaizDeBytes(datos, tamano, biblioteca->Repositorio);
  return 0;
}
