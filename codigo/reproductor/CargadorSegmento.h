#pragma once
// Turns a song file into a segment through the MIDI reader module, so the performance places
// every event at the same tick as the song model and the tempo map.

#include <optional>
#include <string>

#include "MidiRead.h"
#include "Segmento.h"

namespace reproductor {

class CargadorSegmento final : public MidiRead {
 public:
  // The segment of the file at `ruta` (UTF-8); none when the file cannot be opened or its
  // header is not playable (midiio::timing). A file with damaged events still gives what
  // could be read.
  static std::optional<Segmento> carga(const std::string& ruta);

 private:
  explicit CargadorSegmento(const std::string& ruta);

  void header(int format, int ntracks, int division) override;
  void trackend(int n) override;
  void rawevent(int status, std::uint32_t length, const std::uint8_t* data) override;
  void sysex(std::uint32_t length, const std::uint8_t* data) override;
  void tempo(std::uint32_t microseconds) override;
  void timesignature(int numerator, int denominator, int clocks, int thirtyseconds) override;

  std::optional<ConstructorSegmento> constructor_;
};

}  // namespace reproductor
