#pragma once
// The mixer behind the output device: before each block of 64 frames it lets the song clock
// advance by that block (so MIDI events land within 1.5 ms of their time), then adds every
// attached source: the synthesizer, a voice track, a replayed take. The sum goes through a
// peak limiter, so it never goes beyond full scale.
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
};

class Mezclador final : public Renderizador {
 public:
  static constexpr std::size_t kMaxFuentes = 8;
  static constexpr std::size_t kFramesBloque = 64;

  // False when every slot is taken. A source is attached at most once.
  bool anadeFuente(FuenteAudio* fuente);
  void quitaFuente(FuenteAudio* fuente);
  // Null detaches the clock.
  void fijaReloj(RelojMezcla* reloj);

  void renderiza(float* destino, std::size_t frames) noexcept override;

 private:
  void esperaPasada() const;

  std::array<std::atomic<FuenteAudio*>, kMaxFuentes> fuentes_{};
  std::atomic<RelojMezcla*> reloj_{nullptr};
  std::atomic<std::uint64_t> pasadas_{0};  // odd while a render runs
  Limitador limitador_;                     // audio thread only
};

}  // namespace plataforma
