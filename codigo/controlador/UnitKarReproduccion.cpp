// Play, stop, record and replay, the playback state and the 5 ms tick.
#include <QComboBox>
#include <QToolButton>

#include <cmath>
#include <exception>

#include "DirectMusicX.h"
#include "GrabadorWav.h"
#include "KaraokePlayer.h"
#include "TArchivoInst.h"
#include "TArchivoKar.h"
#include "Texto.h"
#include "UnitKar.h"
#include "VistaPrincipal.h"
#include "Escritorio.h"
#include "GestorIdiomas.h"
#include "TextosEscritorio.h"
#include "qt/CursorEspera.h"
#include "qt/Dialogos.h"

// What would stop or close the song while a play started is done as soon as the start is
// over: a close of the program first and alone, else a close of the song or a stop.
void TForm1::TerminaInicioPlay(ColaAplazada::AlTerminarInicio que) {
  switch (que) {
    case ColaAplazada::AlTerminarInicio::Finalizar: Finaliza(); break;
    case ColaAplazada::AlTerminarInicio::CerrarCancion: CierraCancion(); break;
    case ColaAplazada::AlTerminarInicio::Detener: StopCancion(); break;
    case ColaAplazada::AlTerminarInicio::Nada: break;
  }
}

void TForm1::EjecutaAplazado(const TrabajoAplazado& trabajo) {
  switch (trabajo.tipo) {
    // A song that has gone meanwhile is not turned into another one: the piece is dropped.
    case TrabajoAplazado::Tipo::EliminaCancion:
      if (CancionDe(trabajo) != nullptr) EliminaCancionDe(trabajo);
      break;
    case TrabajoAplazado::Tipo::QuitaFavorito:
      if (CancionDe(trabajo) != nullptr) QuitaFavoritoDe(trabajo);
      break;
    case TrabajoAplazado::Tipo::Regenera: RegeneraRepositorio(); break;
    case TrabajoAplazado::Tipo::Suelta: InstalaArchivosSoltadosEn(trabajo.rutas, trabajo.carpeta); break;
    case TrabajoAplazado::Tipo::AvisoIndice:
      Mensaje(TextoNoEscrito("WE5", trabajo.archivo, trabajo.error), DameTextoNumero(23), plataforma::kMbIconWarning);
      break;
    case TrabajoAplazado::Tipo::AvisoSalida:
      Mensaje(idiomas_.DameTexto("WS1"), DameTextoNumero(8), plataforma::kMbIconWarning);
      break;
    case TrabajoAplazado::Tipo::Fallo: break;  // the queue shows it
  }
}

void TForm1::MuestraFallo(const std::string& texto) const {
  Mensaje(texto, "Vocalindorex", plataforma::kMbOk | plataforma::kMbIconError);
}

void TForm1::PlayCancion() {
  if (finalizado_ || !Player_ || cola_.IniciandoPlay()) return;
  // A song that could not be loaded is tried again: its file may be back since it was chosen.
  if (numeroSeleccionado_ != 0 && (numeroSeleccionado_ != numeroCargado_ || !Cancion_) &&
      ArchivoSeleccionado() != nullptr) {
    numeroCargado_ = numeroSeleccionado_;
    CargaCancion();
  }
  if (!Cancion_) {
    const std::string rechazada = TextoCancionRechazada();
    Mensaje(rechazada.empty() ? DameTextoNumero(26) : rechazada, DameTextoNumero(23), plataforma::kMbIconWarning);
    return;
  }
  if (vista_ != nullptr) vista_->PreparaPlay();
  QToolButton* grabar = vista_ != nullptr ? vista_->sbSaveWAV() : nullptr;
  if (grabar != nullptr && grabar->isChecked()) {
    estado_ = kEstadoRec;
  } else {
    estado_ = kEstadoPlay;
    if (grabar != nullptr) grabar->setEnabled(false);
  }
  AsignaInformacion("", "", "");

  // The player lets pending events run while it opens and starts the song; whatever they ask
  // that would stop or close it waits for the start's end.
  std::exception_ptr fallo;
  {
    const ColaAplazada::Tramo inicio = cola_.InicioPlay();
    try {
      IniciaPlay();
    } catch (...) {
      fallo = std::current_exception();
    }
  }
  cola_.TerminaInicioPlay();
  if (!fallo) return;
  // A close asked meanwhile has ended the program: nobody is left to read a box.
  if (finalizado_) {
    try {
      std::rethrow_exception(fallo);
    } catch (const std::exception& e) {
      Informa(e.what());
    }
    return;
  }
  std::rethrow_exception(fallo);
}

