/*
 * Tests a tempo map that reads a Standard MIDI File and converts tick positions to milliseconds.
 * Songs are built in memory with the PistaSmf and EscritorSmf helpers, loaded through Tabla, and
 * the results are checked against fixed tables or against referencia, an exact 128-bit sum. The
 * cases cover tempo changes from every track and their order at equal ticks, frame-based division,
 * malformed tempo events, saturation far past the end, and truncated, damaged or corpus files.
 * Where a read fails, the tests still check what the table kept and that conversion never goes
 * back in time.
 */
#include "MidiTimeTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EscritorSmf.h"
#include "RegistroMidi.h"

using prueba::Bytes;
using prueba::EscritorSmf;
using prueba::FlujoMemoria;
using prueba::PistaSmf;

namespace {

// A tempo map over bytes in memory, read once.
struct Tabla {
  // flujo must stay declared before t, because members are built in declaration order and t is
  // handed flujo.get(). read runs once here, and its result is stored in ok.
  explicit Tabla(const Bytes& archivo) : flujo(archivo), t(nullptr, flujo.get()) { ok = t.read(); }
  FlujoMemoria flujo;
  MidiTimeTable t;
  bool ok = false;
};

// tick is absolute, not a delta, and tempo is in microseconds per quarter note.
struct Cambio {
  std::uint64_t tick;
  std::uint32_t tempo;
};

// floor(sum of ticks x tempo / (division x 1000)) in 128 bits, tempo 500000 before the first change.
std::uint64_t referencia(const std::vector<Cambio>& cambios, int division, std::uint64_t t) {
  // 128 bits hold products such as 2^50 ticks times 0xFFFFFF, which is about 2^74 and would
  // overflow 64 bits.
  unsigned __int128 suma = 0;
  std::uint64_t desde = 0;
  std::uint32_t tempo = 500000;
  for (const auto& c : cambios) {
    // A change exactly at t has not yet acted on the span up to t. Changes at one earlier tick are
    // all walked, so the last one sets the tempo. For {192,1000000},{192,250000} and t=288 the sum
    // is 192*500000 + 96*250000 = 120e6, and 120e6/96000 = 1250.
    if (c.tick >= t) break;
    suma += static_cast<unsigned __int128>(c.tick - desde) * tempo;
    desde = c.tick;
    tempo = c.tempo;
  }
  suma += static_cast<unsigned __int128>(t - desde) * tempo;
  // Ticks times microseconds per quarter, divided by ticks per quarter, gives microseconds; a
  // further /1000 gives milliseconds, truncated. For example, 96 ticks at 500000 with division 96
  // is 48e6/96000 = 500.
  return static_cast<std::uint64_t>(suma / (static_cast<unsigned>(division) * 1000u));
}

struct CasoConversion {
  const char* nombre;
  std::vector<Cambio> cambios;  // deltas are taken from the ticks, in one track
  std::vector<std::pair<std::uint64_t, std::uint64_t>> esperado;  // tick, ms
};

// With division 96, one tick at 500000 is 5.2 ms and floors to 5.
const CasoConversion casosConversion[] = {
    {"no tempo event", {}, {{0, 0}, {96, 500}, {1, 5}, {960, 5000}}},
    {"a change to 250000 at tick 192", {{192, 250000}}, {{96, 500}, {192, 1000}, {288, 1250}}},
    {"a change at tick 0 only", {{0, 250000}}, {{0, 0}, {96, 250}, {384, 1000}}},
    {"two changes at one tick: the second is in force",
     {{192, 1000000}, {192, 250000}},
     {{192, 1000}, {288, 1250}}},
};

// Absolute ticks become deltas, so cambios must be ordered by tick. The closing note 1000 ticks
// after the last change makes the song run past it.
Bytes pistaConCambios(const std::vector<Cambio>& cambios, int division, int formato = 0) {
  PistaSmf p;
  std::uint64_t antes = 0;
  for (const auto& c : cambios) {
    p.tempo(static_cast<std::uint32_t>(c.tick - antes), c.tempo);
    antes = c.tick;
  }
  p.notaOn(1000, 0, 60).fin();
  return EscritorSmf().cabecera(formato, 1, division).pista(p).datos();
}

TEST(MidiTimeTable, ConversionCases) {
  for (const auto& c : casosConversion) {
    SCOPED_TRACE(c.nombre);
    Tabla t(pistaConCambios(c.cambios, 96));
    ASSERT_TRUE(t.ok);
    for (const auto& [tick, ms] : c.esperado) {
      EXPECT_EQ(t.t.unittoms(tick), ms) << tick;
      // The repeated call checks that a result does not depend on the call made before it.
      EXPECT_EQ(t.t.unittoms(tick), ms) << "again " << tick;
    }
  }
}

// A format-1 song whose tempo changes are in its second track (one more in the third, at a
// tick the second track also uses), checked against the 128-bit reference at every change,
// next to it and in between.
TEST(MidiTimeTable, TempoChangesOfEveryTrackAgainstTheReference) {
  for (int division : {96, 480, 960}) {
    SCOPED_TRACE(division);
    std::uint32_t semilla = 12345;
    // A fixed-seed linear congruential generator, restarted for each division, so every run builds
    // the same song.
    const auto azar = [&semilla](std::uint32_t n) {
      semilla = semilla * 1103515245u + 12345u;
      return (semilla >> 8) % n;
    };
    PistaSmf notas;
    for (int i = 0; i < 200; ++i) notas.notaOn(azar(500), 0, 60).notaOff(azar(500), 0, 60);
    notas.fin();

    PistaSmf tempos;
    std::vector<Cambio> cambios;
    std::uint64_t tick = 0;
    for (int i = 0; i < 60; ++i) {
      // The first change sits at tick 0. Every seventh delta may be zero, which gives changes
      // sharing a tick; the other deltas are at least 1.
      const std::uint32_t d = i == 0 ? 0 : azar(3000) + (i % 7 == 0 ? 0 : 1);
      const std::uint32_t tempo = 200000 + azar(1500000);
      tick += d;
      tempos.tempo(d, tempo);
      cambios.push_back({tick, tempo});
    }
    tempos.fin();
    // The third track changes the tempo at the tick of the second track's tenth change; being
    // in a later track it comes after it.
    PistaSmf otra;
    // As the track's only event, its delta equals the absolute tick.
    otra.tempo(static_cast<std::uint32_t>(cambios[10].tick), 777777).fin();
    // The copy goes right after index 10, because at an equal tick the later track's change comes
    // after and holds.
    cambios.insert(cambios.begin() + 11, {cambios[10].tick, 777777});

    Tabla t(EscritorSmf().cabecera(1, 3, division).pista(notas).pista(tempos).pista(otra).datos());
    ASSERT_TRUE(t.ok);
    // That is 60 changes in the second track plus 1 in the third.
    ASSERT_EQ(t.t.ntempochanges(), 61);
    // 2^32 and 2^40 lie far past the last change, so they test extending time at the final tempo.
    std::vector<std::uint64_t> ticks{0, 1, tick + 12345, 1ull << 32, 1ull << 40};
    for (const auto& c : cambios) {
      for (std::uint64_t x : {c.tick, c.tick + 1, c.tick + 97}) ticks.push_back(x);
      // c.tick - 1 is skipped at tick 0 so the unsigned value does not wrap.
      if (c.tick > 0) ticks.push_back(c.tick - 1);
    }
    for (std::uint64_t x : ticks) EXPECT_EQ(t.t.unittoms(x), referencia(cambios, division, x)) << x;
  }
}

TEST(MidiTimeTable, AtEqualTicksTrackOrderThenFileOrder) {
  PistaSmf p1;
  p1.tempo(100, 1000000).tempo(0, 400000).notaOn(100, 0, 60).fin();
  PistaSmf p2;
  p2.tempo(100, 250000).fin();
  Tabla t(EscritorSmf().cabecera(1, 2, 100).pista(p1).pista(p2).datos());
  ASSERT_TRUE(t.ok);
  ASSERT_EQ(t.t.ntempochanges(), 3);
  EXPECT_EQ(t.t.tempochanges()[0].tempo, 1000000u);
  EXPECT_EQ(t.t.tempochanges()[1].tempo, 400000u);
  EXPECT_EQ(t.t.tempochanges()[2].tempo, 250000u);
  // Division is 100. The first 100 ticks at 500000 give 500 ms, then 250000, the last change at
  // tick 100, gives 250 ms.
  EXPECT_EQ(t.t.unittoms(200), 500u + 250u);
}

// Format 2's tracks sound together, so they are timed as format 1's: by every track's tempo.
TEST(MidiTimeTable, FormatTwoTakesTheTempoOfEveryTrack) {
  PistaSmf p1;
  p1.tempo(0, 1000000).notaOn(96, 0, 60).fin();
  PistaSmf p2;
  p2.tempo(0, 250000).notaOn(192, 0, 60).fin();
  Tabla t(EscritorSmf().cabecera(2, 2, 96).pista(p1).pista(p2).datos());
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.t.ntempochanges(), 2);
  // 96 ticks at 250000 is 250 ms. maxunit comes from the second track's note at 192, and
  // 192*250000/96000 = 500 ms.
  EXPECT_EQ(t.t.unittoms(96), 250u);  // the later track's change at the same tick holds
  EXPECT_EQ(t.t.maxunit(), 192u);
  EXPECT_EQ(t.t.maxms(), 500u);
}

