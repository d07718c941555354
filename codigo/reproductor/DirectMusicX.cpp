#include "DirectMusicX.h"

#include <QComboBox>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <thread>

#include "CargadorSegmento.h"
#include "sonido/SalidaAudioSdl.h"
#include "sonido/SalidaAudioVigilada.h"

using reproductor::AvisoInterpretacion;

namespace {

constexpr std::size_t kMaxDescripcion = 255;

// At most 255 bytes, never cutting a UTF-8 character in two.
std::string cortaDescripcion(const std::string& texto) {
  if (texto.size() <= kMaxDescripcion) return texto;
  std::size_t n = kMaxDescripcion;
  while (n > 0 && (static_cast<unsigned char>(texto[n]) & 0xC0) == 0x80) --n;
  return texto.substr(0, n);
}

// The backend's number and a hash of the port's name: stable for the life of the engine.
std::array<std::uint8_t, 16> guidDe(std::size_t salida, const std::string& nombre) {
  std::array<std::uint8_t, 16> g{};
  g[0] = static_cast<std::uint8_t>(salida + 1);
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : nombre) h = (h ^ c) * 1099511628211ULL;
  for (std::size_t i = 0; i < 8; ++i) g[8 + i] = static_cast<std::uint8_t>(h >> (8 * i));
  return g;
}

std::int64_t ahoraNs(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

std::vector<std::unique_ptr<plataforma::SalidaMidi>> salidasDeLaTabla() {
  std::vector<std::unique_ptr<plataforma::SalidaMidi>> v;
  for (const auto& f : plataforma::fabricasSalidaMidi()) v.push_back(f.crea());
  return v;
}

}  // namespace

CDirectMusicX::CDirectMusicX()
    : CDirectMusicX(salidasDeLaTabla(), std::make_unique<plataforma::SalidaAudioVigilada>(
                                            [] { return std::make_unique<plataforma::SalidaAudioSdl>(); })) {}

CDirectMusicX::CDirectMusicX(std::vector<std::unique_ptr<plataforma::SalidaMidi>> salidas,
                             std::unique_ptr<plataforma::SalidaAudio> audio)
    : salidas_(std::move(salidas)), audio_(std::move(audio)) {}

CDirectMusicX::~CDirectMusicX() {
  Stop();
  quitaPuerto();
  if (audio_) audio_->cierra();
  retirados_.clear();
}

const std::vector<CDirectMusicX::Origen>& CDirectMusicX::todos() {
  if (listados_) return todos_;
  listados_ = true;
  for (std::size_t s = 0; s < salidas_.size(); ++s) {
    const auto puertos = salidas_[s]->listaPuertos();
    // A port heard through the output device is no port when the device cannot open: it
    // would play in silence. Ports that sound elsewhere stay. The device opened here stays
    // open, paused, for the port about to be chosen (it closes by itself after resting): on a
    // sound server every close waits for the stream to drain.
    if (!puertos.empty() && salidas_[s]->fuenteAudio() != nullptr && audio_ && !abreAudio()) {
      sinSalidaAudio_ = true;
      continue;
    }
    for (std::size_t p = 0; p < puertos.size(); ++p) {
      const auto& d = puertos[p];
      PortInfo info;
      info.Description = cortaDescripcion(d.nombre);
      info.Flags = d.banderas;
      info.Class = d.clase;
      info.Type = d.tipo;
      info.MaxAudioChannels = d.maxCanalesAudio;
      info.MaxVoices = d.maxVoces;
      info.MaxChannelGroups = d.maxGruposCanales;
      info.EffectFlags = d.efectos;
      info.Guid = guidDe(s, d.nombre);
      todos_.push_back({std::move(info), s, p});
    }
  }
  return todos_;
}

bool CDirectMusicX::CheckDirectX() { return !todos().empty(); }

std::int32_t CDirectMusicX::Init(int) { return salidas_.empty() ? kFallo : kOk; }

std::int32_t CDirectMusicX::EnumPort(int indice, PortInfo* info) {
  if (indice < 0 || info == nullptr) return kFallo;
  const auto& t = todos();
  if (static_cast<std::size_t>(indice) >= t.size()) {
    *info = PortInfo{};
    return kNada;
  }
  *info = t[static_cast<std::size_t>(indice)].info;
  return kOk;
}

bool CDirectMusicX::EnumPorts() {
  if (!enumerados_) {
    enumerados_ = true;
    int encontrados = 0;
    while (encontrados < kMaxPuertos && EnumPort(encontrados, &Ports[static_cast<std::size_t>(encontrados)]) == kOk)
      ++encontrados;
    LastPort = encontrados - 1;
  }
  return LastPort >= 0;
}

