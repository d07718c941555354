#pragma once
// The output device on SDL2: PipeWire, PulseAudio or ALSA on a desktop, as SDL finds them;
// its dummy and disk drivers in tests.

#include <cstdint>
#include <string>

#include "SalidaAudio.h"

namespace plataforma {

class SalidaAudioSdl final : public SalidaAudio {
 public:
  SalidaAudioSdl() = default;
  ~SalidaAudioSdl() override;
  SalidaAudioSdl(const SalidaAudioSdl&) = delete;
  SalidaAudioSdl& operator=(const SalidaAudioSdl&) = delete;

  bool abre(Renderizador& renderizador) override;
  void cierra() override;
  bool abierta() const override { return dispositivo_ != 0; }
  std::size_t framesLatencia() const override { return frames_; }
  std::vector<std::string> diagnostico() const override;

 private:
  static void llamada(void* datos, std::uint8_t* flujo, int bytes) noexcept;

  Renderizador* renderizador_ = nullptr;
  std::uint32_t dispositivo_ = 0;
  std::size_t frames_ = 0;
  std::string driver_;
  std::string error_;
};

}  // namespace plataforma