// A song timed in frames lasts its ticks at frames x ticks per frame a second, whatever its
// tempo events say: a 50 s song is 50 s at every frame rate.
TEST(MidiTimeTable, ASongTimedInFramesKeepsItsRealTimeAndIgnoresTempoEvents) {
  struct Caso {
    int division;
    double ticksPorSegundo;
  } casos[] = {{0xE850, 24 * 80}, {0xE728, 25 * 40}, {0xE350, 30000.0 / 1001 * 80}, {0xE264, 30 * 100}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << std::hex << c.division);
    // The epsilon keeps exact products, such as 50*24*80 = 96000, from being pushed up by
    // rounding.
    const auto ticks = static_cast<std::uint32_t>(std::ceil(50 * c.ticksPorSegundo - 1e-6));
    PistaSmf p1;
    p1.tempo(0, 500000).notaOn(0, 0, 60).tempo(ticks / 2, 250000).notaOff(ticks - ticks / 2, 0, 60).fin();
    PistaSmf p2;
    p2.tempo(100, 1000000).fin();
    Tabla t(EscritorSmf().cabecera(1, 2, c.division).pista(p1).pista(p2).datos());
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.t.ntempochanges(), 0);
    EXPECT_EQ(t.t.maxunit(), ticks);
    EXPECT_EQ(t.t.maxms(), 50000u);
    for (std::uint64_t x : {std::uint64_t{1}, std::uint64_t{ticks} / 3, std::uint64_t{ticks} - 1}) {
      // 1e-9 offsets a double that lands just under an exact integer before truncation.
      EXPECT_EQ(t.t.unittoms(x), static_cast<std::uint64_t>(static_cast<double>(x) * 1000 / c.ticksPorSegundo + 1e-9))
          << x;
    }
  }
}

