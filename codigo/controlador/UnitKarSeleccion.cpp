// Choosing a classification, a letter and a title; loading the chosen song; the rotating
// information lines.
#include <QComboBox>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

#include "Biblioteca.h"
#include "GestorIdiomas.h"
#include "KaraokePlayer.h"
#include "TArchivoInst.h"
#include "TArchivoKar.h"
#include "TClasificacion.h"
#include "Texto.h"
#include "UnitKar.h"
#include "VistaPrincipal.h"

// Builds the three-digit key of a numbered text, so 8 gives "008" and 26 gives "026", and looks it
// up in the current language; the 16-byte buffer holds any int printed this way.
std::string TForm1::DameTextoNumero(int numero) const {
  char codigo[16];
  std::snprintf(codigo, sizeof codigo, "%03d", numero);
  return idiomas_.DameTexto(codigo);
}

// Looks the song up by its number in the library's number index; with no library loaded there is
// nothing to look in, so it gives null.
TArchivoInst* TForm1::DameArchivo(int numero) const {
  return biblioteca_ ? biblioteca_->Contexto.Numeros.DameCancion(numero) : nullptr;
}

TArchivoInst* TForm1::ArchivoSeleccionado() const { return DameArchivo(numeroSeleccionado_); }
TArchivoInst* TForm1::ArchivoCargado() const { return DameArchivo(numeroCargado_); }

// Matches the combo's stored data (kRolDato), not its shown text, against the repository's
// classification names, and takes the first exact match. It gives null for an empty selection
// (index -1), for no library, or for a name that is no longer in the repository.
TClasificacion* TForm1::ClasificacionSeleccionada() const {
  QComboBox* combo = vista_ != nullptr ? vista_->cboClasificacion() : nullptr;
  if (combo == nullptr || combo->currentIndex() < 0 || !biblioteca_) return nullptr;
  const std::string nombre = combo->currentData(kRolDato).toString().toStdString();
  for (const auto& c : biblioteca_->Repositorio.Clasificaciones)
    if (c->Nombre == nombre) return c.get();
  return nullptr;
}

// Picks the entry whose text, ignoring case, equals the text kept under the current language's
// key. If there is no match it falls back to the first entry, or to -1 when the combo is empty.
void TForm1::RestauraSeleccion() {
  QComboBox* combo = vista_ != nullptr ? vista_->cboClasificacion() : nullptr;
  if (combo == nullptr) return;
  const std::string nombre = idiomas_.DameTexto(idiomas_.DameIdiomaActual());
  int indice = -1;
  for (int i = 0; i < combo->count() && indice < 0; ++i)
    if (plataforma::IgualSinCaso(combo->itemText(i).toStdString(), nombre)) indice = i;
  {
    // Signals are blocked so the change is not handled twice; CambiaClasificacion is then called
    // once, on purpose.
    const QSignalBlocker bloqueo(combo);
    combo->setCurrentIndex(indice >= 0 ? indice : (combo->count() > 0 ? 0 : -1));
  }
  LetraActual_ = '9';
  CambiaClasificacion();
}

void TForm1::CambiaClasificacion() {
  QComboBox* combo = vista_ != nullptr ? vista_->cboClasificacion() : nullptr;
  if (combo == nullptr || combo->count() == 0 || ClasificacionSeleccionada() == nullptr) return;
  // Forced, so the titles are refilled for the new classification even when 'A' is already the
  // current letter.
  CambiaLetra('A', true);
  // The favourites are the "Favoritos" folder itself, not another folder showing its name.
  const TClasificacion* clasificacion = ClasificacionSeleccionada();
  MuestraFavoritos(clasificacion != nullptr &&
                   plataforma::IgualSinCaso(clasificacion->Nombre, "Favoritos"));
}

// Only when a classification and the titles combo both exist does the letter become current. A
// repeated letter is ignored unless forced.
void TForm1::CambiaLetra(char letra, bool forzado) {
  if (letra == LetraActual_ && !forzado) return;
  const TClasificacion* clasificacion = ClasificacionSeleccionada();
  QComboBox* titulos = vista_ != nullptr ? vista_->cboTitulos() : nullptr;
  if (clasificacion == nullptr || titulos == nullptr) return;
  LetraActual_ = letra;
  // Sorted as a sorted list would be, but two songs of one name are both listed.
  ListaTextos<TArchivoInst> lista(false);
  const bool hayCanciones = clasificacion->RellenaPorInicial(lista, letra);
  auto elementos = lista.Elementos();
  // A stable sort keeps the order RellenaPorInicial gave for names that compare equal ignoring
  // case, so duplicates keep their relative order.
  std::stable_sort(elementos.begin(), elementos.end(), [](const auto& a, const auto& b) {
    return plataforma::ComparaTextoSinCaso(a.Texto, b.Texto) < 0;
  });
  {
    const QSignalBlocker bloqueo(titulos);
    titulos->clear();
    for (const auto& e : elementos)
      titulos->addItem(QString::fromStdString(e.Texto), e.Objeto->Numero);
    // With no songs for the letter the list shows no selection, and numeroSeleccionado_ keeps the
    // previous song's number.
    titulos->setCurrentIndex(hayCanciones && titulos->count() > 0 ? 0 : -1);
  }
  if (hayCanciones) SeleccionaTitulo();
  MarcaLetra();
}

