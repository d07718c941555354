#pragma once
// The one sound output device of the program. It knows nothing of MIDI or of the mixer: it
// asks a render function to fill each buffer it plays.
//
// Threads: abre and cierra on the GUI thread; renderiza is called on the device's own audio
// thread and must never lock, allocate, log, throw or call Qt.

#include <cstddef>
#include <string>
#include <vector>

namespace plataforma {

class Renderizador {
 public:
  virtual ~Renderizador() = default;
  // Writes (overwrites) `frames` interleaved stereo float frames at kFrecuenciaMezcla.
  virtual void renderiza(float* destino, std::size_t frames) noexcept = 0;
};

class SalidaAudio {
 public:
  virtual ~SalidaAudio() = default;
  // Opens the device and starts calling the renderer, which must outlive cierra(). False
  // with the reason in diagnostico().
  virtual bool abre(Renderizador& renderizador) = 0;
  // Stops the calls; when it returns, the renderer is no longer running.
  virtual void cierra() = 0;
  virtual bool abierta() const = 0;
  // Frames of one device buffer: how far the rendered sound runs ahead of what is heard.
  virtual std::size_t framesLatencia() const = 0;
  virtual std::vector<std::string> diagnostico() const = 0;
};

}  // namespace plataforma
