#pragma once
// What every stream-reader target does: the input as a whole data file into one root record.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "FlujoComponentes.h"
#include "FlujoMemoria.h"

inline void LeeRaizDeBytes(const std::uint8_t* datos, std::size_t tamano, TObjetoPersistente& raiz) {
  TFlujoMemoria flujo(Bytes(datos, datos + tamano));
  TLectorFlujo lector(flujo);
  try {
    lector.LeeRaiz(raiz);
  } catch (const std::runtime_error&) {
    // A damaged file: the outcome its callers expect (stream or number format errors).
  }
}
