#pragma once
// The output device as the program uses it: a device of the sound library beneath, whose
// opening, waking and closing run on the sound worker (ObreroAudio) while this waits only a
// while, so a sound server that hangs holds neither the window nor the program's end. It also
// watches the device while it should play: one the system took away, or one that no longer asks
// for sound, is let go, and the next wake opens a new one. A device given up on is never used
// again: whatever it still does reaches no renderer, and the worker closes it once it answers.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ObreroAudio.h"
#include "SalidaAudio.h"

namespace plataforma {

class SalidaAudioVigilada final : public SalidaAudio {
 public:
  struct Plazos {
    // An opening or a wake, with whatever was asked of the worker before it.
    std::chrono::milliseconds apertura = ObreroAudio::kEsperaApertura;
    std::chrono::milliseconds cierre = ObreroAudio::kEsperaCierre;
    // Running without a call of the renderer this long, the device no longer plays. A sound
    // server may leave a new stream unasked for two seconds (seen on PulseAudio's null sink): a
    // song is never stopped for that.
    std::chrono::milliseconds silencio{5000};
  };
  using Fabrica = std::function<std::unique_ptr<SalidaAudio>()>;

  // Each device beneath comes from `fabrica`, a new one after each that was let go.
  explicit SalidaAudioVigilada(Fabrica fabrica, Plazos plazos);
  explicit SalidaAudioVigilada(Fabrica fabrica) : SalidaAudioVigilada(std::move(fabrica), Plazos{}) {}
  ~SalidaAudioVigilada() override;
  SalidaAudioVigilada(const SalidaAudioVigilada&) = delete;
  SalidaAudioVigilada& operator=(const SalidaAudioVigilada&) = delete;

  bool abre(Renderizador& renderizador) override { return abreCon(renderizador, true); }
  bool abrePausada(Renderizador& renderizador) override { return abreCon(renderizador, false); }
  // Once it returns the renderer is no longer called, though the device beneath may still be
  // closing on the worker.
  void cierra() override;
  bool abierta() const override { return renderizador_ != nullptr; }
  bool reanuda() override;
  bool enMarcha() const override;
  // Also when the device beneath was let go (lost, or given up on): waking opens a new one.
  bool cerradaEnReposo() const override;
  bool enPausa(const std::function<void()>& tarea) override;
  bool perdida() override;
  std::size_t framesLatencia() const override;
  std::vector<LineaDiagnostico> diagnostico() const override;

 private:
  struct Enlace;
  using Reloj = std::chrono::steady_clock;

  bool abreCon(Renderizador& renderizador, bool enSeguida);
  bool abreEnlace(Reloj::time_point hasta);
  // The device beneath did not answer in time: it is given up on, and diagnostico() says so.
  void abandona(std::shared_ptr<Enlace> enlace, ObreroAudio::Resultado resultado);
  void anotaSinRespuesta();
  // Lets a device go: no renderer is called from here on, and the worker closes it.
  void suelta(std::shared_ptr<Enlace> enlace);
  void anotaEnMarcha();

  const Fabrica fabrica_;
  const Plazos plazos_;
  Renderizador* renderizador_ = nullptr;
  bool enSeguida_ = false;  // opened with abre(): the device beneath runs from its opening
  std::shared_ptr<Enlace> enlace_;  // the device beneath; none once let go
  Reloj::time_point despertada_{};  // the last start of the device beneath
  std::size_t frames_ = 0;          // of the last device beneath
  // What diagnostico() says while there is no device beneath.
  std::vector<LineaDiagnostico> lineas_;
};

}  // namespace plataforma
