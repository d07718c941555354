/*
 * The song library dialog chooses whether titles come from file names, and can regenerate the
 * library with that choice. Ejecuta shows the repository's current mode, runs modally, and answers
 * whether a regeneration happened. Regeneration asks for confirmation, stores the mode,
 * regenerates, warns about songs left out by numbering, and closes by accepting. The two free
 * functions build that warning: a summary with the maximum song number and the count, then at most
 * kListadas paths and a line counting the rest.
 */
#include "UnitRepositorio.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "GestorIdiomas.h"
#include "GrupoRadio.h"
#include "TRepositorio.h"
#include "TablaNumerosCancion.h"
#include "Texto.h"
#include "qt/CursorEspera.h"
#include "qt/Dialogos.h"
#include "qt/LocaleIdioma.h"

namespace {

// A box lists this many songs; the rest are counted.
constexpr std::size_t kListadas = 20;

}  // namespace

TfrmRepositorio::TfrmRepositorio(const TGestorIdiomas& idiomas, TRepositorio& repositorio,
                                 plataforma::Dialogos& dialogos, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      idiomas_(idiomas),
      repositorio_(repositorio),
      dialogos_(dialogos) {
  setObjectName(QStringLiteral("frmRepositorio"));
  rgTituloCanciones = new TGrupoRadio(QStringLiteral("rgTituloCanciones"), 2, 1, this);
  btnRegenerar = new QPushButton(this);
  btnRegenerar->setObjectName(QStringLiteral("btnRegenerar"));
  Button2 = new QPushButton(this);
  Button2->setObjectName(QStringLiteral("Button2"));
  // Enter presses the close button, never the regeneration.
  Button2->setDefault(true);

  auto* capa = new QVBoxLayout(this);
  capa->addWidget(rgTituloCanciones);
  auto* botones = new QHBoxLayout;
  botones->addWidget(btnRegenerar);
  botones->addStretch();
  botones->addWidget(Button2);
  capa->addLayout(botones);
  capa->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnRegenerar, &QPushButton::clicked, this, [this] { btnRegenerarClick(); });
  // Closing only rejects; a regeneration is the only path that accepts.
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  AplicaIdioma(idiomas_.DameIdiomaActual());
}

void TfrmRepositorio::AplicaIdioma(const std::string& codigo) {
  const auto t = [&](const char* c) { return idiomas_.DameTextoIdioma(codigo, c); };
  setWindowTitle(QString::fromStdString(t("011")));
  rgTituloCanciones->PonTextos(t("DR2"), {t("DR3"), t("DR4")});
  btnRegenerar->setText(QString::fromStdString(t("DR5")));
  Button2->setText(QString::fromStdString(t("037")));
}

bool TfrmRepositorio::Ejecuta() {
  // Reset on each run so an earlier regeneration is not reported again.
  regenerado_ = false;
  // Re-read each run, so a choice left without regenerating is discarded.
  MuestraOpcion();
  exec();
  return regenerado_;
}

void TfrmRepositorio::MuestraOpcion() {
  // Index 0 stands for titles taken from file names.
  rgTituloCanciones->PonItemIndex(repositorio_.UsaNombresArchivo() ? 0 : 1);
}

// The title mode changes only through a regeneration, which reads every song anew.
void TfrmRepositorio::btnRegenerarClick() {
  // Anything but Yes leaves the mode and the library unchanged.
  if (dialogos_.Mensaje(this, idiomas_.DameTexto("014"), idiomas_.DameTexto("023"),
                        plataforma::kMbYesNo | plataforma::kMbIconWarning) != plataforma::kIdYes)
    return;
  {
    plataforma::CursorEspera cursor;
    regenerado_ = true;
    repositorio_.PonUsaNombresArchivo(rgTituloCanciones->ItemIndex() == 0);
    repositorio_.Regenera();
  }
  // FueraPorNumeros is read only after Regenera has filled it.
  if (!repositorio_.FueraPorNumeros.empty()) AvisaFueraPorNumeros();
  accept();
}

void TfrmRepositorio::AvisaFueraPorNumeros() {
  dialogos_.Mensaje(this, TextoFueraPorNumeros(idiomas_, repositorio_.FueraPorNumeros), idiomas_.DameTexto("023"),
                    plataforma::kMbIconWarning);
}

// The VRE text is filled with the highest song number and the count of paths left out, both
// formatted for the current language, and is followed by the listed paths.
std::string TextoFueraPorNumeros(const TGestorIdiomas& idiomas, const std::vector<std::filesystem::path>& fuera) {
  const std::string idioma = idiomas.DameIdiomaActual();
  const auto numero = [&](std::size_t n) { return plataforma::NumeroEnIdioma(static_cast<long long>(n), idioma); };
  return plataforma::RellenaHuecos(idiomas.DameTexto("VRE"),
                                   {numero(TablaNumerosCancion::NumeroMaximo), numero(fuera.size())}) +
         LineasListadas(idiomas, fuera.size(), [&fuera](std::size_t i) { return fuera[i].string(); });
}

std::string LineasListadas(const TGestorIdiomas& idiomas, std::size_t cuenta,
                           const std::function<std::string(std::size_t)>& linea) {
  std::string texto;
  // Lists at most kListadas entries; a count of zero gives an empty string.
  for (std::size_t i = 0; i < cuenta && i < kListadas; ++i) texto += "\n" + linea(i);
  // For example, with 23 entries the first 20 are listed and one more line, from the VRF text,
  // counts the other 3.
  if (cuenta > kListadas)
    texto += "\n" + plataforma::RellenaHuecos(idiomas.DameTexto("VRF"),
                                              {plataforma::NumeroEnIdioma(static_cast<long long>(cuenta - kListadas),
                                                                          idiomas.DameIdiomaActual())});
  return texto;
}
