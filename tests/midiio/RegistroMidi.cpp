/*
 * Records every callback of the MIDI reader base as one line of text, along with the tick and
 * milliseconds at that moment, so tests compare what a parse reported instead of printing it.
 * FlujoMemoria gives the reader a FILE* over bytes held in memory. Each override goes through
 * anota, which appends the name and its numbers to eventos and pushes unit() and ms() onto ticks
 * and tiempos, so the three vectors stay the same length. anotaDatos first spells each data byte
 * as a decimal number. pitchbendsensitivity and largepause also forward to the base, and
 * trackstart sets stoptrack_ when the track number equals saltaPista.
 */
#include "RegistroMidi.h"

#include <stdexcept>
#include <utility>

namespace prueba {

// datos_ is declared before flujo_, so the buffer exists when fmemopen points into it. Members are
// destroyed in reverse order, so the stream is closed before the buffer is freed.
FlujoMemoria::FlujoMemoria(Bytes datos) : datos_(std::move(datos)) {
  // fmemopen wants at least one byte; an empty stream is read from an empty file instead.
  flujo_.reset(datos_.empty() ? std::tmpfile() : fmemopen(datos_.data(), datos_.size(), "rb"));
  // Both tmpfile and fmemopen return null on failure, so either failure ends up here.
  if (!flujo_) throw std::runtime_error("no memory stream");
}

RegistroMidi::RegistroMidi(std::FILE* f, std::uint8_t modo, std::uint8_t rutaA, std::uint8_t rutaB)
    : MidiRead(nullptr, f, modo) {
  // routing_ and routing2_ belong to MidiRead, so they are assigned in the body; a derived
  // initializer list cannot name base members.
  routing_ = rutaA;
  routing2_ = rutaB;
}

// Builds the line as the name followed by each number after a space. For example, anota("noteon",
// {0, 60, 64}) gives "noteon 0 60 64". The reader's current unit() and ms() are stored at the same
// index.
void RegistroMidi::anota(std::string nombre, std::initializer_list<long long> numeros) {
  for (long long n : numeros) nombre += " " + std::to_string(n);
  eventos.push_back(std::move(nombre));
  ticks.push_back(unit());
  tiempos.push_back(ms());
}

void RegistroMidi::anotaDatos(std::string nombre, std::uint32_t n, const std::uint8_t* d) {
  // For example, anotaDatos("sysex 2:", 2, {0x7E, 0xF7}) gives "sysex 2: 126 247". When n is 0 the
  // name is kept as it is and d is never read.
  for (std::uint32_t i = 0; i < n; ++i) nombre += " " + std::to_string(d[i]);
  anota(std::move(nombre));
}

void RegistroMidi::header(int f, int n, int d) { anota("header", {f, n, d}); }
void RegistroMidi::trackstart(int n, std::uint32_t l, int c) {
  anota("trackstart", {n, l, c});
  // The trackstart line is recorded before stoptrack_ is set, so a skipped track still shows up in
  // eventos.
  if (n == saltaPista) stoptrack_ = true;
}
void RegistroMidi::trackend(int n) { anota("trackend", {n}); }
void RegistroMidi::deltatime(std::uint32_t d) {
  // When conDeltas is off, eventos holds no deltatime lines, although ticks and tiempos still
  // advance through the other events.
  if (conDeltas) anota("deltatime", {d});
}
void RegistroMidi::rawevent(int s, std::uint32_t n, const std::uint8_t* d) {
  anotaDatos("raw " + std::to_string(s) + " " + std::to_string(n) + ":", n, d);
}
void RegistroMidi::meta(int t, std::uint32_t n, const std::uint8_t* d) {
  anotaDatos("meta " + std::to_string(t) + " " + std::to_string(n) + ":", n, d);
}
void RegistroMidi::text(int t, std::uint32_t n, const char* name, const std::uint8_t* d) {
  // The text is copied as exactly n bytes, not up to a NUL, and a null name is written as "-".
  anota("text " + std::to_string(t) + " " + (name != nullptr ? name : "-") + " " +
        std::string(reinterpret_cast<const char*>(d), n));
}
void RegistroMidi::endoftrack() { anota("endoftrack"); }
void RegistroMidi::channelprefix(int c) { anota("channelprefix", {c}); }
void RegistroMidi::port(int p) { anota("port", {p}); }
void RegistroMidi::sequencenumber(int n) { anota("sequencenumber", {n}); }
void RegistroMidi::smpteoffset(int r, int h, int m, int s, int f, int c) {
  anota("smpteoffset", {r, h, m, s, f, c});
}
void RegistroMidi::timesignature(int n, int d, int c, int b) { anota("timesignature", {n, d, c, b}); }
void RegistroMidi::tempo(std::uint32_t t) { anota("tempo", {t}); }
void RegistroMidi::keysignature(int s, int m) { anota("keysignature", {s, m}); }
void RegistroMidi::program(int c, int p) { anota("program", {c, p}); }
void RegistroMidi::control(int c, int n, int v) { anota("control", {c, n, v}); }
void RegistroMidi::dataentry(int c, int v) { anota("dataentry", {c, v}); }
void RegistroMidi::rpnlsb(int c, int v) { anota("rpnlsb", {c, v}); }
void RegistroMidi::rpnmsb(int c, int v) { anota("rpnmsb", {c, v}); }
void RegistroMidi::pitchbendsensitivity(int c, int v) {
  anota("pitchbendsensitivity", {c, v});
  // After recording, the base's own handling still runs.
  MidiRead::pitchbendsensitivity(c, v);
}
void RegistroMidi::noteon(int c, int n, int v) { anota("noteon", {c, n, v}); }
void RegistroMidi::noteoff(int c, int n, int v) { anota("noteoff", {c, n, v}); }
void RegistroMidi::pitchbend(int c, int v) { anota("pitchbend", {c, v}); }
void RegistroMidi::polyaftertouch(int c, int n, int p) { anota("polyaftertouch", {c, n, p}); }
void RegistroMidi::channelaftertouch(int c, int p) { anota("channelaftertouch", {c, p}); }
void RegistroMidi::songposition(int p) { anota("songposition", {p}); }
void RegistroMidi::songselect(int s) { anota("songselect", {s}); }
void RegistroMidi::tunerequest() { anota("tunerequest"); }
void RegistroMidi::clock() { anota("clock"); }
void RegistroMidi::start() { anota("start"); }
void RegistroMidi::resume() { anota("resume"); }
void RegistroMidi::stop() { anota("stop"); }
void RegistroMidi::activesensing() { anota("activesensing"); }
void RegistroMidi::sysex(std::uint32_t n, const std::uint8_t* d) {
  anotaDatos("sysex " + std::to_string(n) + ":", n, d);
}
void RegistroMidi::xgsystemon() { anota("xgsystemon"); }
void RegistroMidi::gmsystemon() { anota("gmsystemon"); }
void RegistroMidi::gsreset() { anota("gsreset"); }
void RegistroMidi::gsexit() { anota("gsexit"); }
void RegistroMidi::endoffile() { anota("endoffile"); }
void RegistroMidi::largepause(std::uint32_t d) {
  anota("largepause", {d});
  // As with pitchbendsensitivity, the base still handles the pause after it is recorded.
  MidiRead::largepause(d);
}

}  // namespace prueba
