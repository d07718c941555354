#pragma once
// The last stage of the mix: a peak limiter that keeps the sum of the synthesizer, a voice
// track and a replayed take within full scale. A frame that would go beyond it is turned down
// at once (both channels alike, so the stereo image stays); the gain then comes back smoothly
// over a few hundred milliseconds. Sound that never reaches the ceiling passes untouched.
//
// Audio thread only: no locks, no allocation, no logging.

#include <cstddef>

namespace plataforma {

class Limitador {
 public:
  // The highest sample value it lets out.
  static constexpr float kTecho = 0.98f;
  // Time for the gain to come back two thirds of the way after a peak.
  static constexpr double kRecuperacionS = 0.3;

  Limitador();

  // In place, `frames` interleaved stereo frames at kFrecuenciaMezcla.
  void procesa(float* muestras, std::size_t frames) noexcept;
  // The gain applied to the last frame (1: untouched).
  double ganancia() const noexcept { return ganancia_; }

 private:
  // In double: in float, the small steps near 1 would round away and the gain would stall
  // just short of it.
  double ganancia_ = 1.0;
  double paso_;  // share of the distance to 1 regained per frame
};

}  // namespace plataforma