void TForm1::IniciaPlay() {
  QToolButton* grabar = vista_ != nullptr ? vista_->sbSaveWAV() : nullptr;
  Player_->Detiene();
  bool abierta = false;
  {
    // The song's timing and lines are prepared before it plays: a second or more for the
    // largest songs within the bound.
    const plataforma::CursorEspera cursor;
    abierta = Player_->AbreCancion(Cancion_.get(), RegistroVoz_);
  }
  if (!abierta) {
    // "025" holds one "%s" for the path.
    Mensaje(plataforma::RellenaHuecos(DameTextoNumero(25), {Cancion_->NombreArchivo}),
            DameTextoNumero(23), plataforma::kMbIconWarning);
    return;
  }
  MuestraLongitud(static_cast<int>(static_cast<unsigned>(Player_->DameLongitudBarra()) / 10U));
  ActualizaTitulo();
  if (vista_ != nullptr) vista_->FondoAleatorio();
  DespiertaSalida();
  Player_->Reproduce(true);
  if (estado_ == kEstadoRec && Player_->DameModoWAV() != GrabadorWav::kGrabando) {
    // The take did not start (the player has said why): this is a plain play.
    estado_ = kEstadoPlay;
    Player_->ActivaGrabacionWAV(false, "");
    if (grabar != nullptr) {
      grabar->setChecked(false);
      grabar->setEnabled(false);
    }
    MuestraEstado();
  }
  if (vista_ != nullptr && vista_->sbPlayWAV() != nullptr) vista_->sbPlayWAV()->setEnabled(false);
  Player_->FijaTono(Tono_);
  Player_->FijaVelocidad(Tempo_);
  tmrCanales.start();
  ReaplicaSilencios();
  CambiaVolumenVoz(VolumenVoz_);
}

void TForm1::StopCancion() {
  if (cola_.IniciandoPlay()) {
    cola_.PideAlTerminarInicio(ColaAplazada::AlTerminarInicio::Detener);
    return;
  }
  if (estado_ == kEstadoStop || estado_ == kEstadoStopRec) return;
  const bool grababa = estado_ == kEstadoRec;
  if (Player_) Player_->Detiene();
  tmrCanales.stop();
  QToolButton* grabar = vista_ != nullptr ? vista_->sbSaveWAV() : nullptr;
  if (grabar != nullptr) grabar->setEnabled(true);
  bool armado = grabar != nullptr && grabar->isChecked();
  if (grababa && Player_ && Player_->DameModoWAV() == GrabadorWav::kNoPreparado) {
    // The take could not be saved (the player has said why): nothing good to replay.
    armado = false;
    Player_->ActivaGrabacionWAV(false, "");
    if (grabar != nullptr) grabar->setChecked(false);
  }
  estado_ = armado ? kEstadoStopRec : kEstadoStop;
  if (armado && vista_ != nullptr && vista_->sbPlayWAV() != nullptr)
    vista_->sbPlayWAV()->setEnabled(true);
  AsignaInformacion("", "", "");
  if (vista_ != nullptr) vista_->PreparaStop();
}

void TForm1::SaveWAV() {
  QToolButton* grabar = vista_ != nullptr ? vista_->sbSaveWAV() : nullptr;
  if (grabar == nullptr) return;
  if (cola_.IniciandoPlay() || !Player_) {
    grabar->setChecked(!grabar->isChecked());  // the click is refused
    return;
  }
  if (!Cancion_) {
    grabar->setChecked(false);
    return;
  }
  if (!grabar->isChecked() && estado_ == kEstadoRec) {
    StopCancion();
    Player_->ActivaGrabacionWAV(false, "");
    return;
  }
  bool armado = false;
  if (grabar->isChecked()) {
    plataforma::PeticionArchivo peticion;
    peticion.carpeta = carpetaWAV_;
    peticion.nombre = DameNombreWAV();
    peticion.filtro = idiomas_.DameTexto("VT1") + " (*.wav)|*.wav";
    peticion.extension = "wav";
    peticion.preguntaSobrescribe = true;
    if (const auto archivo = prompts_.GuardaArchivo(Ventana(), peticion)) {
      // The song may have been closed while the dialog was open.
      if (Cancion_ && Player_ && grabar->isChecked()) {
        estado_ = kEstadoStopRec;
        Player_->ActivaGrabacionWAV(true, *archivo);
        armado = true;
      }
    }
  }
  if (!armado) {
    estado_ = kEstadoStop;
    grabar->setChecked(false);
    if (Player_) Player_->ActivaGrabacionWAV(false, "");
  }
  if (vista_ == nullptr) return;
  if (vista_->sbPlayWAV() != nullptr) vista_->sbPlayWAV()->setEnabled(false);
  MuestraEstado();
}

void TForm1::PlayWAV() {
  if (cola_.IniciandoPlay() || !Player_) return;
  estado_ = kEstadoPlayRec;
  MuestraEstado();
  DespiertaSalida();
  Player_->ReproduceGrabacion();
}

// On a sound server a device closed at rest may still be draining, a second or two, and
// opening it again waits for that. Done here, before the play can show a box, so that the
// wait has the busy cursor and no box does; a failure is told by the play that follows.
void TForm1::DespiertaSalida() {
  CDirectMusicX* motor = MotorPlayer();
  if (motor == nullptr || !motor->SalidaEnReposo()) return;
  const plataforma::CursorEspera cursor;
  motor->DespiertaAudio();
}

