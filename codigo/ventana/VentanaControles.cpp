// The main window's controls that reach the controller, the display methods through which the
// controller shows its values, and the two song-number entries.

#include <algorithm>
#include <cstdio>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "Conversion.h"
#include "GestorIdiomas.h"
#include "Instrumentos.h"
#include "LDisplayExtra.h"
#include "TArchivoInst.h"
#include "TArchivoKar.h"
#include "UnitKar.h"
#include "VentanaComun.h"
#include "VentanaLyrics.h"

using ventana::ColorDeBgr;
using ventana::Qs;

namespace {

// The key code both entry handlers compare against to spot Enter.
constexpr int kEnter = 13;

// The entry's text as a song number; 0 when it is not a decimal number.
int NumeroDe(const QLineEdit* entrada) {
  // A number of 0 is never in use, because NumeroEnUso wants more than 0. So an entry that does
  // not parse selects and plays nothing.
  std::int32_t numero = 0;
  if (!EsEnteroDecimal(entrada->text().toStdString(), &numero)) return 0;
  return numero;
}

}  // namespace

void TForm2::ConectaControles() {
  TForm1& c = Controlador_;
  // The action is moved into the connected lambda, so each button keeps its own copy. With this as
  // the context object, every connection ends when the window is destroyed.
  const auto alPulsar = [this](QAbstractButton* boton, std::function<void()> accion) {
    connect(boton, &QAbstractButton::clicked, this, [this, accion = std::move(accion)] { Protege(accion); });
  };

  // Playback and the browser. A refilled list fires currentIndexChanged; only a user's choice
  // (activated) reaches the controller.
  alPulsar(sbPlayCancion_, [this] { sbPlayCancionClick(); });
  alPulsar(sbStopCancion_, [&c] { c.StopCancion(); });
  connect(cboClasificacion_, &QComboBox::activated, this, [this, &c] { Protege([&c] { c.CambiaClasificacion(); }); });
  connect(cboTitulos_, &QComboBox::activated, this, [this, &c] { Protege([&c] { c.SeleccionaTitulo(); }); });
  for (QToolButton* boton : Letras_) {
    // The first letter button sends '9', whatever its caption says. The others send the first
    // character of their caption, so a button captioned "B" sends 'B'.
    const char letra = boton == Letras_[0] ? '9' : static_cast<char>(boton->text().at(0).unicode());
    alPulsar(boton, [&c, letra] { c.CambiaLetra(letra, false); });
  }
  // textChanged fires for setText as well as for typing, so PonNumeroCancion's setText also
  // reaches txtUIDCancionChange.
  connect(txtUIDCancion_, &QLineEdit::textChanged, this, [this] { Protege([this] { txtUIDCancionChange(); }); });

  // Recording.
  alPulsar(sbSaveWAV_, [&c] { c.SaveWAV(); });
  alPulsar(sbPlayWAV_, [&c] { c.PlayWAV(); });
  // activated passes the chosen index, which is captured by value into the inner lambda.
  connect(cbCalidadWAV_, &QComboBox::activated, this,
          [this, &c](int indice) { Protege([&c, indice] { c.CambiaCalidadWAV(indice); }); });

  // Channels, tone, tempo, voice volume.
  for (int canal = 0; canal < 16; ++canal) {
    // canal is captured by value, so each of the 16 buttons sends its own channel.
    alPulsar(Canales_[static_cast<std::size_t>(canal)], [this, canal] { SilenciaCanalClick(canal); });
  }
  connect(chkSilentMultiple_, &QCheckBox::toggled, this,
          [this](bool marcado) { Protege([this, marcado] { chkSilentMultipleClick(marcado); }); });
  connect(chkSilentTodos_, &QCheckBox::toggled, this,
          [this](bool marcado) { Protege([this, marcado] { chkSilentTodosClick(marcado); }); });
  // The bar runs 12 above the tone: bar value 0 sends -12 semitones and 12 sends 0. MuestraTono
  // adds the 12 back.
  connect(SBTono_, &QScrollBar::valueChanged, this,
          [this, &c](int valor) { Protege([&c, valor] { c.CambiaTono(valor - 12); }); });
  alPulsar(sbResetTono_, [&c] { c.CambiaTono(0); });
  connect(sbVelocidad_, &QScrollBar::valueChanged, this,
          [this, &c](int valor) { Protege([&c, valor] { c.CambiaTempo(valor); }); });
  alPulsar(sbResetTempo_, [&c] { c.CambiaTempo(100); });
  connect(SBVolumenVoz_, &QScrollBar::valueChanged, this,
          [this, &c](int valor) { Protege([&c, valor] { c.CambiaVolumenVoz(valor); }); });
  // 1000 is the reset voice volume, which MuestraVolumenVoz shows as "100%".
  alPulsar(sbResetVolumenVoz_, [&c] { c.CambiaVolumenVoz(1000); });
  alPulsar(spbGuardaPropCancion_, [&c] { c.GuardaPropiedades(); });
  alPulsar(SBControlSonido_, [&c] { c.AbreMezclador(false); });
  alPulsar(sbControlGrabacion_, [&c] { c.AbreMezclador(true); });
  alPulsar(sbDirectX_, [&c] { c.ConfiguraDirectX(); });

  // Library actions, installation, help and folders.
  alPulsar(sbAnadirCancion_, [&c] { c.AnadeCanciones(); });
  alPulsar(sbInsertarFondos_, [&c] { c.InsertaFondos(); });
  alPulsar(sbEliminarCancion_, [&c] { c.EliminaCancion(); });
  alPulsar(sbAnadirFavoritos_, [&c] { c.AnadeFavoritos(); });
  alPulsar(sbEliminarFavoritos_, [&c] { c.EliminaFavoritos(); });
  alPulsar(sbCambiaTitulo_, [&c] { c.CambiaTitulo(); });
  alPulsar(sbLetraCancion_, [&c] { c.LetraCancion(); });
  alPulsar(sbListadoCanciones_, [&c] { c.ListadoCanciones(); });
  alPulsar(sbRegeneraRep_, [&c] { c.RegeneraRepositorio(); });
  alPulsar(sbBuscar_, [&c] { c.Buscar(); });
  alPulsar(sbSelecIdioma_, [&c] { c.SeleccionaIdioma(); });
  alPulsar(sbAcercaDe_, [&c] { c.MuestraAcercaDe(); });
  alPulsar(sbAyuda_, [&c] { c.MuestraAyuda(); });
  alPulsar(sbLocalizaCanciones_, [&c] { c.LocalizaCanciones(); });
  alPulsar(sbMisCanciones_, [&c] { c.AbreMisCanciones(); });
  alPulsar(sbCarpetaVoces_, [&c] { c.AbreCarpetaVoces(); });
  alPulsar(SB_Fondos_, [&c] { c.AbreCarpetaFondos(); });

  // Panels.
  for (QToolButton* boton : {sbCierraPGrabacion_, sbCierraPMidi_, sbCierraPDisplay_, sbCierraPTelevison_}) {
    alPulsar(boton, [this, boton] { CierraPanel(boton); });
  }
  for (QToolButton* boton : {sbOcultaGrabacion_, sbOcultaMidi_, sbOcultaDisplay_}) {
    alPulsar(boton, [this, boton] { FijaPanel(boton); });
  }
  for (QToolButton* boton : {sbPanelGrabacion_, sbPanelMidi_, sbPanelDisplay_, sbPanelTelevision_}) {
    alPulsar(boton, [this, boton] { ConmutaPanel(boton); });
  }
  alPulsar(sbPanelPantalla_, [this] {
    // When the click handler runs, isChecked already holds the toggled state, so the panel follows
    // the button.
    Panel1_->setVisible(sbPanelPantalla_->isChecked());
    ColocaPaneles();
  });

  // Display styles.
  connect(ComboCombina_, &QComboBox::activated, this, [this] { Protege([this] { ComboCombinaChange(); }); });
  alPulsar(BCrear_, [this] { BCrearClick(); });
  alPulsar(BModifica_, [this] { BModificaClick(); });
  alPulsar(BEliminar_, [this] { BEliminarClick(); });
  alPulsar(BColorFondo_, [this] { EligeColor(EColorFondo_); });
  alPulsar(BColorLetra_, [this] { EligeColor(EColorLetra_); });
  alPulsar(BColorSombra_, [this] { EligeColor(EColorSombra_); });
  alPulsar(BTipoLetra_, [this] { BTipoLetraClick(); });
  connect(UpDown1_, &QSpinBox::valueChanged, this, [this] { Protege([this] { UpDown1Click(); }); });
  connect(UpDown2_, &QSpinBox::valueChanged, this, [this] { Protege([this] { UpDown2Click(); }); });
  connect(ComboLineasTexto_, &QComboBox::activated, this, [this] { Protege([this] { ComboLineasTextoChange(); }); });
  connect(ComboTamano_, &QComboBox::activated, this, [this] { Protege([this] { ComboTamanoChange(); }); });
  // Switching wrapping on or off also frees the display's bitmap after the style is applied.
  connect(CheckAjustarLetra_, &QCheckBox::toggled, this, [this] {
    Protege([this] {
      AplicaEstilo();
      Display_->LiberaBitmap();
    });
  });
  // The shadow and colour-help boxes only reapply the style.
  for (QAbstractButton* casilla : {static_cast<QAbstractButton*>(CheckSombra_), static_cast<QAbstractButton*>(chkAyudaColores_)}) {
    connect(casilla, &QAbstractButton::toggled, this, [this] { Protege([this] { AplicaEstilo(); }); });
  }
  connect(trbTiempo_, &QSlider::valueChanged, this, [this] { Protege([this] { AplicaEstilo(); }); });

  // Background pictures.
  connect(comboImagenes_, &QComboBox::activated, this, [this] { Protege([this] { comboImagenesChange(); }); });
  alPulsar(btnFondosAleatorio_, [this] { btnFondosAleatorioClick(); });
  alPulsar(SB_NombreFondo_, [this] { SB_NombreFondoClick(); });
  alPulsar(SB_EliminaFondo_, [this] { SB_EliminaFondoClick(); });

  // Voice tracks.
  connect(cboRegistrosVoz_, &QComboBox::activated, this, [this] { Protege([this] { cboRegistrosVozChange(); }); });
  alPulsar(SBNuevoRegVoz_, [this] { SBNuevoRegVozClick(); });
  alPulsar(SBModificaRegVoz_, [this] { SBModificaRegVozClick(); });
  alPulsar(SBEliminaRegVoz_, [this] { SBEliminaRegVozClick(); });
}

