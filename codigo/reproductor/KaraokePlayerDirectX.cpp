/*
 * Turns a karaoke song into sound through a CDirectMusicX engine and keeps the lyrics displays,
 * the voice track (Voz) and the singer's recorder (Grabador) in step with it. AbreCancion loads
 * the segment and builds a tempo map that gives every syllable its time in milliseconds and gives
 * the song its length in ms. Reproduce starts the take, the engine and the voice, then the
 * borrowed timer's ticks call ProcesaTemporizador, which polls the engine and moves each display
 * to the new position until playback ends. ModoRepeticion switches every position and length query
 * to the recorder's milliseconds while a take is replayed.
 */
#include "KaraokePlayerDirectX.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <string_view>

#include "LyricDisplay.h"
#include "TArchivoKar.h"
#include "TEvento.h"
#include "TPista.h"
#include "TRegistroVoz.h"

namespace {

// Where the original processed pending window messages; the controller relies on its timer
// and paint events running there.
void procesaMensajes() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

// Clamps to the int range, so a 64-bit value of 3000000000 comes back as 2147483647.
int aInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::filesystem::path rutaDe(const TArchivoKar* cancion) { return cancion != nullptr ? cancion->Archivo : std::filesystem::path(); }

}  // namespace

bool TKaraokePlayerDirectX::SalidaVozDelMotor::Conecta(plataforma::FuenteAudio& fuente) {
  return player_.salidaMezclador_ && player_.salidaMezclador_->Conecta(fuente);
}

void TKaraokePlayerDirectX::SalidaVozDelMotor::Desconecta(plataforma::FuenteAudio& fuente) {
  if (player_.salidaMezclador_) player_.salidaMezclador_->Desconecta(fuente);
}

// Members start in their declared order: aviso_ copies `aviso` before Grabador takes it by move,
// and salidaVoz_ exists before Grabador and Voz receive its address.
TKaraokePlayerDirectX::TKaraokePlayerDirectX(QTimer* temporizador, FabricaMotor fabrica,
                                             GrabadorWav::Aviso aviso, GrabadorWav::FabricaCaptura captura)
    : Temporizador(temporizador),
      fabrica_(fabrica ? std::move(fabrica) : FabricaMotor([] { return std::make_unique<CDirectMusicX>(); })),
      aviso_(aviso),
      Grabador(&salidaVoz_, std::move(aviso), std::move(captura)),
      Voz(&salidaVoz_) {}

TKaraokePlayerDirectX::~TKaraokePlayerDirectX() {
  // The body runs before any member is destroyed, so the voice and the recorder let go of their
  // sources while the engine's mixer output is still there.
  Voz.Cierra();
  Grabador.CierraWAV();
}

bool TKaraokePlayerDirectX::CreaMotor() { return UsaMotor(fabrica_()); }

bool TKaraokePlayerDirectX::UsaMotor(std::unique_ptr<CDirectMusicX> motor) {
  // The old mixer output refers to the old engine's mixer, so it goes before that engine is
  // replaced and destroyed.
  salidaMezclador_.reset();
  MotorDirectMusic = std::move(motor);
  // With no engine there is no mixer output either, and voices that start have nowhere to connect.
  if (!MotorDirectMusic) return false;
  if (auto* audio = MotorDirectMusic->SalidaAudio())
    salidaMezclador_ = std::make_unique<SalidaVozMezclador>(MotorDirectMusic->Mezclador(), *audio);
  return MotorDirectMusic->CheckDirectX() && MotorDirectMusic->Init() == CDirectMusicX::kOk;
}

bool TKaraokePlayerDirectX::SeleccionaPuerto(const std::string& nombre) {
  return MotorDirectMusic && MotorDirectMusic->SelectPort(nombre);
}

bool TKaraokePlayerDirectX::CambiaPuerto(const std::string& nombre) {
  return MotorDirectMusic && MotorDirectMusic->ChangePort(nombre);
}

bool TKaraokePlayerDirectX::RellenaComboPuertos(QComboBox* combo) {
  return MotorDirectMusic && MotorDirectMusic->FillPortCombo(combo);
}

void TKaraokePlayerDirectX::enciendeTemporizador() {
  if (Temporizador) Temporizador->start();
}

void TKaraokePlayerDirectX::apagaTemporizador() {
  if (Temporizador) Temporizador->stop();
}

// The output device rests while nothing plays; a voice that starts must be heard.
bool TKaraokePlayerDirectX::despiertaAudio() {
  // Having no engine counts as success: there is no device to wake.
  if (!MotorDirectMusic || MotorDirectMusic->DespiertaAudio()) return true;
  avisaFalloAudio();
  return false;
}

