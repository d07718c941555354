#pragma once
// ZIP archives written byte by byte (stored entries, Unix modes), so tests can hold any name,
// mode or link an archive may carry, without tools that refuse them.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace prueba {

struct EntradaZip {
  std::string nombre;  // "sub/" for a folder
  std::string datos;   // a link's target for a link
  std::uint32_t modo = 0100644;  // st_mode: 0040755 folder, 0120777 link
};

inline std::uint32_t Crc32(const std::string& datos) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const unsigned char c : datos) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void EscribeZip(const std::filesystem::path& ruta, const std::vector<EntradaZip>& entradas) {
  std::string zip, central;
  const auto u16 = [](std::string& s, std::uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  const auto u32 = [&](std::string& s, std::uint32_t v) {
    u16(s, v & 0xFFFF);
    u16(s, v >> 16);
  };
  for (const auto& e : entradas) {
    const auto crc = Crc32(e.datos);
    const auto tam = static_cast<std::uint32_t>(e.datos.size());
    const auto nombre = static_cast<std::uint32_t>(e.nombre.size());
    const auto desplazamiento = static_cast<std::uint32_t>(zip.size());
    u32(zip, 0x04034b50); u16(zip, 10); u16(zip, 0); u16(zip, 0); u16(zip, 0); u16(zip, 0x21);
    u32(zip, crc); u32(zip, tam); u32(zip, tam); u16(zip, nombre); u16(zip, 0);
    zip += e.nombre + e.datos;
    u32(central, 0x02014b50); u16(central, 0x031E); u16(central, 10); u16(central, 0);
    u16(central, 0); u16(central, 0); u16(central, 0x21); u32(central, crc); u32(central, tam);
    u32(central, tam); u16(central, nombre); u16(central, 0); u16(central, 0); u16(central, 0);
    u16(central, 0); u32(central, e.modo << 16); u32(central, desplazamiento);
    central += e.nombre;
  }
  const auto inicioCentral = static_cast<std::uint32_t>(zip.size());
  zip += central;
  u32(zip, 0x06054b50); u16(zip, 0); u16(zip, 0);
  u16(zip, static_cast<std::uint32_t>(entradas.size()));
  u16(zip, static_cast<std::uint32_t>(entradas.size()));
  u32(zip, static_cast<std::uint32_t>(central.size())); u32(zip, inicioCentral); u16(zip, 0);
  std::ofstream(ruta, std::ios::binary) << zip;
}

}  // namespace prueba
