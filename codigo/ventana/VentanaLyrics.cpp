/*
 * Builds and runs the lyrics window. Small helpers create every control at fixed design
 * coordinates and give it an object name, and the table of language codes later finds the control
 * by that name. The constructor creates the controls, connects them, and then runs the build
 * sequence. That sequence makes the display object, which draws into the paint box, and registers
 * it with the controller. The paint box's own paint event also calls back into the controller.
 * Window events hand work to the controller: closing saves the panel states and shuts down, and
 * dropped local files are installed later from the event loop into the classification that was
 * shown while dragging. An event filter turns key presses in the two song-number fields and clicks
 * on the two mute labels into their handlers.
 */
#include "VentanaLyrics.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "qt/Dialogos.h"
#include "GestorConfig.h"
#include "GestorIdiomas.h"
#include "LDisplayExtra.h"
#include "TClasificacion.h"
#include "UnitKar.h"
#include "VentanaComun.h"

using ventana::ColorDeBgr;
using ventana::De;
using ventana::Qs;

namespace {

// The paint box of the lyrics: its paint event asks the controller to repaint the displays,
// which show their image inside it.
class TPaintBox : public QWidget {
 public:
  TPaintBox(QWidget* padre, std::function<void()> pinta) : QWidget(padre), pinta_(std::move(pinta)) {
    // Tells Qt that the paint covers the whole area, so the background is not cleared before each
    // paint event. Any part the callback leaves unpainted keeps its earlier pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  // The event's rectangle is ignored: every paint event, however small its dirty area, runs the
  // controller's full repaint. With no callback stored, nothing is drawn.
  void paintEvent(QPaintEvent*) override {
    if (pinta_) pinta_();
  }

 private:
  // Set once by the constructor and never changed afterwards.
  std::function<void()> pinta_;
};

// The strip behind the bottom panels, painted in the panel colour.
class TTira : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // Only the rectangle that needs repainting is filled, not the whole strip.
  void paintEvent(QPaintEvent* evento) override {
    QPainter pintor(this);
    pintor.fillRect(evento->rect(), ColorDeBgr(ventana::kColorPanel));
  }
};

// Auto-fill is turned on because, without it, a plain QWidget does not paint its palette's Window
// colour behind its children. Input fields pass the Base role instead, so that their editing area
// takes the colour rather than the frame around it.
void Colorea(QWidget* control, std::uint32_t color, QPalette::ColorRole papel = QPalette::Window) {
  QPalette paleta = control->palette();
  paleta.setColor(papel, ColorDeBgr(color));
  control->setPalette(paleta);
  control->setAutoFillBackground(true);
}

template <class T>
T* Crea(QWidget* padre, const char* nombre, int x, int y, int ancho, int alto) {
  // Created with a parent, so Qt's parent ownership deletes the control together with its window.
  // The geometry is absolute and in design pixels, with no layout involved.
  auto* control = new T(padre);
  // The object name is the key that the language table matches through findChild. A control given
  // an empty name is never found there.
  control->setObjectName(QString::fromLatin1(nombre));
  control->setGeometry(x, y, ancho, alto);
  return control;
}

QWidget* Panel(QWidget* padre, const char* nombre, int x, int y, int ancho, int alto,
               std::uint32_t color) {
  auto* panel = Crea<QWidget>(padre, nombre, x, y, ancho, alto);
  Colorea(panel, color);
  return panel;
}

// Auto-raise gives the flat look. NoFocus means a click does not move keyboard focus onto the
// button. The flag `alterna` makes the button toggle instead of just click.
QToolButton* Boton(QWidget* padre, const char* nombre, int x, int y, int ancho, int alto,
                   const QString& texto, bool alterna = false) {
  auto* boton = Crea<QToolButton>(padre, nombre, x, y, ancho, alto);
  boton->setText(texto);
  boton->setCheckable(alterna);
  boton->setAutoRaise(true);
  boton->setFocusPolicy(Qt::NoFocus);
  return boton;
}

// The close button and, when named, the pin button at the right end of a bottom panel.
QToolButton* BotonCerrar(QWidget* panel, const char* nombre) {
  // The right edge is 769 + 18 = 787, which leaves 4 px inside a 791-wide panel. The pin button
  // below it takes the same x position at y = 24.
  return Boton(panel, nombre, 769, 3, 18, 18, QStringLiteral("x"));
}
QToolButton* BotonFijar(QWidget* panel, const char* nombre) {
  // Checkable, so the button keeps its pinned or unpinned state.
  return Boton(panel, nombre, 769, 24, 18, 18, QStringLiteral("o"), true);
}

// A magnifying glass: the desktop has no standard picture for "search".
QIcon IconoLupa() {
  // Draws on a transparent 16x16 pixmap: a ring in the box from 2 to 10 and a handle from (9.5,
  // 9.5) to (14, 14), antialiased with a 2 px pen.
  QPixmap dibujo(16, 16);
  dibujo.fill(Qt::transparent);
  QPainter pintor(&dibujo);
  pintor.setRenderHint(QPainter::Antialiasing);
  pintor.setPen(QPen(QColor(40, 40, 40), 2));
  pintor.drawEllipse(QRectF(2, 2, 8, 8));
  pintor.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
  return QIcon(dibujo);
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, int x, int y, int ancho, int alto,
                 const QString& texto = {}) {
  // The text defaults to empty. Labels listed in the language table get their wording from
  // AplicaIdioma.
  auto* etiqueta = Crea<QLabel>(padre, nombre, x, y, ancho, alto);
  etiqueta->setText(texto);
  return etiqueta;
}

QComboBox* Lista(QWidget* padre, const char* nombre, int x, int y, int ancho, int alto) {
  auto* lista = Crea<QComboBox>(padre, nombre, x, y, ancho, alto);
  Colorea(lista, ventana::kColorCampo, QPalette::Base);
  return lista;
}

QCheckBox* Casilla(QWidget* padre, const char* nombre, int x, int y, int ancho, int alto) {
  return Crea<QCheckBox>(padre, nombre, x, y, ancho, alto);
}

// A horizontal scroll bar used as a slider: the range, the step for arrow clicks, the page step
// and the starting value all come from the caller.
QScrollBar* Barra(QWidget* padre, const char* nombre, int x, int y, int ancho, int alto,
                  int minimo, int maximo, int paso, int pagina, int valor) {
  auto* barra = Crea<QScrollBar>(padre, nombre, x, y, ancho, alto);
  barra->setOrientation(Qt::Horizontal);
  barra->setRange(minimo, maximo);
  barra->setSingleStep(paso);
  barra->setPageStep(pagina);
  barra->setValue(valor);
  return barra;
}

// Which text of the language tables each control shows, and where.
enum class Propiedad { Texto, Ayuda };
// One row per control: its object name, whether the wording goes into the visible text or the
// tooltip, and the code to look up in the language tables.
struct TextoControl {
  const char* control;
  Propiedad propiedad;
  const char* codigo;
};

// Several controls share a code: for example LCombinacion and lblCombinacion both show V01, and
// the four close buttons all show V52 as their tooltip. A name with no matching child is skipped.
// A Texto row on a widget that is neither a label nor a button sets nothing.
constexpr TextoControl kTextos[] = {
    {"LCombinacion", Propiedad::Texto, "V01"},
    {"SBControlSonido", Propiedad::Ayuda, "016"},
    {"lblCombinacion", Propiedad::Texto, "V01"},
    {"lblPantalla", Propiedad::Texto, "V06"},
    {"BCrear", Propiedad::Texto, "V07"},
    {"BEliminar", Propiedad::Texto, "V08"},
    {"BColorFondo", Propiedad::Texto, "V09"},
    {"BColorLetra", Propiedad::Texto, "V10"},
    {"BColorSombra", Propiedad::Texto, "V11"},
    {"CheckSombra", Propiedad::Texto, "V30"},
    {"BTipoLetra", Propiedad::Texto, "V12"},
    {"LTamLetra", Propiedad::Texto, "V13"},
    {"LTamaPantalla", Propiedad::Texto, "V13"},
    {"CheckAjustarLetra", Propiedad::Texto, "V14"},
    {"LMargenes", Propiedad::Texto, "V15"},
    {"LLineas", Propiedad::Texto, "V17"},
    {"BModifica", Propiedad::Texto, "V18"},
    {"LEjemplo1", Propiedad::Texto, "V19"},
    {"LEjemplo2", Propiedad::Texto, "V20"},
    {"LImagen", Propiedad::Texto, "V21"},
    {"SB_Fondos", Propiedad::Ayuda, "V22"},
    {"SB_EliminaFondo", Propiedad::Ayuda, "V23"},
    {"sbInsertarFondos", Propiedad::Ayuda, "V57"},
    {"SB_NombreFondo", Propiedad::Ayuda, "V24"},
    {"btnFondosAleatorio", Propiedad::Ayuda, "V25"},
    {"chkAyudaColores", Propiedad::Texto, "V31"},
    {"Label1", Propiedad::Texto, "V32"},
    {"trbTiempo", Propiedad::Ayuda, "V33"},
    {"sbPlayCancion", Propiedad::Ayuda, "004"},
    {"sbStopCancion", Propiedad::Ayuda, "005"},
    {"sbPanelTelevision", Propiedad::Ayuda, "077"},
    {"txtUIDCancion", Propiedad::Ayuda, "077"},
    {"editUIDCancion", Propiedad::Ayuda, "077"},
    {"sbDirectX", Propiedad::Ayuda, "063"},
    {"sbControlGrabacion", Propiedad::Ayuda, "016"},
    {"lblTonoTexto", Propiedad::Texto, "003"},
    {"lblTempoTexto", Propiedad::Texto, "002"},
    {"SBTono", Propiedad::Ayuda, "009"},
    {"sbVelocidad", Propiedad::Ayuda, "066"},
    {"sbResetTono", Propiedad::Ayuda, "067"},
    {"sbResetTempo", Propiedad::Ayuda, "067"},
    {"sbResetVolumenVoz", Propiedad::Ayuda, "067"},
    {"sbLetraCancion", Propiedad::Ayuda, "044"},
    {"spbGuardaPropCancion", Propiedad::Ayuda, "069"},
    {"sbCambiaTitulo", Propiedad::Ayuda, "074"},
    {"lblSilentMultiple", Propiedad::Texto, "065"},
    {"lblSilentTodos", Propiedad::Texto, "V39"},
    {"sbListadoCanciones", Propiedad::Ayuda, "060"},
    {"sbRegeneraRep", Propiedad::Ayuda, "011"},
    {"sbAyuda", Propiedad::Ayuda, "028"},
    {"sbEliminarCancion", Propiedad::Ayuda, "021"},
    {"sbAnadirCancion", Propiedad::Ayuda, "V54"},
    {"sbLocalizaCanciones", Propiedad::Ayuda, "027"},
    {"lblSilenciar", Propiedad::Texto, "064"},
    {"cboTitulos", Propiedad::Ayuda, "001"},
    {"lblCompasTxt", Propiedad::Texto, "068"},
    {"pbProgreso", Propiedad::Ayuda, "041"},
    {"cboClasificacion", Propiedad::Ayuda, "000"},
    {"sbSelecIdioma", Propiedad::Ayuda, "038"},
    {"sbAnadirFavoritos", Propiedad::Ayuda, "006"},
    {"sbEliminarFavoritos", Propiedad::Ayuda, "007"},
    {"sbAcercaDe", Propiedad::Ayuda, "032"},
    {"lblCalidadGrabacion", Propiedad::Texto, "059"},
    {"sbSaveWAV", Propiedad::Ayuda, "052"},
    {"sbPlayWAV", Propiedad::Ayuda, "053"},
    {"sbMisCanciones", Propiedad::Ayuda, "055"},
    {"SBModificaRegVoz", Propiedad::Ayuda, "V36"},
    {"lblVolumenVozTxt", Propiedad::Texto, "V41"},
    {"SBEliminaRegVoz", Propiedad::Texto, "V08"},
    {"SBNuevoRegVoz", Propiedad::Texto, "V38"},
    {"SBVolumenVoz", Propiedad::Ayuda, "V43"},
    {"sbCarpetaVoces", Propiedad::Ayuda, "V47"},
    {"sbPanelDisplay", Propiedad::Texto, "V48"},
    {"sbPanelMidi", Propiedad::Texto, "V49"},
    {"sbPanelGrabacion", Propiedad::Texto, "V50"},
    {"sbPanelPantalla", Propiedad::Texto, "V51"},
    {"sbCierraPGrabacion", Propiedad::Ayuda, "V52"},
    {"sbCierraPMidi", Propiedad::Ayuda, "V52"},
    {"sbCierraPDisplay", Propiedad::Ayuda, "V52"},
    {"sbCierraPTelevison", Propiedad::Ayuda, "V52"},
    {"sbOcultaGrabacion", Propiedad::Ayuda, "V53"},
    {"sbOcultaMidi", Propiedad::Ayuda, "V53"},
    {"sbOcultaDisplay", Propiedad::Ayuda, "V53"},
    {"sbBuscar", Propiedad::Ayuda, "V59"},
};

// Only labels and the QAbstractButton family (tool buttons, push buttons, check boxes) take text
// here. Any other widget kind is left as it is.
void PonTextoControl(QWidget* control, const QString& texto) {
  if (auto* etiqueta = qobject_cast<QLabel*>(control)) {
    etiqueta->setText(texto);
  } else if (auto* boton = qobject_cast<QAbstractButton*>(control)) {
    boton->setText(texto);
  }
}

}  // namespace