bool CDirectMusicX::FillPortCombo(QComboBox* combo) {
  EnumPorts();
  if (combo == nullptr) return true;
  combo->clear();
  for (int i = 0; i <= LastPort; ++i) {
    const auto& p = Ports[static_cast<std::size_t>(i)];
    if (p.Class == plataforma::kClasePuertoSalida)
      combo->addItem(QString::fromStdString(p.Description), QVariant(i));
  }
  std::string elegido;
  PortInfo porDefecto;
  if (SelectedPort >= 0) elegido = Ports[static_cast<std::size_t>(SelectedPort)].Description;
  else if (GetDefaultPort(porDefecto) >= 0) elegido = porDefecto.Description;
  combo->setCurrentIndex(elegido.empty() ? -1 : combo->findText(QString::fromStdString(elegido), Qt::MatchExactly | Qt::MatchCaseSensitive));
  return true;
}

// The software synthesizer when there is one, else the first output port.
int CDirectMusicX::GetDefaultPort(PortInfo& info) {
  const Origen* elegido = nullptr;
  for (const auto& o : todos()) {
    if (o.info.Class != plataforma::kClasePuertoSalida) continue;
    if ((o.info.Flags & plataforma::kBanderaPuertoExterno) == 0) {
      elegido = &o;
      break;
    }
    if (elegido == nullptr) elegido = &o;
  }
  if (elegido == nullptr) return -1;
  for (int i = 0; i < kMaxPuertos; ++i)
    if (Ports[static_cast<std::size_t>(i)].Guid == elegido->info.Guid) {
      info = Ports[static_cast<std::size_t>(i)];
      return i;
    }
  return -1;
}

bool CDirectMusicX::SelectPort(const std::string& nombre) {
  EnumPorts();
  if (nombre.empty()) return false;
  for (int i = 0; i <= LastPort; ++i) {
    auto& p = Ports[static_cast<std::size_t>(i)];
    if (p.Class != plataforma::kClasePuertoSalida || p.Description != nombre) continue;
    SelectedPort = i;
    return CreatePort(&p) == kOk;
  }
  return false;
}

bool CDirectMusicX::ChangePort(const std::string& nombre) {
  Stop();
  quitaPuerto();
  return SelectPort(nombre);
}

std::int32_t CDirectMusicX::CreatePort(PortInfo* info) {
  if (info == nullptr) return kFallo;
  const auto& t = todos();
  const auto o = std::find_if(t.begin(), t.end(), [&](const Origen& x) { return x.info.Guid == info->Guid; });
  if (o == t.end()) return kErrorPuerto;
  quitaPuerto();
  auto& salida = *salidas_[o->salida];
  if (!salida.abre(o->puerto)) return kErrorPuerto;
  salidaActiva_ = &salida;
  conductor_.fijaSalida(salidaActiva_);
  abreAudio();  // voices are mixed through it whichever port plays the music
  conecta();
  return kOk;
}

// Opened paused: nothing is rendered until something plays (Play, DespiertaAudio).
bool CDirectMusicX::abreAudio() {
  if (!audio_) return false;
  return audio_->abierta() || audio_->abrePausada(mezclador_);
}

bool CDirectMusicX::DespiertaAudio() { return !audio_ || !audio_->abierta() || audio_->reanuda(); }

std::optional<plataforma::LineaDiagnostico> CDirectMusicX::MotivoAudio() const {
  using E = plataforma::LineaDiagnostico::Etiqueta;
  std::optional<plataforma::LineaDiagnostico> motivo;
  if (audio_)
    for (auto& linea : audio_->diagnostico())
      if ((linea.etiqueta == E::Error && !linea.valores.empty()) || linea.etiqueta == E::SinRespuesta)
        motivo = std::move(linea);
  return motivo;
}

bool CDirectMusicX::VigilaSalida() {
  if (!audio_ || !audio_->perdida()) return false;
  if (State == 3 && conduccion_ == Conduccion::Mezcla) Stop();
  return true;
}

// Taken at every open: a device opened again after a rest may have another buffer.
void CDirectMusicX::mideLatencia() {
  const auto frames = static_cast<std::int64_t>(audio_->framesLatencia());
  periodoUs_ = frames * 1'000'000 / plataforma::kFrecuenciaMezcla;
  latenciaUs_ = 2 * periodoUs_;  // the buffer being played, then the one just rendered
}

