#pragma once
// The mixer behind the output device: before each block of 64 frames it lets the song clock
// advance by that block (so MIDI events land within 1.5 ms of their time), then adds every
// attached source: the synthesizer, a voice track, a replayed take. The sum goes through a
// peak limiter, so it never goes beyond full scale.
//
// It also tells the device when it may pause: when the clock plays no song, no source says it
// is active and what comes out has stayed below the last bit of 16-bit sound for a while (the
// synthesizer's released notes and reverberation have died away).
//
// Threads: anadeFuente, quitaFuente and fijaReloj are called on the GUI thread and hand the
// pointer over without locks; renderiza runs on the audio thread. When quitaFuente or
// fijaReloj returns, the audio thread no longer touches what was removed, so its owner may
// destroy it. The mixer owns nothing it is given.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "FuenteAudio.h"
#include "Limitador.h"
#include "SalidaAudio.h"

namespace plataforma {

class RelojMezcla {
 public:
  virtual ~RelojMezcla() = default;
  // Audio thread: `frames` are about to be rendered; send what falls due within them.
  virtual void avanzaFrames(std::size_t frames) noexcept = 0;
  // Audio thread, after an advance: a song is playing (a clock that cannot tell says yes).
  virtual bool activo() const noexcept { return true; }
};

class Mezclador final : public Renderizador {
 public:
  static constexpr std::size_t kMaxFuentes = 8;
  static constexpr std::size_t kFramesBloque = 64;
  // Below this, a sample is not heard (under the last bit of 16-bit sound).
  static constexpr float kUmbralSilencio = 1.0f / 32768.0f;
  // How long the mix stays that quiet, with nothing active, before it rests.
  static constexpr std::size_t kFramesSilencio = kFrecuenciaMezcla / 5;

  // False when every slot is taken. A source is attached at most once.
  bool anadeFuente(FuenteAudio* fuente);
  void quitaFuente(FuenteAudio* fuente);
  // Null detaches the clock.
  void fijaReloj(RelojMezcla* reloj);

  void renderiza(float* destino, std::size_t frames) noexcept override;
  bool enReposo() const noexcept override { return reposo_.load(std::memory_order_relaxed); }

 private:
  void esperaPasada() const;

  std::array<std::atomic<FuenteAudio*>, kMaxFuentes> fuentes_{};
  std::atomic<RelojMezcla*> reloj_{nullptr};
  std::atomic<std::uint64_t> pasadas_{0};  // odd while a render runs
  Limitador limitador_;                     // audio thread only
  std::size_t framesQuietos_ = 0;           // audio thread only
  std::atomic<bool> reposo_{false};
};

}  // namespace plataforma