// The four references are stored, not owned, so they must outlive the window. Controls must exist
// before they are connected, and both must be in place before FormCreate reads and fills them.
TForm2::TForm2(TForm1& controlador, TGestorIdiomas& idiomas, TGestorConfig& config,
               plataforma::Dialogos& dialogos, QWidget* padre)
    : QWidget(padre),
      Controlador_(controlador),
      Idiomas_(idiomas),
      Config_(config),
      Dialogos_(dialogos) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Vocalindorex"));
  setMinimumSize(232, 176);
  // Starts at the design size; ColocaPaneles arranges the panels for whatever size the window gets
  // later.
  resize(kTamanoDiseno);
  CreaControles();
  ConectaControles();
  FormCreate();
}

TForm2::~TForm2() {
  // The paint box goes with the window; the display must not outlive what it paints on.
  Display_.reset();
}

// Looks up the code in the language that is currently selected, not in a language passed by the
// caller.
std::string TForm2::Texto(const char* codigo) const { return Idiomas_.DameTexto(codigo); }

void TForm2::MuestraError(const std::string& mensaje) {
  // Every error uses the program name as its caption, with an OK button and the error icon.
  Dialogos_.Mensaje(this, mensaje, "Vocalindorex", plataforma::kMbOk | plataforma::kMbIconError);
}

