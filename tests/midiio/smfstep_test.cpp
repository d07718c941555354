/*
 * Tests midiio's low-level Standard MIDI File walk. readsmfheader locates the header. chunkat
 * frames a chunk from a position and gives its end, which is the position for the next call.
 * trackwalker steps through one track chunk and yields each step's kind, tick, status, data offset
 * and length. The cases cover running status, stray bytes, variable-length deltas, sysex bodies
 * with and without a usable length, end-of-track, chunk framing, lengths cut at the file's end,
 * header timing, and every truncation of a file. The last test checks that channels() batches
 * channel messages without changing what a single-step walk sees.
 */
#include "smfstep.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "EscritorSmf.h"

using prueba::Bytes;
using prueba::EscritorSmf;
using prueba::PistaSmf;

namespace {

// The parts of a step that the tests compare.
struct Visto {
  midiio::stepkind kind;
  std::uint64_t tick;
  std::uint8_t status;
  std::uint32_t length;
};

// Returns the steps of the pista-th track chunk (counting from 0); non-track chunks are not
// counted. The result is empty when there are fewer tracks.
std::vector<Visto> recorre(const Bytes& archivo, int pista = 0) {
  const midiio::bytes f(archivo);
  auto h = midiio::readsmfheader(f);
  EXPECT_TRUE(h.has_value());
  std::vector<Visto> r;
  std::size_t pos = h->firstchunk;
  int n = 0;
  while (auto c = midiio::chunkat(f, pos)) {
    // pos moves on before either continue, so skipped chunks still advance the walk; the loop ends
    // when chunkat finds no chunk.
    pos = c->end;
    if (!c->track) continue;
    // n counts the track chunks seen so far; the post-increment makes pista 0 the first one.
    if (n++ != pista) continue;
    midiio::trackwalker w(f, *c);
    while (auto s = w.next()) r.push_back({s->kind, s->tick, s->status, s->length});
    break;
  }
  return r;
}

// A format 0 file with one track at 96 ticks per quarter; longitud, when given, replaces the chunk
// length written for the track.
Bytes unaPista(const PistaSmf& p, std::optional<std::uint32_t> longitud = std::nullopt) {
  return EscritorSmf().cabecera(0, 1, 96).pista(p, longitud).datos();
}

using K = midiio::stepkind;

// Ticks are 0 (note), 10 (text), 15 (two bytes reusing 0x90), 16 (sysex) and 18 (again reusing
// 0x90), then end of track. That makes six steps, and the status stays 0x90 across the meta and
// sysex events.
TEST(ReglaSmf, RunningStatusSurvivesMetaAndSysex) {
  PistaSmf p;
  p.notaOn(0, 0, 60).texto(10, "A").evento(5, {62, 64}).sysex(1, {0x7E, 0x7F, 0x09, 0x01, 0xF7})
      .evento(2, {64, 0}).fin();
  const auto v = recorre(unaPista(p));
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[2].kind, K::channel);
  EXPECT_EQ(v[2].status, 0x90);
  EXPECT_EQ(v[2].tick, 15u);
  EXPECT_EQ(v[4].kind, K::channel);
  EXPECT_EQ(v[4].tick, 18u);
  EXPECT_EQ(v[5].kind, K::endoftrack);
}

// 0x40 at tick 3 has no status before it to run on, and 0xF4 at tick 7 is undefined. Each is one
// invalid step, and the note is still found at 3 + 4 + 5 = 12.
TEST(ReglaSmf, DataByteWithoutStatusAndUndefinedStatusAreSkippedAlone) {
  PistaSmf p;
  p.evento(3, {0x40}).evento(4, {0xF4}).notaOn(5, 1, 60).fin();
  const auto v = recorre(unaPista(p));
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].kind, K::invalid);
  EXPECT_EQ(v[1].kind, K::invalid);
  EXPECT_EQ(v[2].kind, K::channel);
  EXPECT_EQ(v[2].tick, 12u);
}

