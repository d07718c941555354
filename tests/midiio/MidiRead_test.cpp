/*
 * Tests the MIDI reader through RegistroMidi, which records every event it reports as a text line,
 * every warning or error as a message, and the tick and time at each event. Files are built with
 * EscritorSmf and read from memory. Cases cover event decoding and raw routing under the two flag
 * bytes, the channel reported at each track start, recovery from bad bytes, truncated or oversized
 * chunks, header validation, exact time accumulation and the buffer modes.
 */
#include "MidiRead.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "EscritorSmf.h"
#include "RegistroMidi.h"

using prueba::Bytes;
using prueba::EscritorSmf;
using prueba::FlujoMemoria;
using prueba::PistaSmf;
using prueba::RegistroMidi;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

using Lista = std::vector<std::string>;

// What one reading produced. ok is read()'s result, and ticks and tiempos have one entry per line
// in eventos, in the same order.
struct Lectura {
  bool ok = false;
  Lista eventos;
  Lista mensajes;
  std::vector<std::uint64_t> ticks;
  std::vector<std::uint64_t> tiempos;
};

// a and b go to RegistroMidi as its two flag bytes. saltaPista is the number of the track the
// reader is told to skip.
struct Opciones {
  std::uint8_t a = 0;
  std::uint8_t b = 0;
  bool deltas = false;
  std::uint8_t modo = MidiBuffer::wholefile;
  int saltaPista = 0;
};

// Reads a file from memory with the given options and copies out everything the recorder
// collected.
Lectura lee(const Bytes& archivo, Opciones o = {}) {
  FlujoMemoria f(archivo);
  RegistroMidi r(f.get(), o.modo, o.a, o.b);
  r.conDeltas = o.deltas;
  r.saltaPista = o.saltaPista;
  Lectura l;
  l.ok = r.read();
  l.eventos = r.eventos;
  l.mensajes = r.mensajes;
  l.ticks = r.ticks;
  l.tiempos = r.tiempos;
  return l;
}

// A format-0 file holding the one track.
Bytes unaPista(const PistaSmf& p, int division = 96) {
  return EscritorSmf().cabecera(0, 1, division).pista(p).datos();
}

// The events of the track only: without header, track frame, end of track and end of file.
Lista cuerpo(const Lista& eventos) {
  Lista r;
  for (const auto& e : eventos) {
    if (e.starts_with("header") || e.starts_with("track") || e == "endoftrack" || e == "endoffile") {
      continue;
    }
    r.push_back(e);
  }
  return r;
}

struct CasoEvento {
  const char* nombre;
  std::vector<int> bytes;  // track data before its end-of-track event
  Opciones opciones;
  Lista esperado;
  Lista mensajes;
};

// Bits for the two flag bytes. The cases in the table below show what each one changes in the
// reported events.
constexpr std::uint8_t A_notas = 0x10, A_poly = 0x20, A_control = 0x40, A_programa = 0x80;
constexpr std::uint8_t A_controlTodo = 0x01, A_meta = 0x04, A_sysex = 0x08;
constexpr std::uint8_t B_aftertouch = 0x01, B_pitch = 0x02, B_sistema = 0x04;