// Only std::exception and what derives from it is caught. Any other exception passes on to the
// caller. Whatever the action did before it threw stays done.
void TForm2::Protege(const std::function<void()>& accion) {
  try {
    accion();
  } catch (const std::exception& error) {
    MuestraError(error.what());
  }
}

// ---------------------------------------------------------------------------------------------
// Construction

void TForm2::CreaControles() {
  Colorea(this, ventana::kColorPanel);
  // Qt stacks a child above the siblings created before it. The bottom panels and the strip
  // therefore lie over the paint box wherever ColocaPaneles makes them overlap.
  CreaFilaSuperior();
  CreaPanelPantalla();
  // The callback captures `this`. The paint box is a child of the window, so it cannot call back
  // after the window is gone.
  PaintBox1_ = new TPaintBox(this, [this] { Controlador_.PaintBox1Paint(); });
  PaintBox1_->setObjectName(QStringLiteral("PaintBox1"));
  pbPaneles_ = new TTira(this);
  pbPaneles_->setObjectName(QStringLiteral("pbPaneles"));
  CreaPanelGrabacion();
  CreaPanelMidi();
  CreaPanelDisplay();
  CreaPanelTelevision();
  CreaPanelControles();
  // The desktop's own pictures where it has one for the button's meaning.
  const std::pair<QToolButton*, QStyle::StandardPixmap> iconos[] = {
      {sbPlayCancion_, QStyle::SP_MediaPlay},         {sbStopCancion_, QStyle::SP_MediaStop},
      {SB_Fondos_, QStyle::SP_DirOpenIcon},           {sbMisCanciones_, QStyle::SP_DirOpenIcon},
      {sbCarpetaVoces_, QStyle::SP_DirOpenIcon},      {sbLocalizaCanciones_, QStyle::SP_DirOpenIcon},
      {sbAcercaDe_, QStyle::SP_MessageBoxInformation},
      {sbPlayWAV_, QStyle::SP_MediaPlay},             {sbRegeneraRep_, QStyle::SP_BrowserReload},
      {sbCierraPGrabacion_, QStyle::SP_TitleBarCloseButton}, {sbCierraPMidi_, QStyle::SP_TitleBarCloseButton},
      {sbCierraPDisplay_, QStyle::SP_TitleBarCloseButton}, {sbCierraPTelevison_, QStyle::SP_TitleBarCloseButton},
  };
  // A style that has no icon for a meaning returns a null icon, and the button then keeps its text
  // label.
  for (const auto& [boton, icono] : iconos) {
    const QIcon dibujo = style()->standardIcon(icono);
    if (!dibujo.isNull()) boton->setIcon(dibujo);
  }
  // The window paints double-buffered (Qt always does); the inner panels too.
}

void TForm2::CreaFilaSuperior() {
  // The top row, 26 px high: the combination list on the left and the background-picture group
  // from x = 310.
  Panel3_ = Panel(this, "Panel3", 0, 0, 800, 26, ventana::kColorPanel);
  pSuperior_ = Panel(Panel3_, "pSuperior", 0, 0, 791, 26, ventana::kColorPanel);
  LCombinacion_ = Etiqueta(pSuperior_, "LCombinacion", 4, 5, 148, 16);
  LCombinacion_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ComboCombina_ = Lista(pSuperior_, "ComboCombina", 156, 2, 150, 22);
  pFondos_ = Panel(pSuperior_, "pFondos", 310, 0, 480, 26, ventana::kColorPanel);
  LImagen_ = Etiqueta(pFondos_, "LImagen", 2, 5, 90, 16);
  LImagen_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // RellenaComboImagenes fills this list. Item 0 means "no picture", and item n is the nth entry
  // of RutasFondos_.
  comboImagenes_ = Lista(pFondos_, "comboImagenes", 96, 2, 200, 22);
  SB_NombreFondo_ = Boton(pFondos_, "SB_NombreFondo", 300, 2, 28, 22, QStringLiteral("Abc"));
  sbInsertarFondos_ = Boton(pFondos_, "sbInsertarFondos", 330, 2, 24, 22, QStringLiteral("+"));
  SB_EliminaFondo_ = Boton(pFondos_, "SB_EliminaFondo", 356, 2, 24, 22, QStringLiteral("-"));
  SB_Fondos_ = Boton(pFondos_, "SB_Fondos", 382, 2, 28, 22, QStringLiteral("..."));
  // Checkable: FondoAleatorio and btnFondosAleatorioClick do nothing while it is unchecked.
  btnFondosAleatorio_ = Boton(pFondos_, "btnFondosAleatorio", 412, 2, 28, 22, QStringLiteral("?"), true);
}

