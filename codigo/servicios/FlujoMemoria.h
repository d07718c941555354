#pragma once
// A block of bytes with a read/write position: what the data files are read into and written
// from, and what the voice-track list keeps as hexadecimal text. Several streams can follow
// one another in one block, so readers leave the position just behind what they took.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class TFlujoMemoria {
 public:
  TFlujoMemoria() = default;
  explicit TFlujoMemoria(Bytes datos) : datos_(std::move(datos)) {}

  const Bytes& Datos() const noexcept { return datos_; }
  std::size_t Tamano() const noexcept { return datos_.size(); }
  std::size_t Posicion() const noexcept { return posicion_; }
  // A position past the end is taken as the end.
  void PonPosicion(std::size_t posicion) noexcept;
  std::size_t Restantes() const noexcept { return datos_.size() - posicion_; }

  // Writes at the position, overwriting and growing as needed.
  void Escribe(std::span<const std::uint8_t> bytes);
  void EscribeByte(std::uint8_t b) { Escribe(std::span<const std::uint8_t>(&b, 1)); }

  // Takes exactly destino.size() bytes; when fewer remain nothing is taken and false returned.
  bool Lee(std::span<std::uint8_t> destino) noexcept;
  // The next n bytes without copying them (valid until the next write); empty and nothing
  // taken when fewer remain.
  std::span<const std::uint8_t> Toma(std::size_t n) noexcept;

 private:
  Bytes datos_;
  std::size_t posicion_ = 0;
};
