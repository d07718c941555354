#include "SalidaAudioVigilada.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include "FuenteAudio.h"
#include "ObreroAudio.h"

namespace plataforma {

namespace {

using Reloj = std::chrono::steady_clock;
using Etiqueta = LineaDiagnostico::Etiqueta;

// What a device beneath renders with: the renderer while it is lent, else silence; and when it
// was last asked for sound.
class Relevo final : public Renderizador {
 public:
  void presta(Renderizador* renderizador) {
    const std::lock_guard lock(mutex_);
    renderizador_ = renderizador;
  }
  // Once it returns, the renderer is not running and will not be called from here.
  void suelta() { presta(nullptr); }

  // The lock is only ever held elsewhere while the renderer is taken away: then this plays
  // silence rather than wait.
  void renderiza(float* destino, std::size_t frames) noexcept override {
    ultima_.store(Reloj::now().time_since_epoch().count(), std::memory_order_relaxed);
    const std::unique_lock lock(mutex_, std::try_to_lock);
    if (lock.owns_lock() && renderizador_ != nullptr)
      renderizador_->renderiza(destino, frames);
    else
      std::fill(destino, destino + kCanalesMezcla * frames, 0.0f);
  }
  bool enReposo() const noexcept override {
    const std::unique_lock lock(mutex_, std::try_to_lock);
    return !lock.owns_lock() || renderizador_ == nullptr || renderizador_->enReposo();
  }

  Reloj::time_point ultimaLlamada() const {
    return Reloj::time_point(Reloj::duration(ultima_.load(std::memory_order_relaxed)));
  }

 private:
  mutable std::mutex mutex_;
  Renderizador* renderizador_ = nullptr;
  std::atomic<Reloj::rep> ultima_{0};
};

// Whole seconds, or tenths below them.
std::string Segundos(std::chrono::milliseconds plazo) {
  const auto ms = plazo.count();
  if (ms % 1000 == 0) return std::to_string(ms / 1000);
  return std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100);
}

// The lines of a device that is no longer there: the library's own, then that none is open.
std::vector<LineaDiagnostico> SinDispositivo(const std::vector<LineaDiagnostico>& antes) {
  std::vector<LineaDiagnostico> lineas;
  for (const auto& l : antes)
    if (l.etiqueta == Etiqueta::Valor) lineas.push_back(l);
  lineas.push_back({Etiqueta::SinDispositivoAudio, {}});
  return lineas;
}

}  // namespace

struct SalidaAudioVigilada::Enlace {
  Relevo relevo;
  std::unique_ptr<SalidaAudio> salida;
  bool hecho = false;  // what the last call on the worker gave; read once it has ended

  // On the worker: the device beneath closes and goes there, in its turn.
  void cierra() {
    relevo.suelta();
    if (!salida) return;
    salida->cierra();
    salida.reset();
  }
};

SalidaAudioVigilada::SalidaAudioVigilada(Fabrica fabrica, Plazos plazos)
    : fabrica_(std::move(fabrica)), plazos_(plazos) {}

SalidaAudioVigilada::~SalidaAudioVigilada() { cierra(); }

bool SalidaAudioVigilada::abreCon(Renderizador& renderizador, bool enSeguida) {
  cierra();
  renderizador_ = &renderizador;
  enSeguida_ = enSeguida;
  if (abreEnlace(Reloj::now() + plazos_.apertura)) return true;
  renderizador_ = nullptr;
  return false;
}

// A new device beneath for the renderer, opened (paused, unless given with abre) by `hasta`.
bool SalidaAudioVigilada::abreEnlace(Reloj::time_point hasta) {
  if (ObreroAudio::Atascado()) {
    anotaSinRespuesta();  // nothing more is asked of a server that has not answered
    return false;
  }
  auto e = std::make_shared<Enlace>();
  e->salida = fabrica_();
  e->relevo.presta(renderizador_);
  const bool enSeguida = enSeguida_;
  const auto r = ObreroAudio::Ejecuta(
      [e, enSeguida] { e->hecho = enSeguida ? e->salida->abre(e->relevo) : e->salida->abrePausada(e->relevo); },
      [e] { e->cierra(); }, hasta);
  if (r != ObreroAudio::Resultado::Hecho) {
    abandona(std::move(e), r);
    return false;
  }
  if (!e->hecho) {
    lineas_ = e->salida->diagnostico();  // with the library's reason
    suelta(std::move(e));
    return false;
  }
  enlace_ = std::move(e);
  if (enSeguida) anotaEnMarcha();
  return true;
}