void TForm2::CreaPanelPantalla() {
  // The screen-settings panel. FormCreate hides it at startup.
  Panel1_ = Panel(this, "Panel1", 0, 26, 800, 124, ventana::kColorPanel);
  pPantalla_ = Panel(Panel1_, "pPantalla", 0, 0, 791, 124, ventana::kColorPanel);
  pPantalla2_ = Panel(pPantalla_, "pPantalla2", 4, 4, 783, 116, ventana::kColorPanelInterior);
  QWidget* p = pPantalla2_;
  lblCombinacion_ = Etiqueta(p, "lblCombinacion", 6, 7, 146, 16);
  ECombinacion_ = Crea<QLineEdit>(p, "ECombinacion", 154, 4, 104, 22);
  Colorea(ECombinacion_, ventana::kColorCampo, QPalette::Base);
  BCrear_ = Crea<QPushButton>(p, "BCrear", 262, 4, 78, 22);
  BModifica_ = Crea<QPushButton>(p, "BModifica", 342, 4, 78, 22);
  BEliminar_ = Crea<QPushButton>(p, "BEliminar", 422, 4, 78, 22);
  LEjemplo1_ = Etiqueta(p, "LEjemplo1", 506, 2, 134, 28);
  // The two halves of the preview word touch: no seam between them.
  LEjemplo2_ = Etiqueta(p, "LEjemplo2", 640, 2, 136, 28);
  // The first half is right-aligned so its text ends exactly where the second half begins. Both
  // halves fill their background so that their palette colours show.
  LEjemplo1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LEjemplo1_->setAutoFillBackground(true);
  LEjemplo2_->setAutoFillBackground(true);

  BColorFondo_ = Crea<QPushButton>(p, "BColorFondo", 6, 33, 100, 22);
  EColorFondo_ = Crea<QLineEdit>(p, "EColorFondo", 108, 33, 24, 22);
  BColorLetra_ = Crea<QPushButton>(p, "BColorLetra", 136, 33, 100, 22);
  EColorLetra_ = Crea<QLineEdit>(p, "EColorLetra", 238, 33, 24, 22);
  BColorSombra_ = Crea<QPushButton>(p, "BColorSombra", 266, 33, 110, 22);
  EColorSombra_ = Crea<QLineEdit>(p, "EColorSombra", 378, 33, 24, 22);
  // The three fields only show a sample of a colour: they cannot be typed into or focused.
  for (QLineEdit* muestra : {EColorFondo_, EColorLetra_, EColorSombra_}) {
    muestra->setReadOnly(true);
    muestra->setFocusPolicy(Qt::NoFocus);
  }
  BTipoLetra_ = Crea<QPushButton>(p, "BTipoLetra", 406, 33, 84, 22);
  LTipoLetra_ = Etiqueta(p, "LTipoLetra", 494, 35, 130, 18, QStringLiteral("Arial"));
  LTamLetra_ = Etiqueta(p, "LTamLetra", 626, 35, 76, 16);
  LTamanoLetra_ = Etiqueta(p, "LTamanoLetra", 702, 35, 24, 16, QStringLiteral("16"));
  UpDown1_ = Crea<QSpinBox>(p, "UpDown1", 728, 33, 40, 22);
  // Font size from 8 to 72 in steps of 2. FormCreate sets its start value from the label's "16".
  UpDown1_->setRange(8, 72);
  UpDown1_->setSingleStep(2);

  CheckAjustarLetra_ = Casilla(p, "CheckAjustarLetra", 6, 62, 172, 18);
  CheckSombra_ = Casilla(p, "CheckSombra", 180, 62, 148, 18);
  chkAyudaColores_ = Casilla(p, "chkAyudaColores", 328, 62, 136, 18);
  LLineas_ = Etiqueta(p, "LLineas", 466, 63, 70, 16);
  ComboLineasTexto_ = Lista(p, "ComboLineasTexto", 538, 60, 50, 22);
  ComboLineasTexto_->addItem(QStringLiteral("-"));
  // Index 0 is "-", and index n stands for n lines, from 1 to 8.
  for (int i = 1; i <= 8; ++i) ComboLineasTexto_->addItem(QString::number(i));
  LMargenes_ = Etiqueta(p, "LMargenes", 596, 63, 80, 16);
  LPorcentajeMargenes_ = Etiqueta(p, "LPorcentajeMargenes", 678, 63, 22, 16, QStringLiteral("6"));
  Label9_ = Etiqueta(p, "Label9", 700, 63, 12, 16, QStringLiteral("%"));
  UpDown2_ = Crea<QSpinBox>(p, "UpDown2", 716, 60, 40, 22);
  UpDown2_->setRange(0, 20);
  UpDown2_->setSingleStep(1);
  // With keyboard tracking off, a typed value is reported once when editing ends, not at every
  // keystroke.
  for (QSpinBox* paso : {UpDown1_, UpDown2_}) {
    paso->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    paso->setKeyboardTracking(false);
  }

  Label1_ = Etiqueta(p, "Label1", 6, 92, 180, 16);
  trbTiempo_ = Crea<QSlider>(p, "trbTiempo", 190, 86, 150, 18);
  trbTiempo_->setOrientation(Qt::Horizontal);
  // Eleven positions from -5 to +5, one per tick. The three unnamed labels below mark -5, 0 and
  // +5, and the language table never reaches them.
  trbTiempo_->setRange(-5, 5);
  trbTiempo_->setTickInterval(1);
  trbTiempo_->setTickPosition(QSlider::TicksBelow);
  trbTiempo_->setPageStep(1);
  Etiqueta(p, "", 190, 104, 20, 12, QStringLiteral("-5"));
  Etiqueta(p, "", 262, 104, 12, 12, QStringLiteral("0"));
  Etiqueta(p, "", 326, 104, 20, 12, QStringLiteral("+5"));
  lblPantalla_ = Etiqueta(p, "lblPantalla", 460, 92, 76, 16);
  LTamaPantalla_ = Etiqueta(p, "LTamaPantalla", 538, 92, 76, 16);
  ComboTamano_ = Lista(p, "ComboTamano", 616, 88, 110, 22);
  // Screen sizes are listed as width x height strings, smallest first.
  for (const char* tamano : {"640x480", "800x600", "1024x768", "1152x864", "1280x1024"}) {
    ComboTamano_->addItem(QString::fromLatin1(tamano));
  }
  // A 1x1 label that is kept hidden.
  imgFondo_ = Etiqueta(this, "imgFondo", 0, 0, 1, 1);
  imgFondo_->hide();
}

