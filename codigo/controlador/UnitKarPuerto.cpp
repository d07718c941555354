// The player, the MIDI port it plays on, the port dialog and the about box.

#include <optional>

#include "FabricaPlayer.h"
#include "GestorIdiomas.h"
#include "KaraokePlayer.h"
#include "LDisplayExtra.h"
#include "PaginasWeb.h"
#include "Sistema.h"
#include "Texto.h"
#include "UnitAcercaDe.h"
#include "UnitDirectX.h"
#include "UnitKar.h"
#include "Escritorio.h"
#include "qt/Dialogos.h"

namespace {

constexpr unsigned kIconoStop = plataforma::kMbIconError;  // 16

// What the singer is told failed, by the recorder's device command that failed.
const char* FalloGrabacion(const std::string& orden) {
  if (orden == GrabadorWav::kOrdenGuarda) return "WG3";
  if (orden == GrabadorWav::kOrdenFormato) return "WG4";
  return "WG2";  // the capture device not opened, or the take not started
}

}  // namespace

bool TForm1::CreaPlayer() {
  if (NombrePuertoMidi_.empty()) {
    NombrePuertoMidi_ = DamePuertoDirectX();
    if (NombrePuertoMidi_.empty()) return false;
  }
  Player_ = fabrica_.CreaPlayer(
      &Timer1, [this](GrabadorWav::TipoAviso tipo, const std::string& titulo, const std::string& texto, int error) {
        AvisoPlayer(tipo, titulo, texto, error);
      });
  if (!Player_) return false;
  Player_->AnadeDisplay(Display_);
  if (!fabrica_.CreaMotor(*Player_)) {
    PreguntaDirectX();
    Player_.reset();
    return false;
  }
  if (fabrica_.SeleccionaPuerto(*Player_, NombrePuertoMidi_)) return true;
  // The stored port is gone: the default one, asked of the player's own engine.
  NombrePuertoMidi_ = fabrica_.PuertoDefecto(*Player_);
  if (!NombrePuertoMidi_.empty() && fabrica_.SeleccionaPuerto(*Player_, NombrePuertoMidi_))
    return true;
  NombrePuertoMidi_.clear();
  FallaArranque("Error DirectX: Puerto incorrecto.", "", kIconoStop);
  Player_.reset();
  return false;
}

std::string TForm1::DamePuertoDirectX() {
  std::string nombre;
  switch (fabrica_.SondeaPuertoDefecto(nombre)) {
    case TFabricaPlayer::Sondeo::Bien: return nombre;
    case TFabricaPlayer::Sondeo::SinDirectX: PreguntaDirectX(); break;
    case TFabricaPlayer::Sondeo::ErrorInicio:
      FallaArranque("Error DirectX: Inicializando.", "", kIconoStop);
      break;
    case TFabricaPlayer::Sondeo::SinPuertos:
      FallaArranque("Error DirectX: No hay puertos.", "Vocalindorex", kIconoStop);
      break;
    case TFabricaPlayer::Sondeo::SinPuertoDefecto:
      FallaArranque("Error DirectX: No hay puerto por defecto", "Vocalindorex", kIconoStop);
      break;
  }
  return {};
}

// Why the sound output failed, in the user's language; the library's own words as they are.
std::string TForm1::TextoMotivoAudio(const plataforma::LineaDiagnostico& motivo) const {
  if (motivo.etiqueta == plataforma::LineaDiagnostico::Etiqueta::Error)
    return motivo.valores.empty() ? std::string() : motivo.valores.front();
  return EnIdioma(idiomas_, plataforma::kRedaccionesDiagnostico, motivo.etiqueta, motivo.valores);
}

// No synthesizer that can be heard: Yes opens the help page about setting one up. When the
// SoundFont is there but the sound output did not open, that is what the user is told.
void TForm1::PreguntaDirectX() {
  const auto falloSalida = fabrica_.FalloSalidaAudio();
  const std::string causa = falloSalida ? plataforma::RellenaHuecos(idiomas_.DameTexto("VS1"),
                                                                    {TextoMotivoAudio(*falloSalida)}) +
                                              "\n" + idiomas_.DameTexto("VS2")
                                        : idiomas_.DameTexto("DX05");
  const std::string texto = causa + "\n" + idiomas_.DameTexto("DX06");
  Informa(texto);
  if (Mensaje(texto, DameTextoNumero(8), plataforma::kMbYesNo | kIconoStop) != plataforma::kIdYes)
    return;
  if (const auto pagina = BuscaPaginaWeb(sistema_.DameCarpetaAplicacion(),
                                         "sintetizador", idiomas_.DameIdiomaActual()))
    escritorio_.AbreDocumento(*pagina);
}

