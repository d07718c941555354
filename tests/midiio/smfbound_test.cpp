#include "smfbound.h"

#include <gtest/gtest.h>

#include <vector>

#include "EscritorSmf.h"
#include "MidiTimeTable.h"
#include "RegistroMidi.h"

using prueba::Bytes;
using prueba::EscritorSmf;
using prueba::FlujoMemoria;
using prueba::PistaSmf;

namespace {

midiio::smfmeasure mide(const Bytes& archivo) {
  const midiio::bytes f(archivo);
  const auto h = midiio::readsmfheader(f);
  EXPECT_TRUE(h.has_value());
  return h ? midiio::measure(f, *h) : midiio::smfmeasure{};
}

// The tempo map's length of the same bytes.
std::uint64_t longitudDelMapa(const Bytes& archivo) {
  FlujoMemoria flujo(archivo);
  MidiTimeTable t(nullptr, flujo.get());
  t.read();
  return t.unittoms(mide(archivo).endtick);
}

// Which steps count, which tracks are walked, where each track ends: a byte that starts no
// event is a stray, not an event, and still moves the track's end.
TEST(MedidaSmf, EveryStepOfTheTracksReadCountsButABrokenOneAndStrays) {
  PistaSmf a;
  a.notaOn(0, 0, 60).texto(10, "A").sysex(5, {0x7E, 0xF7}).evento(1, {0xF6}).evento(2, {0xF4}).fin(4);
  PistaSmf b;
  b.letra(100, "x").tempo(0, 250000).bytes({0x00, 0x90, 0x3C});  // a note cut by its chunk's end
  const auto m = mide(EscritorSmf()
                          .cabecera(1, 2, 96)
                          .pista(a)
                          .chunk("XFIH", {1, 2, 3})
                          .pista(b)
                          .pista(PistaSmf().letra(0, "no").fin(99999))  // not declared: not read
                          .datos());
  EXPECT_EQ(m.excess, midiio::smfexcess::none);
  EXPECT_EQ(m.events, 5u + 2u);
  EXPECT_EQ(m.strays, 1u);
  EXPECT_EQ(m.metas, (std::vector<std::uint32_t>{2, 2}));
  EXPECT_EQ(m.endtick, 100u);  // the last event of the second track; the first ends at 22
}

TEST(MedidaSmf, TheLengthIsTheTempoMapsAtTheLatestEndOfATrack) {
  const PistaSmf tempos = PistaSmf().tempo(0, 1'000'000).tempo(480, 250'000).fin(960);
  const PistaSmf otra = PistaSmf().tempo(200, 2'000'000).notaOn(1000, 0, 60).fin(440);
  struct Caso {
    const char* nombre;
    Bytes archivo;
    std::uint64_t ms;
  } casos[] = {
      {"changes in two tracks", EscritorSmf().cabecera(1, 2, 96).pista(tempos).pista(otra).datos(), 0},
      {"format 2: every track's tempo too", EscritorSmf().cabecera(2, 2, 96).pista(tempos).pista(otra).datos(), 0},
      {"timed in frames: one tempo", EscritorSmf().cabecera(1, 2, 0xE728).pista(tempos).pista(otra).datos(), 0},
      {"no track", EscritorSmf().cabecera(1, 0, 96).datos(), 0},
  };
  for (auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.ms = longitudDelMapa(c.archivo);
    const auto m = mide(c.archivo);
    EXPECT_EQ(m.lengthms, c.ms);
  }
  EXPECT_GT(casos[0].ms, 0u);
  EXPECT_EQ(casos[1].ms, casos[0].ms);  // its tracks sound together, as in format 1
  EXPECT_EQ(casos[2].ms, 1640u * 1000u / (25u * 40u));  // 1640 ticks of 1/1000 s
}

// Just within each bound and just past it: the events, and the hours at 120 beats a minute.
TEST(MedidaSmf, TheBoundsHoldUpToTheirValueAndTheCountStopsPastIt) {
  constexpr std::uint32_t kTicksCuatroHoras = midiio::maxhours * 3600 * 2 * 96;
  const auto notas = [](std::uint64_t n) {
    PistaSmf p;
    p.notaOn(0, 0, 60);
    Bytes resto;
    resto.reserve(3 * n);
    for (std::uint64_t i = 1; i < n; ++i) resto.insert(resto.end(), {0x00, 0x3C, 0x64});
    p.bytes(resto);
    return p;
  };
  struct Caso {
    const char* nombre;
    Bytes archivo;
    midiio::smfexcess esperado;
    std::uint64_t eventos;
  } casos[] = {
      {"as many events as the bound", EscritorSmf().cabecera(0, 1, 96).pista(notas(midiio::maxevents - 1).fin()).datos(),
       midiio::smfexcess::none, midiio::maxevents},
      {"one more, in a second track the count never reaches",
       EscritorSmf().cabecera(1, 2, 96).pista(notas(midiio::maxevents).fin()).pista(notas(1000).fin()).datos(),
       midiio::smfexcess::events, midiio::maxevents + 1},
      {"exactly the hours", EscritorSmf().cabecera(0, 1, 96).pista(PistaSmf().notaOn(kTicksCuatroHoras, 0, 60).fin()).datos(),
       midiio::smfexcess::none, 2},
      {"one tick more", EscritorSmf().cabecera(0, 1, 96).pista(PistaSmf().notaOn(kTicksCuatroHoras, 0, 60).fin(1)).datos(),
       midiio::smfexcess::length, 2},
      // A delta and a byte that starts no event: a stray.
      {"as many strays as the bound", EscritorSmf().cabecera(0, 1, 96).pista(PistaSmf().bytes(Bytes(2 * midiio::maxevents, 0)).fin()).datos(),
       midiio::smfexcess::none, 1},
      {"one stray more", EscritorSmf().cabecera(0, 1, 96).pista(PistaSmf().bytes(Bytes(2 * midiio::maxevents + 2, 0)).fin()).datos(),
       midiio::smfexcess::damaged, 0},
      // Each event a note-off after a delta of four bytes that does not end, its data two more.
      {"past the events in a track of 0x80 bytes after a song",
       EscritorSmf().cabecera(1, 2, 96).pista(notas(1000).fin()).pista(PistaSmf().bytes(Bytes(7 * midiio::maxevents, 0x80))).datos(),
       midiio::smfexcess::damaged, midiio::maxevents + 1},
      {"past the events with such a track of half as many",
       EscritorSmf().cabecera(1, 2, 96).pista(notas(midiio::maxevents / 2 + 1000).fin()).pista(PistaSmf().bytes(Bytes(7 * midiio::maxevents / 2, 0x80))).datos(),
       midiio::smfexcess::events, midiio::maxevents + 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto m = mide(c.archivo);
    EXPECT_EQ(m.excess, c.esperado);
    EXPECT_EQ(m.events, c.eventos);
    if (c.esperado == midiio::smfexcess::events) {
      EXPECT_TRUE(m.metas.empty());
    }
  }
}

// A reader of the module refuses such a song whole: nothing of it is reported.
TEST(MedidaSmf, TheReaderReportsNothingOfASongBeyondTheBound) {
  PistaSmf p;
  p.notaOn(0, 0, 60).notaOn(0x0FFFFFFF, 0, 62).notaOn(0x0FFFFFFF, 0, 64).fin();
  FlujoMemoria flujo(EscritorSmf().cabecera(0, 1, 96).pista(p).datos());
  prueba::RegistroMidi r(flujo.get());
  EXPECT_FALSE(r.read());
  EXPECT_EQ(r.excess(), midiio::smfexcess::length);
  EXPECT_EQ(r.mensajes, (std::vector<std::string>{"error: longer than any song lasts"}));
  for (const auto& e : r.eventos) EXPECT_FALSE(e.starts_with("noteon") || e.starts_with("track")) << e;
}

}  // namespace