std::string TForm1::DameNombreWAV() const {
  const TArchivoInst* archivo = ArchivoCargado();
  if (!Cancion_ || archivo == nullptr) return {};
  std::string nombre = archivo->DameNombreVisible();
  for (char& c : nombre)
    if (std::string_view("\\/:*?\"<>|.").find(c) != std::string_view::npos) c = ' ';
  return nombre + ".wav";
}

void TForm1::CambiaCalidadWAV(int indice) {
  MuestraCalidadWAV();
  if (Player_) Player_->FijaCalidadWAV(indice);
}

void TForm1::MuestraCalidadWAV() {
  QComboBox* calidad = vista_ != nullptr ? vista_->cbCalidadWAV() : nullptr;
  if (calidad == nullptr) return;
  static const char* const kPistas[] = {"44.100 Hz ; 16 bit ; 172 Kb/s.",
                                        "22.050 Hz ; 16 bit ;  86 Kb/s.",
                                        "11.025 Hz ; 16 bit ;  43 Kb/s."};
  const int i = calidad->currentIndex();
  if (i >= 0 && i < 3) calidad->setToolTip(QString::fromLatin1(kPistas[i]));
}

void TForm1::Timer1Timer() {
  // A tick never runs inside another one, nor while a play is being started.
  if (enTick_ || cola_.IniciandoPlay() || !Player_) return;
  enTick_ = true;
  struct Fin {
    bool& b;
    ~Fin() { b = false; }
  } fin{enTick_};
  const int p = Player_->DamePosicionMs();
  const int n = Player_->DameLongitudMs();
  MuestraPosicion(static_cast<int>(static_cast<unsigned>(Player_->DamePosicionBarra()) / 10U));
  if (!Player_->ProcesaTemporizador()) {
    enTick_ = false;
    StopCancion();
    return;
  }
  if (p <= 0) return;
  const int tempo = static_cast<int>(std::trunc(Player_->DameTempo() * Tempo_ * 0.01));
  int compas = 0;
  int pulso = 0;
  int pulsosPorCompas = 0;
  Player_->DameCompas(compas, pulso, pulsosPorCompas);
  MuestraCompas(tempo, compas, pulso, pulsosPorCompas);
  int transcurrido = p / 1000;
  if (static_cast<long long>(n) < static_cast<long long>(transcurrido) * 1000) transcurrido = n / 1000;
  MuestraTiempo(n, transcurrido);
}

void TForm1::MuestraEstado() {
  if (vista_ == nullptr) return;
  switch (estado_) {
    case kEstadoPlay: vista_->MuestraEstado("PLAY", kColorEstadoVerde); break;
    case kEstadoRec: vista_->MuestraEstado("REC", kColorEstadoRojo); break;
    case kEstadoPlayRec: vista_->MuestraEstado("PLAY REC", kColorEstadoRojo); break;
    case kEstadoStopRec: vista_->MuestraEstado("STOP REC", kColorEstadoRojo); break;
    default: vista_->MuestraEstado("STOP", kColorEstadoVerde); break;
  }
}

void TForm1::MuestraCompas(int tempo, int compas, int pulso, int pulsosPorCompas) {
  const auto cambia = [](int valor, int& ultimo) {
    if (valor == ultimo) return -1;
    ultimo = valor;
    return valor;
  };
  const int t = cambia(tempo, UltimoTempo_);
  const int c = cambia(compas, UltimoCompas_);
  const int b = cambia(pulso, UltimoPulso_);
  const int m = cambia(pulsosPorCompas, UltimoPulsosCompas_);
  if (vista_ != nullptr && (t != -1 || c != -1 || b != -1 || m != -1)) vista_->MuestraCompas(t, c, b, m);
}

void TForm1::MuestraTiempo(int longitudMs, int transcurridoS) {
  if (transcurridoS == UltimoTiempo_) return;
  UltimoTiempo_ = transcurridoS;
  if (vista_ != nullptr) vista_->MuestraTiempo(longitudMs, transcurridoS);
}

void TForm1::MuestraLongitud(int maximo) {
  if (vista_ != nullptr) vista_->MuestraLongitud(maximo);
}

void TForm1::MuestraPosicion(int posicion) {
  if (vista_ != nullptr) vista_->MuestraPosicion(posicion);
}

void TForm1::ReiniciaMarcadores(std::int64_t longitudMs) {
  MuestraCompas(0, 0, 0, 0);
  MuestraPosicion(0);
  // The song chosen, not the one before, even before it plays (songs last at most 4 hours).
  if (vista_ != nullptr) vista_->MuestraTiempo(static_cast<int>(longitudMs), 0);
  UltimoCompas_ = -1;
  UltimoPulso_ = -1;
  UltimoPulsosCompas_ = 0;
  UltimoTempo_ = 0;
  UltimoTiempo_ = -1;
}

void TForm1::PaintBox1Paint() {
  if (Player_) Player_->RepintaDisplays();
}

void TForm1::AbreMezclador(bool grabacion) {
  if (const auto r = escritorio_.AbreMezclador(grabacion); !r)
    Mensaje(TextoFalloEscritorio(idiomas_, r), "Vocalindorex", plataforma::kMbIconWarning);
}
