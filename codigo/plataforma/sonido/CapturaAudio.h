#pragma once
// Recording the singer: 16-bit interleaved stereo from the default capture device into
// memory. Every call comes from the user-interface thread; the device's own thread only
// fills the buffer handed to it by inicia().

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace plataforma {

inline constexpr int kCanalesToma = 2;

// The samples of one take, owned: interleaved stereo, 16 bits, at `frecuencia`.
struct TomaCaptura {
  std::unique_ptr<std::int16_t[]> datos;
  std::size_t frames = 0;
  int frecuencia = 0;

  std::span<const std::int16_t> muestras() const {
    return {datos.get(), frames * static_cast<std::size_t>(kCanalesToma)};
  }
};

class CapturaAudio {
 public:
  virtual ~CapturaAudio() = default;
  // Opens the device at that rate, paused. False when there is no capture device; error()
  // then says why.
  virtual bool abre(int frecuencia) = 0;
  // The system's words for the last failure; empty when it was the memory for a take.
  virtual const std::string& error() const = 0;
  // The last opening was given up on because the sound server did not answer it: the seconds
  // it was waited for (0 otherwise). error() says the same in English.
  virtual int segundosSinRespuesta() const { return 0; }
  // Starts a take into a fresh buffer of `capacidad` frames; the device stops filling it by
  // itself once `limite` frames are in. False when the buffer cannot be had; error() is then
  // empty.
  virtual bool inicia(std::size_t capacidad, std::size_t limite) = 0;
  // Moves the end of the running take (never beyond the capacity, never before what is in).
  virtual void fijaLimite(std::size_t limite) = 0;
  virtual std::size_t frames() const = 0;
  // A take was started and has not reached its limit nor been stopped.
  virtual bool capturando() const = 0;
  // Pauses the device and hands over what was captured (an empty take when none ran).
  virtual TomaCaptura detiene() = 0;
};

// The real device through SDL2 (its audio driver chosen as SDL_AUDIODRIVER says).
std::unique_ptr<CapturaAudio> creaCapturaSdl();

}  // namespace plataforma