// ---------------------------------------------------------------------------------------------
// Handlers

void TForm2::SilenciaCanalClick(int canal) {
  // The button shows what SilenciaCanal returns, not the click's own toggle, so the controller's
  // state wins.
  QToolButton* boton = Canales_[static_cast<std::size_t>(canal)];
  const bool silenciado = Controlador_.SilenciaCanal(canal);
  boton->setChecked(silenciado);
}

void TForm2::chkSilentMultipleClick(bool marcado) {
  Controlador_.CambiaSilencioVarios(marcado);
  // Unchecking "all" emits toggled, which runs chkSilentTodosClick(false). That calls
  // CambiaSilencioVarios(false) a second time.
  if (!marcado) chkSilentTodos_->setChecked(false);
}

void TForm2::chkSilentTodosClick(bool marcado) {
  if (marcado) {
    // If "several" was unchecked, checking it here runs chkSilentMultipleClick(true) before
    // SilenciaTodos.
    chkSilentMultiple_->setChecked(true);
    Controlador_.SilenciaTodos();
  } else {
    Controlador_.CambiaSilencioVarios(false);
  }
}

bool TForm2::NumeroEnUso(int numero) const {
  // A number is in use only if it lies in 1..65534 and the controller has a file for it.
  return numero > 0 && numero < 65535 && Controlador_.DameArchivo(numero) != nullptr;
}

