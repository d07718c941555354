#include "SalidaAudioSdl.h"

#include <SDL.h>

#include "FuenteAudio.h"

namespace plataforma {

namespace {

constexpr int kFramesBuffer = 1024;

}  // namespace

SalidaAudioSdl::~SalidaAudioSdl() { cierra(); }

bool SalidaAudioSdl::abre(Renderizador& renderizador) { return abreDispositivo(renderizador, true); }

bool SalidaAudioSdl::abrePausada(Renderizador& renderizador) {
  return abreDispositivo(renderizador, false);
}

bool SalidaAudioSdl::abreDispositivo(Renderizador& renderizador, bool enSeguida) {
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
  descansa_ = !enSeguida;
  if (enSeguida) SDL_PauseAudioDevice(id, 0);
  return true;
}

void SalidaAudioSdl::reanuda() {
  if (dispositivo_ != 0) SDL_PauseAudioDevice(dispositivo_, 0);
}

bool SalidaAudioSdl::enMarcha() const {
  return dispositivo_ != 0 && SDL_GetAudioDeviceStatus(dispositivo_) == SDL_AUDIO_PLAYING;
}

bool SalidaAudioSdl::enPausa(const std::function<void()>& tarea) {
  if (dispositivo_ == 0) {
    tarea();
    return true;
  }
  // Held, the device cannot start a call; a call under way has ended when the lock is ours.
  SDL_LockAudioDevice(dispositivo_);
  const bool pausada = SDL_GetAudioDeviceStatus(dispositivo_) == SDL_AUDIO_PAUSED;
  if (pausada) tarea();
  SDL_UnlockAudioDevice(dispositivo_);
  return pausada;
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
  // SDL holds the device (a recursive lock) around this call, so pausing from here cannot
  // cross a reanuda() of the GUI thread: that one waits until this call has returned.
  if (self->descansa_ && self->renderizador_->enReposo()) SDL_PauseAudioDevice(self->dispositivo_, 1);
}

std::vector<LineaDiagnostico> SalidaAudioSdl::diagnostico() const {
  using E = LineaDiagnostico::Etiqueta;
  std::vector<LineaDiagnostico> lineas;
  SDL_version v;
  SDL_GetVersion(&v);
  lineas.push_back({E::Valor, {"SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                               std::to_string(v.patch)}});
  if (abierta())
    lineas.push_back({enMarcha() ? E::ControladorAudio : E::ControladorAudioReposo,
                      {driver_, std::to_string(frames_)}});
  else if (!driver_.empty())
    lineas.push_back({E::ControladorAudioCerrado, {driver_}});
  else
    lineas.push_back({E::SinDispositivoAudio, {}});
  if (!error_.empty()) lineas.push_back({E::Error, {error_}});
  return lineas;
}

}  // namespace plataforma