// The synthesizer is heard through the output device, whose callback then drives the song;
// anything else (an external port, no port, no device) is driven by the clock thread.
void CDirectMusicX::conecta() {
  if (conduccion_ != Conduccion::Ninguna) return;
  plataforma::FuenteAudio* fuente = salidaActiva_ != nullptr ? salidaActiva_->fuenteAudio() : nullptr;
  if (fuente != nullptr && abreAudio() && mezclador_.anadeFuente(fuente)) {
    fuenteActiva_ = fuente;
    mideLatencia();
    mezclador_.fijaReloj(&conductor_);
    conduccion_ = Conduccion::Mezcla;
    return;
  }
  periodoUs_ = reproductor::HiloReloj::kPeriodo.count();
  latenciaUs_ = 0;
  hilo_ = std::make_unique<reproductor::HiloReloj>(conductor_);
  conduccion_ = Conduccion::Hilo;
}

void CDirectMusicX::desconecta() {
  if (conduccion_ == Conduccion::Mezcla) {
    mezclador_.fijaReloj(nullptr);
    mezclador_.quitaFuente(fuenteActiva_);
    fuenteActiva_ = nullptr;
  }
  hilo_.reset();
  conduccion_ = Conduccion::Ninguna;
  conductor_.atiendePendientes();  // a stop still queued silences the port now
  liberaRetirados();
}

void CDirectMusicX::quitaPuerto() {
  desconecta();
  conductor_.fijaSalida(nullptr);
  if (salidaActiva_ != nullptr) salidaActiva_->cierra();
  salidaActiva_ = nullptr;
}

// Sends one command, waiting a little while the queue is full (the driving thread empties
// it every few milliseconds). With nothing driving, the command is applied here at once.
template <typename Orden>
std::optional<std::uint64_t> CDirectMusicX::manda(Orden orden) {
  std::optional<std::uint64_t> n = orden();
  for (int intento = 0; !n && conduccion_ != Conduccion::Ninguna && intento < 500; ++intento) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    n = orden();
  }
  if (conduccion_ == Conduccion::Ninguna) conductor_.atiendePendientes();
  // A paused device drives nothing: the command is applied here, the device held meanwhile.
  if (conduccion_ == Conduccion::Mezcla) audio_->enPausa([this] { conductor_.atiendePendientes(); });
  return n;
}

// A segment the driving thread may still be reading is kept until it has taken the stop.
void CDirectMusicX::retiraSegmento() {
  if (!segmento_) return;
  const auto n = manda([this] { return conductor_.detiene(); });
  retirados_.emplace_back(n.value_or(UINT64_MAX), std::move(segmento_));
  pendientes_.clear();
  liberaRetirados();
}

void CDirectMusicX::liberaRetirados() {
  const std::uint64_t hechas = conductor_.estado().ordenesHechas;
  std::erase_if(retirados_, [&](const auto& r) { return r.first <= hechas; });
}

std::int32_t CDirectMusicX::LoadSegment(const std::filesystem::path& ruta) {
  retiraSegmento();
  auto s = reproductor::CargadorSegmento::carga(ruta.string());
  if (!s) return kErrorArchivo;
  segmento_ = std::make_unique<reproductor::Segmento>(std::move(*s));
  CalcLength();
  State = 2;
  return kOk;
}

// By the tempo map, as the song plays and the window shows it: a song that slows down lasts
// longer than its first tempo says. A tempo of 0 never reaches the map (120 beats per minute).
void CDirectMusicX::CalcLength() {
  if (!segmento_) return;
  LengthMusicTime = segmento_->longitudTiempoMusical();
  LengthMs = segmento_->usFinal() / 1000;
}

std::int32_t CDirectMusicX::Play() {
  if (!segmento_) return kErrorSinSegmento;
  conecta();  // with no port the song plays into silence and still ends
  const std::uint32_t juego = juego_ + 1;
  const auto n = manda([&] { return conductor_.reproduce(segmento_.get(), juego); });
  if (!n) return kErrorOcupado;
  if (conduccion_ == Conduccion::Mezcla) {
    if (!audio_->reanuda()) {
      // Nothing would drive the song: it is stopped again at once, and the caller told.
      manda([this] { return conductor_.detiene(); });
      return kErrorAudio;
    }
    mideLatencia();
  }
  juego_ = juego;
  State = 3;
  Measures = Beat = BeatsPerMeasure = 0;
  pendientes_.clear();
  ultimaAudible_ = 0;
  return kOk;
}

std::int32_t CDirectMusicX::Stop() {
  if (!segmento_) return kNada;
  retiraSegmento();
  State = 4;
  return kOk;
}

std::int32_t CDirectMusicX::GetSegmentLength(std::int64_t& longitud) {
  if (!segmento_) return kErrorSinSegmento;
  longitud = segmento_->longitudTiempoMusical();
  return kOk;
}

