#pragma once
// Where the calls that may wait on a sound server run: opening, waking and closing the output
// device. A server that takes the connection and never answers holds such a call for half a
// minute, or for ever, so the caller waits only until a time it sets and then goes on without
// it. The sound library keeps one state for the whole process, so these calls run one at a
// time, in the order asked, each on a thread of its own that ends with the last call asked; a
// call given up on runs on, and its cleanup after it, there.

#include <chrono>
#include <functional>

namespace plataforma {

class ObreroAudio {
 public:
  using Reloj = std::chrono::steady_clock;

  // How long a caller waits for a device's opening (or waking), and for its close: on a sound
  // server a close waits for the stream to drain, a second or two.
  static constexpr std::chrono::milliseconds kEsperaApertura{5000};
  static constexpr std::chrono::milliseconds kEsperaCierre{2000};

  enum class Resultado {
    Hecho,        // ran to its end in time
    SinRespuesta,  // not ended in time: it runs on (or starts later), then its cleanup
    Atascado,     // not run at all: a call asked before it has outlived its own time
  };

  // Runs `tarea` after the calls asked before it and waits for its end until `hasta`. Given
  // up on, it still runs (unless it had not started: then only `limpieza` runs), and then
  // `limpieza`. Both are destroyed on the worker's thread, in their turn.
  static Resultado Ejecuta(std::function<void()> tarea, std::function<void()> limpieza, Reloj::time_point hasta);
  // Runs `tarea` after the calls asked before it, waiting for nothing. It counts as stuck once
  // `plazo` has passed.
  static void Encarga(std::function<void()> tarea, Reloj::duration plazo);
  // Some call waiting or running has outlived its time: the sound server does not answer.
  static bool Atascado();
  // Nothing waits to run and nothing runs.
  static bool Libre();
  // Waits until Libre() or `hasta`; gives Libre().
  static bool EsperaLibre(Reloj::time_point hasta);
};

}  // namespace plataforma