void SalidaAudioVigilada::anotaSinRespuesta() {
  lineas_ = SinDispositivo(lineas_);
  lineas_.push_back({Etiqueta::SinRespuesta, {Segundos(plazos_.apertura)}});
}

// A call still under way closes the device by its cleanup; one that never started, in its turn.
void SalidaAudioVigilada::abandona(std::shared_ptr<Enlace> enlace, ObreroAudio::Resultado resultado) {
  anotaSinRespuesta();
  if (resultado == ObreroAudio::Resultado::Atascado) suelta(std::move(enlace));
  else enlace->relevo.suelta();
}

void SalidaAudioVigilada::suelta(std::shared_ptr<Enlace> enlace) {
  enlace->relevo.suelta();
  ObreroAudio::Cierra([enlace] { enlace->cierra(); }, plazos_.cierre, ObreroAudio::Espera::Ninguna);
}

void SalidaAudioVigilada::anotaEnMarcha() {
  despertada_ = Reloj::now();
  frames_ = enlace_->salida->framesLatencia();
}

void SalidaAudioVigilada::cierra() {
  renderizador_ = nullptr;
  if (!enlace_) return;
  auto e = std::move(enlace_);
  lineas_ = SinDispositivo(e->salida->diagnostico());
  e->relevo.suelta();
  ObreroAudio::Cierra([e] { e->cierra(); }, plazos_.cierre);
}

bool SalidaAudioVigilada::reanuda() {
  if (!abierta()) return false;
  const auto hasta = Reloj::now() + plazos_.apertura;
  // Taken away while nothing played: a new one takes its place.
  if (enlace_ && enlace_->salida->perdida()) suelta(std::exchange(enlace_, nullptr));
  if (!enlace_ && !abreEnlace(hasta)) return false;
  auto e = enlace_;
  // Read while it still answers: one given up on is not asked anything again.
  lineas_ = e->salida->diagnostico();
  const auto r = ObreroAudio::Ejecuta([e] { e->hecho = e->salida->reanuda(); }, [e] { e->cierra(); }, hasta);
  if (r != ObreroAudio::Resultado::Hecho) {
    enlace_.reset();
    abandona(std::move(e), r);
    return false;
  }
  // A device beneath that would not open again after its rest stays, and says why.
  if (!e->hecho) return false;
  anotaEnMarcha();
  return true;
}

bool SalidaAudioVigilada::enMarcha() const { return enlace_ && enlace_->salida->enMarcha(); }

bool SalidaAudioVigilada::cerradaEnReposo() const {
  return abierta() && (!enlace_ || enlace_->salida->cerradaEnReposo());
}

bool SalidaAudioVigilada::enPausa(const std::function<void()>& tarea) {
  if (enlace_) return enlace_->salida->enPausa(tarea);
  tarea();  // nothing renders
  return true;
}

bool SalidaAudioVigilada::perdida() {
  if (!enlace_) return false;
  SalidaAudio& s = *enlace_->salida;
  bool perdida = s.perdida();
  if (!perdida && s.enMarcha()) {
    const auto desde = std::max(enlace_->relevo.ultimaLlamada(), despertada_);
    perdida = Reloj::now() - desde > plazos_.silencio;
  }
  if (!perdida) return false;
  lineas_ = SinDispositivo(s.diagnostico());
  suelta(std::exchange(enlace_, nullptr));
  return true;
}

std::size_t SalidaAudioVigilada::framesLatencia() const {
  return enlace_ ? enlace_->salida->framesLatencia() : frames_;
}

std::vector<LineaDiagnostico> SalidaAudioVigilada::diagnostico() const {
  return enlace_ ? enlace_->salida->diagnostico() : lineas_;
}

}  // namespace plataforma
