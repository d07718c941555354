/*
 * The song list dialog collects listing, classification, age, display and sort options. It passes
 * them to the repository's GeneraListadoHtml, which writes "canciones.html", and opens the written
 * page through the desktop callback. Handlers keep dependent controls in step: the classification
 * combo works only for the third listing choice, and the age combo and "only new" box only for the
 * second novelty choice. The two voice boxes imply each other in one direction. Write and open
 * failures are shown in a warning box.
 */
#include "UnitListado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

#include "GestorIdiomas.h"
#include "GrupoRadio.h"
#include "ListasBiblioteca.h"
#include "TRepositorio.h"
#include "TextosEscritorio.h"
#include "qt/Dialogos.h"
#include "qt/TextoQt.h"

using plataforma::Qs;

namespace {

// Ages after the first (one day); the table ends with -1.
constexpr int kDias[] = {2, 3, 4, 5, 6, 7, 15, 21, 30, -1};

// Makes a check box with a Latin-1 object name under the given parent; its text is set later in
// AplicaIdioma.
QCheckBox* Casilla(const char* nombre, QWidget* padre) {
  auto* c = new QCheckBox(padre);
  c->setObjectName(QString::fromLatin1(nombre));
  return c;
}

}  // namespace

TfrmListado::TfrmListado(const TGestorIdiomas& idiomas, const TRepositorio& repositorio,
                         plataforma::Dialogos& dialogos, AbrePagina abre, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      idiomas_(idiomas),
      repositorio_(repositorio),
      dialogos_(dialogos),
      abre_(std::move(abre)) {
  setObjectName(QStringLiteral("frmListado"));

  rgListar = new TGrupoRadio(QStringLiteral("rgListar"), 3, 1, this);
  cboClasifica = new QComboBox(this);
  cboClasifica->setObjectName(QStringLiteral("cboClasifica"));
  rgNovedades = new TGrupoRadio(QStringLiteral("rgNovedades"), 2, 1, this);
  cboAntiguedad = new QComboBox(this);
  cboAntiguedad->setObjectName(QStringLiteral("cboAntiguedad"));

  gbMostrar = new QGroupBox(this);
  gbMostrar->setObjectName(QStringLiteral("gbMostrar"));
  chkMostrarNombres = Casilla("chkMostrarNombres", gbMostrar);
  chkMostrarCarpetas = Casilla("chkMostrarCarpetas", gbMostrar);
  chkSoloNovedades = Casilla("chkSoloNovedades", gbMostrar);
  chkVoces = Casilla("chkVoces", gbMostrar);
  chkSoloConVoces = Casilla("chkSoloConVoces", gbMostrar);
  auto* capaMostrar = new QVBoxLayout(gbMostrar);
  for (auto* c : {chkMostrarNombres, chkMostrarCarpetas, chkSoloNovedades, chkVoces, chkSoloConVoces})
    capaMostrar->addWidget(c);

  rbOrdenacion = new TGrupoRadio(QStringLiteral("rbOrdenacion"), 2, 2, this);
  btnVerListado = new QPushButton(this);
  btnVerListado->setObjectName(QStringLiteral("btnVerListado"));
  btnVerListado->setDefault(true);
  Button2 = new QPushButton(this);
  Button2->setObjectName(QStringLiteral("Button2"));

  auto* capa = new QGridLayout(this);
  auto* izquierda = new QVBoxLayout;
  izquierda->addWidget(rgListar);
  izquierda->addWidget(cboClasifica);
  izquierda->addWidget(rgNovedades);
  izquierda->addWidget(cboAntiguedad);
  izquierda->addStretch();
  capa->addLayout(izquierda, 0, 0);
  capa->addWidget(gbMostrar, 0, 1);
  capa->addWidget(rbOrdenacion, 1, 0, 1, 2);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(btnVerListado);
  botones->addWidget(Button2);
  capa->addLayout(botones, 2, 0, 1, 2);
  // The dialog is fixed to its layout's size hint, so longer captions in another language resize
  // it.
  capa->setSizeConstraint(QLayout::SetFixedSize);

  rgListar->AlCambiar = [this] { rgListarClick(); };
  rgNovedades->AlCambiar = [this] { rgNovedadesClick(); };
  // toggled also fires on setChecked, so the two handlers settle in one step. Checking "only with
  // voices" checks "voices", and unchecking "voices" unchecks "only with voices". Neither acts in
  // the reverse direction, so they cannot loop.
  connect(chkSoloConVoces, &QCheckBox::toggled, this, [this] { chkSoloConVocesClick(); });
  connect(chkVoces, &QCheckBox::toggled, this, [this] { chkVocesClick(); });
  connect(btnVerListado, &QPushButton::clicked, this, [this] { btnVerListadoClick(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  // The handlers are called directly afterwards so the dependent controls start in step with these
  // choices.
  rgListar->PonItemIndex(1);
  rgNovedades->PonItemIndex(1);
  rbOrdenacion->PonItemIndex(0);
  rgListarClick();
  rgNovedadesClick();
  AplicaIdioma(idiomas_.DameIdiomaActual());
}

void TfrmListado::AplicaIdioma(const std::string& codigo) {
  const auto t = [&](const char* c) { return idiomas_.DameTextoIdioma(codigo, c); };
  setWindowTitle(Qs(t("L01")));
  RellenaComboClasificaciones(*cboClasifica, repositorio_, codigo);
  // The first classification is chosen, or none when the library has none.
  cboClasifica->setCurrentIndex(cboClasifica->count() > 0 ? 0 : -1);
  RellenaAntiguedad(codigo);
  // Each language change resets the age to the first entry, one day.
  cboAntiguedad->setCurrentIndex(0);
  btnVerListado->setText(Qs(t("L02")));
  Button2->setText(Qs(t("L15")));
  rgListar->PonTextos(t("L03"), {t("L19"), t("L07"), t("L08")});
  rgNovedades->PonTextos(t("L04"), {t("L09"), t("L10")});
  gbMostrar->setTitle(Qs(t("L05")));
  chkMostrarNombres->setText(Qs(t("L11")));
  chkMostrarCarpetas->setText(Qs(t("L12")));
  chkSoloNovedades->setText(Qs(t("L18")));
  chkSoloConVoces->setText(Qs(t("L20")));
  chkVoces->setText(Qs(t("V40")));
  rbOrdenacion->PonTextos(t("L06"), {t("L13"), t("L14")});
}

void TfrmListado::RellenaAntiguedad(const std::string& codigo) {
  cboAntiguedad->clear();
  // Each item's data is its day count: 1 first, then the table. For example, the 15 entry reads
  // "15 " plus the L17 text, with data 15. The loop stops at the -1 sentinel.
  cboAntiguedad->addItem(Qs("1 " + idiomas_.DameTextoIdioma(codigo, "L16")), 1);
  const std::string dias = idiomas_.DameTextoIdioma(codigo, "L17");
  for (const int* n = kDias; *n != -1; ++n) cboAntiguedad->addItem(Qs(std::to_string(*n) + " " + dias), *n);
}

int TfrmListado::Ejecuta() { return exec(); }

// The classification combo applies only to the third listing choice (index 2).
void TfrmListado::rgListarClick() { cboClasifica->setEnabled(rgListar->ItemIndex() == 2); }

void TfrmListado::rgNovedadesClick() {
  const bool marca = rgNovedades->ItemIndex() == 1;
  cboAntiguedad->setEnabled(marca);
  // The box is unchecked before it is disabled, so a disabled box never stays checked.
  if (!marca) chkSoloNovedades->setChecked(false);
  chkSoloNovedades->setEnabled(marca);
}

void TfrmListado::chkSoloConVocesClick() {
  if (chkSoloConVoces->isChecked()) chkVoces->setChecked(true);
}

void TfrmListado::chkVocesClick() {
  if (!chkVoces->isChecked()) chkSoloConVoces->setChecked(false);
}

// The page goes to the user data folder (the program's folder may be read-only); a page that
// cannot be written or opened is reported.
void TfrmListado::btnVerListadoClick() {
  std::filesystem::path pagina;
  try {
    // The age is the selected item's day count; any exception's text is shown and nothing is
    // opened.
    pagina = repositorio_.GeneraListadoHtml(
        "canciones.html", rgListar->ItemIndex(), ClasificacionElegida(*cboClasifica, repositorio_),
        rgNovedades->ItemIndex() == 1, cboAntiguedad->currentData().toInt(), rbOrdenacion->ItemIndex(),
        chkMostrarNombres->isChecked(), chkMostrarCarpetas->isChecked(), chkSoloNovedades->isChecked(),
        chkVoces->isChecked(), chkSoloConVoces->isChecked());
  } catch (const std::exception& e) {
    Avisa(e.what());
    return;
  }
  // Without an opener the page is written but not opened, and nothing is reported.
  if (!abre_) return;
  const auto abierta = abre_(pagina);
  // A failed result is turned into the message text by TextoFalloEscritorio.
  if (!abierta) Avisa(TextoFalloEscritorio(idiomas_, abierta));
}

void TfrmListado::Avisa(const std::string& texto) {
  // Every warning here shares the "023" caption and the warning icon.
  dialogos_.Mensaje(this, texto, idiomas_.DameTexto("023"), plataforma::kMbIconWarning);
}
