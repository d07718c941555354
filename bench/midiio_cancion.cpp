/*
 * Builds the synthetic MIDI files that the reader benchmarks load. Three song generators add
 * events until an estimate of the file size reaches the requested bytes. A fourth generator writes
 * single-track files made of one repeated byte pattern. Each file is written once into a temporary
 * folder shared by the whole process and cached by its arguments, so every benchmark asking for
 * the same song gets the same path.
 */
#include "midiio_cancion.h"

#include <array>
#include <map>
#include <string_view>
#include <vector>
#include <string>

namespace banco {

namespace {

// The songs are written as at 480 ticks per quarter note, but their headers give a division
// sixteen times as fine: even the largest of them then lasts less than the hours any song is
// bound to, and every reader takes it whole. The bytes are the same.
constexpr int kDivision = 16 * 480;

}  // namespace

prueba::Bytes cancion(std::size_t bytes) {
  prueba::PistaSmf tempo;
  prueba::PistaSmf letra;
  prueba::PistaSmf bajo;
  prueba::PistaSmf piano;
  // The size estimate is 14 header bytes, plus 12 bytes of framing for each of the four tracks,
  // plus the event bytes so far. It is checked again before every beat, so the song stops within
  // one beat past the requested size.
  const auto tam = [&] {
    return 14 + 4 * 12 + tempo.datos().size() + letra.datos().size() + bajo.datos().size() +
           piano.datos().size();
  };
  letra.nombre(0, "Words");
  for (std::uint32_t c = 0; tam() < bytes; ++c) {
    // There is one tempo change per measure of 4*480 ticks, cycling through 13 values from 400000
    // to 520000 us a quarter.
    tempo.tempo(c == 0 ? 0 : 4 * 480, 400000 + (c % 13) * 10000);
    for (int b = 0; b < 4 && tam() < bytes; ++b) {
      letra.letra(b == 0 ? 0 : 480, "la");
      // The note ends as a velocity-0 note-on under running status, 240 ticks after it starts.
      bajo.notaOn(b == 0 ? 0 : 240, 1, 40 + b).evento(240, {40 + b, 0});
      piano.notaOn(0, 0, 60 + b).evento(0, {64 + b, 90}).control(240, 0, 7, 100);
      piano.evento(240, {60 + b, 0});
    }
  }
  prueba::EscritorSmf e;
  e.cabecera(1, 4, kDivision);
  for (auto* p : {&tempo, &letra, &bajo, &piano}) e.pista(p->fin());
  return e.datos();
}

prueba::Bytes cancionSilabica(std::size_t bytes) {
  static constexpr std::array<std::string_view, 8> kSilabas = {"\\Ma", "ry ", "had ", "a ", "lit", "tle ", "lamb,", "/its "};
  prueba::PistaSmf tempo;
  prueba::PistaSmf letra;
  tempo.tempo(0, 500000);
  letra.nombre(0, "Words");
  // This is the same kind of estimate for two tracks, computed again before every note.
  const auto tam = [&] { return 14 + 2 * 8 + tempo.datos().size() + letra.datos().size() + 4; };
  for (std::uint32_t n = 0; tam() < bytes; ++n) {
    const int nota = 60 + static_cast<int>(n % 12);
    // Each note takes 480 ticks: its syllable comes 120 ticks after the previous note's end, the
    // note starts at that tick, and its velocity-0 off comes 360 later. Pitches cycle through
    // 60..71 and syllables through the eight of kSilabas.
    letra.letra(n == 0 ? 0 : 120, kSilabas[n % kSilabas.size()]).notaOn(0, 0, nota).evento(360, {nota, 0});
  }
  prueba::EscritorSmf e;
  e.cabecera(1, 2, kDivision);
  e.pista(tempo.fin()).pista(letra.fin());
  return e.datos();
}

prueba::Bytes cancionNotas(std::size_t bytes) {
  prueba::PistaSmf tempo;
  prueba::PistaSmf letra;
  std::vector<prueba::PistaSmf> pistas(8);
  // With ten tracks, the size is kept as a running total: 14 header bytes plus 8 per track header,
  // with `suma` adding only what a track grew since `antes`. It is checked once per measure, so
  // the song can overshoot by a whole measure of all eight tracks.
  std::size_t tam = 14 + 10 * 8;
  const auto suma = [&](const prueba::PistaSmf& p, std::size_t antes) { tam += p.datos().size() - antes; };
  letra.nombre(0, "Words");
  tempo.tempo(0, 500000);
  for (std::uint32_t c = 0; tam < bytes; ++c) {
    const auto antesLetra = letra.datos().size();
    // There is one syllable per measure, and every eighth one starts with "/".
    letra.letra(c == 0 ? 0 : 4 * 480, c % 8 == 0 ? "/la" : "la ");
    suma(letra, antesLetra);
    for (std::size_t t = 0; t < pistas.size(); ++t) {
      auto& p = pistas[t];
      const auto antes = p.datos().size();
      const int canal = static_cast<int>(t);
      for (int b = 0; b < 8; ++b) {  // eighth notes, three-note chords, running status
        // Track t plays on channel t, with roots from 36+5t to 42+5t; each chord adds the notes 4
        // and 7 above the root by running status.
        const int raiz = 36 + canal * 5 + (b + static_cast<int>(c)) % 7;
        p.notaOn(0, canal, raiz).evento(0, {raiz + 4, 90}).evento(0, {raiz + 7, 90});
        if (b % 4 == 0) p.control(0, canal, 11, 100 - b);
        p.evento(240, {raiz, 0}).evento(0, {raiz + 4, 0}).evento(0, {raiz + 7, 0});
      }
      suma(p, antes);
    }
  }
  prueba::EscritorSmf e;
  // Two tracks for the tempo and the words, then the eight note tracks.
  e.cabecera(1, static_cast<int>(2 + pistas.size()), kDivision);
  e.pista(tempo.fin()).pista(letra.fin());
  for (auto& p : pistas) e.pista(p.fin());
  return e.datos();
}

namespace {

// The folder is created on first use and kept until the process exits, so every path handed out
// stays valid for all benchmarks.
const prueba::CarpetaTemporal& carpetaDelProceso() {
  static const prueba::CarpetaTemporal carpeta;
  return carpeta;
}

// A shape as bytes: `inicio` is written once, `unidad` is repeated, and when `fin` is set an end
// of track follows `deltaFin` ticks after the last unit.
struct PiezasForma {
  prueba::Bytes inicio;
  prueba::Bytes unidad;
  bool fin;
  std::uint32_t deltaFin = 0;
};

PiezasForma piezas(Forma f) {
  switch (f) {
    case Forma::notasEnElTickCero: return {{0x00, 0x90, 0x3C, 0x64}, {0x00, 0x3C, 0x64}, true};
    case Forma::metasVacias: return {{}, {0x00, 0xFF, 0x01, 0x00}, true};
    case Forma::letrasDeUnByte: return {{}, {0x00, 0xFF, 0x05, 0x01, 0x61}, true};
    case Forma::ceros: return {{}, {0x00, 0x00}, false};
    case Forma::notasConElMayorDelta: return {{0x00, 0x90, 0x3C, 0x64}, {0xFF, 0xFF, 0xFF, 0x7F, 0x3C, 0x64}, true};
    case Forma::sysexSinF7: return {{}, {0x00, 0xF0, 0x01, 0x00}, true};
    case Forma::bytes80: return {{}, prueba::Bytes(7, 0x80), false};
    // 96,000 us a quarter at 96 ticks a quarter: a tick is 1 ms.
    case Forma::compasesCadaTick:
      return {{0x00, 0xFF, 0x51, 0x03, 0x01, 0x77, 0x00}, {0x01, 0xFF, 0x58, 0x04, 0x04, 0x08, 0x18, 0x08}, true, 10'000};
  }
  // A value outside the enumeration gets empty pieces.
  return {};
}

}  // namespace

const std::filesystem::path& archivoCancion(std::size_t bytes) {
  static std::map<std::size_t, std::filesystem::path> hechas;
  const auto nombre = "cancion" + std::to_string(bytes) + ".mid";
  // try_emplace inserts only for a size not seen before, so each size's file is written once.
  // std::map keeps the returned reference valid as later sizes are added.
  auto [it, nueva] = hechas.try_emplace(bytes, carpetaDelProceso() / nombre);
  if (nueva) prueba::guardaBytes(it->second, cancion(bytes));
  return it->second;
}

prueba::Bytes forma(Forma f, std::size_t eventos) {
  const PiezasForma p = piezas(f);
  // `inicio` counts as one event and the end of track as another, so only the rest are repeated
  // units. For example, notasEnElTickCero with 5 events gives 4 bytes of note-on, 3 units of 3
  // bytes, then the end of track.
  const std::size_t repetidas = eventos - (p.inicio.empty() ? 0 : 1) - (p.fin ? 1 : 0);
  prueba::Bytes datos = p.inicio;
  datos.reserve(p.inicio.size() + repetidas * p.unidad.size());
  for (std::size_t i = 0; i < repetidas; ++i) datos.insert(datos.end(), p.unidad.begin(), p.unidad.end());
  prueba::PistaSmf pista;
  pista.bytes(datos);
  if (p.fin) pista.fin(p.deltaFin);
  // The file is format 0, with one track at 96 ticks a quarter.
  return prueba::EscritorSmf().cabecera(0, 1, 96).pista(pista).datos();
}

// For example, letrasDeUnByte has 5-byte units, so 60 MB (62,914,560 bytes) gives 12,582,912
// events; framing is not subtracted.
std::size_t eventosEn(Forma f, std::size_t bytes) { return bytes / piezas(f).unidad.size(); }

const std::filesystem::path& archivoForma(Forma f, std::size_t eventos) {
  static std::map<std::pair<Forma, std::size_t>, std::filesystem::path> hechas;
  // The name carries the shape's number and the event count, so each pair gets its own file.
  const auto nombre = "forma" + std::to_string(static_cast<int>(f)) + "-" + std::to_string(eventos) + ".mid";
  auto [it, nueva] = hechas.try_emplace({f, eventos}, carpetaDelProceso() / nombre);
  if (nueva) prueba::guardaBytes(it->second, forma(f, eventos));
  return it->second;
}

void RegistraFormas(const char* tiempo, PruebaDeForma mide, const char* pico, PruebaDeForma pesa) {
  for (const auto& [f, nombre] : formas) {
    // Each row is registered twice, and the function reads 0 or 60 as state.range(0).
    benchmark::RegisterBenchmark((std::string(tiempo) + "/" + nombre).c_str(), mide, f)
        ->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(pico) + "/" + nombre).c_str(), pesa, f)
        ->Arg(0)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);
  }
}

}  // namespace banco