void TForm1::MarcaLetra() {
  if (vista_ != nullptr) vista_->MarcaLetra(LetraActual_);
}

void TForm1::SeleccionaTitulo() {
  QComboBox* titulos = vista_ != nullptr ? vista_->cboTitulos() : nullptr;
  if (titulos == nullptr || titulos->count() == 0 || titulos->currentIndex() < 0) return;
  // The number is shown at once, even during play; the loading waits, and PlayCancion loads it
  // because it then differs from numeroCargado_.
  numeroSeleccionado_ = titulos->currentData(kRolDato).toInt();
  vista_->PonNumeroCancion(std::to_string(numeroSeleccionado_));
  // While a song plays (or starts), the selection waits for the next play.
  if (cola_.IniciandoPlay() || (Player_ && Player_->EstaReproduciendo())) return;
  numeroCargado_ = numeroSeleccionado_;
  CargaCancion();
  ActualizaTitulo();
}

void TForm1::CargaCancion() {
  // CierraCancion sets numeroCargado_ to 0, so the number is saved before the close and put back
  // after it.
  const int numero = numeroCargado_;
  CierraCancion();
  numeroCargado_ = numero;
  if (vista_ != nullptr && vista_->sbPlayWAV() != nullptr) vista_->sbPlayWAV()->setEnabled(false);
  trazaLista_.lineas.clear();
  ActivaCanales(-1);
  TArchivoInst* archivo = ArchivoCargado();
  if (archivo == nullptr) {
    AsignaInformacion(" ", " ", " ");
    return;
  }
  Cancion_ = archivo->AbreArchivoKar();
  // Markers are reset with the new song's length, or 0 when it could not be opened.
  ReiniciaMarcadores(Cancion_ ? Cancion_->LongitudMs : 0);
  if (!Cancion_) {
    // Where the user looks after choosing (a box for every title passed over would be too
    // many). The line is too narrow for the sentence, so that the song cannot be played, why
    // (in words short enough for it), and its title take turns in it; the sentence is whole in
    // the line's tip, where a loaded song's path goes.
    const std::string rechazada = TextoCancionRechazada();
    if (rechazada.empty()) {
      AsignaInformacion(" ", " ", " ");
    } else {
      const MotivoRechazo motivo = archivo->Rechazo();
      // The short in-line reason needs the file examined again only when the entry was rejected by
      // an examination. An empty short text falls back to the full reason.
      std::string porque = TextoRechazoEnLinea(
          motivo, motivo == MotivoRechazo::Examinada ? Examina(archivo->RutaArchivo()) : RechazoCancion::Ninguno);
      if (porque.empty()) porque = TextoRechazo(motivo, archivo->RutaArchivo(), *archivo->Clasificacion);
      // The three rotating lines become the song-number notice, the reason and the title.
      AsignaInformacion(plataforma::RellenaHuecos(idiomas_.DameTexto("WC1"), {std::to_string(archivo->Numero)}),
                        porque, archivo->DameNombreVisible());
    }
    MuestraRuta(rechazada);
    return;
  }
  // A single space rather than an empty string, because PonLineasInformacion keeps the old line
  // for an empty argument.
  std::string artista = " ";
  std::string linea1 = " ";
  std::string linea2 = " ";
  Cancion_->DameInformacion(artista, linea1, linea2);
  AsignaInformacion(artista, linea1, linea2);
  MuestraRuta(Cancion_->NombreArchivo);
  RellenaVoces();
  MuestraCanales();
  // The entry's stored transposition, tempo and muted channels are applied after the display is
  // filled; the voice volume starts at 1000 on every load.
  CambiaTono(archivo->Transposicion);
  CambiaTempo(archivo->Velocidad);
  CambiaVolumenVoz(1000);
  AplicaMascaraSilencios(archivo->CanalesSilenciados);
}

std::string TForm1::TextoCancionRechazada() {
  const TArchivoInst* archivo = ArchivoCargado();
  // Empty means nothing to report: no loaded entry, no classification, or no rejection reason.
  if (archivo == nullptr || archivo->Clasificacion == nullptr) return {};
  switch (archivo->Rechazo()) {
    case MotivoRechazo::Ninguno: return {};
    // An entry whose file went outside the program (or in a delete cut short) is named as the
    // user knows it, with the file to look for.
    case MotivoRechazo::NoExiste:
      return plataforma::RellenaHuecos(idiomas_.DameTexto("WR4"), {std::to_string(archivo->Numero),
                                                                    archivo->DameNombreVisible(),
                                                                    archivo->RutaArchivo().string()});
    default:
      return plataforma::RellenaHuecos(
          idiomas_.DameTexto("WL4"),
          {archivo->RutaMostrada(), TextoRechazo(archivo->Rechazo(), archivo->RutaArchivo(), *archivo->Clasificacion)});
  }
}

