// Playing voice sound into the mixer. A restart is a counter that the audio thread answers,
// so the user-interface thread never writes the position the audio thread is advancing.

#include "FuenteVoz.h"

#include <algorithm>
#include <stdexcept>

namespace plataforma {

// The rate must divide 44100 exactly, so each take frame covers a whole number of mixer frames. At
// 22050 Hz the factor is 2, so 1,000 take frames last 2,000 mixer frames. A take without data gets
// length 0.
FuenteVoz::FuenteVoz(std::shared_ptr<const TomaCaptura> toma) {
  if (!toma || toma->frecuencia <= 0 || kFrecuenciaMezcla % toma->frecuencia != 0)
    throw std::invalid_argument("frecuencia de grabación no admitida");
  pcm16_ = toma->datos.get();
  framesFuente_ = pcm16_ ? toma->frames : 0;
  factor_ = static_cast<std::size_t>(kFrecuenciaMezcla / toma->frecuencia);
  longitud_ = framesFuente_ * factor_;
  // Holding the owner keeps pcm16_ or pcmFloat_ pointing at live samples for as long as this
  // source exists.
  dueno_ = std::move(toma);
}

FuenteVoz::FuenteVoz(std::shared_ptr<const std::vector<float>> muestras) {
  if (!muestras) throw std::invalid_argument("sin muestras");
  pcmFloat_ = muestras->data();
  // A trailing odd float is left out.
  framesFuente_ = muestras->size() / kCanalesMezcla;
  longitud_ = framesFuente_;
  dueno_ = std::move(muestras);
}

void FuenteVoz::mezcla(float* destino, std::size_t frames) noexcept {
  // The flag is read first: a play seen here was asked after its restart, so both are seen.
  const bool activa = activa_.load(std::memory_order_acquire);
  const std::uint32_t pedida = peticion_.load(std::memory_order_acquire);
  std::size_t pos = posicion_.load(std::memory_order_relaxed);
  // A new restart is answered here: the position is reset first, then atendida_ is published, so
  // reinicioPendiente turns false only once the position is 0.
  if (pedida != atendida_.load(std::memory_order_relaxed)) {
    pos = 0;
    posicion_.store(0, std::memory_order_relaxed);
    atendida_.store(pedida, std::memory_order_release);
  }
  // A restart is answered even while stopped, so a later play starts from 0.
  if (!activa || pos >= longitud_) return;

  const std::size_t n = std::min(frames, longitud_ - pos);
  const float g = ganancia_.load(std::memory_order_relaxed);
  if (pcmFloat_) {
    const float* origen = pcmFloat_ + pos * kCanalesMezcla;
    for (std::size_t i = 0; i < n * kCanalesMezcla; ++i) destino[i] += g * origen[i];
  } else {
    // Maps a 16-bit sample onto [-1, 1).
    constexpr float kEscala = 1.0f / 32768.0f;
    for (std::size_t f = 0; f < n; ++f) {
      const std::size_t indice = pos + f;
      const std::size_t i0 = indice / factor_;
      const std::size_t i1 = std::min(i0 + 1, framesFuente_ - 1);
      // With a factor of 2, mixer frame 5 blends source frames 2 and 3 at t = 0.5. The last source
      // frame blends with itself, because i1 is clamped.
      const float t = static_cast<float>(indice % factor_) / static_cast<float>(factor_);
      for (int c = 0; c < kCanalesMezcla; ++c) {
        const float a = pcm16_[i0 * kCanalesMezcla + c];
        const float b = pcm16_[i1 * kCanalesMezcla + c];
        destino[f * kCanalesMezcla + c] += g * (a + (b - a) * t) * kEscala;
      }
    }
  }
  // Published with release for posicionMs and reproduciendo on the user-interface thread.
  posicion_.store(pos + n, std::memory_order_release);
}

void FuenteVoz::reproduce(bool desdeInicio) {
  if (desdeInicio) peticion_.fetch_add(1, std::memory_order_release);
  activa_.store(true, std::memory_order_release);
}

void FuenteVoz::detiene() { activa_.store(false, std::memory_order_release); }

bool FuenteVoz::reinicioPendiente() const {
  return peticion_.load(std::memory_order_acquire) != atendida_.load(std::memory_order_acquire);
}

bool FuenteVoz::reproduciendo() const {
  if (!activa_.load(std::memory_order_acquire) || longitud_ == 0) return false;
  // A pending restart counts as playing, so a play from the start after reaching the end is not
  // reported as finished before the audio thread answers it.
  return reinicioPendiente() || posicion_.load(std::memory_order_acquire) < longitud_;
}

std::int64_t FuenteVoz::posicionMs() const {
  // While a restart is pending the old position is stale, so 0 is reported. Otherwise, for
  // example, 88,200 frames give 2000 ms.
  if (reinicioPendiente()) return 0;
  return static_cast<std::int64_t>(posicion_.load(std::memory_order_acquire)) * 1000 /
         kFrecuenciaMezcla;
}

std::int64_t FuenteVoz::longitudMs() const {
  return static_cast<std::int64_t>(longitud_) * 1000 / kFrecuenciaMezcla;
}

void FuenteVoz::fijaGanancia(float ganancia) {
  ganancia_.store(ganancia, std::memory_order_relaxed);
}

float FuenteVoz::ganancia() const { return ganancia_.load(std::memory_order_relaxed); }

}  // namespace plataforma