// The meta's delta of 96 adds to 480, giving 576, and the note-off's 10 gives 586.
TEST(ReglaSmf, PortEventDeltaCountsLikeAnyOther) {
  PistaSmf p;
  p.notaOn(480, 0, 60).meta(96, 0x21, Bytes{0}).notaOff(10, 0, 60).fin();
  const auto v = recorre(unaPista(p));
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[1].tick, 576u);
  EXPECT_EQ(v[2].tick, 586u);
}

// 0xF2 carries two data bytes and 0xF3 one, and 0xF8 has none. With a delta of 1 each, the note
// lands at tick 4, which shows that no data byte was taken as a delta.
TEST(ReglaSmf, SystemCommonCarriesItsDataBytes) {
  PistaSmf p;
  p.evento(1, {0xF2, 0x10, 0x20}).evento(1, {0xF3, 0x05}).evento(1, {0xF8}).notaOn(1, 0, 60).fin();
  const auto v = recorre(unaPista(p));
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[0].length, 2u);
  EXPECT_EQ(v[1].length, 1u);
  EXPECT_EQ(v[3].kind, K::channel);
  EXPECT_EQ(v[3].tick, 4u);
}

// Each delta byte gives 7 bits. The leading 0x81 contributes 1 shifted three places (1 << 21) and
// the three 0x80s contribute 0. The walk reads four bytes and stops there, even though the last
// has its top bit set.
TEST(ReglaSmf, VariableLengthNumbersStopAtFourBytes) {
  PistaSmf p;
  // Fourth byte with its top bit set still ends the delta; 0x90 is then the status.
  p.bytes({0x81, 0x80, 0x80, 0x80, 0x90, 60, 100}).fin();
  const auto v = recorre(unaPista(p));
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].kind, K::channel);
  EXPECT_EQ(v[0].tick, 1u << 21);
}

// escaneado is true when the body is found by searching for F7 rather than by a length. In "sin
// longitud", 0x7E read as a length would run past the chunk, and the expected body is the five
// bytes through F7.
TEST(ReglaSmf, SysexBodies) {
  struct Caso {
    const char* nombre;
    Bytes evento;
    std::uint32_t longitud;
    bool escaneado;
  };
  const std::vector<Caso> casos = {
      {"con longitud", {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, 5, false},
      {"sin longitud", {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, 5, true},
      {"escape F7", {0xF7, 0x02, 0x43, 0x12}, 2, false},
  };
  for (const auto& c : casos) {
    PistaSmf p;
    // The note after the body is at tick 7, which shows that exactly the body's bytes were
    // consumed.
    p.delta(0).bytes(c.evento).notaOn(7, 0, 60).fin();
    const auto archivo = unaPista(p);
    const midiio::bytes f(archivo);
    auto ch = midiio::chunkat(f, midiio::readsmfheader(f)->firstchunk);
    midiio::trackwalker w(f, *ch);
    auto s = w.next();
    ASSERT_TRUE(s) << c.nombre;
    EXPECT_EQ(s->kind, K::sysex) << c.nombre;
    EXPECT_EQ(s->length, c.longitud) << c.nombre;
    EXPECT_EQ(s->scanned, c.escaneado) << c.nombre;
    auto n = w.next();
    ASSERT_TRUE(n) << c.nombre;
    EXPECT_EQ(n->kind, K::channel) << c.nombre;
    EXPECT_EQ(n->tick, 7u) << c.nombre;
  }
}

// Bodies without a usable length, one after another in a track: each runs to its own F7, and
// the walk looks through each byte of the chunk once, whether an F7 follows or not.
TEST(ReglaSmf, EveryBodyWithoutALengthRunsToItsOwnF7AndEachByteIsSearchedOnce) {
  PistaSmf p;
  // The first two bodies, read by length (0x7E), would pass the chunk's end; scanning gives
  // lengths 3 and 4 through their F7s. Each F0 01 00 has a usable length of one byte, so those
  // 1000 steps are not scanned.
  p.evento(0, {0xF0, 0x7E, 0x01, 0xF7}).evento(0, {0xF0, 0x7E, 0x02, 0x03, 0xF7}).notaOn(7, 0, 60);
  for (int i = 0; i < 1000; ++i) p.evento(0, {0xF0, 0x01, 0x00});  // no F7 after them
  const auto archivo = unaPista(p.fin());
  const midiio::bytes f(archivo);
  const auto chunk = midiio::chunkat(f, midiio::readsmfheader(f)->firstchunk);
  midiio::trackwalker w(f, *chunk);
  std::vector<std::uint32_t> cuerpos;
  std::vector<K> pasos;
  while (auto s = w.next()) {
    pasos.push_back(s->kind);
    if (s->kind == K::sysex && s->scanned) cuerpos.push_back(s->length);
  }
  EXPECT_EQ(cuerpos, (std::vector<std::uint32_t>{3, 4}));
  ASSERT_EQ(pasos.size(), 3u + 1000u + 1u);
  EXPECT_EQ(pasos[2], K::channel);
  EXPECT_EQ(pasos.back(), K::endoftrack);
  // The bytes searched never exceed the chunk's data, so the scanning cost stays linear however
  // many bodies there are.
  EXPECT_LE(w.searched(), chunk->end - chunk->data);
}

TEST(ReglaSmf, EndOfTrackEndsTheWalkAndTheRestOfTheChunkIsSkipped) {
  PistaSmf p;
  // The note written after the end-of-track meta must not be reported.
  p.notaOn(0, 0, 60).fin().notaOn(5, 0, 62);
  const auto v = recorre(unaPista(p));
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1].kind, K::endoftrack);
}

