// The recorder's cycle: open, record to an end time, save, replay, close. A take lives in
// memory until it is saved; the file is replaced only by a complete new one.

#include "GrabadorWav.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "CausaEscritura.h"
#include "SalidaVoz.h"
#include "sonido/ArchivoWav.h"
#include "sonido/FuenteVoz.h"

namespace {

constexpr std::array<int, 3> kFrecuencias = {44100, 22050, 11025};
constexpr std::int64_t kMargenFinMs = 5000;
// The slowest tempo the user can choose; a take is given room for it from the start.
constexpr int kVelocidadMinima = 50;

}  // namespace

// One open device: the capture device, the take once it has ended, and its replay.
struct GrabadorWav::Dispositivo {
  explicit Dispositivo(SalidaVoz* s) : salida(s) {}
  Dispositivo(const Dispositivo&) = delete;
  Dispositivo& operator=(const Dispositivo&) = delete;
  ~Dispositivo() { sueltaReproduccion(); }

  void sueltaReproduccion() {
    if (fuente && conectada) salida->Desconecta(*fuente);
    conectada = false;
    fuente.reset();
  }

  std::int64_t ms(std::size_t frames) const {
    return static_cast<std::int64_t>(frames) * 1000 / frecuencia;
  }
  std::size_t frames(std::int64_t ms) const {
    return static_cast<std::size_t>(std::max<std::int64_t>(ms, 0) * frecuencia / 1000);
  }

  SalidaVoz* salida;
  std::unique_ptr<plataforma::CapturaAudio> captura;
  int frecuencia = 44100;
  bool tomaEnCaptura = false;  // the capture device still holds the take
  std::shared_ptr<const plataforma::TomaCaptura> toma;
  std::unique_ptr<plataforma::FuenteVoz> fuente;
  bool conectada = false;
  std::vector<Tramo> tramos;          // tempo changes of the take, from 0
  std::int64_t longitudCancionMs = -1;  // -1: a plain recording to a fixed end
};

GrabadorWav::GrabadorWav(SalidaVoz* salida, Aviso aviso, FabricaCaptura fabrica)
    : salida_(salida), aviso_(std::move(aviso)), fabrica_(std::move(fabrica)) {
  if (!aviso_)
    aviso_ = [](TipoAviso tipo, const std::string& titulo, const std::string& texto, int error) {
      std::cerr << titulo << ": " << texto;
      if (tipo == TipoAviso::GrabacionNoEscrita)
        std::cerr << ": " << plataforma::EnIngles(plataforma::CausaDeEscritura(error));
      std::cerr << '\n';
    };
}

GrabadorWav::~GrabadorWav() = default;

int GrabadorWav::FrecuenciaDeCalidad(int calidad) {
  return kFrecuencias[static_cast<std::size_t>(std::clamp(calidad, 0, 2))];
}

void GrabadorWav::ActivaGrabacionWAV(bool activa, const std::string& archivo) {
  GrabacionActiva_ = activa;
  if (activa)
    ArchivoWAV_ = archivo;
  else
    CierraWAV();
}

void GrabadorWav::FijaCalidadWAV(int calidad) { CalidadWAV_ = std::clamp(calidad, 0, 2); }

bool GrabadorWav::AbreWAV() {
  if (DispositivoWAV_) return true;
  auto captura = fabrica_();
  const int frecuencia = FrecuenciaDeCalidad(CalidadWAV_);
  if (!captura || !captura->abre(frecuencia)) {
    error_ = fallaCaptura(kOrdenAbre, captura.get());
    return false;
  }
  DispositivoWAV_ = std::make_unique<Dispositivo>(salida_);
  DispositivoWAV_->captura = std::move(captura);
  DispositivoWAV_->frecuencia = frecuencia;
  return FijaFormatoWAV();
}

void GrabadorWav::CierraWAV() { DispositivoWAV_.reset(); }

