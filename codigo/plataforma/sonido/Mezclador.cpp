/*
 * Attaches and detaches sources and the clock through atomic slots on the GUI thread, and renders
 * on the audio thread. A render raises pasadas_ to odd on entry and back to even on exit.
 * quitaFuente and fijaReloj clear their pointer, then wait out any render in flight, so the caller
 * may destroy what it removed.
 */
#include "Mezclador.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace plataforma {

bool Mezclador::anadeFuente(FuenteAudio* fuente) {
  if (fuente == nullptr) return false;
  // A source already in a slot counts as added, so the same one is never mixed twice.
  for (auto& f : fuentes_)
    if (f.load() == fuente) return true;
  for (auto& f : fuentes_) {
    FuenteAudio* vacio = nullptr;
    // Only an empty slot takes the pointer; with all eight taken the loop ends and false is
    // returned.
    if (f.compare_exchange_strong(vacio, fuente)) return true;
  }
  return false;
}

void Mezclador::quitaFuente(FuenteAudio* fuente) {
  if (fuente == nullptr) return;
  for (auto& f : fuentes_) {
    FuenteAudio* actual = fuente;
    f.compare_exchange_strong(actual, nullptr);
  }
  esperaPasada();
}

void Mezclador::fijaReloj(RelojMezcla* reloj) {
  reloj_.store(reloj);
  esperaPasada();
}

// A render that began before the pointer was cleared may still hold it: wait until that
// render is over. A render that begins later reads the cleared pointer (both sides use
// sequentially consistent operations).
void Mezclador::esperaPasada() const {
  const std::uint64_t p = pasadas_.load();
  if ((p & 1U) == 0) return;
  while (pasadas_.load() == p) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void Mezclador::renderiza(float* destino, std::size_t frames) noexcept {
  pasadas_.fetch_add(1);
  std::fill(destino, destino + frames * kCanalesMezcla, 0.0f);
  RelojMezcla* reloj = reloj_.load();
  // Read once, so every block of this render mixes the same set and a source attached meanwhile
  // joins at the next render.
  std::array<FuenteAudio*, kMaxFuentes> fuentes{};
  for (std::size_t i = 0; i < kMaxFuentes; ++i) fuentes[i] = fuentes_[i].load();
  for (std::size_t hecho = 0; hecho < frames;) {
    // For example, 150 frames go as blocks of 64, 64 and 22, with the clock advanced before each.
    const std::size_t n = std::min(kFramesBloque, frames - hecho);
    if (reloj != nullptr) reloj->avanzaFrames(n);
    float* bloque = destino + hecho * kCanalesMezcla;
    for (FuenteAudio* f : fuentes)
      if (f != nullptr) f->mezcla(bloque, n);
    hecho += n;
  }
  limitador_.procesa(destino, frames);

  bool activo = reloj != nullptr && reloj->activo();
  for (FuenteAudio* f : fuentes) activo = activo || (f != nullptr && f->activa());
  bool quieto = !activo;
  for (std::size_t i = 0; quieto && i < frames * kCanalesMezcla; ++i)
    quieto = std::fabs(destino[i]) < kUmbralSilencio;
  // Stops counting at kFramesSilencio, so it cannot overflow; any audible sample or active part
  // resets it to 0.
  framesQuietos_ = quieto ? std::min(framesQuietos_ + frames, kFramesSilencio) : 0;
  reposo_.store(framesQuietos_ >= kFramesSilencio, std::memory_order_relaxed);
  pasadas_.fetch_add(1);
}

}  // namespace plataforma
