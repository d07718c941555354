#pragma once
// Carries the performance core across threads. The GUI thread sends commands (play, stop,
// channel volume) through a lock-free queue and sets the tempo factor and the transposition
// as atomics; the thread that drives playback (the mixer's audio callback, or the clock
// thread of an external port) drains them at the start of every advance, moves the core on
// and publishes where the song stands. Nothing here locks or allocates after construction.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

#include "sonido/ColaSpsc.h"
#include "Interpretacion.h"
#include "sonido/Mezclador.h"

namespace reproductor {

class ConductorInterpretacion final : public plataforma::RelojMezcla {
 public:
  // What the driving thread last published about the play.
  struct Estado {
    std::uint32_t juego = 0;        // play the core is on (0 before any)
    bool reproduciendo = false;
    std::int64_t us = 0;            // song microseconds sent so far
    std::int64_t instanteNs = 0;    // steady clock when that was published
    std::uint64_t ordenesHechas = 0;
  };

  ConductorInterpretacion();

  // GUI thread, only while no thread drives (see atiendePendientes).
  void fijaSalida(plataforma::SalidaMidi* salida) { nucleo_.fijaSalida(salida); }
  plataforma::SalidaMidi* salida() const { return nucleo_.salida(); }

  // GUI thread. Each returns the number of the command, or none when the queue is full.
  std::optional<std::uint64_t> reproduce(const Segmento* segmento, std::uint32_t juego);
  std::optional<std::uint64_t> detiene();
  std::optional<std::uint64_t> volumenCanal(int canal, int valor);
  void fijaFactorTempo(float factor) { factor_.store(factor, std::memory_order_relaxed); }
  float factorTempo() const { return factor_.load(std::memory_order_relaxed); }
  void fijaTransposicion(int canal, int semitonos);
  Estado estado() const;
  std::optional<AvisoInterpretacion> sacaAviso() { return nucleo_.sacaAviso(); }
  // While no thread drives: applies the queued commands here (stop silences at once).
  void atiendePendientes();

  // Driving thread.
  void avanzaFrames(std::size_t frames) noexcept override;
  void avanzaUs(std::int64_t microsegundos) noexcept;
  // A song is playing and has not reached its end.
  bool activo() const noexcept override { return nucleo_.reproduciendo() && !nucleo_.terminado(); }

 private:
  struct Orden {
    enum class Tipo : std::uint8_t { Reproduce, Detiene, Volumen };
    Tipo tipo = Tipo::Detiene;
    const Segmento* segmento = nullptr;
    std::uint32_t juego = 0;
    std::uint8_t canal = 0;
    std::uint8_t valor = 0;
  };

  std::optional<std::uint64_t> manda(const Orden& orden);
  void atiende(std::int64_t microsegundos) noexcept;
  void publica() noexcept;

  Interpretacion nucleo_;
  plataforma::ColaSpsc<Orden, 256> ordenes_;
  std::uint64_t enviadas_ = 0;  // GUI side count of commands sent
  std::uint64_t hechas_ = 0;    // driving side count of commands applied
  std::atomic<float> factor_{1.0f};
  float factorAplicado_ = 1.0f;
  std::array<std::atomic<int>, 16> transposicion_{};
  std::array<int, 16> transposicionAplicada_{};
  std::uint64_t restoFrames_ = 0;  // frames x 10^6 not yet turned into whole microseconds

  // Published with a sequence lock: odd while the driving thread writes.
  std::atomic<std::uint32_t> secuencia_{0};
  std::atomic<std::uint32_t> pubJuego_{0};
  std::atomic<bool> pubReproduciendo_{false};
  std::atomic<std::int64_t> pubUs_{0};
  std::atomic<std::int64_t> pubInstante_{0};
  std::atomic<std::uint64_t> pubHechas_{0};
};

}  // namespace reproductor