void TKaraokePlayerDirectX::avisaFalloAudio() {
  const auto motivo = MotorDirectMusic ? MotorDirectMusic->MotivoAudio() : std::nullopt;
  // The message is the diagnostic's first value, or empty when there is none.
  const std::string texto = motivo && !motivo->valores.empty() ? motivo->valores.front() : "";
  if (motivo && motivo->etiqueta == plataforma::LineaDiagnostico::Etiqueta::SinRespuesta)
    avisa(GrabadorWav::TipoAviso::DispositivoSinRespuesta, texto);
  else
    avisa(GrabadorWav::TipoAviso::DispositivoAudio, texto);
}

void TKaraokePlayerDirectX::avisa(GrabadorWav::TipoAviso tipo, const std::string& texto) {
  if (aviso_) aviso_(tipo, "", texto, 0);
}

bool TKaraokePlayerDirectX::ReproduceWAV() {
  // The replay starts first; when the device cannot be woken it is stopped again and the call
  // reports false.
  const bool r = Grabador.ReproduceWAV();
  if (despiertaAudio()) return r;
  Grabador.DetieneWAV();  // a replay nobody hears is over
  return false;
}

void TKaraokePlayerDirectX::AnadeDisplay(TLyricDisplay* display) {
  if (display != nullptr) Displays.push_back(display);
}

bool TKaraokePlayerDirectX::AbreCancion(TArchivoKar* cancion, TRegistroVoz* voz) {
  // The song is recorded even when loading fails, so that CierraCancion and CalculaTiempos still
  // see it.
  Cancion = cancion;
  if (!MotorDirectMusic || MotorDirectMusic->LoadSegment(rutaDe(cancion)) != CDirectMusicX::kOk) return false;
  Tempo = cancion != nullptr ? cancion->TempoInicial : 0.0f;
  try {
    CalculaTiempos();
  } catch (const std::bad_alloc&) {
    return false;  // a song the memory cannot hold cannot be played
  }
  for (auto* d : Displays) d->AsociaCancion(cancion);
  // A voice track that cannot be played is reported; the song itself still plays.
  const bool vozAbierta = voz != nullptr ? Voz.Abre(voz->RutaAudio(), voz->ArchivoAudio) : Voz.Abre(std::nullopt);
  if (!vozAbierta && voz != nullptr && aviso_) {
    using T = GrabadorWav::TipoAviso;
    // The decoder's words with the file; for this system's own reasons, the file alone.
    T tipo = T::PistaVoz;
    switch (Voz.DameMotivo()) {
      // A reason of the system itself keeps the generic kind and the decoder's full text; the
      // other kinds get only the file name.
      case plataforma::MotivoVoz::Sistema: break;
      case plataforma::MotivoVoz::NoEsArchivo: tipo = T::PistaVozNoEsArchivo; break;
      case plataforma::MotivoVoz::SinSonido: tipo = T::PistaVozSinSonido; break;
      case plataforma::MotivoVoz::FormatoDesconocido: tipo = T::PistaVozFormatoDesconocido; break;
      case plataforma::MotivoVoz::SinMemoria: tipo = T::PistaVozSinMemoria; break;
    }
    aviso_(tipo, voz->Titulo, tipo == T::PistaVoz ? Voz.DameError() : Voz.DameArchivoError(), 0);
  }
  procesaMensajes();
  return true;
}

// The map is made once per song; another song (opened without closing this one) gets its own.
// It is read even for a song without lyrics, whose elapsed time and length need it too.
int TKaraokePlayerDirectX::CalculaTiempos() {
  // The map is reused only for the same song; any other song, or no map yet, builds a new one.
  if (TablaTiempos && tablaDe_ == Cancion) return 0;
  const std::string ruta = rutaDe(Cancion).string();
  TablaTiempos = std::make_unique<MidiTimeTable>(ruta.c_str());
  tablaDe_ = Cancion;
  const bool leida = TablaTiempos->file() != nullptr && TablaTiempos->read();
  // The map is all it needs from now on: the file it read goes.
  TablaTiempos->close();
  TPista* letra = Cancion != nullptr ? Cancion->DamePistaLetra() : nullptr;
  if (letra != nullptr && leida) {
    // Negative syllable ticks are treated as 0 before conversion; a map that failed to read leaves
    // the syllable times untouched.
    for (std::size_t i = 0; TEvento* s = letra->DameSilaba(i); ++i)
      s->TiempoMs = static_cast<std::int64_t>(TablaTiempos->unittoms(static_cast<std::uint64_t>(std::max<std::int64_t>(s->Tiempo, 0))));
  }
  const int division = Cancion != nullptr ? Cancion->TicksPorNegra : 0;
  // Music time is converted to song ticks: with a length of 7680 and 480 ticks per quarter note,
  // 7680 * 480 / 768 = 4800 ticks.
  const std::int64_t ticks = MotorDirectMusic ? MotorDirectMusic->LengthMusicTime * division / reproductor::kTiempoMusicalNegra : 0;
  LongitudMs = static_cast<std::int64_t>(TablaTiempos->unittoms(static_cast<std::uint64_t>(std::max<std::int64_t>(ticks, 0))));
  return 0;
}

