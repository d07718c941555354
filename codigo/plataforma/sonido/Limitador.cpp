#include "Limitador.h"

#include <algorithm>
#include <cmath>

#include "FuenteAudio.h"

namespace plataforma {

namespace {

// Closer to 1 than this, the gain is 1: untouched sound stays bit for bit what it was.
constexpr double kCasiUno = 1e-4;  // a last step of 0.001 dB, not heard

}  // namespace

Limitador::Limitador()
    : paso_(1.0 - std::exp(-1.0 / (kRecuperacionS * kFrecuenciaMezcla))) {}

void Limitador::procesa(float* muestras, std::size_t frames) noexcept {
  static_assert(kCanalesMezcla == 2);
  double g = ganancia_;
  for (std::size_t i = 0; i < frames; ++i) {
    float* frame = muestras + i * kCanalesMezcla;
    const double pico = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
    if (g < 1.0) {
      g += (1.0 - g) * paso_;
      if (1.0 - g < kCasiUno) g = 1.0;
    }
    if (pico * g > kTecho) g = kTecho / pico;
    if (g == 1.0) continue;
    // Rounding must not let a sample past the ceiling either.
    const auto f = static_cast<float>(g);
    frame[0] = std::clamp(frame[0] * f, -kTecho, kTecho);
    frame[1] = std::clamp(frame[1] * f, -kTecho, kTecho);
  }
  ganancia_ = g;
}

}  // namespace plataforma
