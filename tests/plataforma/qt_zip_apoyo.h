#pragma once
// ZIP archives written byte by byte (stored or deflated entries, Unix modes), so tests can hold
// any name, mode, link or lying size an archive may carry, without tools that refuse them.

#include <QByteArray>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace prueba {

struct EntradaZip {
  std::string nombre;  // "sub/" for a folder
  std::string datos;   // a link's target for a link
  std::uint32_t modo = 0100644;  // st_mode: 0040755 folder, 0120777 link
  std::uint32_t sistema = 3;     // the system that made it: 3 Unix, 0 MS-DOS ("\" between folders)
  bool comprimida = false;       // deflated rather than stored
  // The unpacked size the headers give, when not the real one (a listing that lies).
  std::optional<std::uint32_t> tamanoListado = std::nullopt;
  // The check sum and the method the headers give, when not the real ones (damaged data, a
  // method no unzip knows); the data is stored as it is.
  std::optional<std::uint32_t> crcListado = std::nullopt;
  std::optional<std::uint32_t> metodoListado = std::nullopt;
  // Marked as needing a password (its data stays as it is: nothing here is asked to unpack it).
  bool cifrada = false;
  // Its central record gives its sizes and its place through a ZIP64 extra field.
  bool zip64 = false;
  // Written as to a stream: its local header has no check sum nor sizes, a data descriptor
  // after its data gives them (with its signature or without; with 8-byte sizes and a ZIP64
  // field in the local header).
  enum class Descriptor { Ninguno, ConFirma, SinFirma, Zip64 };
  Descriptor descriptor = Descriptor::Ninguno;
  std::optional<std::uint32_t> crcDescriptor = std::nullopt;  // when it lies
};

// The raw deflate stream of the data: zlib's own stream without its header and checksum.
inline std::string Comprime(const std::string& datos) {
  const QByteArray z = qCompress(reinterpret_cast<const uchar*>(datos.data()), static_cast<qsizetype>(datos.size()), 9);
  return std::string(z.constData() + 6, static_cast<std::size_t>(z.size() - 10));
}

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
    const auto crc = e.crcListado.value_or(Crc32(e.datos));
    const std::string guardados = e.comprimida ? Comprime(e.datos) : e.datos;
    const auto tam = e.tamanoListado.value_or(static_cast<std::uint32_t>(e.datos.size()));
    const auto comprimido = e.comprimida ? static_cast<std::uint32_t>(guardados.size()) : tam;
    const std::uint32_t metodo = e.metodoListado.value_or(e.comprimida ? 8 : 0);
    const auto nombre = static_cast<std::uint32_t>(e.nombre.size());
    const auto desplazamiento = static_cast<std::uint32_t>(zip.size());
    using D = EntradaZip::Descriptor;
    const bool flujo = e.descriptor != D::Ninguno;
    const bool local64 = e.descriptor == D::Zip64;
    const std::uint32_t banderas = (e.cifrada ? 1 : 0) | (flujo ? 8 : 0);
    u32(zip, 0x04034b50); u16(zip, 20); u16(zip, banderas); u16(zip, metodo); u16(zip, 0); u16(zip, 0x21);
    u32(zip, flujo ? 0 : crc); u32(zip, local64 ? 0xFFFFFFFFu : flujo ? 0 : comprimido);
    u32(zip, local64 ? 0xFFFFFFFFu : flujo ? 0 : tam); u16(zip, nombre); u16(zip, local64 ? 20 : 0);
    zip += e.nombre;
    if (local64) {
      u16(zip, 1); u16(zip, 16);
      for (int i = 0; i < 4; ++i) u32(zip, 0);
    }
    zip += guardados;
    if (flujo) {
      if (e.descriptor != D::SinFirma) u32(zip, 0x08074b50);
      u32(zip, e.crcDescriptor.value_or(crc));
      for (const std::uint32_t v : {comprimido, tam}) {
        u32(zip, v);
        if (local64) u32(zip, 0);
      }
    }
    u32(central, 0x02014b50); u16(central, (e.sistema << 8) | 0x1E); u16(central, 20); u16(central, banderas);
    const std::uint32_t aparte = 0xFFFFFFFFu;
    u16(central, metodo); u16(central, 0); u16(central, 0x21); u32(central, crc);
    u32(central, e.zip64 ? aparte : comprimido); u32(central, e.zip64 ? aparte : tam); u16(central, nombre);
    u16(central, e.zip64 ? 28 : 0); u16(central, 0); u16(central, 0);
    u16(central, 0); u32(central, e.modo << 16); u32(central, e.zip64 ? aparte : desplazamiento);
    central += e.nombre;
    if (e.zip64) {
      u16(central, 1); u16(central, 24);
      for (const std::uint32_t v : {tam, comprimido, desplazamiento}) { u32(central, v); u32(central, 0); }
    }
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
