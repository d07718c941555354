#include "CargadorSegmento.h"

#include <array>
#include <new>
#include <vector>

namespace reproductor {

CargadorSegmento::CargadorSegmento(const std::string& ruta) : MidiRead(ruta.c_str(), nullptr, wholefile) {
  // Every channel message undecoded: the performance sends them as they are.
  routing_ = rawnotes | rawpolyaftertouch | rawcontrol | rawprogram | rawsysexall;
  routing2_ = rawchannelaftertouch | rawpitchbend;
}

std::optional<Segmento> CargadorSegmento::carga(const std::string& ruta) {
  try {
    CargadorSegmento lector(ruta);
    if (lector.file() == nullptr) return std::nullopt;
    // A song beyond the bound every reader holds a song to is no segment: nothing of it is kept.
    if (!lector.read() && lector.excess() != midiio::smfexcess::none) return std::nullopt;
    if (!lector.constructor_) return std::nullopt;
    return lector.constructor_->termina();
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // a song the memory cannot hold cannot be played
  }
}

// Only a playable header reaches here; a song timed in frames has one tempo throughout.
void CargadorSegmento::header(int, int, int) {
  constructor_.emplace(static_cast<int>(timing().ticksperquarter));
  if (timing().fixed) constructor_->tempo(0, timing().tempo);
}

void CargadorSegmento::trackend(int) {
  if (constructor_) constructor_->finPista(unit());
}

void CargadorSegmento::rawevent(int status, std::uint32_t length, const std::uint8_t* data) {
  if (!constructor_ || status < 0x80 || status >= 0xF0 || length > 2) return;
  std::array<std::uint8_t, 3> m{static_cast<std::uint8_t>(status), 0, 0};
  for (std::uint32_t i = 0; i < length; ++i) m[i + 1] = data[i];
  constructor_->mensaje(track(), unit(), std::span<const std::uint8_t>(m.data(), length + 1));
}

// Only complete messages are sent on; split system-exclusive packets are dropped.
void CargadorSegmento::sysex(std::uint32_t length, const std::uint8_t* data) {
  if (!constructor_ || length == 0 || data[length - 1] != 0xF7) return;
  std::vector<std::uint8_t> m;
  m.reserve(length + 1);
  m.push_back(0xF0);
  m.insert(m.end(), data, data + length);
  constructor_->mensaje(track(), unit(), m);
}

void CargadorSegmento::tempo(std::uint32_t microseconds) {
  if (constructor_) constructor_->tempo(unit(), microseconds);
}

void CargadorSegmento::timesignature(int numerator, int denominator, int, int) {
  if (constructor_) constructor_->compas(unit(), numerator, denominator);
}

}  // namespace reproductor
