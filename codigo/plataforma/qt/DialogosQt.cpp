/*
 * Implements the dialog interface with Qt's boxes, translating the interface's Windows-style
 * flags, filter strings and font style bits to and from Qt's types. Mensaje builds a CajaMensaje
 * from the flags and maps the pressed button back to an answer. The two file dialogs share
 * PreparaDialogoArchivo and FiltrosQt. Each accepted file dialog stores its folder in
 * ultimaCarpeta_, which the next request without a folder opens on.
 */
#include "DialogosQt.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "TextoQt.h"

namespace plataforma {

namespace {

// One pattern and, when letters make a difference, its other spelling.
void AnadePatron(QStringList& patrones, const QString& patron) {
  // Each pattern is added in lower and upper case, skipping a form already present. "*.kar" gives
  // "*.kar" and "*.KAR", while "*" is added once. A mixed spelling such as "*.Kar" keeps only
  // those two forms.
  const QString p = patron.trimmed();
  if (p.isEmpty()) return;
  for (const QString& forma : {p.toLower(), p.toUpper()})
    if (!patrones.contains(forma)) patrones.append(forma);
}

void PreparaDialogoArchivo(QFileDialog& dialogo, const PeticionArchivo& peticion,
                           const QString& ultimaCarpeta) {
  dialogo.setWindowTitle(Qs(peticion.titulo));
  // A request's own folder wins; otherwise the last accepted folder is used, and when that is
  // empty too the dialog keeps Qt's default.
  const QString carpeta = peticion.carpeta.empty() ? ultimaCarpeta : Qs(peticion.carpeta);
  if (!carpeta.isEmpty()) dialogo.setDirectory(carpeta);
  const QStringList filtros = FiltrosQt(peticion.filtro);
  if (!filtros.isEmpty()) dialogo.setNameFilters(filtros);
  // The descriptions already name their patterns; the doubled spellings stay out of sight.
  dialogo.setOption(QFileDialog::HideNameFilterDetails);
  if (!peticion.nombre.empty()) dialogo.selectFile(Qs(peticion.nombre));
}

// A box whose owner is not on screen yet (none, or a window still being built, as the main
// window is while the program starts) would sit where that window's corner will be, or where
// the window manager puts new windows: it is centred on the screen instead, at a place given
// outright, so the window manager keeps it there.
class CajaMensaje final : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* evento) override {
    QMessageBox::showEvent(evento);  // gives the box its final size
    const QWidget* dueno = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    // An owner already on screen is left to Qt's own placement relative to it.
    if (dueno != nullptr && dueno->isVisible()) return;
    const QScreen* pantalla = dueno != nullptr && dueno->screen() != nullptr ? dueno->screen()
                                                                              : QGuiApplication::primaryScreen();
    if (pantalla == nullptr) return;
    QRect zona = frameGeometry();
    zona.moveCenter(pantalla->availableGeometry().center());
    move(zona.topLeft());
  }
};

std::vector<std::string> Elegidos(const QFileDialog& dialogo) {
  std::vector<std::string> archivos;
  for (const QString& a : dialogo.selectedFiles()) archivos.push_back(a.toStdString());
  return archivos;
}

}  // namespace