bool TKaraokePlayerDirectX::CierraCancion() {
  // Stopping first ends the timer, the engine and any take or replay before the song's resources
  // go.
  Detiene();
  if (Cancion == nullptr) return true;
  for (auto* d : Displays) d->DesasociaCancion();
  CierraWAV();
  Voz.Cierra();
  Cancion = nullptr;
  TablaTiempos.reset();
  tablaDe_ = nullptr;
  return true;
}

int TKaraokePlayerDirectX::DamePosicion() {
  if (ModoRepeticion) {
    // In replay the raw value is the recorder's position in ms; it is also what DamePosicionBarra
    // returns.
    PosicionBruta = DamePosicionWAV();
    return aInt(PosicionBruta);
  }
  PosicionBruta = MotorDirectMusic ? MotorDirectMusic->GetSeek() : 0;
  const int division = Cancion != nullptr ? Cancion->TicksPorNegra : 0;
  // With an engine seek of 1536 music-time units and 96 ticks per quarter note this gives 1536 *
  // 96 / 768 = 192 ticks.
  return aInt(PosicionBruta * division / reproductor::kTiempoMusicalNegra);
}

int TKaraokePlayerDirectX::DameLongitud() {
  if (ModoRepeticion) return DameLongitudWAV();
  return MotorDirectMusic ? aInt(MotorDirectMusic->LengthMusicTime) : 0;
}

int TKaraokePlayerDirectX::DamePosicionMs() {
  if (ModoRepeticion) return DamePosicion();
  if (!TablaTiempos) return 0;
  // Calling DamePosicion also refreshes PosicionBruta; negative tick positions are taken as 0.
  return aInt(static_cast<std::int64_t>(TablaTiempos->unittoms(static_cast<std::uint64_t>(std::max(DamePosicion(), 0)))));
}

int TKaraokePlayerDirectX::DameLongitudMs() { return ModoRepeticion ? DameLongitudWAV() : aInt(LongitudMs); }

// Returns only what the last DamePosicion call stored; it queries neither the engine nor the
// recorder.
int TKaraokePlayerDirectX::DamePosicionBarra() { return aInt(PosicionBruta); }

int TKaraokePlayerDirectX::DameLongitudBarra() { return DameLongitud(); }

bool TKaraokePlayerDirectX::Reproduce(bool reiniciaDisplays) {
  ModoRepeticion = false;
  if (reiniciaDisplays)
    for (auto* d : Displays) d->Reinicia();
  // A take that cannot start does not stop the song, but the singer must not believe it runs.
  if (Grabador.GrabacionActiva() && MotorDirectMusic &&
      !Grabador.IniciaTomaWAV(MotorDirectMusic->LengthMs, Velocidad) && aviso_) {
    const auto& error = Grabador.DameErrorWAV();
    aviso_(error.tipo, error.orden, error.texto, 0);
  }
  procesaMensajes();
  const bool sinDispositivo = MotorDirectMusic && MotorDirectMusic->Play() == CDirectMusicX::kErrorAudio;
  // The voice track is started even when the engine reports no device.
  Voz.Reproduce();
  if (sinDispositivo) avisaFalloAudio();  // the song has not started: the tick ends it
  else despiertaAudio();
  enciendeTemporizador();
  return true;
}

bool TKaraokePlayerDirectX::EstaReproduciendo() { return MotorDirectMusic && MotorDirectMusic->State == 3; }

bool TKaraokePlayerDirectX::ReproduceGrabacion() {
  // Detiene clears ModoRepeticion, so replay mode must be set after it.
  Detiene();
  ModoRepeticion = true;
  for (auto* d : Displays) d->Reinicia();
  enciendeTemporizador();
  if (Grabador.GrabacionActiva()) ReproduceWAV();
  return true;
}