void TForm2::CreaPanelGrabacion() {
  pGrabacion_ = Panel(this, "pGrabacion", 0, 0, 791, 56, ventana::kColorPanel);
  QWidget* p = Panel(pGrabacion_, "pGrabacion2", 4, 4, 760, 48, ventana::kColorPanelInterior);
  lblCalidadGrabacion_ = Etiqueta(p, "lblCalidadGrabacion", 8, 2, 180, 16);
  cbCalidadWAV_ = Lista(p, "cbCalidadWAV", 8, 20, 180, 22);
  sbControlGrabacion_ = Boton(p, "sbControlGrabacion", 200, 8, 40, 32, QStringLiteral("Mix"));
  sbSaveWAV_ = Boton(p, "sbSaveWAV", 250, 8, 64, 32, QStringLiteral("REC"), true);
  sbPlayWAV_ = Boton(p, "sbPlayWAV", 320, 8, 64, 32, QStringLiteral("PLAY"));
  // The play button for the recording starts disabled.
  sbPlayWAV_->setEnabled(false);
  sbMisCanciones_ = Boton(p, "sbMisCanciones", 392, 8, 40, 32, QStringLiteral("..."));
  sbCierraPGrabacion_ = BotonCerrar(pGrabacion_, "sbCierraPGrabacion");
  sbOcultaGrabacion_ = BotonFijar(pGrabacion_, "sbOcultaGrabacion");
}

void TForm2::CreaPanelMidi() {
  pMidi_ = Panel(this, "pMidi", 0, 0, 791, 102, ventana::kColorPanel);
  QWidget* p = Panel(pMidi_, "pMidi2", 4, 4, 476, 94, ventana::kColorPanelInterior);
  lblSilenciar_ = Etiqueta(p, "lblSilenciar", 6, 2, 220, 16);
  // Two rows of eight buttons: the column is i % 8 and the row is i / 8. For i = 9 that gives x =
  // 6 + 1 * 27 = 33, y = 20 + 24 = 44, the name spbCanalMute10 and the text "10". The first
  // button's name has no number suffix.
  for (int i = 0; i < 16; ++i) {
    const std::string nombre = i == 0 ? "spbCanalMute" : "spbCanalMute" + std::to_string(i + 1);
    Canales_[static_cast<std::size_t>(i)] =
        Boton(p, nombre.c_str(), 6 + (i % 8) * 27, 20 + (i / 8) * 24, 25, 22, QString::number(i + 1), true);
    // All sixteen channel buttons start disabled.
    Canales_[static_cast<std::size_t>(i)]->setEnabled(false);
  }
  chkSilentMultiple_ = Casilla(p, "chkSilentMultiple", 226, 22, 16, 16);
  lblSilentMultiple_ = Etiqueta(p, "lblSilentMultiple", 244, 22, 120, 16);
  chkSilentTodos_ = Casilla(p, "chkSilentTodos", 226, 44, 16, 16);
  lblSilentTodos_ = Etiqueta(p, "lblSilentTodos", 244, 44, 120, 16);
  // The filter makes a click on a label's text toggle the check box beside it; see eventFilter.
  lblSilentMultiple_->installEventFilter(this);
  lblSilentTodos_->installEventFilter(this);
  sbDirectX_ = Boton(p, "sbDirectX", 368, 20, 32, 30, QStringLiteral("MIDI"));
  SBControlSonido_ = Boton(p, "SBControlSonido", 402, 20, 32, 30, QStringLiteral("Mix"));
  spbGuardaPropCancion_ = Boton(p, "spbGuardaPropCancion", 436, 20, 32, 30, QStringLiteral("OK"));
  lblTonoTexto_ = Etiqueta(p, "lblTonoTexto", 6, 72, 72, 16);
  // Range 0 to 24, starting at 12, with its value label reading "+0".
  SBTono_ = Barra(p, "SBTono", 80, 72, 84, 16, 0, 24, 1, 1, 12);
  lblTono_ = Etiqueta(p, "lblTono", 166, 72, 28, 16, QStringLiteral("+0"));
  sbResetTono_ = Boton(p, "sbResetTono", 196, 70, 22, 20, QStringLiteral("0"));
  lblTempoTexto_ = Etiqueta(p, "lblTempoTexto", 224, 72, 72, 16);
  // Range 50 to 150, starting at 100, shown as "100%".
  sbVelocidad_ = Barra(p, "sbVelocidad", 298, 72, 84, 16, 50, 150, 1, 5, 100);
  lblTempo_ = Etiqueta(p, "lblTempo", 386, 72, 44, 16, QStringLiteral("100%"));
  sbResetTempo_ = Boton(p, "sbResetTempo", 432, 70, 22, 20, QStringLiteral("0"));

  QWidget* v = Panel(pMidi_, "pMidi3", 484, 4, 280, 94, ventana::kColorPanelInterior);
  lblVoces_ = Etiqueta(v, "lblVoces", 6, 2, 200, 16);
  cboRegistrosVoz_ = Lista(v, "cboRegistrosVoz", 6, 20, 266, 22);
  SBNuevoRegVoz_ = Boton(v, "SBNuevoRegVoz", 6, 46, 80, 22, {});
  SBModificaRegVoz_ = Boton(v, "SBModificaRegVoz", 88, 46, 30, 22, QStringLiteral("Abc"));
  SBEliminaRegVoz_ = Boton(v, "SBEliminaRegVoz", 120, 46, 80, 22, {});
  sbCarpetaVoces_ = Boton(v, "sbCarpetaVoces", 202, 46, 30, 22, QStringLiteral("..."));
  lblVolumenVozTxt_ = Etiqueta(v, "lblVolumenVozTxt", 6, 74, 114, 16);
  // Range 0 to 1000, starting at 1000, with arrow steps of 50 and page steps of 100.
  SBVolumenVoz_ = Barra(v, "SBVolumenVoz", 122, 74, 86, 16, 0, 1000, 50, 100, 1000);
  lblVolumenVoz_ = Etiqueta(v, "lblVolumenVoz", 210, 74, 40, 16, QStringLiteral("100%"));
  sbResetVolumenVoz_ = Boton(v, "sbResetVolumenVoz", 252, 72, 22, 20, QStringLiteral("0"));
  sbCierraPMidi_ = BotonCerrar(pMidi_, "sbCierraPMidi");
  sbOcultaMidi_ = BotonFijar(pMidi_, "sbOcultaMidi");
}