QStringList FiltrosQt(const std::string& filtro) {
  const QStringList partes = Qs(filtro).split(QLatin1Char('|'));
  QStringList filtros;
  // Parts go in pairs, a description then its patterns: "Songs|*.kar;*.mid" gives "Songs (*.kar
  // *.KAR *.mid *.MID)". An odd last part is ignored, and a pair with no patterns is dropped.
  for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
    QStringList patrones;
    for (const QString& p : partes[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
      AnadePatron(patrones, p);
    if (patrones.isEmpty()) continue;
    filtros.append(partes[i].trimmed() + QStringLiteral(" (") + patrones.join(QLatin1Char(' ')) +
                   QLatin1Char(')'));
  }
  return filtros;
}

QString TextoMensaje(const std::string& texto) {
  QString t = Qs(texto);
  // Windows line ends are replaced first, so "\r\n" becomes one line break rather than two; any
  // lone "\r" is replaced after.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t;
}

QMessageBox::Icon IconoMensaje(unsigned banderas) {
  // Only bits 0x10–0x80 choose the icon; an unlisted value, such as 0x50, shows none.
  switch (banderas & 0xF0) {
    case kMbIconError: return QMessageBox::Critical;
    case kMbIconQuestion: return QMessageBox::Question;
    case kMbIconWarning: return QMessageBox::Warning;
    case kMbIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

QMessageBox::StandardButtons BotonesMensaje(unsigned banderas) {
  // Only the low four bits choose the buttons, so the icon bits and kMbTaskModal do not affect
  // them. 0x03 gives Yes, No and Cancel, and any unlisted value a lone OK.
  switch (banderas & 0x0F) {
    case kMbOkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case 0x03: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case kMbYesNo: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

int RespuestaMensaje(QMessageBox::StandardButton boton) {
  switch (boton) {
    case QMessageBox::Ok: return kIdOk;
    case QMessageBox::Yes: return kIdYes;
    case QMessageBox::No: return kIdNo;
    // Cancel and any other button answer kIdCancel.
    default: return kIdCancel;
  }
}

QFont FuenteQt(const Fuente& fuente) {
  QFont f(Qs(fuente.nombre));
  // A size of 0 or less keeps the QFont default.
  if (fuente.puntos > 0) f.setPointSize(fuente.puntos);
  f.setBold((fuente.estilo & 1) != 0);
  f.setItalic((fuente.estilo & 2) != 0);
  f.setUnderline((fuente.estilo & 4) != 0);
  f.setStrikeOut((fuente.estilo & 8) != 0);
  return f;
}

Fuente FuenteDeQt(const QFont& fuente) {
  Fuente f;
  f.nombre = fuente.family().toStdString();
  // Example: a font set at 16 pixels gives 16 × 72 / 96 = 12 points.
  const double puntos = fuente.pointSizeF();
  // A font set by pixels has no point size; 96 pixels per inch make 72 points.
  f.puntos = puntos > 0 ? static_cast<int>(std::lround(puntos))
                        : static_cast<int>(std::lround(fuente.pixelSize() * 72.0 / 96.0));
  f.estilo = (fuente.bold() ? 1 : 0) | (fuente.italic() ? 2 : 0) | (fuente.underline() ? 4 : 0) |
             (fuente.strikeOut() ? 8 : 0);
  return f;
}

int DialogosQt::Mensaje(QWidget* dueno, const std::string& texto, const std::string& titulo,
                        unsigned banderas) {
  CajaMensaje caja(IconoMensaje(banderas), Qs(titulo), TextoMensaje(texto), BotonesMensaje(banderas),
                   dueno);
  // Only an ownerless box with kMbTaskModal is made application-modal.
  if (!dueno && (banderas & kMbTaskModal)) caja.setWindowModality(Qt::ApplicationModal);
  const auto botones = BotonesMensaje(banderas);
  // Yes is the default wherever it appears; every other box defaults to OK, which an OK/Cancel box
  // also has.
  caja.setDefaultButton(botones.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
  // Escape maps to Cancel when the box has it, else to No; an OK-only box has no escape button.
  if (botones.testFlag(QMessageBox::Cancel))
    caja.setEscapeButton(QMessageBox::Cancel);
  else if (botones.testFlag(QMessageBox::No))
    caja.setEscapeButton(QMessageBox::No);
  caja.exec();
  // A box closed with its close button answers as its escape button would.
  QAbstractButton* pulsado = caja.clickedButton();
  // A box closed with no button pressed answers in the order Cancel, then No, then OK: a Yes/No
  // box closed this way answers kIdNo.
  if (!pulsado) {
    if (botones.testFlag(QMessageBox::Cancel)) return kIdCancel;
    return botones.testFlag(QMessageBox::No) ? kIdNo : kIdOk;
  }
  return RespuestaMensaje(caja.standardButton(pulsado));
}

std::string DialogosQt::PideTexto(QWidget* dueno, const std::string& titulo,
                                  const std::string& pregunta, const std::string& porDefecto,
                                  bool* aceptado) {
  QInputDialog caja(dueno);
  caja.setInputMode(QInputDialog::TextInput);
  caja.setWindowTitle(Qs(titulo));
  caja.setLabelText(TextoMensaje(pregunta));
  caja.setTextValue(Qs(porDefecto));
  // Song and track titles are long: room for them without scrolling inside the line.
  const int ancho = caja.fontMetrics().horizontalAdvance(caja.textValue()) + 60;
  caja.resize(std::clamp(ancho, 420, 900), caja.sizeHint().height());
  const bool ok = caja.exec() == QDialog::Accepted;
  if (aceptado) *aceptado = ok;
  // A cancelled box gives back the default unchanged, so callers that pass no aceptado still get a
  // usable text.
  return ok ? caja.textValue().toStdString() : porDefecto;
}

std::vector<std::string> DialogosQt::AbreArchivos(QWidget* dueno, const PeticionArchivo& peticion) {
  QFileDialog dialogo(dueno);
  dialogo.setAcceptMode(QFileDialog::AcceptOpen);
  dialogo.setFileMode(peticion.varios ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  PreparaDialogoArchivo(dialogo, peticion, ultimaCarpeta_);
  if (dialogo.exec() != QDialog::Accepted) return {};
  // The folder is remembered only when the dialog is accepted.
  ultimaCarpeta_ = dialogo.directory().absolutePath();
  return Elegidos(dialogo);
}

std::optional<std::string> DialogosQt::GuardaArchivo(QWidget* dueno,
                                                     const PeticionArchivo& peticion) {
  QFileDialog dialogo(dueno);
  dialogo.setAcceptMode(QFileDialog::AcceptSave);
  dialogo.setFileMode(QFileDialog::AnyFile);
  PreparaDialogoArchivo(dialogo, peticion, ultimaCarpeta_);
  // The overwrite question is off unless the request asks for it.
  dialogo.setOption(QFileDialog::DontConfirmOverwrite, !peticion.preguntaSobrescribe);
  // Qt adds the default suffix to a chosen name that has none.
  if (!peticion.extension.empty()) dialogo.setDefaultSuffix(Qs(peticion.extension));
  if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
  ultimaCarpeta_ = dialogo.directory().absolutePath();
  const auto elegidos = Elegidos(dialogo);
  // An accepted dialog with no selection still answers as a cancel.
  if (elegidos.empty()) return std::nullopt;
  return elegidos.front();
}

std::optional<std::uint32_t> DialogosQt::EligeColor(QWidget* dueno, std::uint32_t inicial) {
  const QColor color = QColorDialog::getColor(ColorDeBgr(inicial), dueno);
  // Qt returns an invalid colour when the dialog is cancelled.
  if (!color.isValid()) return std::nullopt;
  return BgrDeColor(color);
}

std::optional<Fuente> DialogosQt::EligeFuente(QWidget* dueno, const Fuente& inicial) {
  bool ok = false;
  const QFont elegida = QFontDialog::getFont(&ok, FuenteQt(inicial), dueno);
  // ok stays false when the dialog is cancelled, which gives none.
  if (!ok) return std::nullopt;
  return FuenteDeQt(elegida);
}

}  // namespace plataforma
