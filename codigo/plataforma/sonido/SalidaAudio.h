#pragma once
// The one sound output device of the program. It knows nothing of MIDI or of the mixer: it
// asks a render function to fill each buffer it plays.
//
// Threads: the device's own operations on one thread at a time (the GUI thread, or a worker on
// its behalf while it waits); renderiza and enReposo are called on the device's own audio
// thread and must never lock, allocate, log, throw or call Qt.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "LineaDiagnostico.h"

namespace plataforma {

class Renderizador {
 public:
  virtual ~Renderizador() = default;
  // Writes (overwrites) `frames` interleaved stereo float frames at kFrecuenciaMezcla.
  virtual void renderiza(float* destino, std::size_t frames) noexcept = 0;
  // Asked after each render: nothing plays and the sound has died away, so the device may
  // pause until it is told to go on (SalidaAudio::reanuda).
  virtual bool enReposo() const noexcept { return false; }
};

class SalidaAudio {
 public:
  virtual ~SalidaAudio() = default;
  // Opens the device and starts calling the renderer, which must outlive cierra(). False
  // with the reason in diagnostico().
  virtual bool abre(Renderizador& renderizador) = 0;
  // Opens the device paused: the renderer is first called after reanuda(), and whenever it
  // rests (Renderizador::enReposo) the device pauses itself again; one that stays paused a
  // while may be closed, abierta() still true, until reanuda(). A device opened with abre()
  // never pauses by itself. A device that cannot pause opens running.
  virtual bool abrePausada(Renderizador& renderizador) { return abre(renderizador); }
  // Stops the calls; when it returns, the renderer is no longer running.
  virtual void cierra() = 0;
  virtual bool abierta() const = 0;
  // Starts calling the renderer again, opening the device again first when it was closed
  // while resting. False, with the reason in diagnostico(), when it could not open.
  virtual bool reanuda() { return true; }
  // Open and calling the renderer (not paused).
  virtual bool enMarcha() const { return abierta(); }
  // Opened paused and, after resting a while, closed until reanuda() opens it again.
  virtual bool cerradaEnReposo() const { return false; }
  // While the device is paused (or closed), runs `tarea` on this thread, holding the device so
  // that the renderer cannot start meanwhile, and gives true. While it runs, does nothing and
  // gives false: the renderer's thread is the one to do the work then.
  virtual bool enPausa(const std::function<void()>& tarea) {
    (void)tarea;
    return false;
  }
  // Asked while something should be heard: the device stopped playing (the system took it
  // away, or it no longer asks for sound). A device that watches itself lets the lost one go
  // here, and reanuda() opens a new one.
  virtual bool perdida() { return false; }
  // Frames of one device buffer: how far the rendered sound runs ahead of what is heard.
  virtual std::size_t framesLatencia() const = 0;
  virtual std::vector<LineaDiagnostico> diagnostico() const = 0;
};

}  // namespace plataforma