void TForm2::CreaPanelDisplay() {
  pDisplay_ = Panel(this, "pDisplay", 0, 0, 791, 97, ventana::kColorPanel);
  QWidget* p = Panel(pDisplay_, "pDisplay2", 4, 4, 500, 89, ventana::kColorPanelInterior);
  cboClasificacion_ = Lista(p, "cboClasificacion", 6, 4, 196, 22);
  sbBuscar_ = Boton(p, "sbBuscar", 204, 4, 28, 22, {});
  sbBuscar_->setIcon(IconoLupa());
  cboTitulos_ = Lista(p, "cboTitulos", 234, 4, 260, 22);
  // 27 index buttons: i = 0 is "sbCambioLetra0" with "*", i = 1 is "sbCLa" with "A", and i = 26 is
  // "sbCLz" with "Z" at x = 6 + 26 * 18 = 474.
  for (int i = 0; i < 27; ++i) {
    const std::string nombre = i == 0 ? std::string("sbCambioLetra0")
                                      : std::string("sbCL") + static_cast<char>('a' + i - 1);
    const QString texto = i == 0 ? QStringLiteral("*") : QString(QChar('A' + i - 1));
    auto* boton = Boton(p, nombre.c_str(), 6 + i * 18, 30, 18, 20, texto, true);
    // Auto-exclusive among siblings that share the flag: checking one index button unchecks the
    // one checked before, and clicking the checked one leaves it checked.
    boton->setAutoExclusive(true);
    Letras_[static_cast<std::size_t>(i)] = boton;
  }
  // Entry 1, the "A" button, starts out chosen.
  Letras_[1]->setChecked(true);
  editUIDCancion_ = Crea<QLineEdit>(p, "editUIDCancion", 6, 56, 62, 26);
  // Five characters at most; the field starts as "00000".
  editUIDCancion_->setMaxLength(5);
  editUIDCancion_->setText(QStringLiteral("00000"));
  Colorea(editUIDCancion_, ventana::kColorCampo, QPalette::Base);
  editUIDCancion_->installEventFilter(this);
  // Each row holds the address of the member to fill, so the loop creates the buttons and stores
  // them into their members in a single pass.
  struct Accion {
    QToolButton** boton;
    const char* nombre;
    const char* texto;
  };
  const Accion acciones[] = {
      {&sbListadoCanciones_, "sbListadoCanciones", "List"}, {&sbLetraCancion_, "sbLetraCancion", "Txt"},
      {&sbAnadirCancion_, "sbAnadirCancion", "+"},          {&sbEliminarCancion_, "sbEliminarCancion", "-"},
      {&sbLocalizaCanciones_, "sbLocalizaCanciones", "..."}, {&sbCambiaTitulo_, "sbCambiaTitulo", "Abc"},
      {&sbAnadirFavoritos_, "sbAnadirFavoritos", "+*"},     {&sbEliminarFavoritos_, "sbEliminarFavoritos", "-*"},
  };
  // Buttons 34 px wide placed every 36 px: the eighth starts at 74 + 7 * 36 = 326 and ends at 360,
  // inside the 500-wide inner panel.
  int x = 74;
  for (const Accion& accion : acciones) {
    *accion.boton = Boton(p, accion.nombre, x, 56, 34, 26, QString::fromLatin1(accion.texto));
    x += 36;
  }
  sbEliminarFavoritos_->setEnabled(false);

  QWidget* d = pDisplay_;
  // The information on the right of the panel belongs to the outer panel, not to the inner one
  // that starts at x = 4.
  lblEstado_ = Etiqueta(d, "lblEstado", 512, 6, 90, 18);
  QFont negrita = lblEstado_->font();
  negrita.setBold(true);
  lblEstado_->setFont(negrita);
  lblTiempo_ = Etiqueta(d, "lblTiempo", 606, 6, 150, 18);
  Label8_ = Etiqueta(d, "Label8", 512, 26, 40, 16, QStringLiteral("BPM"));
  lblInfoTempo_ = Etiqueta(d, "lblInfoTempo", 552, 26, 40, 16);
  lblCompasTxt_ = Etiqueta(d, "lblCompasTxt", 596, 26, 70, 16);
  lblCompas_ = Etiqueta(d, "lblCompas", 668, 26, 28, 16);
  lblCompas_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lSepCompas_ = Etiqueta(d, "lSepCompas", 698, 26, 8, 16, QStringLiteral(":"));
  lblBeat_ = Etiqueta(d, "lblBeat", 706, 26, 20, 16);
  lblMPB_ = Etiqueta(d, "lblMPB", 726, 26, 36, 16);
  lblInfo_ = Etiqueta(d, "lblInfo", 512, 46, 252, 16);
  pbProgreso_ = Crea<QProgressBar>(d, "pbProgreso", 512, 68, 184, 14);
  pbProgreso_->setTextVisible(false);
  pbProgreso_->setRange(0, 100);
  pbProgreso_->setValue(0);
  sbSelecIdioma_ = Boton(d, "sbSelecIdioma", 700, 64, 22, 22, QStringLiteral("L"));
  sbRegeneraRep_ = Boton(d, "sbRegeneraRep", 722, 64, 22, 22, QStringLiteral("R"));
  sbAyuda_ = Boton(d, "sbAyuda", 744, 64, 22, 22, QStringLiteral("?"));
  sbCierraPDisplay_ = BotonCerrar(d, "sbCierraPDisplay");
  sbOcultaDisplay_ = BotonFijar(d, "sbOcultaDisplay");
}

