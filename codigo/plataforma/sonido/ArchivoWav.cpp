// Writing and reading RIFF WAVE files. Everything in the file is little-endian whatever the
// machine is.

#include "ArchivoWav.h"

#include "SistemaArchivos.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace plataforma {
namespace {

// Size of the header written here: the 12-byte RIFF descriptor, the "fmt " chunk (an 8-byte header
// and a 16-byte body) and the 8-byte "data" chunk header, so 12 + 24 + 8 = 44.
constexpr std::size_t kCabecera = 44;

// Low byte first, so the bytes on disk do not depend on the host's byte order.
void pon16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

void pon32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

std::uint16_t lee16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to 32 bits before its shift, so the top byte never lands in a signed int.
std::uint32_t lee32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

ResultadoWav guardaWav(const std::filesystem::path& ruta, int frecuencia, int canales,
                       std::span<const std::int16_t> muestras) {
  ResultadoWav resultado;
  // Two bytes per sample: 1,000 stereo frames are 2,000 samples and 4,000 bytes.
  const std::uint64_t bytesDatos = muestras.size() * sizeof(std::int16_t);
  // The RIFF size field holds the data bytes plus 36, so the data may be at most 2^32 - 1 - 36
  // bytes. This is checked before the path, so an over-long take reports DemasiadoLarga even when
  // no name was given.
  if (bytesDatos > std::numeric_limits<std::uint32_t>::max() - (kCabecera - 8)) {
    resultado.fallo = ResultadoWav::Fallo::DemasiadoLarga;
    resultado.error = ruta.string();
    return resultado;
  }
  if (ruta.empty()) {
    resultado.fallo = ResultadoWav::Fallo::SinNombre;
    return resultado;
  }
  try {
    EscritorSeguro escritor(ruta);
    // Bytes per frame, also used for the byte rate: stereo gives 4, and 44100 × 4 = 176400 bytes
    // per second.
    const auto alineacion = static_cast<std::uint16_t>(canales * sizeof(std::int16_t));
    std::array<std::uint8_t, kCabecera> cabecera{};
    std::memcpy(&cabecera[0], "RIFF", 4);
    pon32(&cabecera[4], static_cast<std::uint32_t>(bytesDatos + kCabecera - 8));
    std::memcpy(&cabecera[8], "WAVEfmt ", 8);
    pon32(&cabecera[16], 16);
    pon16(&cabecera[20], 1);  // linear PCM
    pon16(&cabecera[22], static_cast<std::uint16_t>(canales));
    pon32(&cabecera[24], static_cast<std::uint32_t>(frecuencia));
    pon32(&cabecera[28], static_cast<std::uint32_t>(frecuencia) * alineacion);
    pon16(&cabecera[32], alineacion);
    pon16(&cabecera[34], 16);
    std::memcpy(&cabecera[36], "data", 4);
    pon32(&cabecera[40], static_cast<std::uint32_t>(bytesDatos));
    escritor.Escribe(cabecera);

    // Written in blocks, so a long take is never copied whole.
    std::array<std::uint8_t, 64 * 1024> bloque{};
    // Each pass converts at most 32,768 samples, half the 64 KiB block at two bytes each. For
    // example, 70,000 samples go out as 32,768, 32,768 and then 4,464.
    for (std::size_t i = 0; i < muestras.size();) {
      const std::size_t n = std::min(bloque.size() / 2, muestras.size() - i);
      for (std::size_t k = 0; k < n; ++k)
        pon16(&bloque[2 * k], static_cast<std::uint16_t>(muestras[i + k]));
      escritor.Escribe(std::span(bloque.data(), 2 * n));
      i += n;
    }
    escritor.Termina();
  } catch (const EErrorArchivo& e) {
    resultado.error = e.what();
    resultado.numeroError = e.Error();
    return resultado;
  }
  resultado.ok = true;
  return resultado;
}

std::optional<ArchivoWav> leeWav(const std::filesystem::path& ruta) {
  std::ifstream entrada(ruta, std::ios::binary);
  if (!entrada) return std::nullopt;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(entrada),
                                        std::istreambuf_iterator<char>()};
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;

  ArchivoWav wav;
  bool hayFormato = false;
  std::size_t pos = 12;
  // Walks the chunks after the 12-byte descriptor. Each chunk is a 4-byte id, a 4-byte length,
  // then the body.
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* id = bytes.data() + pos;
    const std::uint32_t largo = lee32(id + 4);
    const std::size_t cuerpo = pos + 8;
    // The length is compared with what is left rather than added to cuerpo, so the sum cannot
    // overflow. A chunk longer than the rest of the file makes the whole read fail.
    if (largo > bytes.size() - cuerpo) return std::nullopt;
    if (std::memcmp(id, "fmt ", 4) == 0 && largo >= 16) {
      const std::uint8_t* f = bytes.data() + cuerpo;
      wav.formato = lee16(f);
      wav.canales = lee16(f + 2);
      wav.frecuencia = static_cast<int>(lee32(f + 4));
      wav.bytesPorSegundo = lee32(f + 8);
      wav.alineacion = lee16(f + 12);
      wav.bitsPorMuestra = lee16(f + 14);
      hayFormato = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (!hayFormato) return std::nullopt;
      wav.bytesDatos = largo;
      // Samples are kept only for 16-bit PCM; otherwise muestras stays empty and only the header
      // fields come back. An odd last byte is left out.
      if (wav.formato == 1 && wav.bitsPorMuestra == 16) {
        wav.muestras.resize(largo / 2);
        for (std::size_t i = 0; i < wav.muestras.size(); ++i)
          wav.muestras[i] = static_cast<std::int16_t>(lee16(bytes.data() + cuerpo + 2 * i));
      }
      return wav;
    }
    // An odd-length body is followed by one pad byte, so a 7-byte chunk advances 8 + 7 + 1 = 16.
    pos = cuerpo + largo + (largo & 1);
  }
  return std::nullopt;
}

}  // namespace plataforma
