/*
 * Keeps one byte block and a single position: writes overwrite and grow from it, reads take from
 * it, and each leaves the position just past the bytes it touched.
 */
#include "FlujoMemoria.h"

#include <algorithm>

void TFlujoMemoria::PonPosicion(std::size_t posicion) noexcept {
  posicion_ = std::min(posicion, datos_.size());
}

void TFlujoMemoria::Escribe(std::span<const std::uint8_t> bytes) {
  const std::size_t fin = posicion_ + bytes.size();
  // Resizing only past the end keeps the bytes after the write: 2 bytes written at position 1 of 5
  // overwrite bytes 1 and 2, and the size stays 5.
  if (fin > datos_.size()) datos_.resize(fin);
  std::copy(bytes.begin(), bytes.end(), datos_.begin() + static_cast<std::ptrdiff_t>(posicion_));
  posicion_ = fin;
}

bool TFlujoMemoria::Lee(std::span<std::uint8_t> destino) noexcept {
  const auto origen = Toma(destino.size());
  if (origen.size() != destino.size()) return false;
  std::copy(origen.begin(), origen.end(), destino.begin());
  return true;
}

std::span<const std::uint8_t> TFlujoMemoria::Toma(std::size_t n) noexcept {
  if (n > Restantes()) return {};
  const std::span<const std::uint8_t> bloque(datos_.data() + posicion_, n);
  posicion_ += n;
  return bloque;
}