void TForm2::CreaPanelTelevision() {
  // A panel that shows the song number in green on black, with a title beside it. It has a close
  // button but no pin button, and it starts hidden.
  pTelevision_ = Panel(this, "pTelevision", 0, 0, 791, 35, ventana::kColorPanel);
  txtUIDCancion_ = Crea<QLineEdit>(pTelevision_, "txtUIDCancion", 4, 2, 110, 31);
  txtUIDCancion_->setMaxLength(5);
  QFont digitos = txtUIDCancion_->font();
  digitos.setPixelSize(24);
  digitos.setBold(true);
  txtUIDCancion_->setFont(digitos);
  QPalette verde = txtUIDCancion_->palette();
  verde.setColor(QPalette::Base, Qt::black);
  verde.setColor(QPalette::Text, QColor(0, 255, 0));
  txtUIDCancion_->setPalette(verde);
  // Its key presses go to txtUIDCancionKeyPress through eventFilter.
  txtUIDCancion_->installEventFilter(this);
  lblTitulo_ = Etiqueta(pTelevision_, "lblTitulo", 122, 2, 640, 31);
  QFont titulo = lblTitulo_->font();
  titulo.setPixelSize(16);
  titulo.setBold(true);
  lblTitulo_->setFont(titulo);
  sbCierraPTelevison_ = BotonCerrar(pTelevision_, "sbCierraPTelevison");
  pTelevision_->hide();
}

void TForm2::CreaPanelControles() {
  pControles_ = Panel(this, "pControles", 0, 0, 792, 27, ventana::kColorPanel);
  // Text symbols for play and stop. CreaControles replaces them with the style's icons when the
  // style has them.
  sbPlayCancion_ = Boton(pControles_, "sbPlayCancion", 4, 2, 60, 23, QString::fromUtf8("\u25B6"));
  sbStopCancion_ = Boton(pControles_, "sbStopCancion", 66, 2, 60, 23, QString::fromUtf8("\u25A0"));
  sbPanelDisplay_ = Boton(pControles_, "sbPanelDisplay", 140, 2, 110, 23, {}, true);
  sbPanelMidi_ = Boton(pControles_, "sbPanelMidi", 252, 2, 110, 23, {}, true);
  sbPanelGrabacion_ = Boton(pControles_, "sbPanelGrabacion", 364, 2, 110, 23, {}, true);
  sbPanelTelevision_ = Boton(pControles_, "sbPanelTelevision", 476, 2, 60, 23, QStringLiteral("123"), true);
  sbPanelPantalla_ = Boton(pControles_, "sbPanelPantalla", 538, 2, 110, 23, QStringLiteral("Pantalla"), true);
  sbAcercaDe_ = Boton(pControles_, "sbAcercaDe", 760, 2, 28, 23, QStringLiteral("i"));
}

// ---------------------------------------------------------------------------------------------
// Build sequence

void TForm2::FormCreate() {
  // Needed for Qt to deliver the drag and drop events below.
  setAcceptDrops(true);
  // The channel and index button tables were made with their buttons.
  try {
    // The panels are set up before the other steps, inside their own try. A failure shows its
    // message and the rest of the build still runs.
    InicializaPaneles();
  } catch (const std::exception& error) {
    // A bad stored panel state keeps the defaults of that panel; the window is still built.
    MuestraError(error.what());
  }
  RutasFondos_.clear();
  BolsaFondos_.clear();
  // The screen-settings panel starts hidden.
  Panel1_->hide();
  {
    // ConectaControles has already run, so without the blockers these index changes would reach
    // whatever it connected, before Display_ exists.
    const QSignalBlocker bloqueo1(ComboTamano_);
    const QSignalBlocker bloqueo2(ComboLineasTexto_);
    ComboTamano_->setCurrentIndex(0);
    ComboLineasTexto_->setCurrentIndex(0);
  }
  {
    const QSignalBlocker bloqueo1(UpDown1_);
    const QSignalBlocker bloqueo2(UpDown2_);
    // Starts from the design labels "16" and "6", which lie inside the ranges 8 to 72 and 0 to 20.
    UpDown1_->setValue(LTamanoLetra_->text().toInt());
    UpDown2_->setValue(LPorcentajeMargenes_->text().toInt());
  }
  // Made only now, once the paint box exists, and before anything that paints or styles through
  // it.
  Display_ = std::make_unique<TLDisplayExtra>(this, PaintBox1_);
  Protege([this] { AplicaEstilo(); });
  // Registered with the controller, whose repaint is what the paint box's paint event runs.
  Controlador_.AnadeDisplay(Display_.get());
  // Texts are applied before the lists are filled. Item 0 of the picture list takes its wording
  // from the current language when RellenaComboImagenes runs.
  AplicaIdioma(Idiomas_.DameIdiomaActual());
  ventana::RellenaComboNombres(*ComboCombina_, Config_, "VEN");
  RellenaComboImagenes();
  RellenaComboVoces({});  // "none" alone until a song is typed
  // The stored combination is looked up without regard to case, under GEN/KAR and its COM value.
  if (const TConfig* general = Config_.BuscaConfig("GEN", "KAR")) {
    const int indice = ventana::IndiceSinCaso(*ComboCombina_, general->DameValor("COM"));
    ComboCombina_->setCurrentIndex(indice);
  }
  // A stored combination with a bad value shows its message; the values read so far and the
  // design values for the rest stand, and the window is still completed.
  Protege([this] { ComboCombinaChange(); });
  lblTitulo_->clear();
  // The progress bar's Base colour matches the inner panels.
  QPalette barra = pbProgreso_->palette();
  barra.setColor(QPalette::Base, ColorDeBgr(ventana::kColorPanelInterior));
  pbProgreso_->setPalette(barra);
  // Runs last, once every panel exists and its visibility is set.
  ColocaPaneles();
}

