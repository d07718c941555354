/*
 * GUI-side calls pack commands into Orden records, queue them and number each one accepted. The
 * driving thread's atiende drains the queue, applies any changed tempo factor or transposition,
 * advances the core and then publishes its state under a sequence lock, which estado reads without
 * blocking. A command's number against the published count of applied commands tells when it has
 * taken effect.
 */
#include "ConductorInterpretacion.h"

#include "sonido/FuenteAudio.h"

namespace reproductor {

ConductorInterpretacion::ConductorInterpretacion() {
  for (auto& t : transposicion_) t.store(0, std::memory_order_relaxed);
}

std::optional<std::uint64_t> ConductorInterpretacion::manda(const Orden& orden) {
  // The count rises only for queued commands, so command n has been applied once hechas_ reaches
  // n, because the queue keeps their order.
  if (!ordenes_.mete(orden)) return std::nullopt;
  return ++enviadas_;
}

std::optional<std::uint64_t> ConductorInterpretacion::reproduce(const Segmento* segmento, std::uint32_t juego) {
  Orden o;
  o.tipo = Orden::Tipo::Reproduce;
  o.segmento = segmento;
  o.juego = juego;
  return manda(o);
}

// A default Orden is a stop: its tipo defaults to Detiene.
std::optional<std::uint64_t> ConductorInterpretacion::detiene() { return manda(Orden{}); }

std::optional<std::uint64_t> ConductorInterpretacion::volumenCanal(int canal, int valor) {
  Orden o;
  o.tipo = Orden::Tipo::Volumen;
  o.canal = static_cast<std::uint8_t>(canal);
  o.valor = static_cast<std::uint8_t>(valor);
  return manda(o);
}

void ConductorInterpretacion::fijaTransposicion(int canal, int semitonos) {
  if (canal < 0 || canal > 15) return;
  transposicion_[static_cast<std::size_t>(canal)].store(semitonos, std::memory_order_relaxed);
}

ConductorInterpretacion::Estado ConductorInterpretacion::estado() const {
  Estado e;
  for (;;) {
    const std::uint32_t antes = secuencia_.load(std::memory_order_acquire);
    // An odd count means publica is mid-write: spin until it is even.
    if ((antes & 1U) != 0) continue;
    e.juego = pubJuego_.load(std::memory_order_relaxed);
    e.reproduciendo = pubReproduciendo_.load(std::memory_order_relaxed);
    e.us = pubUs_.load(std::memory_order_relaxed);
    e.instanteNs = pubInstante_.load(std::memory_order_relaxed);
    e.ordenesHechas = pubHechas_.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    // The counter moved meanwhile, so the fields may mix two publications: read them again.
    if (secuencia_.load(std::memory_order_relaxed) == antes) return e;
  }
}

void ConductorInterpretacion::atiendePendientes() { atiende(0); }

void ConductorInterpretacion::avanzaFrames(std::size_t frames) noexcept {
  // Frames are scaled by 10^6 before dividing, and the remainder is carried, so no microsecond is
  // lost. Were the rate 48000, 100 frames would give 2083 µs and keep 16,000 for the next call.
  restoFrames_ += static_cast<std::uint64_t>(frames) * 1'000'000U;
  const auto us = static_cast<std::int64_t>(restoFrames_ / plataforma::kFrecuenciaMezcla);
  restoFrames_ %= plataforma::kFrecuenciaMezcla;
  atiende(us);
}

void ConductorInterpretacion::avanzaUs(std::int64_t microsegundos) noexcept { atiende(microsegundos); }

void ConductorInterpretacion::atiende(std::int64_t microsegundos) noexcept {
  while (const auto o = ordenes_.saca()) {
    switch (o->tipo) {
      case Orden::Tipo::Reproduce: nucleo_.reproduce(*o->segmento, o->juego); break;
      case Orden::Tipo::Detiene: nucleo_.detiene(); break;
      case Orden::Tipo::Volumen: nucleo_.volumenCanal(o->canal, o->valor); break;
    }
    ++hechas_;
  }
  const float factor = factor_.load(std::memory_order_relaxed);
  // Only a change since the last value applied here is passed on to the core.
  if (factor != factorAplicado_) {
    factorAplicado_ = factor;
    nucleo_.fijaFactorTempo(factor);
  }
  for (std::size_t c = 0; c < transposicion_.size(); ++c) {
    const int t = transposicion_[c].load(std::memory_order_relaxed);
    if (t != transposicionAplicada_[c]) {
      transposicionAplicada_[c] = t;
      nucleo_.fijaTransposicion(static_cast<int>(c), t);
    }
  }
  nucleo_.avanza(microsegundos);
  publica();
}

void ConductorInterpretacion::publica() noexcept {
  const auto ahora = std::chrono::steady_clock::now().time_since_epoch();
  const std::uint32_t s = secuencia_.load(std::memory_order_relaxed);
  // The count goes odd before any field is written, and the fence keeps it in that order, so a
  // reader that sees a new field retries.
  secuencia_.store(s + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  pubJuego_.store(nucleo_.juego(), std::memory_order_relaxed);
  pubReproduciendo_.store(nucleo_.reproduciendo(), std::memory_order_relaxed);
  pubUs_.store(nucleo_.posicionUs(), std::memory_order_relaxed);
  pubInstante_.store(std::chrono::duration_cast<std::chrono::nanoseconds>(ahora).count(),
                     std::memory_order_relaxed);
  pubHechas_.store(hechas_, std::memory_order_relaxed);
  // Even again, with release: a reader that acquires this value sees every field written above.
  secuencia_.store(s + 2, std::memory_order_release);
}

}  // namespace reproductor