// The format is the capture device's: a changed quality reopens it. When that fails the
// device keeps the format it has.
bool GrabadorWav::FijaFormatoWAV() {
  auto* d = DispositivoWAV_.get();
  const int frecuencia = FrecuenciaDeCalidad(CalidadWAV_);
  if (!d || d->frecuencia == frecuencia || d->tomaEnCaptura) return true;
  auto captura = fabrica_();
  if (!captura || !captura->abre(frecuencia)) {
    const auto error = fallaCaptura(kOrdenFormato, captura.get());
    aviso_(error.tipo, error.orden, error.texto, 0);
    return true;
  }
  d->captura = std::move(captura);
  d->frecuencia = frecuencia;
  return true;
}

// No device at all, a sound server that did not answer, or a device that failed without words
// of its own: it found no memory.
GrabadorWav::ErrorWAV GrabadorWav::fallaCaptura(const char* orden, const plataforma::CapturaAudio* captura) {
  if (!captura) return {orden, {}, TipoAviso::GrabacionSinDispositivo};
  if (const int segundos = captura->segundosSinRespuesta(); segundos > 0)
    return {orden, std::to_string(segundos), TipoAviso::GrabacionSinRespuesta};
  if (captura->error().empty()) return {orden, {}, TipoAviso::GrabacionSinMemoria};
  return {orden, captura->error(), TipoAviso::Grabacion};
}

bool GrabadorWav::falla() {
  CierraWAV();
  return false;
}

bool GrabadorWav::inicia(std::int64_t capacidadMs, std::int64_t finMs) {
  auto* d = DispositivoWAV_.get();
  d->sueltaReproduccion();
  d->toma.reset();
  if (d->tomaEnCaptura) d->captura->detiene();
  d->tomaEnCaptura = false;
  if (!d->captura->inicia(d->frames(capacidadMs), d->frames(finMs))) {
    error_ = fallaCaptura(kOrdenGraba, d->captura.get());
    return falla();
  }
  d->tomaEnCaptura = true;
  Grabando_ = true;
  return true;
}

bool GrabadorWav::GrabaWAV(std::int64_t finMs) {
  if (!DispositivoWAV_) return true;
  DispositivoWAV_->tramos = {{0, 100}};
  DispositivoWAV_->longitudCancionMs = -1;
  return inicia(finMs, finMs);
}

bool GrabadorWav::IniciaTomaWAV(std::int64_t longitudCancionMs, int velocidad) {
  if (!GrabacionActiva_) return false;
  CierraWAV();
  Grabando_ = false;  // whatever the closed device held can no longer be saved
  error_ = {};
  if (!AbreWAV()) return false;
  std::error_code ignorado;  // a missing file is no error
  std::filesystem::remove(std::filesystem::path(ArchivoWAV_), ignorado);
  velocidad = std::max(velocidad, 1);
  const std::int64_t longitud = std::max<std::int64_t>(longitudCancionMs, 0);
  DispositivoWAV_->tramos = {{0, velocidad}};
  DispositivoWAV_->longitudCancionMs = longitud;
  return inicia(finDeToma(0, longitud, std::min(velocidad, kVelocidadMinima)),
                finDeToma(0, longitud, velocidad));
}

// Take time at which a song `cancionMs` before its end, from take time `desdeMs` on at that
// tempo, has ended, plus the margin.
std::int64_t GrabadorWav::finDeToma(std::int64_t desdeMs, std::int64_t cancionMs,
                                    int velocidad) const {
  return desdeMs + std::max<std::int64_t>(cancionMs, 0) * 100 / velocidad + kMargenFinMs;
}

std::int64_t GrabadorWav::msDeCancion(std::int64_t msToma) const {
  const auto& tramos = DispositivoWAV_->tramos;
  std::int64_t cancion = 0;
  for (std::size_t i = 0; i < tramos.size() && tramos[i].desdeMs < msToma; ++i) {
    const std::int64_t hasta =
        i + 1 < tramos.size() ? std::min(tramos[i + 1].desdeMs, msToma) : msToma;
    cancion += (hasta - tramos[i].desdeMs) * tramos[i].velocidad / 100;
  }
  return cancion;
}

