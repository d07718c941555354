#pragma once
// Where the calls that may wait on a sound server run: opening, waking and closing a device, the
// output's and the microphone's, the output's close after a rest included. A server that takes
// the connection and never answers holds such a call for half a minute, or for ever, so the
// caller waits only until a time it sets and then goes on without it. The sound library keeps
// one state for the whole process, so these calls run one at a time, in the order asked, on a
// thread that ends with the last call asked.
//
// What a call given up on still does there, in its turn: an opening or a wake runs on, then its
// cleanup (the close of what it opened); one that had not started runs only its cleanup. A
// close always runs, whoever waited for it and however long: no device is left open.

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
    SinRespuesta,  // not ended in time (or not waited for): it runs on or later, as said above
    Atascado,      // a call asked before it has outlived its time: an opening is not run at
                   // all, a close waits its turn behind it
  };

  // An opening or a wake: runs `tarea` after the calls asked before it and waits for its end
  // until `hasta`. Given up on, it still runs (unless it had not started: then only `limpieza`
  // runs), and then `limpieza`. Both are destroyed on the worker's thread, in their turn.
  static Resultado Ejecuta(std::function<void()> tarea, std::function<void()> limpieza, Reloj::time_point hasta);

  enum class Espera { Plazo, Ninguna };
  // A close: runs `cierre` after the calls asked before it, in its turn whatever happens, and
  // waits for its end for `plazo`, or not at all with Espera::Ninguna or while a call asked
  // before it is stuck (the result then is Atascado). It counts as stuck once `plazo` has passed.
  static Resultado Cierra(std::function<void()> cierre, Reloj::duration plazo, Espera espera = Espera::Plazo);
  // Some call waiting or running has outlived its time: the sound server does not answer.
  static bool Atascado();
  // Nothing waits to run and nothing runs.
  static bool Libre();
  // Waits until Libre() or `hasta`; gives Libre().
  static bool EsperaLibre(Reloj::time_point hasta);
};

}  // namespace plataforma
