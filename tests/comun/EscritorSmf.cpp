/*
 * Builds MIDI file bytes for fixtures and handles the files around them. PistaSmf appends events
 * to a byte vector, and each call writes its delta as a variable-length number before the event
 * bytes. EscritorSmf appends the header, chunks and raw bytes in call order, and a track's data
 * becomes an "MTrk" chunk. Helpers patch a header, save and load bytes, create a self-removing
 * temporary folder and list the shared song corpus.
 */
#include "EscritorSmf.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

namespace prueba {

// Seven bits per byte, most significant first, with the top bit set on every byte but the last.
// For 200: the low 7 bits give 0x48, 200>>7 is 1 and gives 0x81, and the reversed result is 0x81
// 0x48. Zero gives the single byte 0x00.
Bytes varlen(std::uint32_t valor) {
  Bytes inverso{static_cast<std::uint8_t>(valor & 0x7F)};
  while ((valor >>= 7) != 0) inverso.push_back(static_cast<std::uint8_t>(0x80 | (valor & 0x7F)));
  return {inverso.rbegin(), inverso.rend()};
}

PistaSmf& PistaSmf::delta(std::uint32_t ticks) { return bytes(varlen(ticks)); }

PistaSmf& PistaSmf::bytes(std::initializer_list<int> b) {
  for (int x : b) datos_.push_back(static_cast<std::uint8_t>(x));
  return *this;
}

PistaSmf& PistaSmf::bytes(const Bytes& b) {
  datos_.insert(datos_.end(), b.begin(), b.end());
  return *this;
}

PistaSmf& PistaSmf::evento(std::uint32_t d, std::initializer_list<int> b) { return delta(d).bytes(b); }

PistaSmf& PistaSmf::notaOn(std::uint32_t d, int canal, int nota, int velocidad) {
  return evento(d, {0x90 | canal, nota, velocidad});
}

PistaSmf& PistaSmf::notaOff(std::uint32_t d, int canal, int nota, int velocidad) {
  return evento(d, {0x80 | canal, nota, velocidad});
}

PistaSmf& PistaSmf::control(std::uint32_t d, int canal, int controlador, int valor) {
  return evento(d, {0xB0 | canal, controlador, valor});
}

PistaSmf& PistaSmf::programa(std::uint32_t d, int canal, int programa) {
  return evento(d, {0xC0 | canal, programa});
}

// Meta layout: delta, 0xFF, the type, the data length as a variable-length number, then the data.
PistaSmf& PistaSmf::meta(std::uint32_t d, int tipo, const Bytes& datos) {
  delta(d).bytes({0xFF, tipo});
  bytes(varlen(static_cast<std::uint32_t>(datos.size())));
  return bytes(datos);
}

PistaSmf& PistaSmf::meta(std::uint32_t d, int tipo, std::string_view datos) {
  return meta(d, tipo, Bytes(datos.begin(), datos.end()));
}

// The three low bytes of the microseconds, most significant first. For 500000 that is 07 A1 20.
PistaSmf& PistaSmf::tempo(std::uint32_t d, std::uint32_t us) {
  return meta(d, 0x51, Bytes{static_cast<std::uint8_t>(us >> 16), static_cast<std::uint8_t>(us >> 8),
                            static_cast<std::uint8_t>(us)});
}

// The exponent is the smallest power of two not below the denominator. For 8 it is 3. A
// denominator that is not a power of two rounds up, so 6 also gives 3.
PistaSmf& PistaSmf::compas(std::uint32_t d, int numerador, int denominador) {
  std::uint8_t exponente = 0;
  while ((1 << exponente) < denominador) ++exponente;
  return meta(d, 0x58, Bytes{static_cast<std::uint8_t>(numerador), exponente, 24, 8});
}

// Writes the body's length but never adds F7, so an unfinished message is possible on purpose.
PistaSmf& PistaSmf::sysex(std::uint32_t d, const Bytes& cuerpo) {
  delta(d).bytes({0xF0});
  bytes(varlen(static_cast<std::uint32_t>(cuerpo.size())));
  return bytes(cuerpo);
}

PistaSmf& PistaSmf::fin(std::uint32_t d) { return evento(d, {0xFF, 0x2F, 0x00}); }

namespace {
// Big-endian 32-bit, as chunk lengths are stored.
void agrega32(Bytes& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}
void agrega16(Bytes& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
}  // namespace

// The length field is written as given. A length above 6 pads the remainder with zeros, so 10 adds
// four. A length below 6 still writes all six fields, so the declared length is shorter than the
// bytes that follow it.
EscritorSmf& EscritorSmf::cabecera(int formato, int pistas, int division, std::uint32_t longitud) {
  texto("MThd");
  agrega32(datos_, longitud);
  agrega16(datos_, formato);
  agrega16(datos_, pistas);
  agrega16(datos_, division);
  for (std::uint32_t i = 6; i < longitud; ++i) datos_.push_back(0);
  return *this;
}

// Passing a length that differs from the data's size yields a chunk whose frame lies, for testing
// how a reader handles it.
EscritorSmf& EscritorSmf::chunk(std::string_view id, const Bytes& datos,
                                std::optional<std::uint32_t> longitud) {
  texto(id);
  agrega32(datos_, longitud.value_or(static_cast<std::uint32_t>(datos.size())));
  return bytes(datos);
}

EscritorSmf& EscritorSmf::pista(const PistaSmf& p, std::optional<std::uint32_t> longitud) {
  return chunk("MTrk", p.datos(), longitud);
}

EscritorSmf& EscritorSmf::bytes(const Bytes& b) {
  datos_.insert(datos_.end(), b.begin(), b.end());
  return *this;
}

EscritorSmf& EscritorSmf::texto(std::string_view t) {
  datos_.insert(datos_.end(), t.begin(), t.end());
  return *this;
}

// n is capped at the data's size, so asking for more returns the whole file.
Bytes EscritorSmf::cortado(std::size_t n) const {
  return Bytes(datos_.begin(), datos_.begin() + static_cast<std::ptrdiff_t>(std::min(n, datos_.size())));
}

void EscritorSmf::guarda(const std::filesystem::path& ruta) const { guardaBytes(ruta, datos_); }

// After "MThd" and the 4-byte length, the format sits at bytes 8–9, the track count at 10–11 and
// the division at 12–13. This is why 14 bytes are required.
Bytes conCabecera(Bytes archivo, int formato, int division) {
  if (archivo.size() < 14) throw std::runtime_error("no header to change");
  archivo[8] = static_cast<std::uint8_t>(formato >> 8);
  archivo[9] = static_cast<std::uint8_t>(formato);
  archivo[12] = static_cast<std::uint8_t>(division >> 8);
  archivo[13] = static_cast<std::uint8_t>(division);
  return archivo;
}

void guardaBytes(const std::filesystem::path& ruta, const Bytes& datos) {
  std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
  // A failed open or write leaves the stream in a failed state, which the check after the write
  // turns into an exception.
  f.write(reinterpret_cast<const char*>(datos.data()), static_cast<std::streamsize>(datos.size()));
  if (!f) throw std::runtime_error("cannot write " + ruta.string());
}

Bytes leeBytes(const std::filesystem::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + ruta.string());
  // Reads the whole file as raw bytes, up to its end.
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

CarpetaTemporal::CarpetaTemporal() {
  std::random_device rd;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    // Retries with new random names until create_directory makes a folder that did not exist,
    // since it returns false for one that does.
    ruta_ = base / ("vocalindorex-prueba-" + std::to_string(rd()));
    if (std::filesystem::create_directory(ruta_)) break;
  }
}

CarpetaTemporal::~CarpetaTemporal() {
  std::error_code ec;
  // Uses the error-code overload so a removal failure does not throw from the destructor.
  std::filesystem::remove_all(ruta_, ec);
}

std::filesystem::path carpetaCorpus() {
#ifdef VOCALINDOREX_CORPUS
  // The path is fixed when the tests are built, and a path that is not a directory counts as
  // absent.
  const std::filesystem::path p = VOCALINDOREX_CORPUS;
  if (std::filesystem::is_directory(p)) return p;
#endif
  return {};
}

std::vector<std::filesystem::path> archivosCorpus() {
  std::vector<std::filesystem::path> r;
  const auto c = carpetaCorpus();
  if (c.empty()) return r;
  for (const auto& e : std::filesystem::directory_iterator(c)) {
    const auto ext = e.path().extension().string();
    // Skips ".md" files and anything that is not a regular file, and sorting keeps the order the
    // same on every run.
    if (e.is_regular_file() && ext != ".md") r.push_back(e.path());
  }
  std::sort(r.begin(), r.end());
  return r;
}

}  // namespace prueba