// Cases to note: running status outlives meta, sysex and system-common events, and a note-on of
// velocity 0 reports a note-off. With B_sistema set the end-of-track meta itself comes out raw,
// which adds the "raw 255 2: 47 0" line. A bad data value is warned about only the first time in a
// track. The registered-parameter sequence 101/100/6 adds one sensitivity event only when it is
// written out in full and selects parameter 0 0.
const CasoEvento casosEvento[] = {
    {"running status survives a meta event",
     {0, 0x90, 0x3C, 0x40, 0, 0xFF, 0x01, 0x01, 0x41, 0, 0x3E, 0x40},
     {},
     {"noteon 0 60 64", "text 1 text A", "noteon 0 62 64"},
     {}},
    {"running status survives sysex and system common",
     {0, 0x91, 0x3C, 0x40, 0, 0xF0, 0x01, 0xF7, 0, 0xF3, 0x05, 0, 0x3E, 0x40},
     {},
     {"noteon 1 60 64", "sysex 1: 247", "songselect 5", "noteon 1 62 64"},
     {}},
    {"note-on of velocity 0 is a note-off", {0, 0x90, 0x3C, 0x00}, {}, {"noteoff 0 60 0"}, {}},
    {"notes routed raw", {0, 0x90, 0x3C, 0x00}, {.a = A_notas}, {"raw 144 2: 60 0"}, {}},
    {"channel messages",
     {0, 0x83, 0x3C, 0x10, 0, 0xA0, 0x3C, 0x10, 0, 0xD1, 0x20, 0, 0xE2, 0x00, 0x40, 0, 0xC3, 0x05},
     {},
     {"noteoff 3 60 16", "polyaftertouch 0 60 16", "channelaftertouch 1 32", "pitchbend 2 8192",
      "program 3 5"},
     {}},
    {"channel messages routed raw",
     {0, 0xA0, 0x3C, 0x10, 0, 0xD1, 0x20, 0, 0xE2, 0x00, 0x40, 0, 0xC3, 0x05, 0, 0xB0, 7, 9},
     {.a = A_poly | A_programa | A_control, .b = B_aftertouch | B_pitch},
     {"raw 160 2: 60 16", "raw 209 1: 32", "raw 226 2: 0 64", "raw 195 1: 5", "raw 176 2: 7 9"},
     {}},
    {"data values of 0x80 or more are warned about",
     {0, 0x90, 0x80, 0x81, 0, 0xB0, 0x07, 0x80, 0, 0xC0, 0x80},
     {},
     {"noteon 0 128 129", "control 0 7 128", "program 0 128"},
     {"warning: invalid note value used", "warning: invalid note velocity used",
      "warning: invalid control value used", "warning: invalid program used"}},
    {"controllers with and without an operation of their own",
     {0, 0xB0, 0x07, 0x64, 0, 0xB0, 0x50, 0x01},
     {},
     {"control 0 7 100", "control 0 80 1"},
     {}},
    {"pitch-bend sensitivity written out is one event, replayed by the default",
     {0, 0xB0, 0x65, 0x00, 0, 0xB0, 0x64, 0x00, 0, 0xB0, 0x06, 0x0C},
     {.deltas = true},
     {"deltatime 0", "pitchbendsensitivity 0 12", "rpnmsb 0 0", "deltatime 0", "rpnlsb 0 0",
      "deltatime 0", "dataentry 0 12", "deltatime 0"},
     {}},
    {"pitch-bend sensitivity under running status is three events",
     {0, 0xB0, 0x65, 0x00, 0, 0x64, 0x00, 0, 0x06, 0x0C},
     {},
     {"rpnmsb 0 0", "rpnlsb 0 0", "dataentry 0 12"},
     {}},
    {"another registered parameter is three events",
     {0, 0xB0, 0x65, 0x01, 0, 0xB0, 0x64, 0x00, 0, 0xB0, 0x06, 0x0C},
     {},
     {"rpnmsb 0 1", "rpnlsb 0 0", "dataentry 0 12"},
     {}},
    {"every control change to control()",
     {0, 0xB0, 0x65, 0x00, 0, 0xB0, 0x64, 0x00, 0, 0xB0, 0x06, 0x0C},
     {.a = A_controlTodo},
     {"control 0 101 0", "control 0 100 0", "control 0 6 12"},
     {}},
    {"known system-exclusive messages",
     {0, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,
      0, 0xF0, 0x0A, 0x41, 0x17, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7,
      0, 0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x7F, 0x42, 0xF7,
      0, 0xF0, 0x08, 0x43, 0x1F, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7,
      0, 0xF0, 0x0A, 0x41, 0x20, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7},
     {},
     {"gmsystemon", "gsreset", "gsexit", "xgsystemon", "sysex 10: 65 32 66 18 64 0 127 0 65 247"},
     {}},
    {"system exclusive stored without its length is measured to its F7",
     {0, 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7},
     {},
     {"gmsystemon"},
     {}},
    {"system exclusive not compared",
     {0, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7},
     {.a = A_sysex},
     {"sysex 5: 126 127 9 1 247"},
     {}},
    {"system exclusive raw",
     {0, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7},
     {.a = A_sysex, .b = B_sistema},
     {"raw 240 5: 126 127 9 1 247", "raw 255 2: 47 0"},
     {}},
    {"an F7 escape is taken by its length", {0, 0xF7, 0x02, 0x43, 0x12}, {}, {"sysex 2: 67 18"}, {}},
    {"system common and real-time messages",
     {0, 0xF2, 0x01, 0x02, 0, 0xF3, 0x05, 0, 0xF6, 0, 0xF8, 0, 0xFA, 0, 0xFB, 0, 0xFC, 0, 0xFE},
     {},
     {"songposition 257", "songselect 5", "tunerequest", "clock", "start", "resume", "stop",
      "activesensing"},
     {}},
    {"system common routed raw",
     {0, 0xF2, 0x01, 0x02, 0, 0xF8},
     {.b = B_sistema},
     {"raw 242 2: 1 2", "raw 248 0:", "raw 255 2: 47 0"},
     {}},
    {"meta events decoded by type",
     {0, 0xFF, 0x59, 0x02, 0x08, 0x00,  0, 0xFF, 0x59, 0x02, 0xFD, 0x01,
      0, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x18, 0x08,
      0, 0xFF, 0x54, 0x05, 0x61, 0x00, 0x00, 0x00, 0x00,
      0, 0xFF, 0x00, 0x02, 0x00, 0x07,  0, 0xFF, 0x00, 0x01, 0x07,
      0, 0xFF, 0x20, 0x01, 0x05,  0, 0xFF, 0x21, 0x01, 0x02,
      0, 0xFF, 0x03, 0x02, 'V', 'o',  0, 0xFF, 0x05, 0x02, 'l', 'a',  0, 0xFF, 0x0A, 0x01, 'X',
      0, 0xFF, 0x7F, 0x02, 0x01, 0x02,  0, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
     {},
     {"meta 89 2: 8 0", "keysignature -3 1", "timesignature 6 8 24 8", "smpteoffset 3 1 0 0 0 0",
      "sequencenumber 7", "meta 0 1: 7", "channelprefix 5", "port 2", "text 3 trackname Vo",
      "text 5 lyric la", "text 10 - X", "meta 127 2: 1 2", "tempo 500000"},
     {}},
    {"a tempo without three bytes or of value 0 changes nothing",
     {0, 0xFF, 0x51, 0x02, 0x07, 0xA1, 0, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00},
     {},
     {"meta 81 2: 7 161", "meta 81 3: 0 0 0"},
     {}},
    {"meta events undecoded", {0, 0xFF, 0x03, 0x01, 0x41}, {.a = A_meta}, {"meta 3 1: 65"}, {}},
    {"meta events raw from their type byte",
     {0, 0xFF, 0x03, 0x01, 0x41},
     {.b = B_sistema},
     {"raw 255 3: 3 1 65", "raw 255 2: 47 0"},
     {}},
    {"invalid bytes are skipped alone, the first told and the others counted at the track's end",
     {0, 0x40, 0, 0xF1, 0, 0xF4, 0, 0x90, 0x3C, 0x40},
     {},
     {"noteon 0 60 64"},
     {"error: illegal midi command 40", "error: 2 more invalid bytes skipped in track 1"}},
    {"one invalid byte is told alone", {0, 0xF1, 0, 0x90, 0x3C, 0x40}, {}, {"noteon 0 60 64"},
     {"error: unexpected command byte F1"}},
    {"out-of-range values and long pauses are told once per track",
     {0, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x01, 0, 0x90, 0x80, 0x81, 0, 0x90, 0x80, 0x81, 0x88, 0x80, 0x80, 0x00, 0xB0, 0x07, 0x80,
      0x88, 0x80, 0x80, 0x00, 0xB0, 0x07, 0x80, 0, 0xC0, 0x80, 0, 0xC0, 0x80},
     {},
     {"tempo 1", "noteon 0 128 129", "noteon 0 128 129", "largepause 16777216", "control 0 7 128",
      "largepause 16777216", "control 0 7 128", "program 0 128", "program 0 128"},
     {"warning: invalid note value used", "warning: invalid note velocity used",
      "warning: Unrealistic large pause found", "warning: invalid control value used",
      "warning: invalid program used"}},
};

// Names a failing case by its description.
void PrintTo(const CasoEvento& c, std::ostream* os) { *os << c.nombre; }

class EventoDecodificado : public testing::TestWithParam<CasoEvento> {};

TEST_P(EventoDecodificado, SeInformaComoSeEspera) {
  const auto& c = GetParam();
  PistaSmf p;
  // Each byte is appended as given, with no deltas added, and fin() then closes the track.
  for (int b : c.bytes) p.bytes({b});
  p.fin();
  const auto l = lee(unaPista(p), c.opciones);
  EXPECT_THAT(cuerpo(l.eventos), ElementsAreArray(c.esperado));
  EXPECT_THAT(l.mensajes, ElementsAreArray(c.mensajes));
  // read() returns false exactly when the first message is an error. Warnings alone leave it true.
  EXPECT_EQ(l.ok, c.mensajes.empty() || !c.mensajes[0].starts_with("error"));
}

// Test names may hold only letters, digits and underscores, so every other character of the
// description becomes '_'.
INSTANTIATE_TEST_SUITE_P(Eventos, EventoDecodificado, testing::ValuesIn(casosEvento),
                         [](const auto& info) {
                           std::string n;
                           for (char ch : std::string(info.param.nombre)) {
                             n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           }
                           return n;
                         });

TEST(MidiRead, AWholeTrackIsFramedAndEndsTheRead) {
  PistaSmf p;
  p.notaOn(0, 3, 60).notaOff(96, 3, 60).fin();
  const auto l = lee(EscritorSmf().cabecera(0, 1, 96).pista(p).datos());
  EXPECT_TRUE(l.ok);
  // The track start reports chunk length 12 and channel 3. The length is 4 bytes for the note-on
  // at delta 0, 4 for the note-off at delta 96 (which fits in one byte) and 4 for the end of
  // track.
  EXPECT_THAT(l.eventos, ElementsAre("header 0 1 96", "trackstart 1 12 3", "noteon 3 60 100",
                                     "noteoff 3 60 0", "endoftrack", "trackend 1", "endoffile"));
  EXPECT_THAT(l.mensajes, IsEmpty());
}

// A track's channel, given at its start: the one channel its messages use, -1 for none, -2 for
// several, wherever in the track the second one comes.
TEST(MidiRead, ATrackStartsWithTheOneChannelItsMessagesUse) {
  struct Caso {
    const char* nombre;
    PistaSmf pista;
    const char* inicio;
  } casos[] = {
      {"one channel, running status", PistaSmf().notaOn(0, 5, 60).evento(1, {62, 64}).fin(), "trackstart 1 11 5"},
      {"no channel message", PistaSmf().texto(0, "a").fin(), "trackstart 1 9 -1"},
      {"a second channel among messages", PistaSmf().notaOn(0, 1, 60).notaOn(0, 2, 60).fin(), "trackstart 1 12 -2"},
      {"a second channel after a meta event", PistaSmf().notaOn(0, 1, 60).texto(0, "a").notaOn(0, 2, 60).fin(),
       "trackstart 1 17 -2"},
      {"a second channel after a long delta", PistaSmf().notaOn(0, 1, 60).notaOn(0x0FFFFF, 2, 60).fin(),
       "trackstart 1 14 -2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto l = lee(unaPista(c.pista));
    ASSERT_GE(l.eventos.size(), 2u);
    EXPECT_EQ(l.eventos[1], c.inicio);
  }
}

// The reading's progress: every percentage, in order, up to 100.
TEST(MidiRead, ProgressGoesThroughEveryPercentage) {
  // Records every progress value the reader reports.
  struct Avance : MidiRead {
    using MidiRead::MidiRead;
    std::vector<int> vistos;
    void progress(int p) override { vistos.push_back(p); }
  };
  PistaSmf p;
  for (int i = 0; i < 500; ++i) p.notaOn(1, 0, 60).notaOff(1, 0, 60);
  p.fin();
  FlujoMemoria flujo(EscritorSmf().cabecera(0, 1, 96).pista(p).datos());
  Avance a(nullptr, flujo.get(), MidiBuffer::wholefile);
  ASSERT_TRUE(a.read());
  ASSERT_FALSE(a.vistos.empty());
  std::vector<int> esperados;
  // The expected run has no gaps from the first value reported up to 100.
  for (int v = a.vistos.front(); v <= 100; ++v) esperados.push_back(v);
  // The end of the read tells 100 once more.
  a.vistos.erase(std::unique(a.vistos.begin(), a.vistos.end()), a.vistos.end());
  EXPECT_EQ(a.vistos, esperados);
  // Progress must begin at 0 or 1, not part way through.
  EXPECT_LT(a.vistos.front(), 2);
}

TEST(MidiRead, BytesAfterEndOfTrackAreSkippedWithAWarning) {
  PistaSmf p;
  // Four bytes follow the end-of-track event inside the chunk. They are skipped with a warning and
  // the read still succeeds.
  p.notaOn(0, 0, 60).fin().bytes({0, 0x90, 0x40, 0x40});
  const auto l = lee(unaPista(p));
  EXPECT_TRUE(l.ok);
  EXPECT_THAT(cuerpo(l.eventos), ElementsAre("noteon 0 60 100"));
  EXPECT_THAT(l.mensajes, ElementsAre("warning: 4 bytes kaka al final de pista 1"));
}

TEST(MidiRead, SysexWithoutEndWithinTheTrackEndsThatTrackOnly) {
  PistaSmf rota;
  // The sysex declares 0x7F body bytes but the chunk ends after two. Only that track is cut short,
  // and the second is read normally.
  rota.notaOn(0, 0, 60).bytes({0, 0xF0, 0x7F, 0x43, 0x12});
  PistaSmf buena;
  buena.notaOn(0, 1, 62).fin();
  const auto l = lee(EscritorSmf().cabecera(1, 2, 96).pista(rota).pista(buena).datos());
  EXPECT_FALSE(l.ok);
  EXPECT_THAT(cuerpo(l.eventos), ElementsAre("noteon 0 60 100", "noteon 1 62 100"));
  EXPECT_THAT(l.mensajes, ElementsAre("error: end of sysex not found"));
}

TEST(MidiRead, AnEventPastItsChunkEndsThatTrack) {
  PistaSmf p;
  // The meta declares 0x10 bytes but only one remains. The track ends without its end-of-track
  // event, and the read stops there with no end of file reported.
  p.notaOn(0, 0, 60).bytes({0, 0xFF, 0x01, 0x10, 'a'});
  const auto l = lee(unaPista(p));
  EXPECT_FALSE(l.ok);
  EXPECT_THAT(l.eventos, ElementsAre("header 0 1 96", "trackstart 1 9 0", "noteon 0 60 100",
                                     "trackend 1"));
  EXPECT_THAT(l.mensajes, ElementsAre("error: unexpected end of file"));
}

// A track of zero bytes is thousands of invalid bytes: told once, with how many followed.
TEST(MidiRead, ATrackOfZeroBytesIsToldOnce) {
  PistaSmf ceros;
  // The 20000 zero bytes alternate delta and command, giving 10000 invalid commands. The first is
  // told and the other 9999 are counted in one message.
  ceros.bytes(Bytes(20000, 0x00));
  const auto l = lee(EscritorSmf().cabecera(1, 2, 96).pista(ceros).pista(PistaSmf().notaOn(0, 0, 60).fin()).datos());
  EXPECT_FALSE(l.ok);
  EXPECT_THAT(cuerpo(l.eventos), ElementsAre("noteon 0 60 100"));
  EXPECT_THAT(l.mensajes, ElementsAre("error: illegal midi command 00", "error: 9999 more invalid bytes skipped in track 1"));
}

TEST(MidiRead, LongDeltasCountAndAreReported) {
  // Exactly 2^24 ticks, then a delta whose fourth byte has its top bit set (minutes of music at
  // the largest division).
  PistaSmf p;
  // 0x88 0x80 0x80 0x00 is 8 << 21, that is 2^24 ticks. The second delta stops after its fourth
  // byte and reads as 1 << 21, and then 3E 40 follows under running status.
  p.bytes({0x88, 0x80, 0x80, 0x00, 0x90, 0x3C, 0x40}).bytes({0x81, 0x80, 0x80, 0x80, 0x3E, 0x40}).fin();
  const auto l = lee(unaPista(p, 0x7FFF));
  EXPECT_TRUE(l.ok);
  EXPECT_THAT(cuerpo(l.eventos), ElementsAre("largepause 16777216", "noteon 0 60 64", "noteon 0 62 64"));
  ASSERT_EQ(l.ticks.size(), 8u);
  // Index 3 is the first note-on, after the header, the track start and the large-pause line.
  EXPECT_EQ(l.ticks[3], 16777216u);
  EXPECT_EQ(l.ticks[4], 16777216u + (1u << 21));
  EXPECT_THAT(l.mensajes, ElementsAre("warning: Unrealistic large pause found"));
}

struct CasoCabecera {
  const char* nombre;
  Bytes archivo;
  bool ok;
  Lista mensajes;
};

// Puts n filler bytes before a valid file, so the reader has to search for "MThd".
Bytes conRelleno(std::size_t n) {
  PistaSmf p;
  p.notaOn(0, 0, 60).fin();
  Bytes r(n, 0x55);
  const auto song = EscritorSmf().cabecera(0, 1, 96).pista(p).datos();
  r.insert(r.end(), song.begin(), song.end());
  return r;
}

std::vector<CasoCabecera> casosCabecera() {
  PistaSmf p;
  p.notaOn(0, 0, 60).fin();
  return {
      {"header after a few hundred bytes", conRelleno(300), true, {}},
      {"header after more than 1024 bytes", conRelleno(2000), true, {}},
      {"header of length 10", EscritorSmf().cabecera(0, 1, 96, 10).pista(p).datos(), true, {}},
      {"header of length 5",
       EscritorSmf().cabecera(0, 1, 96, 5).pista(p).datos(), false, {"error: illegal midi header"}},
      {"format 3", EscritorSmf().cabecera(3, 1, 96).pista(p).datos(), false,
       {"error: invalid midi version"}},
      {"format 0xFFFF", EscritorSmf().cabecera(0xFFFF, 1, 96).pista(p).datos(), false,
       {"error: invalid midi version"}},
      {"division 0", EscritorSmf().cabecera(1, 1, 0).pista(p).datos(), false,
       {"error: invalid midi division"}},
      {"0 ticks per frame", EscritorSmf().cabecera(1, 1, 0xE700).pista(p).datos(), false,
       {"error: invalid midi division"}},
      {"20 frames per second", EscritorSmf().cabecera(1, 1, 0xEC28).pista(p).datos(), false,
       {"error: invalid smpte frame rate"}},
      {"25 frames per second", EscritorSmf().cabecera(1, 1, 0xE728).pista(p).datos(), true, {}},
      {"no header", EscritorSmf().pista(p).datos(), false, {"error: missing midi header MThd"}},
      {"empty file", {}, false, {"error: missing midi header MThd"}},
      {"header cut short", EscritorSmf().cabecera(0, 1, 96).cortado(12), false,
       {"error: unexpected end of file"}},
      {"format 0 with two tracks", EscritorSmf().cabecera(0, 2, 96).pista(p).pista(p).datos(), true,
       {"warning: wrong midi type"}},
      {"three tracks declared, two present",
       EscritorSmf().cabecera(1, 3, 96).pista(p).pista(p).datos(), false,
       {"error: unexpected end of file", "error: missing midi track MTrk"}},
  };
}

// A file reads correctly exactly when the reading reaches its end-of-file event, which is why fin
// must equal ok.
TEST(MidiRead, HeaderCases) {
  for (const auto& c : casosCabecera()) {
    SCOPED_TRACE(c.nombre);
    const auto l = lee(c.archivo);
    EXPECT_EQ(l.ok, c.ok);
    EXPECT_THAT(l.mensajes, ElementsAreArray(c.mensajes));
    const bool fin = !l.eventos.empty() && l.eventos.back() == "endoffile";
    EXPECT_EQ(fin, c.ok);
  }
}

TEST(MidiRead, AlienChunksAreSkippedAndTheShiftedTrackIdentifierIsATrack) {
  PistaSmf p1;
  p1.notaOn(0, 0, 60).fin();
  PistaSmf p2;
  p2.notaOn(7, 1, 62).fin();
  // The first track's length is one byte too long: the second identifier reads "Trk" 0.
  const auto archivo = EscritorSmf()
                           .cabecera(1, 2, 96)
                           .chunk("XFIH", Bytes{1, 2, 3})
                           .pista(p1, static_cast<std::uint32_t>(p1.datos().size() + 1))
                           .pista(p2)
                           .datos();
  const auto l = lee(archivo);
  EXPECT_TRUE(l.ok);
  EXPECT_THAT(l.eventos,
              ElementsAre("header 1 2 96", "trackstart 1 9 0", "noteon 0 60 100", "endoftrack",
                          "trackend 1", "trackstart 2 8 1", "noteon 1 62 100", "endoftrack",
                          "trackend 2", "endoffile"));
  // Index 6 is track 2's note-on, which is at tick 7 because each track counts its ticks from
  // zero.
  EXPECT_EQ(l.ticks[6], 7u);
  EXPECT_THAT(l.mensajes, ElementsAre("warning: 1 bytes kaka al final de pista 1"));
}

TEST(MidiRead, HugeChunkLengthIsCutAtTheEndOfTheFile) {
  PistaSmf p;
  p.notaOn(0, 0, 60).notaOn(5, 0, 62);
  // Declared lengths far beyond the file. The track start still reports the declared value, and
  // the events are read until the file runs out.
  for (std::uint32_t largo : {0x80000000u, 0xFFFFFFFFu}) {
    const auto l = lee(EscritorSmf().cabecera(0, 1, 96).pista(p, largo).datos());
    EXPECT_FALSE(l.ok);
    EXPECT_THAT(l.mensajes, ElementsAre("error: unexpected end of file"));
    EXPECT_THAT(l.eventos, ElementsAre("header 0 1 96", "trackstart 1 " + std::to_string(largo) + " 0",
                                       "noteon 0 60 100", "noteon 0 62 100", "trackend 1"));
  }
}

TEST(MidiRead, ChannelOfEachTrack) {
  PistaSmf ninguno;
  ninguno.texto(0, "x").fin();
  PistaSmf uno;
  uno.notaOn(0, 4, 60).programa(0, 4, 1).fin();
  PistaSmf dos;
  dos.notaOn(0, 4, 60).notaOn(0, 5, 60).fin();
  const auto archivo = EscritorSmf().cabecera(1, 3, 96).pista(ninguno).pista(uno).pista(dos).datos();
  Lista inicios;
  for (const auto& e : lee(archivo).eventos) {
    if (e.starts_with("trackstart")) inicios.push_back(e.substr(e.rfind(' ') + 1));
  }
  EXPECT_THAT(inicios, ElementsAre("-1", "4", "-2"));

  // With this bit of the first flag byte every track's events are skipped and every channel reads
  // -1, but the read still succeeds.
  const auto saltadas = lee(archivo, {.a = 0x02});
  EXPECT_TRUE(saltadas.ok);
  EXPECT_THAT(saltadas.eventos,
              ElementsAre("header 1 3 96", "trackstart 1 9 -1", "trackend 1", "trackstart 2 11 -1",
                          "trackend 2", "trackstart 3 12 -1", "trackend 3", "endoffile"));
}

TEST(MidiRead, AnOverrideSkipsATrackFromItsStart) {
  PistaSmf p1;
  p1.notaOn(0, 0, 60).fin();
  PistaSmf p2;
  p2.notaOn(0, 1, 61).fin();
  // The skipped track still reports its start with its own channel 0, but none of its events and
  // no end-of-track line.
  const auto l = lee(EscritorSmf().cabecera(1, 2, 96).pista(p1).pista(p2).datos(), {.saltaPista = 1});
  EXPECT_THAT(l.eventos, ElementsAre("header 1 2 96", "trackstart 1 8 0", "trackend 1",
                                     "trackstart 2 8 1", "noteon 1 61 100", "endoftrack",
                                     "trackend 2", "endoffile"));
}

TEST(MidiRead, ClockIsExactWhateverTheSplitOfTheDeltas) {
  {
    PistaSmf p;
    p.notaOn(96, 0, 60).fin();
    const auto l = lee(unaPista(p, 96));
    // 96 ticks at division 96 and the default tempo of 500000 µs per quarter note give 500 in
    // tiempos.
    EXPECT_EQ(l.tiempos[2], 500u);
  }
  {
    PistaSmf p;
    for (int i = 0; i < 480; ++i) p.evento(1, {0xF8});
    p.notaOn(0, 0, 60).fin();
    const auto l = lee(unaPista(p, 480));
    // 480 one-tick deltas must add up to exactly 500, with no rounding drift between steps.
    EXPECT_EQ(l.ticks[482], 480u);
    EXPECT_EQ(l.tiempos[482], 500u);
  }
  {
    // Division 960, odd deltas and a tempo change: floor of the exact sum.
    PistaSmf p;
    std::uint64_t suma = 0;  // ticks x microseconds per quarter note
    std::vector<std::uint64_t> esperado;
    std::uint32_t tempo = 500000;
    for (int i = 1; i <= 50; ++i) {
      // Deltas from 0 to 100 with no pattern. At i == 25 the tempo change's own delta still runs
      // at the old tempo, which is why the sum is updated before tempo changes.
      const std::uint32_t d = static_cast<std::uint32_t>(i * 37 % 101);
      suma += std::uint64_t{d} * tempo;
      if (i == 25) {
        p.tempo(d, 333333);
        // Each expected time is the floor of (total ticks × µs per quarter) / (960 × 1000).
        esperado.push_back(suma / 960000);
        tempo = 333333;
      } else {
        p.evento(d, {0xF8});
        esperado.push_back(suma / 960000);
      }
    }
    p.fin();
    const auto l = lee(unaPista(p, 960));
    // Five extra lines: the header, the track start, the end of track, the track end and the end
    // of file. So the events checked start at index 2.
    ASSERT_EQ(l.tiempos.size(), esperado.size() + 5);
    for (std::size_t i = 0; i < esperado.size(); ++i) EXPECT_EQ(l.tiempos[i + 2], esperado[i]) << i;
  }
}

TEST(MidiRead, WindowModeReadsAFileThatFitsTheWindowOnly) {
  PistaSmf corta;
  corta.notaOn(0, 0, 60).fin();
  EXPECT_TRUE(lee(unaPista(corta), {.modo = MidiBuffer::window}).ok);

  PistaSmf larga;
  // 400 four-byte events make the track longer than the 1024-byte window, and window mode then
  // rejects it with only a warning.
  for (int i = 0; i < 400; ++i) larga.notaOn(1, 0, 60);
  larga.fin();
  const auto l = lee(unaPista(larga), {.modo = MidiBuffer::window});
  EXPECT_FALSE(l.ok);
  EXPECT_THAT(l.mensajes, ElementsAre("warning: midi event larger than internal bufsize ignored"));
}

TEST(MidiRead, AFileThatCannotBeOpenedOrReadGivesFalse) {
  prueba::CarpetaTemporal carpeta;
  // Neither a device nor a named pipe is a song file (the pipe has no writer: no waiting).
  std::filesystem::create_symlink("/dev/null", carpeta / "dispositivo.mid");
  ASSERT_EQ(::mkfifo((carpeta / "tuberia.mid").c_str(), 0600), 0);
  for (const auto& ruta : {carpeta / "no-existe.mid", carpeta.ruta(), carpeta / "dispositivo.mid",
                           carpeta / "tuberia.mid"}) {
    RegistroMidi r(nullptr);
    r.open(ruta.c_str(), nullptr, MidiBuffer::wholefile);
    EXPECT_EQ(r.file(), nullptr);
    EXPECT_FALSE(r.read());
    // An unopened file makes read() fail silently, with no error message.
    EXPECT_THAT(r.mensajes, IsEmpty());
  }
}

TEST(MidiRead, ReadingPrimitives) {
  FlujoMemoria f(Bytes{0x81, 0x80, 0x80, 0x80, 0x7F, 0x12, 0x34, 0x56, 0x78});
  RegistroMidi r(f.get());
  // Reading stops after four bytes even though the fourth has its top bit set, so 81 80 80 80
  // gives 1 << 21 and leaves 7F unread.
  EXPECT_EQ(r.readvarlen(), 1u << 21);
  EXPECT_EQ(r.position(), 4);
  EXPECT_EQ(r.read8(), 0x7F);
  // Two bytes, most significant first.
  EXPECT_EQ(r.read16(), 0x1234u);
  // Only two bytes remain at position 7, so skipping three fails and skipping two succeeds.
  EXPECT_FALSE(r.skip(3));
  EXPECT_TRUE(r.skip(2));
  EXPECT_EQ(r.read8(), -1);
  EXPECT_THAT(r.mensajes, ElementsAre("error: unexpected end of file"));
  // A negative seek moves to the end of the data, which is position 9 here.
  r.seek(-1);
  EXPECT_EQ(r.position(), 9);
  r.seek(5);
  EXPECT_EQ(r.read32(), 0x12345678u);
  // With no "MThd" in the data the search returns -1 and leaves the position back at 0.
  EXPECT_EQ(r.findheader(), -1);
  EXPECT_EQ(r.position(), 0);
}

}  // namespace