void TForm2::TocaNumero(int numero) {
  // Only a number in use plays, and it plays that song: when the selection is another entry
  // (the user typed a number, or browsed while a song played), the number is selected first.
  if (!NumeroEnUso(numero)) return;
  const TArchivoInst* seleccionado = Controlador_.ArchivoSeleccionado();
  if (!seleccionado || seleccionado->Numero != numero) Controlador_.SeleccionaNumero(numero);
  Controlador_.PlayCancion();
}

void TForm2::sbPlayCancionClick() {
  // NumeroTecleado_ stays 0 unless txtUIDCancionChange last found the typed number in use.
  if (NumeroTecleado_ == 0) return;
  TocaNumero(NumeroTecleado_);
}

void TForm2::txtUIDCancionChange() {
  // This runs on every change of the number entry. Voices are refilled in both branches, so the
  // voice list always follows the current entry.
  const int numero = NumeroDe(txtUIDCancion_);
  if (NumeroEnUso(numero)) {
    NumeroTecleado_ = numero;
    lblTitulo_->setText(Qs(Controlador_.DameArchivo(numero)->DameNombreVisible()));
    // Copying the text into the browser's entry keeps the two entries in step.
    editUIDCancion_->setText(txtUIDCancion_->text());
  } else {
    // An unknown number shows the language table's text "076" in place of a title and clears
    // NumeroTecleado_.
    lblTitulo_->setText(Qs(Texto("076")));
    NumeroTecleado_ = 0;
  }
  RellenaVoces();
}