// Short reasons for the narrow information line. A reason with no short form gives an empty
// string, and the caller then uses the full text.
std::string TForm1::TextoRechazoEnLinea(MotivoRechazo motivo, RechazoCancion examen) const {
  switch (motivo) {
    case MotivoRechazo::NoEsCancion: return idiomas_.DameTexto("VRD");
    case MotivoRechazo::NoExiste: return idiomas_.DameTexto("VR6");
    case MotivoRechazo::NoLegible: return idiomas_.DameTexto("VR7");
    case MotivoRechazo::SinPermiso: return idiomas_.DameTexto("WT1");
    case MotivoRechazo::Examinada:
      switch (examen) {
        case RechazoCancion::DemasiadoGrande: return TextoTamanoMaximo("WT6");
        case RechazoCancion::SinCabecera: return idiomas_.DameTexto("WT7");
        case RechazoCancion::FormatoDesconocido: return idiomas_.DameTexto("WT8");
        case RechazoCancion::SinBaseDeTiempo: return idiomas_.DameTexto("WT9");
        case RechazoCancion::FotogramasDesconocidos: return idiomas_.DameTexto("WTA");
        case RechazoCancion::CabeceraDanada: return idiomas_.DameTexto("WTB");
        // Changed since it was examined, and now fit to be read: damaged when it was.
        case RechazoCancion::Ninguno: break;
      }
      return idiomas_.DameTexto("WT2");
    case MotivoRechazo::Danada: return idiomas_.DameTexto("WT2");
    case MotivoRechazo::DemasiadosEventos: return TextoEventosMaximos("WT3");
    case MotivoRechazo::DemasiadoLarga: return TextoHorasMaximas("WT4");
    case MotivoRechazo::SinMemoria: return idiomas_.DameTexto("WT5");
    default: return {};
  }
}

void TForm1::CierraCancion() {
  // While a play is starting, the close is queued and done when the start is over.
  if (cola_.IniciandoPlay()) {
    cola_.PideAlTerminarInicio(ColaAplazada::AlTerminarInicio::CerrarCancion);
    return;
  }
  StopCancion();
  // Recording off: no later play may record over the last take unasked.
  if (QToolButton* grabar = vista_ != nullptr ? vista_->sbSaveWAV() : nullptr) {
    grabar->setChecked(false);
    grabar->setEnabled(true);
  }
  if (Player_) {
    Player_->ActivaGrabacionWAV(false, "");
    Player_->CierraCancion();
  }
  // StopCancion may leave kEstadoStopRec when recording was armed. Recording was just turned off,
  // so the state is forced to Stop here.
  if (estado_ != kEstadoStop) {
    estado_ = kEstadoStop;
    MuestraEstado();
  }
  Cancion_.reset();
  numeroCargado_ = 0;
  RegistroVoz_ = nullptr;
}

void TForm1::ActualizaTitulo() {
  if (vista_ == nullptr) return;
  // For example "Vocalindorex : " followed by the current title; with an empty list it is the bare
  // program name.
  std::string titulo = "Vocalindorex";
  if (QComboBox* titulos = vista_->cboTitulos(); titulos != nullptr && titulos->count() > 0)
    titulo += " : " + titulos->currentText().toStdString();
  vista_->PonTitulo(titulo);
}

void TForm1::AsignaInformacion(const std::string& t1, const std::string& t2,
                               const std::string& t3) {
  // The lines are stored, the info line is cleared and the state is repainted. The rotation then
  // advances once at once, so a line shows without waiting for the timer.
  PonLineasInformacion(t1, t2, t3);
  MuestraInfo("");
  MuestraEstado();
  tmrInfoTimer();
}

void TForm1::PonLineasInformacion(const std::string& t1, const std::string& t2,
                                  const std::string& t3) {
  const std::string* textos[] = {&t1, &t2, &t3};
  // Only non-empty arguments replace a line; AsignaInformacion("", "", "") keeps all three lines
  // and only restarts their display.
  for (std::size_t i = 0; i < 3; ++i)
    if (!textos[i]->empty()) LineasInformacion_[i] = std::string(plataforma::Recorta(*textos[i]));
}

void TForm1::tmrInfoTimer() {
  // TurnoInformacion_ must be between 1 and 3, since it indexes the line at turno - 1. An empty
  // line leaves the previous text shown, but the turn still advances: 1 goes to 2, 2 to 3 and 3
  // back to 1.
  const auto& linea = LineasInformacion_[static_cast<std::size_t>(TurnoInformacion_ - 1)];
  if (!linea.empty()) MuestraInfo(linea);
  TurnoInformacion_ = TurnoInformacion_ % 3 + 1;
}

void TForm1::MuestraInfo(const std::string& texto) {
  if (vista_ != nullptr) vista_->MuestraInfo(texto);
}

void TForm1::MuestraRuta(const std::string& texto) {
  if (vista_ != nullptr) vista_->MuestraRuta(texto);
}

void TForm1::MuestraFavoritos(bool esFavoritos) {
  if (vista_ != nullptr) vista_->MuestraFavoritos(esFavoritos);
}

void TForm1::RellenaVoces() {
  if (vista_ != nullptr) vista_->RellenaVoces();
}
