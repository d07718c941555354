#pragma once
// A voice sound heard through the mixer: a replayed take or a voice track. The
// user-interface thread starts, stops and asks; the audio thread pulls with mezcla(). They
// meet only in atomics, and the samples never change once the source is made.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "CapturaAudio.h"
#include "FuenteAudio.h"

namespace plataforma {

class FuenteVoz final : public FuenteAudio {
 public:
  // A take at a rate that divides the mixer's (44100, 22050, 11025 Hz); it is stretched by
  // linear interpolation. Throws std::invalid_argument for any other rate.
  explicit FuenteVoz(std::shared_ptr<const TomaCaptura> toma);
  // Decoded sound: interleaved stereo float at the mixer's rate.
  explicit FuenteVoz(std::shared_ptr<const std::vector<float>> muestras);

  void mezcla(float* destino, std::size_t frames) noexcept override;
  // Playing (a quiet passage too): the output keeps running.
  bool activa() const noexcept override { return reproduciendo(); }

  // User-interface thread. Plays from the start, or from where it was stopped.
  void reproduce(bool desdeInicio);
  void detiene();
  // Playing and not yet at its end.
  bool reproduciendo() const;
  std::int64_t posicionMs() const;
  std::int64_t longitudMs() const;
  // Linear gain applied to every sample (1 = as recorded).
  void fijaGanancia(float ganancia);
  float ganancia() const;

 private:
  bool reinicioPendiente() const;

  std::shared_ptr<const void> dueno_;
  const std::int16_t* pcm16_ = nullptr;
  const float* pcmFloat_ = nullptr;
  std::size_t framesFuente_ = 0;
  std::size_t factor_ = 1;    // mixer frames per source frame
  std::size_t longitud_ = 0;  // in mixer frames
  std::atomic<std::size_t> posicion_{0};  // mixer frames; written by the audio thread only
  std::atomic<bool> activa_{false};
  std::atomic<std::uint32_t> peticion_{0};  // restarts asked for
  std::atomic<std::uint32_t> atendida_{0};  // restarts done by the audio thread
  std::atomic<float> ganancia_{1.0f};
};

}  // namespace plataforma