TEST(MidiTimeTable, ATrackMissingAfterTheFirstFailsTheReadButKeepsItsTempo) {
  PistaSmf p1;
  p1.tempo(0, 250000).notaOn(96, 0, 60).fin();
  PistaSmf p2;
  p2.notaOn(0, 0, 60).fin();
  // The second chunk is not named MTrk, so read fails. The 250000 tempo already read from the
  // first track still turns 96 ticks into 250 ms.
  Tabla t(EscritorSmf().cabecera(1, 2, 96).pista(p1).chunk("XTrk", p2.datos()).datos());
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.t.unittoms(96), 250u);
}

TEST(MidiTimeTable, AFileThatDoesNotExistConvertsEverythingToZero) {
  prueba::CarpetaTemporal c;
  // With no file, file() stays null and every conversion gives 0.
  MidiTimeTable t((c / "no.mid").c_str());
  EXPECT_EQ(t.file(), nullptr);
  EXPECT_FALSE(t.read());
  EXPECT_EQ(t.unittoms(0), 0u);
  EXPECT_EQ(t.unittoms(100000), 0u);
}

TEST(MidiTimeTable, ATempoWithoutThreeBytesOrOfValueZeroIsNoChange) {
  PistaSmf p;
  // The first tempo carries two data bytes and the second has value zero. Neither counts, so the
  // default 500000 gives 500 ms for 96 ticks.
  p.meta(0, 0x51, Bytes{0x03, 0xD0}).meta(0, 0x51, Bytes{0, 0, 0}).notaOn(96, 0, 60).fin();
  Tabla t(EscritorSmf().cabecera(0, 1, 96).pista(p).datos());
  ASSERT_TRUE(t.ok);
  EXPECT_EQ(t.t.ntempochanges(), 0);
  EXPECT_EQ(t.t.unittoms(96), 500u);
}