void TForm1::AnadeDisplay(TLDisplayExtra* display) {
  Display_ = display;
  if (Player_) Player_->AnadeDisplay(display);
}

CDirectMusicX* TForm1::MotorPlayer() const { return Player_ ? fabrica_.Motor(*Player_) : nullptr; }

void TForm1::ConfiguraDirectX() {
  if (cola_.IniciandoPlay() || !Player_) return;
  StopCancion();
  if (dialogos_.frmDirectX == nullptr) return;
  if (!dialogos_.frmDirectX->Ejecuta(!NombrePuertoMidi_.empty())) return;
  CambiaPuertoMidi(dialogos_.frmDirectX->DameNombrePuerto());
}

bool TForm1::CambiaPuertoMidi(const std::string& nombre) {
  if (!Player_) return false;
  if (fabrica_.CambiaPuerto(*Player_, nombre)) {
    NombrePuertoMidi_ = nombre;
    return true;
  }
  // A refused port leaves the player on none: back to the old one, or say it plays nowhere.
  if (NombrePuertoMidi_.empty() || !fabrica_.CambiaPuerto(*Player_, NombrePuertoMidi_))
    Mensaje("Error DirectX: Puerto incorrecto.", "", kIconoStop);
  return false;
}

void TForm1::AvisoPlayer(GrabadorWav::TipoAviso tipo, const std::string& titulo, const std::string& texto,
                         int error) {
  using T = GrabadorWav::TipoAviso;
  // A voice track's own reasons name the file; the decoder's words follow it as they are.
  const char* motivo = nullptr;
  std::optional<std::string> grabacion;  // why the recorder failed, under what failed
  switch (tipo) {
    case T::Grabacion: grabacion = texto; break;
    case T::GrabacionSinRespuesta:
      grabacion = TextoMotivoAudio({plataforma::LineaDiagnostico::Etiqueta::SinRespuesta, {texto}});
      break;
    case T::GrabacionSinDispositivo: grabacion = idiomas_.DameTexto("VG1"); break;
    case T::GrabacionSinMemoria: grabacion = idiomas_.DameTexto("VG2"); break;
    case T::GrabacionSinNombre: grabacion = idiomas_.DameTexto("VG3"); break;
    case T::GrabacionDemasiadoLarga: grabacion = plataforma::RellenaHuecos(idiomas_.DameTexto("VG4"), {texto}); break;
    // The path, then the cause in the words of every other refused write.
    case T::GrabacionNoEscrita: grabacion = texto + ": " + TextoCausaEscritura(error); break;
    // The output device's boxes bear the start-up question's caption, the synthesizer's.
    case T::DispositivoAudio:
    case T::DispositivoSinRespuesta: {
      const std::string motivo =
          tipo == T::DispositivoAudio
              ? texto
              : TextoMotivoAudio({plataforma::LineaDiagnostico::Etiqueta::SinRespuesta, {texto}});
      Mensaje(plataforma::RellenaHuecos(idiomas_.DameTexto("VA1"), {motivo}), DameTextoNumero(8),
              plataforma::kMbIconWarning);
      return;
    }
    case T::DispositivoPerdido:
      // Found on a tick, which then stops the song: the box comes once that is done.
      cola_.Aplaza(TrabajoAplazado::SalidaPerdida());
      return;
    case T::PistaVoz: break;
    case T::PistaVozNoEsArchivo: motivo = "VV2"; break;
    case T::PistaVozSinSonido: motivo = "VV3"; break;
    case T::PistaVozFormatoDesconocido: motivo = "VV4"; break;
    case T::PistaVozSinMemoria: motivo = "VV5"; break;
  }
  if (grabacion) {
    Mensaje(plataforma::RellenaHuecos(idiomas_.DameTexto(FalloGrabacion(titulo)), {*grabacion}),
            idiomas_.DameTexto("WG1"), plataforma::kMbIconWarning);
    return;
  }
  const std::string detalle =
      motivo != nullptr ? plataforma::RellenaHuecos(idiomas_.DameTexto(motivo), {texto}) : texto;
  Mensaje(plataforma::RellenaHuecos(idiomas_.DameTexto("VV1"), {detalle}), titulo, plataforma::kMbIconWarning);
}

void TForm1::MuestraAcercaDe() {
  if (dialogos_.AboutBox != nullptr) dialogos_.AboutBox->Ejecuta();
}
