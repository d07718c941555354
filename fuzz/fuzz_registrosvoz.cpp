// The voice-take list an index entry keeps in its tags (a count and that many streams, stored
// as hex): the input is the decoded bytes.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "BibliotecaTemporal.h"
#include "Cadenas.h"
#include "FlujoMemoria.h"
#include "TArchivoInst.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  const auto biblioteca = BibliotecaTemporal();
  TArchivoInst entrada(biblioteca->Contexto);
  const TFlujoMemoria flujo(Bytes(datos, datos + tamano));
  try {
    entrada.PonRegistrosVozHex(FlujoAHex(&flujo));
  } catch (const std::runtime_error&) {
    // A damaged list: the index entry is refused, as the index reader expects.
  }
  return 0;
}
