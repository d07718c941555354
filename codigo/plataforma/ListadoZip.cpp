#include "ListadoZip.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <system_error>

namespace plataforma {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kFirmaFinal = 0x06054b50;
constexpr std::uint32_t kFirmaLocalizador64 = 0x07064b50;
constexpr std::uint32_t kFirmaFinal64 = 0x06064b50;
constexpr std::uint32_t kFirmaCentral = 0x02014b50;
constexpr std::uint32_t kFirmaLocal = 0x04034b50;
constexpr std::uint32_t kFirmaDescriptor = 0x08074b50;
constexpr std::uint64_t kConDescriptor = 1u << 3;  // flag: check sum and sizes follow the data
constexpr std::size_t kTamanoCentral = 46;
constexpr std::size_t kTamanoLocal = 30;
// A 32-bit field that says "see the ZIP64 extra field", and the most a 16-bit count holds.
constexpr std::uint64_t kVer64 = 0xFFFFFFFF;
constexpr std::uint64_t kMaximo16 = 0xFFFF;
constexpr std::uint16_t kExtraZip64 = 0x0001;
constexpr const char* kDemasiadosParaCopia =
    "the files that share their names with others are more than one archive holds";
constexpr std::uint32_t kTipoArchivo = 0170000;
constexpr std::uint32_t kTipoEnlace = 0120000;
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

// Fills from the ZIP64 extra field, in the record's order (unpacked size, packed size, local
// header's place), each value that says it is there; how many were found, stopping at the first
// that is not.
int Lee64(const std::string& extra, std::initializer_list<std::uint64_t*> valores) {
  int leidos = 0;
  for (std::size_t p = 0; p + 4 <= extra.size();) {
    const auto largo = static_cast<std::size_t>(Le(extra, p + 2, 2));
    if (p + 4 + largo > extra.size()) break;
    if (Le(extra, p, 2) == kExtraZip64) {
      std::size_t q = p + 4;
      for (std::uint64_t* v : valores) {
        if (*v != kVer64) continue;
        if (q + 8 > p + 4 + largo) break;
        *v = Le(extra, q, 8);
        q += 8;
        ++leidos;
      }
      break;
    }
    p += 4 + largo;
  }
  return leidos;
}

// The extra fields without the ZIP64 one, whose values a copy gives in the record itself.
std::string SinZip64(const std::string& extra) {
  std::string resto;
  for (std::size_t p = 0; p + 4 <= extra.size();) {
    const auto largo = static_cast<std::size_t>(Le(extra, p + 2, 2));
    if (p + 4 + largo > extra.size()) break;
    if (Le(extra, p, 2) != kExtraZip64) resto += extra.substr(p, 4 + largo);
    p += 4 + largo;
  }
  return resto;
}

void Pon(std::string& b, std::size_t p, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[p + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Anade(std::string& b, std::uint64_t v, int bytes) {
  b.append(static_cast<std::size_t>(bytes), '\0');
  Pon(b, b.size() - static_cast<std::size_t>(bytes), v, bytes);
}

// Whether the extra fields hold a ZIP64 one.
bool ConZip64(const std::string& extra) {
  for (std::size_t p = 0; p + 4 <= extra.size();) {
    if (Le(extra, p, 2) == kExtraZip64) return true;
    p += 4 + static_cast<std::size_t>(Le(extra, p + 2, 2));
  }
  return false;
}

// The length of the data descriptor that follows a member's packed data, found at `desde`:
// its signature when it has one, the check sum, then both sizes in 8 bytes each when the local
// header has a ZIP64 field and in 4 otherwise. None when what is there does not give the check
// sum and sizes the member's record gives.
std::optional<std::uint64_t> LargoDescriptor(std::ifstream& f, std::uint64_t desde, std::uint64_t total,
                                             const std::string& extraLocal, std::uint64_t crc, const MiembroZip& m) {
  const int bytes = ConZip64(extraLocal) ? 8 : 4;
  const std::uint64_t sinFirma = 4 + 2 * static_cast<std::uint64_t>(bytes);
  const auto lee = desde <= total ? LeeTrozo(f, desde, std::min<std::uint64_t>(total - desde, sinFirma + 4))
                                  : std::nullopt;
  if (!lee) return std::nullopt;
  const auto es = [&](std::size_t p) {
    return p + sinFirma <= lee->size() && Le(*lee, p, 4) == crc && Le(*lee, p + 4, bytes) == m.comprimido &&
           Le(*lee, p + 4 + static_cast<std::size_t>(bytes), bytes) == m.tamano;
  };
  if (lee->size() >= 4 && Le(*lee, 0, 4) == kFirmaDescriptor && es(4)) return sinFirma + 4;
  if (es(0)) return sinFirma;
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
    m.comprimido = Le(d, q + 20, 4);
    m.desplazamiento = Le(d, q + 42, 4);
    m.registro = posDirectorio - tamanoDirectorio + q;
    m.metodo = static_cast<std::uint16_t>(Le(d, q + 10, 2));
    m.cifrado = (Le(d, q + 8, 2) & 1) != 0;
    m.enlace = ((Le(d, q + 38, 4) >> 16) & kTipoArchivo) == kTipoEnlace;
    // Without its unpacked size a member cannot be held to the limits; without the others it
    // can only not be copied.
    const bool tamanoAparte = m.tamano == kVer64;
    if (Lee64(d.substr(q + 46 + largoNombre, largoExtra), {&m.tamano, &m.comprimido, &m.desplazamiento}) == 0 &&
        tamanoAparte)
      return ilegible;
    miembros.push_back(std::move(m));
    q += 46 + largoNombre + largoExtra + largoComentario;
  }
  return listado;
}

bool CopiaMiembrosZip(const fs::path& origen, const std::vector<const MiembroZip*>& miembros, const fs::path& destino,
                      std::vector<std::string>& danados, MotivoExtraccion& motivo) {
  std::ifstream f(origen, std::ios::binary);
  std::error_code ec;
  const auto total = fs::file_size(origen, ec);
  std::ofstream salida(destino, std::ios::binary | std::ios::trunc);
  const auto falla = [&](int numero) {
    motivo = MotivoExtraccion::PorError(MotivoExtraccion::Tipo::Sistema, numero);
    return false;
  };
  if (ec) return falla(ec.value());
  if (!f || !salida) return falla(errno);
  std::string central;
  std::uint64_t escrito = 0;
  std::uint64_t entradas = 0;
  std::string bloque(std::size_t{1} << 20, '\0');
  for (const MiembroZip* m : miembros) {
    const auto local = m->desplazamiento < total ? LeeTrozo(f, m->desplazamiento, kTamanoLocal) : std::nullopt;
    const auto registro = m->registro < total ? LeeTrozo(f, m->registro, kTamanoCentral) : std::nullopt;
    const std::uint64_t largoLocal =
        local && Le(*local, 0, 4) == kFirmaLocal ? kTamanoLocal + Le(*local, 26, 2) + Le(*local, 28, 2) : 0;
    // Packed data can outgrow its unpacked size by little; more is no member to copy.
    const bool creible = largoLocal > 0 && registro && Le(*registro, 0, 4) == kFirmaCentral &&
                         m->comprimido <= m->tamano + m->tamano / 16 + 1024 && m->comprimido <= total &&
                         m->desplazamiento + largoLocal <= total - m->comprimido;
    const auto resto = creible ? LeeTrozo(f, m->registro + kTamanoCentral,
                                          Le(*registro, 28, 2) + Le(*registro, 30, 2))
                               : std::nullopt;
    // An archive written as a stream gives the check sum and sizes after the data: unzip
    // counts them as part of the member, and they are copied with it.
    std::optional<std::uint64_t> descriptor = 0;
    if (resto && (Le(*local, 6, 2) & kConDescriptor) != 0) {
      const auto extraLocal = LeeTrozo(f, m->desplazamiento + kTamanoLocal + Le(*local, 26, 2), Le(*local, 28, 2));
      descriptor = extraLocal ? LargoDescriptor(f, m->desplazamiento + largoLocal + m->comprimido, total, *extraLocal,
                                                Le(*registro, 16, 4), *m)
                              : std::nullopt;
    }
    if (!resto || !descriptor) {
      danados.push_back(m->nombre);
      continue;
    }
    const std::uint64_t largo = largoLocal + m->comprimido + *descriptor;
    if (entradas == kMaximo16 || escrito + largo >= kVer64) {
      motivo = {MotivoExtraccion::Tipo::Sistema, {kDemasiadosParaCopia}};
      return false;
    }
    // The local header, its name and extra fields, the packed data and its descriptor, as
    // they are.
    f.clear();
    f.seekg(static_cast<std::streamoff>(m->desplazamiento));
    for (std::uint64_t quedan = largo; quedan > 0;) {
      const auto n = static_cast<std::streamsize>(std::min<std::uint64_t>(quedan, bloque.size()));
      if (!f.read(bloque.data(), n)) return falla(errno);
      if (!salida.write(bloque.data(), n)) return falla(errno);
      quedan -= static_cast<std::uint64_t>(n);
    }
    const auto largoNombre = static_cast<std::size_t>(Le(*registro, 28, 2));
    const std::string extra = SinZip64(resto->substr(largoNombre));
    std::string r = *registro;
    Pon(r, 20, m->comprimido, 4);
    Pon(r, 24, m->tamano, 4);
    Pon(r, 30, extra.size(), 2);
    Pon(r, 32, 0, 2);  // no comment
    Pon(r, 34, 0, 2);  // the first disk
    Pon(r, 42, escrito, 4);
    central += r + resto->substr(0, largoNombre) + extra;
    escrito += largo;
    ++entradas;
  }
  if (escrito + central.size() >= kVer64) {
    motivo = {MotivoExtraccion::Tipo::Sistema, {kDemasiadosParaCopia}};
    return false;
  }
  std::string fin;
  Anade(fin, kFirmaFinal, 4);
  Anade(fin, 0, 4);  // this disk, and the directory's
  Anade(fin, entradas, 2);
  Anade(fin, entradas, 2);
  Anade(fin, central.size(), 4);
  Anade(fin, escrito, 4);
  Anade(fin, 0, 2);
  if (!salida.write(central.data(), static_cast<std::streamsize>(central.size())) ||
      !salida.write(fin.data(), static_cast<std::streamsize>(fin.size())) || !salida.flush())
    return falla(errno);
  return true;
}

}  // namespace plataforma
