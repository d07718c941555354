/*
 * The language chooser dialog: a grid of eight flag buttons with names under them, a box showing
 * the current pick, and OK/Cancel. EligeIdioma borrows the language manager for one modal run and
 * labels each language in that language itself. A flag click goes through its handler to
 * Selecciona, which stores the code and lets MuestraSeleccion recaption the dialog in it. The
 * layout fixes the size, so the dialog resizes when captions change length.
 */
#include "UnitIdioma.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Banderas.h"
#include "GestorIdiomas.h"
#include "qt/TextoQt.h"

using plataforma::Qs;

namespace {

// 14075837 as the dialog stores it: 0x00BBGGRR.
const QColor kColorFondo(0xBD, 0xC7, 0xD6);

}  // namespace

TForm3::TForm3(QWidget* padre) : QDialog(padre) {
  setObjectName("Form3");
  // The controls must exist first, because CreaControles installs the layout that layout() returns
  // below.
  CreaControles();
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, kColorFondo);
  setPalette(paleta);
  // Without auto-fill the palette's window colour would not be painted.
  setAutoFillBackground(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // The dialog takes its layout's size hint, so it grows or shrinks as another language's captions
  // change length.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm3::CreaControles() {
  using Pulsacion = void (TForm3::*)();
  // Entry i is connected to flag i, so this table and kCodigosIdioma must list the languages in
  // the same order.
  static constexpr std::array<Pulsacion, 8> kPulsaciones{
      &TForm3::LESpClick, &TForm3::LENpClick, &TForm3::LNLpClick, &TForm3::LFRpClick,
      &TForm3::LITpClick, &TForm3::LDEpClick, &TForm3::LPTpClick, &TForm3::LHUpClick};

  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName("GroupBox1");
  auto* rejilla = new QGridLayout(GroupBox1);
  for (std::size_t i = 0; i < opciones_.size(); ++i) {
    // With a code "ES" the button is named "LESp" and the label "LES".
    const QString codigo = QString::fromLatin1(kCodigosIdioma[i].data(), 2);
    auto& opcion = opciones_[i];
    opcion.bandera = new QToolButton(GroupBox1);
    opcion.bandera->setObjectName("L" + codigo + "p");
    opcion.bandera->setAutoRaise(true);
    opcion.bandera->setIconSize(QSize(kAnchoBandera, kAltoBandera));
    opcion.bandera->setIcon(BanderaIdioma(kCodigosIdioma[i]));
    connect(opcion.bandera, &QToolButton::clicked, this, kPulsaciones[i]);
    opcion.nombre = new QLabel(GroupBox1);
    opcion.nombre->setObjectName("L" + codigo);
    opcion.nombre->setAlignment(Qt::AlignCenter);
    // Each language uses two grid rows, the flag above its name, four languages per row. For i =
    // 5: fila = (5/4)*2 = 2 and columna = 1, with the name on row 3.
    const int fila = static_cast<int>(i / 4) * 2;
    const int columna = static_cast<int>(i % 4);
    rejilla->addWidget(opcion.bandera, fila, columna, Qt::AlignCenter);
    rejilla->addWidget(opcion.nombre, fila + 1, columna, Qt::AlignCenter);
  }

  GroupBox2 = new QGroupBox(this);
  GroupBox2->setObjectName("GroupBox2");
  LSELp = new QLabel(GroupBox2);
  LSELp->setObjectName("LSELp");
  // A fixed size keeps the selection box from changing width as flags are swapped in.
  LSELp->setFixedSize(kAnchoBandera, kAltoBandera);
  LSEL = new QLabel(GroupBox2);
  LSEL->setObjectName("LSEL");
  auto* seleccion = new QHBoxLayout(GroupBox2);
  seleccion->addWidget(LSELp);
  seleccion->addWidget(LSEL, 1);

  Button1 = new QPushButton(this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  Button2 = new QPushButton(this);
  Button2->setObjectName("Button2");
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(Button1);
  botones->addWidget(Button2);

  auto* principal = new QVBoxLayout(this);
  principal->addWidget(GroupBox1);
  principal->addWidget(GroupBox2);
  principal->addLayout(botones);
}

std::string TForm3::EligeIdioma(TGestorIdiomas& gestor) {
  seleccionado_ = gestor.DameIdiomaActual();
  gestor_ = &gestor;
  for (std::size_t i = 0; i < opciones_.size(); ++i)
    opciones_[i].nombre->setText(Qs(gestor.DameTextoIdioma(kCodigosIdioma[i], kCodigosIdioma[i])));
  MuestraSeleccion(seleccionado_);
  const bool confirmado = exec() == QDialog::Accepted;
  // Cleared after the run, so a later MuestraSeleccion changes only the selected flag and name.
  gestor_ = nullptr;
  // On Cancel the manager's current code is read again; the dialog never changes it.
  return confirmado ? seleccionado_ : gestor.DameIdiomaActual();
}

void TForm3::MuestraSeleccion(std::string_view codigo) {
  if (gestor_) {
    GroupBox1->setTitle(Qs(gestor_->DameTextoIdioma(codigo, "F300")));
    GroupBox2->setTitle(Qs(gestor_->DameTextoIdioma(codigo, "F301")));
    setWindowTitle(Qs(gestor_->DameTextoIdioma(codigo, "F302")));
    Button1->setText(Qs(gestor_->DameTextoIdioma(codigo, "036")));
    Button2->setText(Qs(gestor_->DameTextoIdioma(codigo, "037")));
  }
  for (std::size_t i = 0; i < opciones_.size(); ++i) {
    if (kCodigosIdioma[i] == codigo) {
      LSELp->setPixmap(BanderaIdioma(kCodigosIdioma[i]));
      // The name label already holds the language's own name, so it is copied rather than looked
      // up again.
      LSEL->setText(opciones_[i].nombre->text());
      return;
    }
  }
}

void TForm3::Selecciona(std::string_view codigo) {
  // Stored first so CodigoSeleccionado sees it. The owned string, not the incoming view, is then
  // passed on.
  seleccionado_ = codigo;
  MuestraSeleccion(seleccionado_);
}
