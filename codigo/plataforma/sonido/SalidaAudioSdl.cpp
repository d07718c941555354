#include "SalidaAudioSdl.h"

#include <SDL.h>

#include "FuenteAudio.h"

namespace plataforma {

namespace {

constexpr int kFramesBuffer = 1024;

}  // namespace

SalidaAudioSdl::~SalidaAudioSdl() { cierra(); }

bool SalidaAudioSdl::abre(Renderizador& renderizador) {
  cierra();
  error_.clear();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  renderizador_ = &renderizador;
  SDL_AudioSpec pedido{};
  pedido.freq = kFrecuenciaMezcla;
  pedido.format = AUDIO_F32SYS;
  pedido.channels = kCanalesMezcla;
  pedido.samples = kFramesBuffer;
  pedido.callback = &SalidaAudioSdl::llamada;
  pedido.userdata = this;
  SDL_AudioSpec obtenido{};
  // SDL converts to whatever the device wants, so the renderer always sees this format.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &pedido, &obtenido, 0);
  if (id == 0) {
    error_ = SDL_GetError();
    renderizador_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  dispositivo_ = id;
  frames_ = obtenido.samples;
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver != nullptr ? driver : "";
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void SalidaAudioSdl::cierra() {
  if (dispositivo_ == 0) return;
  SDL_CloseAudioDevice(dispositivo_);  // waits for a running callback to return
  dispositivo_ = 0;
  renderizador_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SalidaAudioSdl::llamada(void* datos, std::uint8_t* flujo, int bytes) noexcept {
  auto* self = static_cast<SalidaAudioSdl*>(datos);
  const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * kCanalesMezcla);
  self->renderizador_->renderiza(reinterpret_cast<float*>(flujo), frames);
}

std::vector<std::string> SalidaAudioSdl::diagnostico() const {
  std::vector<std::string> lineas;
  SDL_version v;
  SDL_GetVersion(&v);
  lineas.push_back("SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                   std::to_string(v.patch));
  if (abierta())
    lineas.push_back("audio driver: " + driver_ + ", " + std::to_string(frames_) + " frames per buffer");
  else
    lineas.push_back("no audio device open");
  if (!error_.empty()) lineas.push_back("error: " + error_);
  return lineas;
}

}  // namespace plataforma