TEST(MidiTimeTable, LongPausesCountAndConversionStaysExactAndSilent) {
  // A delta of 2^25 ticks at the fastest tempo before a change to the slowest, at division 1:
  // a song of half an hour, converted far past its end.
  PistaSmf p;
  // At division 1 the first 2^25 ticks take about 33 ms in all, and then each tick lasts about
  // 16.8 s.
  p.tempo(0, 1).tempo(1u << 25, 0xFFFFFF).notaOn(100, 0, 60).fin();
  Tabla t(EscritorSmf().cabecera(0, 1, 1).pista(p).datos());
  ASSERT_TRUE(t.ok);
  ASSERT_EQ(t.t.ntempochanges(), 2);
  EXPECT_EQ(t.t.tempochanges()[1].unit, 1u << 25);
  EXPECT_EQ(t.t.maxunit(), (1u << 25) + 100u);
  const std::vector<Cambio> cambios{{0, 1}, {1u << 25, 0xFFFFFF}};
  EXPECT_EQ(t.t.maxms(), referencia(cambios, 1, t.t.maxunit()));
  // Stderr is captured to show that no conversion, including the saturating one, prints anything.
  testing::internal::CaptureStderr();
  for (std::uint64_t x : {0ull, 1ull << 25, 1ull << 33, 1ull << 40, 12345678901ull}) {
    EXPECT_EQ(t.t.unittoms(x), referencia(cambios, 1, x)) << x;
  }
  // Past 2^64 milliseconds the result saturates instead of wrapping.
  EXPECT_EQ(t.t.unittoms(1ull << 50), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(MidiTimeTable, ChangesAddedByHandAndCleared) {
  Tabla t(EscritorSmf().cabecera(0, 1, 96).pista(PistaSmf().fin()).datos());
  // The changes sit at 96, 192 and so on up to 576. A change at 96 does not affect tick 96, so 192
  // gives 500 + 250 = 750. Once they are cleared, 192 ticks at 500000 gives 1000.
  for (int i = 0; i < 6; ++i) t.t.addtempochange(96u * (i + 1), 250000);
  EXPECT_EQ(t.t.ntempochanges(), 6);
  EXPECT_EQ(t.t.unittoms(96), 500u);
  EXPECT_EQ(t.t.unittoms(192), 750u);
  t.t.cleartempochanges();
  EXPECT_EQ(t.t.ntempochanges(), 0);
  EXPECT_EQ(t.t.unittoms(192), 1000u);
  t.t.addtactchange(0, 3, 4);
  EXPECT_EQ(t.t.ntactchanges(), 1);
  t.t.cleartactchanges();
  EXPECT_EQ(t.t.ntactchanges(), 0);
}

TEST(MidiTimeTable, TimeSignaturesAreGathered) {
  PistaSmf p;
  p.compas(0, 3, 4).compas(384, 6, 8).fin();
  Tabla t(EscritorSmf().cabecera(0, 1, 96).pista(p).datos());
  ASSERT_EQ(t.t.ntactchanges(), 2);
  EXPECT_EQ(t.t.tactchanges()[1].unit, 384u);
  EXPECT_EQ(t.t.tactchanges()[1].numerator, 6);
  EXPECT_EQ(t.t.tactchanges()[1].denominator, 8);
}

// Conversions never go back in time.
void compruebaMonotona(const MidiTimeTable& t) {
  // About 500 samples, with a step of at least 1, run up to 100 ticks past the last event.
  const std::uint64_t fin = t.maxunit() + 100;
  const std::uint64_t paso = std::max<std::uint64_t>(1, fin / 500);
  std::uint64_t antes = 0;
  for (std::uint64_t x = 0; x <= fin; x += paso) {
    const std::uint64_t ms = t.unittoms(x);
    ASSERT_GE(ms, antes) << x;
    antes = ms;
  }
}

Bytes cancionCompleta() {
  PistaSmf p1;
  p1.nombre(0, "Voz").tempo(0, 600000).compas(0, 3, 4).sysex(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7});
  for (int i = 0; i < 8; ++i) {
    p1.notaOn(48, 0, 60 + i).letra(0, "la").evento(48, {60 + i, 0});
    p1.control(0, 0, 7, 100).bytes({0, 0xE0, 0x00, 0x40, 0, 0xD0, 0x10});
  }
  p1.control(0, 0, 101, 0).control(0, 0, 100, 0).control(0, 0, 6, 2).fin();
  PistaSmf p2;
  p2.tempo(200, 450000).bytes({0, 0xF7, 0x02, 0x43, 0x12, 0, 0xF3, 0x01}).tempo(100, 500000).fin();
  // An unknown chunk comes before the tracks. It must be skipped, because the full file is
  // expected to read successfully.
  return EscritorSmf().cabecera(1, 2, 96).chunk("XFIH", Bytes{1, 2}).pista(p1).pista(p2).datos();
}

TEST(MidiTimeTable, EveryTruncationLoadsOrFailsCleanly) {
  const auto escritor = EscritorSmf().bytes(cancionCompleta());
  const std::size_t total = escritor.datos().size();
  // Every prefix length is tried, from empty up to the whole file, and only the whole file may
  // read successfully in both readers.
  for (std::size_t n = 0; n <= total; ++n) {
    SCOPED_TRACE(n);
    const Bytes cortado = escritor.cortado(n);
    {
      Tabla t(cortado);
      EXPECT_EQ(t.ok, n == total);
      compruebaMonotona(t.t);
    }
    FlujoMemoria f(cortado);
    prueba::RegistroMidi r(f.get());
    EXPECT_EQ(r.read(), n == total);
  }
}

TEST(MidiTimeTable, EveryCorpusFileReadsOrFailsCleanly) {
  const auto archivos = prueba::archivosCorpus();
  // Without a corpus folder, the test is skipped instead of failing.
  if (archivos.empty()) GTEST_SKIP() << "no corpus";
  for (const auto& ruta : archivos) {
    SCOPED_TRACE(ruta.filename().string());
    MidiTimeTable t(ruta.c_str());
    t.read();
    compruebaMonotona(t);
    prueba::Flujo f(std::fopen(ruta.c_str(), "rb"));
    ASSERT_TRUE(f);
    prueba::RegistroMidi r(f.get());
    r.read();
    // Ticks never go back within a track.
    std::uint64_t antes = 0;
    for (std::size_t i = 0; i < r.eventos.size(); ++i) {
      // Ticks restart from zero at each track, so the ordering check is made only within one
      // track.
      if (r.eventos[i].starts_with("trackstart")) antes = 0;
      EXPECT_GE(r.ticks[i], antes);
      antes = r.ticks[i];
    }
  }
}

TEST(MidiTimeTable, DamagedCorpusFilesKeepWhatCouldBeRead) {
  const auto dir = prueba::carpetaCorpus();
  if (dir.empty() || !std::filesystem::exists(dir / "PiDamaged.mid")) GTEST_SKIP() << "no corpus";
  MidiTimeTable pi((dir / "PiDamaged.mid").c_str());
  EXPECT_FALSE(pi.read());
  // A failed read still keeps the events read before the damage, so the song length is non-zero.
  EXPECT_GT(pi.maxunit(), 0u);
  MidiTimeTable sysex((dir / "SysExTest.mid").c_str());
  EXPECT_TRUE(sysex.read());
}

}  // namespace
