#pragma once
// Test helpers of the MIDI reader module: a stream over bytes in memory, and a parser that
// writes down every event it is told about (with its tick) and every message, instead of
// printing them.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "EscritorSmf.h"
#include "MidiRead.h"

namespace prueba {

struct CierraFlujo {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using Flujo = std::unique_ptr<std::FILE, CierraFlujo>;

// A read-only stream over a copy of the bytes (kept alive by the returned object).
class FlujoMemoria {
 public:
  explicit FlujoMemoria(Bytes datos);
  std::FILE* get() const { return flujo_.get(); }

 private:
  Bytes datos_;
  Flujo flujo_;
};

class RegistroMidi : public MidiRead {
 public:
  explicit RegistroMidi(std::FILE* f, std::uint8_t modo = wholefile, std::uint8_t rutaA = 0,
                        std::uint8_t rutaB = 0);

  std::vector<std::string> eventos;   // "noteon 0 60 64", ...
  std::vector<std::string> mensajes;  // "error: ...", "warning: ..."
  std::vector<std::uint64_t> ticks;   // tick of each event, beside eventos
  std::vector<std::uint64_t> tiempos; // ms of each event
  bool conDeltas = false;             // write down deltatime too
  int saltaPista = 0;                 // a track to skip from trackstart

  void error(const char* m) override { mensajes.push_back(std::string("error: ") + m); }
  void warning(const char* m) override { mensajes.push_back(std::string("warning: ") + m); }

  void header(int format, int ntracks, int division) override;
  void trackstart(int n, std::uint32_t length, int channel) override;
  void trackend(int n) override;
  void deltatime(std::uint32_t delta) override;
  void rawevent(int status, std::uint32_t length, const std::uint8_t* data) override;
  void meta(int type, std::uint32_t length, const std::uint8_t* data) override;
  void text(int type, std::uint32_t length, const char* name, const std::uint8_t* data) override;
  void endoftrack() override;
  void channelprefix(int channel) override;
  void port(int port) override;
  void sequencenumber(int number) override;
  void smpteoffset(int rate, int hour, int minute, int second, int frame, int hundredths) override;
  void timesignature(int numerator, int denominator, int clocks, int thirtyseconds) override;
  void tempo(std::uint32_t microseconds) override;
  void keysignature(int sharps, int minor) override;
  void program(int channel, int program) override;
  void control(int channel, int controller, int value) override;
  void dataentry(int channel, int value) override;
  void rpnlsb(int channel, int value) override;
  void rpnmsb(int channel, int value) override;
  void pitchbendsensitivity(int channel, int value) override;
  void noteon(int channel, int note, int velocity) override;
  void noteoff(int channel, int note, int velocity) override;
  void pitchbend(int channel, int value) override;
  void polyaftertouch(int channel, int note, int pressure) override;
  void channelaftertouch(int channel, int pressure) override;
  void songposition(int position) override;
  void songselect(int song) override;
  void tunerequest() override;
  void clock() override;
  void start() override;
  void resume() override;
  void stop() override;
  void activesensing() override;
  void sysex(std::uint32_t length, const std::uint8_t* data) override;
  void xgsystemon() override;
  void gmsystemon() override;
  void gsreset() override;
  void gsexit() override;
  void endoffile() override;
  void largepause(std::uint32_t delta) override;

 private:
  void anota(std::string nombre, std::initializer_list<long long> numeros = {});
  void anotaDatos(std::string nombre, std::uint32_t n, const std::uint8_t* d);
};

}  // namespace prueba