std::int64_t CDirectMusicX::PosicionAudibleUs(std::chrono::steady_clock::time_point instante) {
  if (!segmento_ || State != 3) return 0;
  const auto e = conductor_.estado();
  if (e.juego != juego_ || !e.reproduciendo) return ultimaAudible_;
  const double factor = conductor_.factorTempo();
  const std::int64_t desde = std::clamp<std::int64_t>((ahoraNs(instante) - e.instanteNs) / 1000, 0, periodoUs_);
  const auto audible = e.us + static_cast<std::int64_t>(static_cast<double>(desde - latenciaUs_) * factor);
  ultimaAudible_ = std::max(ultimaAudible_, std::clamp<std::int64_t>(audible, 0, e.us));
  return ultimaAudible_;
}

std::uint64_t CDirectMusicX::tickInformado() {
  const auto& s = *segmento_;
  const std::uint64_t oido = s.tickDeUs(PosicionAudibleUs(std::chrono::steady_clock::now()));
  return s.tickAdelantado(oido, static_cast<double>(kAdelantoUs) * conductor_.factorTempo());
}

std::int64_t CDirectMusicX::GetSeek() {
  if (!segmento_ || State != 3) return 0;
  // Not cut at the length: in the song's last moments the lead is what lets the last
  // syllables light when their notes are heard.
  return segmento_->tiempoMusical(tickInformado());
}

double CDirectMusicX::GetTempo() {
  if (!segmento_) return 0.0;
  return 60'000'000.0 / segmento_->tempoEn(segmento_->tickDeTiempoMusical(GetSeek()));
}

int CDirectMusicX::GetBeatsPerMeasure() {
  if (!segmento_) return 0;
  return segmento_->compasEn(segmento_->tickDeTiempoMusical(GetSeek())).numerador;
}

void CDirectMusicX::SetMasterTempo(float factor) {
  if (factor > 0.0f) conductor_.fijaFactorTempo(factor);
}

void CDirectMusicX::SendTranspose(std::int16_t semitonos) {
  for (int canal = 0; canal < 16; ++canal)
    if (canal != reproductor::Interpretacion::kCanalPercusion) conductor_.fijaTransposicion(canal, semitonos);
}

std::int32_t CDirectMusicX::SendChannelVolume(int canal, std::uint8_t valor) {
  if (canal < 0 || canal > 15) return kFallo;
  return manda([&] { return conductor_.volumenCanal(canal, valor); }) ? kOk : kErrorOcupado;
}

void CDirectMusicX::Poll() { ProcessNotifications(); }

// Notices are acted on when what they mark is heard; those of an earlier play are dropped.
void CDirectMusicX::ProcessNotifications() {
  while (auto a = conductor_.sacaAviso())
    if (a->juego == juego_ && State == 3) pendientes_.push_back(*a);
  liberaRetirados();
  if (pendientes_.empty()) return;
  const std::int64_t audible = PosicionAudibleUs(std::chrono::steady_clock::now());
  while (!pendientes_.empty()) {
    const AvisoInterpretacion a = pendientes_.front();
    if (a.tipo != AvisoInterpretacion::Tipo::Inicio && a.us > audible) break;
    pendientes_.pop_front();
    switch (a.tipo) {
      case AvisoInterpretacion::Tipo::Inicio: BeatsPerMeasure = a.pulsosPorCompas; break;
      case AvisoInterpretacion::Tipo::Pulso:
        Beat = a.pulso + 1;
        BeatsPerMeasure = a.pulsosPorCompas;
        if (Beat == 1) ++Measures;
        break;
      case AvisoInterpretacion::Tipo::Fin: Stop(); return;
    }
  }
}

std::vector<plataforma::LineaDiagnostico> CDirectMusicX::Diagnostico() const {
  using E = plataforma::LineaDiagnostico::Etiqueta;
  std::vector<plataforma::LineaDiagnostico> lineas;
  for (const auto& s : salidas_)
    for (auto& l : s->diagnostico()) lineas.push_back(std::move(l));
  if (audio_)
    for (auto& l : audio_->diagnostico()) {
      if (sinSalidaAudio_ && l.etiqueta == E::Error) continue;  // told below, with what it means
      lineas.push_back(std::move(l));
    }
  if (sinSalidaAudio_) {
    // A server that did not answer is its own line, above.
    const auto motivo = MotivoAudio();
    if (!motivo || motivo->etiqueta == E::Error)
      lineas.push_back({E::SalidaAudioNoAbre, motivo ? motivo->valores : std::vector<std::string>{""}});
    lineas.push_back({E::ComprobarSalidaAudio, {}});
  }
  for (int i = 0; i <= LastPort; ++i) {
    const auto& p = Ports[static_cast<std::size_t>(i)];
    lineas.push_back({(p.Flags & plataforma::kBanderaPuertoExterno) != 0 ? E::PuertoExterno : E::Valor,
                      {(i == SelectedPort ? "* " : "  ") + p.Description}});
  }
  return lineas;
}