TEST(ReglaSmf, EventPastItsChunkIsBrokenOnce) {
  PistaSmf p;
  p.notaOn(0, 0, 60).meta(1, 0x01, "long text");
  // Declared length cuts the text event short.
  const auto v = recorre(unaPista(p, static_cast<std::uint32_t>(p.datos().size() - 3)));
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1].kind, K::broken);
}

TEST(ReglaSmf, ChunkFraming) {
  PistaSmf a;
  a.notaOn(0, 0, 60).fin();
  PistaSmf b;
  b.notaOn(9, 0, 61).fin();
  // Leading bytes before the header, an alien chunk, and a length one byte too long.
  auto archivo = EscritorSmf()
                     .texto("RIFF....RMIDdata....")
                     .cabecera(1, 2, 96, 10)
                     .chunk("XFIH", Bytes{1, 2, 3})
                     .pista(a, static_cast<std::uint32_t>(a.datos().size() + 1))
                     .pista(b)
                     .datos();
  const midiio::bytes f(archivo);
  auto h = midiio::readsmfheader(f);
  ASSERT_TRUE(h);
  // The 20 leading bytes put the header at offset 20.
  EXPECT_EQ(h->at, 20u);
  EXPECT_EQ(h->ntracks, 2);
  std::vector<std::uint64_t> primeros;
  std::size_t pos = h->firstchunk;
  while (auto c = midiio::chunkat(f, pos)) {
    pos = c->end;
    if (!c->track) continue;
    midiio::trackwalker w(f, *c);
    primeros.push_back(w.next()->tick);
  }
  // Despite the first track's overlong length and the foreign chunk between, both tracks are
  // found, with first ticks 0 and 9.
  EXPECT_EQ(primeros, (std::vector<std::uint64_t>{0, 9}));
}

TEST(ReglaSmf, LengthsPastTheFileAreCut) {
  // 0x80000000 is far past the file, so the chunk is cut at the file's end and marked cut. The
  // track has no end-of-track meta, so the walk stops after the note.
  auto archivo = EscritorSmf().cabecera(0, 1, 96).chunk("MTrk", Bytes{0, 0x90, 60, 100}, 0x80000000u).datos();
  const midiio::bytes f(archivo);
  auto c = midiio::chunkat(f, midiio::readsmfheader(f)->firstchunk);
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->cut);
  EXPECT_EQ(c->end, archivo.size());
  midiio::trackwalker w(f, *c);
  EXPECT_EQ(w.next()->kind, K::channel);
  EXPECT_FALSE(w.next());
}

