#include "DialogoResultados.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace {

// Longer than any line a batch writes (a reason and the longest path the system allows): a
// longer one carries a title or a name of no real length, whose wrapping at the window's width
// costs more than the square of its length. It is shown cut, with a mark.
constexpr qsizetype kCaracteresMaximosLinea = 8192;

QString LineaAcotada(const std::string& linea) {
  // Cut in bytes first (a character takes at most four), so that a huge line is not converted whole.
  const std::string_view bytes(linea.data(), std::min<std::size_t>(linea.size(), 4 * kCaracteresMaximosLinea + 4));
  QString texto = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  if (bytes.size() == linea.size() && texto.size() <= kCaracteresMaximosLinea) return texto;
  qsizetype corte = std::min(texto.size(), kCaracteresMaximosLinea);
  if (texto.at(corte - 1).isHighSurrogate()) --corte;
  texto.truncate(corte);
  return texto + QChar(0x2026);
}

}  // namespace

TDialogoResultados::TDialogoResultados(QWidget* dueno)
    : QDialog(dueno, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Memo_(new QPlainTextEdit(this)) {
  setObjectName("TDialogoResultados");
  setSizeGripEnabled(true);
  Memo_->setObjectName("Memo");
  Memo_->setReadOnly(true);
  // A line wider than the window may grow to (a long reason in some languages, a deep path)
  // goes on below, so every line shows whole without scrolling sideways.
  Memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  Memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(Memo_);
  resize(560, 320);
}

void TDialogoResultados::PonTitulo(const std::string& titulo) {
  setWindowTitle(QString::fromStdString(titulo));
}

void TDialogoResultados::AnadeLinea(const std::string& linea) {
  const QString texto = LineaAcotada(linea);
  Memo_->appendPlainText(texto);
  lineas_.push_back(texto.toStdString());
}

void TDialogoResultados::Muestra() {
  if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
    // A refusal line puts its reason before the file's name: widened, within the screen, so
    // the names of the longest lines show without scrolling.
    int ancho = 0;
    for (const auto& linea : lineas_)
      ancho = std::max(ancho, Memo_->fontMetrics().horizontalAdvance(QString::fromStdString(linea)));
    const int sobra = 2 * Memo_->frameWidth() + Memo_->verticalScrollBar()->sizeHint().width() +
                      static_cast<int>(2 * Memo_->document()->documentMargin()) + 4;
    const int tope = pantalla->availableGeometry().width() * 9 / 10;
    if (ancho + sobra > width()) resize(std::min(ancho + sobra, tope), height());
    QRect marco = frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    move(marco.topLeft());
  }
  exec();
}
