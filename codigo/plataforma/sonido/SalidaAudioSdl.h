#pragma once
// The output device on SDL2: PipeWire, PulseAudio or ALSA on a desktop, as SDL finds them;
// its dummy and disk drivers in tests. A paused device calls nothing: SDL plays silence, and
// its thread still wakes some 40 times a second, so a device opened paused that has rested
// for a while is closed, and opened again when told to go on. Opening, waking and closing run
// on the caller's thread (the sound worker's, under SalidaAudioVigilada); the close after a
// rest is handed to the sound worker, as every other call that may wait on a sound server.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "SalidaAudio.h"

namespace plataforma {

class SalidaAudioSdl final : public SalidaAudio {
 public:
  static constexpr std::chrono::milliseconds kReposoAntesDeCerrar{3000};

  explicit SalidaAudioSdl(std::chrono::milliseconds reposoAntesDeCerrar = kReposoAntesDeCerrar)
      : reposoAntesDeCerrar_(reposoAntesDeCerrar) {}
  ~SalidaAudioSdl() override;
  SalidaAudioSdl(const SalidaAudioSdl&) = delete;
  SalidaAudioSdl& operator=(const SalidaAudioSdl&) = delete;

  bool abre(Renderizador& renderizador) override;
  bool abrePausada(Renderizador& renderizador) override;
  void cierra() override;
  bool abierta() const override { return renderizador_ != nullptr; }
  bool reanuda() override;
  bool enMarcha() const override;
  bool cerradaEnReposo() const override;
  bool enPausa(const std::function<void()>& tarea) override;
  // Taken away by the system (SDL's device stopped): the renderer may still be called, in
  // silence, but nothing is heard until reanuda() opens it again.
  bool perdida() override;
  std::size_t framesLatencia() const override { return frames_; }
  std::vector<LineaDiagnostico> diagnostico() const override;

 private:
  // What the close after a rest reaches this object through: it runs on the worker, perhaps
  // after this object is gone, and then finds none.
  struct Acceso {
    explicit Acceso(SalidaAudioSdl* s) : salida(s) {}
    std::mutex mutex;
    SalidaAudioSdl* salida;  // none once it is gone
  };

  bool abreDispositivo(Renderizador& renderizador, bool enSeguida);
  bool abreSdl();
  void cierraSdl();
  void vigilaReposo(std::stop_token parada);
  // On the worker: closes the device if it still rests as it did when the close was asked.
  void cierraEnReposo(std::uint64_t vez);
  static void llamada(void* datos, std::uint8_t* flujo, int bytes) noexcept;

  const std::chrono::milliseconds reposoAntesDeCerrar_;
  Renderizador* renderizador_ = nullptr;
  // The SDL device, 0 while closed. The caller opens and closes it holding mutex_; the close
  // after a rest takes it out holding mutex_ and closes it after letting go (cerrando_); the
  // audio thread only reads it while the device is open.
  std::atomic<std::uint32_t> dispositivo_{0};
  mutable std::mutex mutex_;
  std::condition_variable_any cambio_;  // woken by every opening and reanuda(), by cierra()
                                        // and by the end of a close after a rest
  std::uint64_t reanudaciones_ = 0;     // openings and reanuda()s: a rest is counted from the last
  bool cerrando_ = false;  // the worker is closing the device after a rest, without holding mutex_
  const std::shared_ptr<Acceso> acceso_ = std::make_shared<Acceso>(this);
  std::size_t frames_ = 0;
  bool descansa_ = false;  // opened paused: it also pauses itself when the renderer rests
  std::string driver_;
  std::string error_;
  std::jthread vigilante_;  // last: stopped and joined before anything it reads goes
};

}  // namespace plataforma