TEST(ReglaSmf, NoHeader) {
  // Three bytes are too few for a header, so no offset is found.
  const Bytes nada{'M', 'T', 'h'};
  EXPECT_EQ(midiio::findheader(nada), -1);
  EXPECT_FALSE(midiio::readsmfheader(nada));
  const auto corta = EscritorSmf().cabecera(0, 1, 96, 5).datos();
  EXPECT_FALSE(midiio::readsmfheader(corta));
}

// What the player can open, and how ticks become time, from the header alone.
TEST(ReglaSmf, TimingOfTheHeader) {
  using R = midiio::smfrefusal;
  // ticks, tempo and fixed are checked only when refusal is none. For a negative division, the
  // high byte is the negative frame rate and the low byte is ticks per frame. For example, 0xE728
  // is 25 frames of 40 ticks, or 1000 ticks to a one-second quarter.
  struct Caso {
    int formato;
    int division;
    R refusal;
    std::uint32_t ticks;  // per quarter note
    std::uint32_t tempo;  // at the start
    bool fixed;
  } casos[] = {
      {0, 96, R::none, 96, 500000, false},
      {1, 480, R::none, 480, 500000, false},
      {2, 0x7FFF, R::none, 0x7FFF, 500000, false},
      {3, 96, R::format, 0, 500000, false},
      {0xFFFF, 96, R::format, 0, 500000, false},
      {1, 0, R::division, 0, 500000, false},
      {1, 0xE700, R::division, 0, 500000, false},    // 25 frames, 0 ticks per frame
      {1, 0xE728, R::none, 1000, 1000000, true},     // 25 x 40
      {1, 0xE850, R::none, 1920, 1000000, true},     // 24 x 80
      {1, 0xE350, R::none, 2400, 1001000, true},     // 29.97 x 80: 30 frames of 1.001 s / 30
      {1, 0xE2FF, R::none, 7650, 1000000, true},     // 30 x 255
      {0, 0xE201, R::none, 30, 1000000, true},       // 30 x 1
      {1, 0xEC28, R::framerate, 0, 500000, false},   // 20 frames
      {1, 0xFF28, R::framerate, 0, 500000, false},   // 1 frame
      {1, 0x8028, R::framerate, 0, 500000, false},   // 128 frames
      {1, 0xEC00, R::framerate, 0, 500000, false},
  };
  for (const auto& c : casos) {
    // The trace shows the format and the division in hex, so a failing case can be told apart.
    SCOPED_TRACE(testing::Message() << c.formato << " " << std::hex << c.division);
    const auto h = midiio::readsmfheader(EscritorSmf().cabecera(c.formato, 1, c.division).datos());
    ASSERT_TRUE(h);
    const midiio::smftiming t = midiio::timing(*h);
    EXPECT_EQ(t.refusal, c.refusal);
    if (c.refusal != R::none) continue;
    EXPECT_EQ(t.ticksperquarter, c.ticks);
    EXPECT_EQ(t.tempo, c.tempo);
    EXPECT_EQ(t.fixed, c.fixed);
  }
}

// Every prefix of the file, from empty to whole, is parsed. No chunk or step may reach past the
// prefix, and no walk may take 100 steps.
TEST(ReglaSmf, EveryTruncationWalksCleanly) {
  PistaSmf p;
  p.nombre(0, "Words").tempo(0, 400000).letra(10, "Hel-").notaOn(0, 0, 60).sysex(5, {1, 2, 0xF7})
      .evento(1, {62, 70}).letra(10, "lo").fin();
  const auto completo = EscritorSmf().cabecera(1, 1, 480).pista(p).datos();
  for (std::size_t n = 0; n <= completo.size(); ++n) {
    const Bytes cortado(completo.begin(), completo.begin() + static_cast<std::ptrdiff_t>(n));
    const midiio::bytes f(cortado);
    auto h = midiio::readsmfheader(f);
    if (!h) continue;
    std::size_t pos = h->firstchunk;
    while (auto c = midiio::chunkat(f, pos)) {
      ASSERT_LE(c->end, cortado.size());
      midiio::trackwalker w(f, *c);
      int pasos = 0;
      while (auto s = w.next()) {
        ASSERT_LE(s->data + s->length, cortado.size());
        ASSERT_LT(++pasos, 100);
      }
      // Stops when chunkat gives an end that does not move past pos, so a malformed prefix cannot
      // loop forever.
      if (c->end <= pos) break;
      pos = c->end;
    }
  }
}

}  // namespace

