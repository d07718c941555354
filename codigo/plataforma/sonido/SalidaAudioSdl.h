#pragma once
// The output device on SDL2: PipeWire, PulseAudio or ALSA on a desktop, as SDL finds them;
// its dummy and disk drivers in tests. A paused device calls nothing: SDL plays silence.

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
  bool abrePausada(Renderizador& renderizador) override;
  void cierra() override;
  bool abierta() const override { return dispositivo_ != 0; }
  void reanuda() override;
  bool enMarcha() const override;
  bool enPausa(const std::function<void()>& tarea) override;
  std::size_t framesLatencia() const override { return frames_; }
  std::vector<LineaDiagnostico> diagnostico() const override;

 private:
  bool abreDispositivo(Renderizador& renderizador, bool enSeguida);
  static void llamada(void* datos, std::uint8_t* flujo, int bytes) noexcept;

  Renderizador* renderizador_ = nullptr;
  std::uint32_t dispositivo_ = 0;
  std::size_t frames_ = 0;
  bool descansa_ = false;  // opened paused: it also pauses itself when the renderer rests
  std::string driver_;
  std::string error_;
};

}  // namespace plataforma