void TForm2::AplicaIdioma(const std::string& codigo) {
  // Goes through the whole table on every call, so a change of language rewrites every listed text
  // and tooltip.
  for (const TextoControl& fila : kTextos) {
    auto* control = findChild<QWidget*>(QString::fromLatin1(fila.control));
    if (!control) continue;
    const QString texto = Qs(Idiomas_.DameTextoIdioma(codigo, fila.codigo));
    if (fila.propiedad == Propiedad::Ayuda) {
      control->setToolTip(texto);
    } else {
      PonTextoControl(control, texto);
    }
  }
  lblVoces_->setText(Qs(Idiomas_.DameTextoIdioma(codigo, "VY1")));
  // Keeps the chosen quality across the refill. The blocker stops the clear and the refill from
  // signalling. An index of -1, as on the first call when the list is still empty, is passed on
  // unchanged.
  const int calidad = cbCalidadWAV_->currentIndex();
  const QSignalBlocker bloqueo(cbCalidadWAV_);
  cbCalidadWAV_->clear();
  for (const char* codigoCalidad : {"056", "057", "058"}) {
    cbCalidadWAV_->addItem(Qs(Idiomas_.DameTextoIdioma(codigo, codigoCalidad)));
  }
  cbCalidadWAV_->setCurrentIndex(calidad);
  // Item 0 of the picture and voice lists reads "none" in the current language.
  if (comboImagenes_->count() > 0) comboImagenes_->setItemText(0, Qs(Texto("V26")));
  if (cboRegistrosVoz_->count() > 0) cboRegistrosVoz_->setItemText(0, Qs(Texto("V26")));
}

// ---------------------------------------------------------------------------------------------
// Window events

void TForm2::Muestra() {
  // Shows the window, brings it above the others and gives it focus.
  show();
  raise();
  activateWindow();
}

void TForm2::PonTitulo(const std::string& titulo) { setWindowTitle(Qs(titulo)); }

// The base handler runs first; the panels are then placed again for the new size.
void TForm2::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  ColocaPaneles();
}

void TForm2::closeEvent(QCloseEvent* evento) {
  // Closing the main window ends the program: the panel states go into the settings, which the
  // controller's shutdown writes, once, asking to try again when they cannot be written.
  Protege([this] { GuardaPaneles(); });
  Protege([this] { Controlador_.Finaliza(); });
  // The close is always accepted, whatever either step reported.
  evento->accept();
  // A shutdown left for the end of a play start ends the program itself when it has run: a quit
  // asked now would make its questions return unseen.
  if (Controlador_.Finalizado()) QCoreApplication::quit();
}

namespace {

// Local files offered for copying. The answer is always a copy: a file manager that proposes a
// move would otherwise delete the user's file once the drop is taken. A source that offers no
// copy is refused.
bool AceptaComoCopia(QDropEvent* evento) {
  // One local URL is enough for acceptance, even among remote ones. The drop handler later keeps
  // only the local paths.
  const QMimeData* datos = evento->mimeData();
  if (!datos || !datos->hasUrls() || !(evento->possibleActions() & Qt::CopyAction)) return false;
  for (const QUrl& url : datos->urls()) {
    if (url.isLocalFile()) {
      evento->setDropAction(Qt::CopyAction);
      evento->accept();
      return true;
    }
  }
  return false;
}

}  // namespace

// Entering is answered the same way as moving, so the classification is recorded from the first
// moment of the drag.
void TForm2::dragEnterEvent(QDragEnterEvent* evento) { dragMoveEvent(evento); }

void TForm2::dragMoveEvent(QDragMoveEvent* evento) {
  // A drag source may wait for this answer before it drops, and clicks made meanwhile reach a
  // busy window before the drop: the drop goes where the user saw it would.
  const TClasificacion* mostrada = Controlador_.ClasificacionSeleccionada();
  // Recorded again at every move. It is left empty when the drag is refused or when no
  // classification is shown.
  CarpetaArrastre_ = AceptaComoCopia(evento) && mostrada != nullptr ? mostrada->Nombre : std::string();
}

void TForm2::dragLeaveEvent(QDragLeaveEvent* evento) {
  // Forgets the recorded classification, so a later drop cannot use a drag that has left the
  // window.
  CarpetaArrastre_.clear();
  QWidget::dragLeaveEvent(evento);
}

void TForm2::dropEvent(QDropEvent* evento) {
  // Takes the recorded name and clears it in one step, so no later drop can reuse it.
  std::string carpeta = std::exchange(CarpetaArrastre_, {});
  if (!AceptaComoCopia(evento)) return;
  std::vector<std::string> rutas;
  for (const QUrl& url : evento->mimeData()->urls()) {
    if (url.isLocalFile()) rutas.push_back(De(url.toLocalFile()));
  }
  // Falls back to the classification shown now when no move recorded one. With none shown, the
  // files are ignored.
  if (carpeta.empty()) {
    const TClasificacion* mostrada = Controlador_.ClasificacionSeleccionada();
    if (mostrada == nullptr) return;
    carpeta = mostrada->Nombre;
  }
  // The installation shows boxes and a results window: it runs from the event loop, after
  // the drag source got its answer. Input queued behind the drop may choose another
  // classification first: the files go to the one they were dropped on.
  QTimer::singleShot(0, this, [this, rutas = std::move(rutas), carpeta = std::move(carpeta)] {
    // The paths and the folder were moved into the lambda, so they stay valid after the drop event
    // is gone.
    Protege([&] { Controlador_.InstalaArchivosSoltados(rutas, carpeta); });
  });
}

bool TForm2::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress) {
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    // Return and Enter become 13. Any other key uses the first UTF-16 unit of its text, so typing
    // "7" gives 55.
    int codigo = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter ? 13 : 0;
    if (codigo == 0 && !tecla->text().isEmpty()) codigo = tecla->text().at(0).unicode();
    // Keys with no text, such as the arrows, go to the default handling.
    if (codigo == 0) return QWidget::eventFilter(objeto, evento);
    bool tragada = false;
    if (objeto == txtUIDCancion_) {
      Protege([&] { tragada = txtUIDCancionKeyPress(codigo); });
    } else if (objeto == editUIDCancion_) {
      Protege([&] { tragada = editUIDCancionKeyPress(codigo); });
    }
    // A key press on any other watched object, including the two labels, gives false and goes on
    // to its target. Only the two song-number handlers can swallow it.
    return tragada;
  }
  // Acting on release, not on press, matches a normal click. Returning true keeps the label from
  // handling the click itself.
  if (evento->type() == QEvent::MouseButtonRelease) {
    if (objeto == lblSilentMultiple_) {
      chkSilentMultiple_->toggle();
      return true;
    }
    if (objeto == lblSilentTodos_) {
      chkSilentTodos_->toggle();
      return true;
    }
  }
  return QWidget::eventFilter(objeto, evento);
}
