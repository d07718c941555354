#include "SalidaAudioSdl.h"

#include <SDL.h>

#include <algorithm>

#include "FuenteAudio.h"
#include "ObreroAudio.h"

namespace plataforma {

namespace {

constexpr int kFramesBuffer = 1024;

}  // namespace

SalidaAudioSdl::~SalidaAudioSdl() {
  cierra();
  const std::lock_guard lock(acceso_->mutex);  // a close after a rest under way ends first
  acceso_->salida = nullptr;
}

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
  descansa_ = !enSeguida;
  if (!abreSdl()) {
    renderizador_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    const std::lock_guard lock(mutex_);
    ++reanudaciones_;  // a close after a rest asked of the previous device leaves this one
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver != nullptr ? driver : "";
  if (enSeguida) SDL_PauseAudioDevice(dispositivo_, 0);
  else vigilante_ = std::jthread([this](std::stop_token parada) { vigilaReposo(std::move(parada)); });
  return true;
}

// Opens the SDL device paused; the audio subsystem stays initialised from abre to cierra, so
// opening again costs only the device itself.
bool SalidaAudioSdl::abreSdl() {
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
    return false;
  }
  error_.clear();
  frames_ = obtenido.samples;
  dispositivo_ = id;
  return true;
}

void SalidaAudioSdl::cierraSdl() {
  const std::uint32_t id = dispositivo_.exchange(0);
  if (id != 0) SDL_CloseAudioDevice(id);  // waits for a running callback to return
}

bool SalidaAudioSdl::reanuda() {
  if (renderizador_ == nullptr) return false;
  {
    std::unique_lock lock(mutex_);
    // A device being closed after its rest is let go first: some devices open only once.
    cambio_.wait(lock, [this] { return !cerrando_; });
    // SDL reports a device the system took away (a sound server stopped or restarted) as
    // stopped: it would play nothing, never pause and so never rest. A new one takes its place.
    if (dispositivo_ != 0 && SDL_GetAudioDeviceStatus(dispositivo_) == SDL_AUDIO_STOPPED) cierraSdl();
    if (dispositivo_ == 0 && !abreSdl()) return false;
    ++reanudaciones_;
    SDL_PauseAudioDevice(dispositivo_, 0);
  }
  cambio_.notify_all();
  return true;
}

bool SalidaAudioSdl::enMarcha() const {
  const std::lock_guard lock(mutex_);
  return dispositivo_ != 0 && SDL_GetAudioDeviceStatus(dispositivo_) == SDL_AUDIO_PLAYING;
}

bool SalidaAudioSdl::perdida() {
  const std::lock_guard lock(mutex_);
  return dispositivo_ != 0 && SDL_GetAudioDeviceStatus(dispositivo_) == SDL_AUDIO_STOPPED;
}

bool SalidaAudioSdl::cerradaEnReposo() const {
  const std::lock_guard lock(mutex_);
  return renderizador_ != nullptr && dispositivo_ == 0;
}

bool SalidaAudioSdl::enPausa(const std::function<void()>& tarea) {
  const std::lock_guard lock(mutex_);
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
  if (renderizador_ == nullptr) return;
  if (vigilante_.joinable()) {
    vigilante_.request_stop();
    vigilante_.join();
  }
  {
    std::unique_lock lock(mutex_);
    cambio_.wait(lock, [this] { return !cerrando_; });
    cierraSdl();
  }
  renderizador_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Looks at the device now and then (only while it is open) and, once it has stayed paused for
// the whole rest period with no reanuda() meanwhile, asks the worker to close it; then waits for
// that close, or for a reanuda() that keeps the device, and for the next opening.
void SalidaAudioSdl::vigilaReposo(std::stop_token parada) {
  const auto vistazo = std::max(reposoAntesDeCerrar_ / 4, std::chrono::milliseconds(1));
  std::unique_lock lock(mutex_);
  using reloj = std::chrono::steady_clock;
  constexpr reloj::time_point kNoPausada = reloj::time_point::max();
  reloj::time_point pausadaDesde = kNoPausada;
  while (!parada.stop_requested()) {
    if (dispositivo_ == 0) {
      pausadaDesde = kNoPausada;
      cambio_.wait(lock, parada, [this] { return dispositivo_ != 0; });
      continue;
    }
    const std::uint64_t vez = reanudaciones_;
    if (cambio_.wait_for(lock, parada, vistazo, [&] { return reanudaciones_ != vez; }) ||
        SDL_GetAudioDeviceStatus(dispositivo_) != SDL_AUDIO_PAUSED) {
      pausadaDesde = kNoPausada;
      continue;
    }
    const auto ahora = reloj::now();
    if (pausadaDesde == kNoPausada) {
      pausadaDesde = ahora;
    } else if (ahora - pausadaDesde + vistazo >= reposoAntesDeCerrar_) {
      // A Play that comes meanwhile waits for this close as for an opening.
      try {
        ObreroAudio::Cierra(
            [acceso = acceso_, vez] {
              const std::lock_guard bloqueo(acceso->mutex);
              if (acceso->salida != nullptr) acceso->salida->cierraEnReposo(vez);
            },
            ObreroAudio::kEsperaApertura, ObreroAudio::Espera::Ninguna);
      } catch (...) {
        return;  // no memory or thread for the worker: the device stays open, paused
      }
      cambio_.wait(lock, parada, [&] { return dispositivo_ == 0 || reanudaciones_ != vez; });
      pausadaDesde = kNoPausada;
    }
  }
}

// On a sound server the close waits for the stream to drain, a second or two: meanwhile the
// caller finds the device closed and goes on; only reanuda() and cierra() wait for it.
void SalidaAudioSdl::cierraEnReposo(std::uint64_t vez) {
  std::unique_lock lock(mutex_);
  if (dispositivo_ == 0 || reanudaciones_ != vez || SDL_GetAudioDeviceStatus(dispositivo_) != SDL_AUDIO_PAUSED)
    return;
  const std::uint32_t id = dispositivo_.exchange(0);
  cerrando_ = true;
  lock.unlock();
  SDL_CloseAudioDevice(id);
  lock.lock();
  cerrando_ = false;
  lock.unlock();
  cambio_.notify_all();
}

void SalidaAudioSdl::llamada(void* datos, std::uint8_t* flujo, int bytes) noexcept {
  auto* self = static_cast<SalidaAudioSdl*>(datos);
  const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * kCanalesMezcla);
  self->renderizador_->renderiza(reinterpret_cast<float*>(flujo), frames);
  // SDL holds the device (a recursive lock) around this call, so pausing from here cannot
  // cross a reanuda() of the GUI thread: that one waits until this call has returned.
  if (self->descansa_ && self->renderizador_->enReposo()) SDL_PauseAudioDevice(self->dispositivo_.load(), 1);
}

std::vector<LineaDiagnostico> SalidaAudioSdl::diagnostico() const {
  using E = LineaDiagnostico::Etiqueta;
  std::vector<LineaDiagnostico> lineas;
  SDL_version v;
  SDL_GetVersion(&v);
  lineas.push_back({E::Valor, {"SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                               std::to_string(v.patch)}});
  if (cerradaEnReposo())
    lineas.push_back({E::ControladorAudioCerradoEnReposo, {driver_}});
  else if (abierta())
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