namespace {

// A walk that takes channel messages in runs (trackwalker::channels) meets every event at the
// tick, with the status and data, that a walk of single steps meets it, however the track is
// cut: running status, long deltas, data bytes without status, system-exclusive and meta
// events between runs.
TEST(ReglaSmf, ChannelRunsAreWalkedAsSingleSteps) {
  PistaSmf p;
  // The deltas 0x3FFF and 0x4000 are the largest two-byte and the smallest three-byte
  // variable-length numbers.
  p.notaOn(0, 0, 60).evento(200, {62, 70}).evento(0x3FFF, {64, 0}).evento(0x4000, {65, 1}).programa(3, 1, 5)
      .evento(1, {7}).texto(0, "a").evento(1, {66, 2}).evento(2, {0x40}).sysex(0, {1, 0xF7}).evento(0, {0xC2, 9})
      .evento(0, {0xD3, 4}).evento(0, {0xE1, 0, 64}).evento(1, {0xF8}).evento(0, {0xB0, 7, 100}).fin();
  // data is the step's offset in the file, so equal Pasos mean the same bytes were reached.
  struct Paso {
    std::uint64_t tick;
    std::uint8_t status;
    std::size_t data;
    bool operator==(const Paso&) const = default;
  };
  const auto completo = EscritorSmf().cabecera(0, 1, 96).pista(p).datos();
  for (std::size_t n = 0; n <= completo.size(); ++n) {
    SCOPED_TRACE(n);
    const Bytes cortado(completo.begin(), completo.begin() + static_cast<std::ptrdiff_t>(n));
    const midiio::bytes f(cortado);
    const auto h = midiio::readsmfheader(f);
    // Prefixes that lack a header or a first chunk have nothing to walk.
    const auto c = h ? midiio::chunkat(f, h->firstchunk) : std::nullopt;
    if (!c) continue;
    std::vector<Paso> uno;
    midiio::trackwalker a(f, *c);
    while (auto s = a.next()) uno.push_back({s->tick, s->status, s->data});
    // In runs of at most `tramo` messages; the tick of each is known only when it ends a run.
    const auto enTramos = [&](std::uint64_t tramo) {
      std::vector<Paso> r;
      midiio::trackwalker b(f, *c);
      for (;;) {
        // The callback gets no tick, so each message is pushed with tick 0. When channels reports
        // a run, only the run's last message receives b.tick().
        if (b.channels(tramo, [&](std::uint8_t status, std::size_t data) { r.push_back({0, status, data}); })) {
          r.back().tick = b.tick();
        }
        // After a run, next() takes the following step. When it returns nothing, the walk is over.
        auto s = b.next();
        if (!s) return r;
        r.push_back({s->tick, s->status, s->data});
      }
    };
    // With runs of one message, every message ends a run and receives its tick, so the whole
    // sequence must match the single-step walk exactly.
    EXPECT_EQ(enTramos(1), uno);
    auto sinTicks = [](std::vector<Paso> v) {
      for (auto& x : v) x.tick = 0;
      return v;
    };
    // With unlimited runs, only each run's last tick is known, so ticks are cleared on both sides
    // and only status and data offsets are compared.
    EXPECT_EQ(sinTicks(enTramos(std::numeric_limits<std::uint64_t>::max())), sinTicks(uno));
  }
}

}  // namespace