void GrabadorWav::AnotaVelocidadWAV(int velocidad) {
  auto* d = DispositivoWAV_.get();
  if (!d || !d->tomaEnCaptura || !d->captura->capturando()) return;
  velocidad = std::max(velocidad, 1);
  const std::int64_t ahora = d->ms(d->captura->frames());
  if (d->tramos.empty() || d->tramos.back().desdeMs != ahora)
    d->tramos.push_back({ahora, velocidad});
  else
    d->tramos.back().velocidad = velocidad;
  if (d->longitudCancionMs >= 0) {
    const std::int64_t resto = d->longitudCancionMs - msDeCancion(ahora);
    d->captura->fijaLimite(d->frames(finDeToma(ahora, resto, velocidad)));
  }
}

int GrabadorWav::DamePosicionLetraWAV() const {
  if (!DispositivoWAV_) return 0;
  return static_cast<int>(msDeCancion(DamePosicionWAV()));
}

// Takes the finished or running take out of the capture device.
void GrabadorWav::recogeToma() {
  auto* d = DispositivoWAV_.get();
  if (!d->tomaEnCaptura) return;
  d->tomaEnCaptura = false;
  d->toma = std::make_shared<const plataforma::TomaCaptura>(d->captura->detiene());
}

bool GrabadorWav::GuardaWAV() {
  Grabando_ = false;
  if (!DispositivoWAV_) return true;
  recogeToma();
  const auto* d = DispositivoWAV_.get();
  // A device that never recorded saves an empty take.
  const auto resultado = plataforma::guardaWav(
      std::filesystem::path(ArchivoWAV_), d->frecuencia, plataforma::kCanalesToma,
      d->toma ? d->toma->muestras() : std::span<const std::int16_t>{});
  if (resultado.ok) return true;
  using F = plataforma::ResultadoWav::Fallo;
  if (resultado.fallo == F::Sistema &&
      plataforma::CausaDeEscritura(resultado.numeroError).tipo != plataforma::CausaEscritura::Tipo::Sistema) {
    aviso_(TipoAviso::GrabacionNoEscrita, kOrdenGuarda, ArchivoWAV_, resultado.numeroError);
    return falla();
  }
  const TipoAviso tipo = resultado.fallo == F::SinNombre        ? TipoAviso::GrabacionSinNombre
                         : resultado.fallo == F::DemasiadoLarga ? TipoAviso::GrabacionDemasiadoLarga
                                                                 : TipoAviso::Grabacion;
  aviso_(tipo, kOrdenGuarda, resultado.error, 0);
  return falla();
}

bool GrabadorWav::ReproduceWAV() {
  auto* d = DispositivoWAV_.get();
  if (!d) return true;
  recogeToma();
  if (!d->toma) return true;  // nothing recorded: the replay is over at once
  if (!d->fuente) {
    d->fuente = std::make_unique<plataforma::FuenteVoz>(d->toma);
    d->conectada = d->salida != nullptr && d->salida->Conecta(*d->fuente);
    if (!d->conectada) return falla();
  }
  d->fuente->reproduce(true);
  return true;
}

bool GrabadorWav::DetieneWAV() {
  auto* d = DispositivoWAV_.get();
  if (!d) return true;
  recogeToma();
  if (d->fuente) d->fuente->detiene();
  return true;
}

int GrabadorWav::DamePosicionWAV() const {
  const auto* d = DispositivoWAV_.get();
  if (!d) return 0;
  if (d->tomaEnCaptura) return static_cast<int>(d->ms(d->captura->frames()));
  if (d->fuente) return static_cast<int>(d->fuente->posicionMs());
  return d->toma ? static_cast<int>(d->ms(d->toma->frames)) : 0;
}

int GrabadorWav::DameLongitudWAV() const {
  const auto* d = DispositivoWAV_.get();
  if (!d) return 0;
  if (d->tomaEnCaptura) return static_cast<int>(d->ms(d->captura->frames()));
  return d->toma ? static_cast<int>(d->ms(d->toma->frames)) : 0;
}

int GrabadorWav::DameModoWAV() const {
  const auto* d = DispositivoWAV_.get();
  if (!d) return kNoPreparado;
  if (d->tomaEnCaptura && d->captura->capturando()) return kGrabando;
  if (d->fuente && d->fuente->reproduciendo()) return kReproduciendo;
  return kDetenido;
}
