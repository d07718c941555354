#pragma once
// A source of sound that the output mixer pulls from inside the audio callback: the
// synthesizer, a voice track, a replayed take. Called on the audio thread only: an
// implementation never locks, allocates, logs, throws or calls Qt there.

#include <cstddef>

namespace plataforma {

inline constexpr int kFrecuenciaMezcla = 44100;  // frames per second of the mixer
inline constexpr int kCanalesMezcla = 2;         // interleaved stereo

class FuenteAudio {
 public:
  virtual ~FuenteAudio() = default;
  // Adds (mixes into, does not overwrite) `frames` interleaved stereo float frames at
  // kFrecuenciaMezcla into `destino`.
  virtual void mezcla(float* destino, std::size_t frames) noexcept = 0;
  // Something is playing, silent moments included, so the output must keep running. A source
  // whose sound alone tells (the synthesizer: its notes die away) says no; one that cannot
  // tell says yes.
  virtual bool activa() const noexcept { return true; }
};

}  // namespace plataforma