void TForm2::PonNumeroCancion(const std::string& texto) {
  const QString nuevo = Qs(texto);
  if (txtUIDCancion_->text() == nuevo) {
    // The same text raises no change, but the song behind the number may be another one now.
    Protege([this] { txtUIDCancionChange(); });
  } else {
    txtUIDCancion_->setText(nuevo);
  }
}

// Enter works in two steps. The first Enter selects the typed number, if it is in use, and selects
// all the text. A second Enter straight after plays it. Typing "12" then Enter selects song 12,
// and Enter again plays it. Any other key is recorded and passed on (false); only Enter is
// consumed.
bool TForm2::txtUIDCancionKeyPress(int tecla) {
  if (tecla != kEnter) {
    UltimaTeclaNumero_ = tecla;
    return false;
  }
  if (UltimaTeclaNumero_ == kEnter) {
    TocaNumero(NumeroTecleado_);
  } else {
    if (NumeroEnUso(NumeroTecleado_)) Controlador_.SeleccionaNumero(NumeroTecleado_);
    txtUIDCancion_->selectAll();
  }
  UltimaTeclaNumero_ = kEnter;
  return true;
}

bool TForm2::editUIDCancionKeyPress(int tecla) {
  const int numero = NumeroDe(editUIDCancion_);
  // Text that is not a positive number is cleared. The key is still recorded, so an Enter pair
  // starts over from here.
  if (numero <= 0) {
    editUIDCancion_->clear();
    UltimaTeclaBuscador_ = tecla;
    return false;
  }
  // Two Enters in a row play the number. The key is not consumed, and UltimaTeclaBuscador_ stays
  // Enter, so a third Enter plays again.
  if (UltimaTeclaBuscador_ == kEnter && tecla == kEnter) {
    TocaNumero(numero);
    return false;
  }
  UltimaTeclaBuscador_ = tecla;
  // Keys of 128 and above reach the controller as 'x'.
  char caracter = tecla < 128 ? static_cast<char>(tecla) : 'x';
  Controlador_.editUIDCancionKeyPress(caracter, numero);
  // When caracter is 0 after the controller's call, the text is selected and the key is consumed.
  if (caracter == 0) {
    editUIDCancion_->selectAll();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Display methods

void TForm2::MuestraInfo(const std::string& texto) { lblInfo_->setText(Qs(texto)); }

void TForm2::MuestraRuta(const std::string& texto) { lblInfo_->setToolTip(Qs(texto)); }

void TForm2::MuestraEstado(const std::string& texto, std::uint32_t color) {
  QPalette paleta = lblEstado_->palette();
  paleta.setColor(QPalette::WindowText, ColorDeBgr(color));
  lblEstado_->setPalette(paleta);
  lblEstado_->setText(Qs(texto));
}

void TForm2::MuestraTiempo(int longitudMs, int transcurridoS) {
  // The length arrives in milliseconds and the elapsed time in seconds. 185000 ms with 65 s played
  // shows "01:05 (03:05)". Minutes are not folded into hours, so 3700 s shows "61:40".
  const int total = longitudMs / 1000;
  char texto[64];
  // The time played, then the song's whole length in brackets.
  std::snprintf(texto, sizeof texto, "%02d:%02d (%02d:%02d)", transcurridoS / 60, transcurridoS % 60,
                total / 60, total % 60);
  lblTiempo_->setText(QString::fromLatin1(texto));
}

// -1 means "leave as shown". MuestraCompas(-1, 5, -1, -1) changes only the bar count.
void TForm2::MuestraCompas(int tempo, int compas, int pulso, int pulsosPorCompas) {
  if (tempo != -1) lblInfoTempo_->setText(QString::number(tempo));
  if (compas != -1) lblCompas_->setText(QString::number(compas));
  if (pulso != -1) lblBeat_->setText(QString::number(pulso));
  if (pulsosPorCompas != -1) lblMPB_->setText(QStringLiteral("/ ") + QString::number(pulsosPorCompas));
}

void TForm2::MuestraLongitud(int maximo) {
  // The value is reset before the new maximum is set, and a negative length gives a maximum of 0.
  pbProgreso_->setValue(0);
  pbProgreso_->setMaximum(std::max(0, maximo));
}

void TForm2::MuestraPosicion(int posicion) {
  // The position is clamped to the range MuestraLongitud set, so a position past the end shows a
  // full bar.
  pbProgreso_->setValue(std::clamp(posicion, pbProgreso_->minimum(), pbProgreso_->maximum()));
}

// The display methods show values; they do not run the controls' change handlers again.
void TForm2::MuestraTono(int semitonos) {
  // Values of zero and above get a "+": 0 shows "+0", 3 shows "+3" and -2 shows "-2".
  lblTono_->setText(semitonos >= 0 ? QStringLiteral("+") + QString::number(semitonos)
                                   : QString::number(semitonos));
  const QSignalBlocker bloqueo(SBTono_);
  SBTono_->setValue(semitonos + 12);
}

void TForm2::MuestraTempo(int porcentaje) {
  lblTempo_->setText(QString::number(porcentaje) + QLatin1Char('%'));
  const QSignalBlocker bloqueo(sbVelocidad_);
  sbVelocidad_->setValue(porcentaje);
}

void TForm2::MuestraVolumenVoz(int volumen) {
  // The volume is in tenths of a percent, and integer division drops the rest: 1000 shows "100%"
  // and 755 shows "75%".
  lblVolumenVoz_->setText(QString::number(volumen / 10) + QLatin1Char('%'));
  const QSignalBlocker bloqueo(SBVolumenVoz_);
  SBVolumenVoz_->setValue(volumen);
}

void TForm2::MuestraSilencioVarios(bool activo) { chkSilentMultiple_->setChecked(activo); }

void TForm2::MuestraCanal(int canal, const TInfoCanal& info) {
  // Only channels 0..15 have a button, and any other channel is ignored.
  if (canal < 0 || canal >= 16) return;
  QToolButton* boton = Canales_[static_cast<std::size_t>(canal)];
  boton->setEnabled(info.Usado);
  if (!info.Usado) {
    boton->setToolTip({});
    return;
  }
  // A negative program is looked up as 0, while the tooltip shows the stored program plus one, so
  // program 0 reads "[GMIDI:1]". A name that is not found leaves the text before " - " empty.
  const int programa = info.Programa < 0 ? 0 : info.Programa;
  const auto nombre = DameNombreInstrumento(canal, programa);
  boton->setToolTip(Qs(nombre.value_or("")) + QStringLiteral(" - [GMIDI:") +
                    QString::number(info.Programa + 1) + QLatin1Char(']'));
}

void TForm2::MuestraSilencio(int canal, const TInfoCanal* info) {
  if (canal < 0 || canal >= 16) return;
  // A null info unchecks the button.
  Canales_[static_cast<std::size_t>(canal)]->setChecked(info && info->Silenciado);
}

void TForm2::MuestraFavoritos(bool esFavoritos) {
  // Exactly one of the two favourites buttons is enabled at a time.
  sbAnadirFavoritos_->setEnabled(!esFavoritos);
  sbEliminarFavoritos_->setEnabled(esFavoritos);
}

void TForm2::MarcaLetra(char letra) {
  if (letra == '9') {
    Letras_[0]->setChecked(true);
  } else if (letra >= 'A' && letra <= 'Z') {
    // 'A' minus 64 is 1, so 'A'..'Z' map to Letras_[1]..Letras_[26]. Any other character leaves
    // the buttons as they are.
    Letras_[static_cast<std::size_t>(letra - 64)]->setChecked(true);
  }
}

void TForm2::PreparaPlay() {
  OcultaPaneles();
  cboRegistrosVoz_->setEnabled(false);
}

void TForm2::PreparaStop() {
  MuestraPaneles();
  // After playback the voice track list is enabled only when it has more than one item.
  cboRegistrosVoz_->setEnabled(cboRegistrosVoz_->count() > 1);
}
