// The capture device through SDL2. The device thread copies into a buffer that is allocated
// before the take starts and never grows, so the callback neither locks nor allocates; the
// user-interface thread reads the count it publishes. Opening and closing reach the sound
// server: they run on the sound worker, in turn with the output device's, and are waited for
// only a while.

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "CapturaAudio.h"
#include "LineaDiagnostico.h"
#include "ObreroAudio.h"

namespace plataforma {
namespace {

constexpr std::size_t kBytesFrame = sizeof(std::int16_t) * kCanalesToma;

class CapturaAudioSdl final : public CapturaAudio {
 public:
  CapturaAudioSdl() = default;
  CapturaAudioSdl(const CapturaAudioSdl&) = delete;
  CapturaAudioSdl& operator=(const CapturaAudioSdl&) = delete;
  ~CapturaAudioSdl() override { cierra(); }

  bool abre(int frecuencia) override {
    cierra();
    auto a = std::make_shared<Apertura>();
    const auto r = ObreroAudio::Ejecuta([a, frecuencia, yo = this] { abreSdl(*a, frecuencia, yo); },
                                        [a] { cierraSdl(*a); },
                                        ObreroAudio::Reloj::now() + ObreroAudio::kEsperaApertura);
    sinRespuesta_ = 0;
    if (r != ObreroAudio::Resultado::Hecho) {
      // Given up on: if it opens after all, the worker closes it; it was never started.
      sinRespuesta_ = static_cast<int>(ObreroAudio::kEsperaApertura.count() / 1000);
      error_ = EnIngles({LineaDiagnostico::Etiqueta::SinRespuesta, {std::to_string(sinRespuesta_)}});
      return false;
    }
    if (a->dispositivo == 0) {
      error_ = a->error;
      return false;
    }
    abierta_ = std::move(a);
    frecuencia_ = frecuencia;
    error_.clear();
    return true;
  }

  const std::string& error() const override { return error_; }
  int segundosSinRespuesta() const override { return sinRespuesta_; }

  bool inicia(std::size_t capacidad, std::size_t limite) override {
    if (!abierta_) return false;
    const SDL_AudioDeviceID dispositivo = abierta_->dispositivo;
    SDL_PauseAudioDevice(dispositivo, 1);
    activo_ = false;
    try {
      buffer_ = std::make_unique_for_overwrite<std::int16_t[]>(capacidad * kCanalesToma);
    } catch (const std::bad_alloc&) {
      error_.clear();
      return false;
    }
    capacidad_ = capacidad;
    frames_.store(0, std::memory_order_relaxed);
    limite_.store(std::min(limite, capacidad), std::memory_order_relaxed);
    activo_ = true;
    // Unpausing takes the device lock, which publishes the buffer to the device thread.
    SDL_PauseAudioDevice(dispositivo, 0);
    return true;
  }

  void fijaLimite(std::size_t limite) override {
    limite_.store(std::min(limite, capacidad_), std::memory_order_release);
  }

  std::size_t frames() const override { return frames_.load(std::memory_order_acquire); }

  bool capturando() const override {
    return activo_ && frames_.load(std::memory_order_acquire) <
                          limite_.load(std::memory_order_acquire);
  }

  TomaCaptura detiene() override {
    // Pausing waits for a running callback, so the buffer is ours again afterwards.
    if (abierta_) SDL_PauseAudioDevice(abierta_->dispositivo, 1);
    activo_ = false;
    TomaCaptura toma;
    toma.frecuencia = frecuencia_;
    if (buffer_) {
      toma.frames = frames_.load(std::memory_order_acquire);
      toma.datos = std::move(buffer_);
    }
    capacidad_ = 0;
    frames_.store(0, std::memory_order_relaxed);
    limite_.store(0, std::memory_order_relaxed);
    return toma;
  }

 private:
  // What an opening left, on the worker: the device is closed and the subsystem let go from
  // there too.
  struct Apertura {
    bool sdlIniciado = false;
    SDL_AudioDeviceID dispositivo = 0;
    std::string error;
  };

  static void abreSdl(Apertura& a, int frecuencia, CapturaAudioSdl* yo) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      a.error = SDL_GetError();
      return;
    }
    a.sdlIniciado = true;
    SDL_AudioSpec deseado{};
    deseado.freq = frecuencia;
    deseado.format = AUDIO_S16SYS;
    deseado.channels = kCanalesToma;
    deseado.samples = 1024;
    deseado.callback = &CapturaAudioSdl::llamada;
    deseado.userdata = yo;  // called only once started, on a device opened in time
    SDL_AudioSpec obtenido{};
    // No allowed changes: SDL converts whatever the hardware does into this format.
    a.dispositivo = SDL_OpenAudioDevice(nullptr, 1, &deseado, &obtenido, 0);
    if (a.dispositivo != 0) return;
    a.error = SDL_GetError();
    cierraSdl(a);
  }

  static void cierraSdl(Apertura& a) {
    if (a.dispositivo != 0) SDL_CloseAudioDevice(a.dispositivo);
    a.dispositivo = 0;
    if (a.sdlIniciado) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    a.sdlIniciado = false;
  }

  static void SDLCALL llamada(void* yo, Uint8* flujo, int bytes) {
    static_cast<CapturaAudioSdl*>(yo)->recibe(flujo, bytes);
  }

  void recibe(const Uint8* flujo, int bytes) noexcept {
    const std::size_t hay = frames_.load(std::memory_order_relaxed);
    const std::size_t limite = limite_.load(std::memory_order_acquire);
    if (hay >= limite || bytes <= 0) return;
    const std::size_t llegan = static_cast<std::size_t>(bytes) / kBytesFrame;
    const std::size_t copia = std::min(llegan, limite - hay);
    std::memcpy(buffer_.get() + hay * kCanalesToma, flujo, copia * kBytesFrame);
    frames_.store(hay + copia, std::memory_order_release);
  }

  // Paused here first, so no call reaches this object however long the close then takes; the
  // worker closes the device in its turn, waited for or not.
  void cierra() {
    if (abierta_) {
      SDL_PauseAudioDevice(abierta_->dispositivo, 1);
      ObreroAudio::Cierra([a = std::move(abierta_)] { cierraSdl(*a); }, ObreroAudio::kEsperaCierre);
    }
    activo_ = false;
    buffer_.reset();
  }

  std::shared_ptr<Apertura> abierta_;  // the device open, paused unless a take runs
  int frecuencia_ = 0;
  std::string error_;
  int sinRespuesta_ = 0;
  bool activo_ = false;
  std::unique_ptr<std::int16_t[]> buffer_;
  std::size_t capacidad_ = 0;
  std::atomic<std::size_t> frames_{0};
  std::atomic<std::size_t> limite_{0};
};

}  // namespace

std::unique_ptr<CapturaAudio> creaCapturaSdl() { return std::make_unique<CapturaAudioSdl>(); }

}  // namespace plataforma
