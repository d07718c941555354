#include "ListadoZip.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace plataforma {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kFirmaFinal = 0x06054b50;
constexpr std::uint32_t kFirmaLocalizador64 = 0x07064b50;
constexpr std::uint32_t kFirmaFinal64 = 0x06064b50;
constexpr std::uint32_t kFirmaCentral = 0x02014b50;
constexpr std::size_t kTamanoFinal = 22;
constexpr std::size_t kComentarioMaximo = 0xFFFF;
// A directory larger than this is no archive of songs: it is not read.
constexpr std::uint64_t kDirectorioMaximo = 64u * 1024u * 1024u;

std::uint64_t Le(const std::string& b, std::size_t p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[p + static_cast<std::size_t>(i)]);
  return v;
}

std::optional<std::string> LeeTrozo(std::ifstream& f, std::uint64_t desde, std::uint64_t cuantos) {
  std::string b(static_cast<std::size_t>(cuantos), '\0');
  f.clear();
  f.seekg(static_cast<std::streamoff>(desde));
  if (!f.read(b.data(), static_cast<std::streamsize>(cuantos))) return std::nullopt;
  return b;
}

// The ZIP64 size in the extra fields, when the 32-bit one says it is there.
std::optional<std::uint64_t> Tamano64(const std::string& extra) {
  for (std::size_t p = 0; p + 4 <= extra.size();) {
    const auto id = Le(extra, p, 2);
    const auto largo = static_cast<std::size_t>(Le(extra, p + 2, 2));
    if (p + 4 + largo > extra.size()) break;
    if (id == 0x0001 && largo >= 8) return Le(extra, p + 4, 8);
    p += 4 + largo;
  }
  return std::nullopt;
}

}  // namespace

ListadoZip LeeListadoZip(const fs::path& archivo) {
  using E = ListadoZip::Estado;
  const ListadoZip ilegible{E::Ilegible, {}};
  std::ifstream f(archivo, std::ios::binary);
  std::error_code ec;
  const auto total = fs::file_size(archivo, ec);
  if (!f || ec) return ilegible;
  if (total < kTamanoFinal) return {E::SinFinal, {}};
  const std::uint64_t cola = std::min<std::uint64_t>(total, kTamanoFinal + kComentarioMaximo);
  const auto fin = LeeTrozo(f, total - cola, cola);
  if (!fin) return ilegible;
  std::size_t p = fin->size() - kTamanoFinal + 1;
  do {
    --p;
  } while (p > 0 && Le(*fin, p, 4) != kFirmaFinal);
  if (Le(*fin, p, 4) != kFirmaFinal) return {E::SinFinal, {}};
  const std::uint64_t posFinal = total - cola + p;
  std::uint64_t entradas = Le(*fin, p + 10, 2);
  std::uint64_t tamanoDirectorio = Le(*fin, p + 12, 4);
  std::uint64_t posDirectorio = posFinal;
  if (entradas == 0xFFFF || tamanoDirectorio == 0xFFFFFFFF || Le(*fin, p + 16, 4) == 0xFFFFFFFF) {
    // ZIP64: the locator just before the end record names where the larger record is.
    if (posFinal < 20) return ilegible;
    const auto localizador = LeeTrozo(f, posFinal - 20, 20);
    if (!localizador || Le(*localizador, 0, 4) != kFirmaLocalizador64) return ilegible;
    posDirectorio = Le(*localizador, 8, 8);
    const auto final64 = posDirectorio < total ? LeeTrozo(f, posDirectorio, 56) : std::nullopt;
    if (!final64 || Le(*final64, 0, 4) != kFirmaFinal64) return ilegible;
    entradas = Le(*final64, 32, 8);
    tamanoDirectorio = Le(*final64, 40, 8);
  }
  // The directory ends where the end record begins, whatever data came before the archive.
  if (tamanoDirectorio > posDirectorio || tamanoDirectorio > kDirectorioMaximo) return ilegible;
  const auto directorio = LeeTrozo(f, posDirectorio - tamanoDirectorio, tamanoDirectorio);
  if (!directorio) return ilegible;

  ListadoZip listado;
  auto& miembros = listado.miembros;
  const std::string& d = *directorio;
  for (std::size_t q = 0; miembros.size() < entradas;) {
    if (q + 46 > d.size() || Le(d, q, 4) != kFirmaCentral) return ilegible;
    const auto largoNombre = static_cast<std::size_t>(Le(d, q + 28, 2));
    const auto largoExtra = static_cast<std::size_t>(Le(d, q + 30, 2));
    const auto largoComentario = static_cast<std::size_t>(Le(d, q + 32, 2));
    if (q + 46 + largoNombre + largoExtra + largoComentario > d.size()) return ilegible;
    MiembroZip m;
    m.nombre = d.substr(q + 46, largoNombre);
    m.tamano = Le(d, q + 24, 4);
    m.metodo = static_cast<std::uint16_t>(Le(d, q + 10, 2));
    if (m.tamano == 0xFFFFFFFF) {
      const auto grande = Tamano64(d.substr(q + 46 + largoNombre, largoExtra));
      if (!grande) return ilegible;
      m.tamano = *grande;
    }
    miembros.push_back(std::move(m));
    q += 46 + largoNombre + largoExtra + largoComentario;
  }
  return listado;
}

}  // namespace plataforma
