#pragma once
// BMP files written byte by byte: any header, whatever pixel data follows it.

#include <cstdint>
#include <string>
#include <vector>

namespace bmp_prueba {

struct CabeceraBmp {
  std::int32_t ancho = 0;
  std::int32_t alto = 0;  // negative: rows top down
  std::uint16_t bits = 24;
  std::uint32_t compresion = 0;  // 0 none, 1 RLE8
  std::vector<std::uint32_t> paleta;  // 0x00RRGGBB each
};

inline void Pon(std::string& bytes, std::uint32_t valor, int cuantos) {
  for (int i = 0; i < cuantos; ++i) bytes.push_back(static_cast<char>((valor >> (8 * i)) & 0xFF));
}

// A file header, a 40-byte information header, the palette, then datos as they are.
inline std::string Bmp(const CabeceraBmp& c, const std::string& datos) {
  const std::uint32_t inicio = 14 + 40 + 4 * static_cast<std::uint32_t>(c.paleta.size());
  std::string bytes = "BM";
  Pon(bytes, inicio + static_cast<std::uint32_t>(datos.size()), 4);
  Pon(bytes, 0, 4);
  Pon(bytes, inicio, 4);
  Pon(bytes, 40, 4);
  Pon(bytes, static_cast<std::uint32_t>(c.ancho), 4);
  Pon(bytes, static_cast<std::uint32_t>(c.alto), 4);
  Pon(bytes, 1, 2);
  Pon(bytes, c.bits, 2);
  Pon(bytes, c.compresion, 4);
  Pon(bytes, c.compresion == 0 ? 0 : static_cast<std::uint32_t>(datos.size()), 4);
  Pon(bytes, 2835, 4);
  Pon(bytes, 2835, 4);
  Pon(bytes, static_cast<std::uint32_t>(c.paleta.size()), 4);
  Pon(bytes, 0, 4);
  for (std::uint32_t color : c.paleta) Pon(bytes, color, 4);
  return bytes + datos;
}

// 354 bytes whose header claims 16000 x 1000 pixels of 24 bits.
inline std::string BmpEnormeDePocosBytes() {
  return Bmp({16000, 1000, 24, 0, {}}, std::string(300, '\x40'));
}

}  // namespace bmp_prueba