bool TKaraokePlayerDirectX::Detiene() {
  ModoRepeticion = false;
  if (Cancion == nullptr) return true;
  // The timer goes off first so that no tick runs while the engine, the recorder and the voice are
  // being stopped.
  apagaTemporizador();
  if (MotorDirectMusic && MotorDirectMusic->State == 3) MotorDirectMusic->Stop();
  if (DameModoWAV() == GrabadorWav::kReproduciendo) DetieneWAV();
  else if (Grabador.Grabando()) GuardaWAV();
  Voz.Detiene();
  return true;
}

// A play that failed, or that has nothing to play, ends like a finished song; so does a
// replay once the recorder is no longer playing.
bool TKaraokePlayerDirectX::ProcesaTemporizador() {
  bool cambiado = false;
  int posicion = 0;
  // An output device that stopped playing ends whatever played, and the user is told.
  bool terminado = MotorDirectMusic && MotorDirectMusic->VigilaSalida();
  if (terminado) avisa(GrabadorWav::TipoAviso::DispositivoPerdido, "");
  if (ModoRepeticion) {
    posicion = Grabador.DamePosicionLetraWAV();  // song time, whatever the tempo of the take
    terminado = terminado || DameModoWAV() != GrabadorWav::kReproduciendo;
  } else {
    if (MotorDirectMusic) MotorDirectMusic->Poll();
    posicion = DamePosicion();
    terminado = terminado || !MotorDirectMusic || MotorDirectMusic->State != 3;
  }
  // The timer stays off while the displays advance and repaint, so no new tick is taken during
  // that work; it is restarted afterwards and stopped again when playback has ended.
  apagaTemporizador();
  // In replay the tempo reads 0.
  Tempo = MotorDirectMusic && !ModoRepeticion ? static_cast<float>(MotorDirectMusic->GetTempo()) : 0.0f;
  for (auto* d : Displays) {
    if (ModoRepeticion) d->AvanzaMs(posicion, cambiado);
    else d->AvanzaTicks(posicion, Velocidad, Tempo, cambiado);
  }
  if (cambiado) RepintaDisplays();
  enciendeTemporizador();
  if (terminado) {
    apagaTemporizador();
    return false;
  }
  return true;
}

void TKaraokePlayerDirectX::RepintaDisplays() {
  // A repaint that leads back here while the displays are being painted is ignored.
  if (Repintando) return;
  Repintando = true;
  for (auto* d : Displays) d->Pinta();
  Repintando = false;
}

void TKaraokePlayerDirectX::ActivaGrabacionWAV(bool activa, const std::string& archivo) {
  Grabador.ActivaGrabacionWAV(activa, archivo);
}

void TKaraokePlayerDirectX::FijaCalidadWAV(int calidad) { Grabador.FijaCalidadWAV(calidad); }

void TKaraokePlayerDirectX::FijaTono(int semitonos) {
  // Setting the current value again sends nothing to the engine.
  if (semitonos == Tono) return;
  Tono = semitonos;
  if (MotorDirectMusic) MotorDirectMusic->SendTranspose(static_cast<std::int16_t>(semitonos));
}

void TKaraokePlayerDirectX::FijaVelocidad(int porcentaje) {
  if (porcentaje == Velocidad) return;
  Velocidad = porcentaje;
  // A percentage becomes the engine's master tempo factor: 100 gives 1.0 and 50 gives 0.5.
  if (MotorDirectMusic) MotorDirectMusic->SetMasterTempo(static_cast<float>(porcentaje) * 0.01f);
  // The recorder also keeps the speed, so a take knows the tempo it was sung at.
  Grabador.AnotaVelocidadWAV(porcentaje);
}

void TKaraokePlayerDirectX::DameCompas(int& compases, int& pulso, int& pulsosPorCompas) {
  compases = MotorDirectMusic ? MotorDirectMusic->Measures : 0;
  pulso = MotorDirectMusic ? MotorDirectMusic->Beat : 0;
  pulsosPorCompas = MotorDirectMusic ? MotorDirectMusic->BeatsPerMeasure : 0;
}

void TKaraokePlayerDirectX::FijaVolumenCanal(int canal, int volumen) {
  if (MotorDirectMusic && MotorDirectMusic->State == 3)
    MotorDirectMusic->SendChannelVolume(canal, static_cast<std::uint8_t>(volumen));
}

void TKaraokePlayerDirectX::FijaVolumen(std::uint8_t cual, int volumen) {
  // Only selector 1 acts, on the voice track; other values are ignored.
  if (cual == 1) Voz.FijaVolumen(volumen);
}
