/*
 * Turns a QLabel into a link: the constructor sets underline, colour, hand cursor and Tab focus,
 * and a mouse release, a key press or a test all reach Pulsa. Pulsa runs the stored action, if
 * there is one. paintEvent draws the style's focus mark over the label only while it has focus.
 */
#include "EtiquetaEnlace.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

EtiquetaEnlace::EtiquetaEnlace(QWidget* padre) : QLabel(padre) {
  QFont letra = font();
  letra.setUnderline(true);
  setFont(letra);
  QPalette paleta = palette();
  paleta.setColor(QPalette::WindowText, QColor(0, 0, 128));
  setPalette(paleta);
  setCursor(Qt::PointingHandCursor);
  // TabFocus: the label takes focus from Tab only, not from a click.
  setFocusPolicy(Qt::TabFocus);
}

void EtiquetaEnlace::Pulsa() {
  if (accion_) accion_();
}

void EtiquetaEnlace::mouseReleaseEvent(QMouseEvent* evento) {
  // The action runs only if the release falls inside the label, so pressing and dragging out
  // cancels it; the base handler runs either way.
  if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint())) Pulsa();
  QLabel::mouseReleaseEvent(evento);
}

void EtiquetaEnlace::keyPressEvent(QKeyEvent* evento) {
  // These three keys are consumed here and never reach QLabel; every other key goes on to it.
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter || evento->key() == Qt::Key_Space) {
    Pulsa();
    return;
  }
  QLabel::keyPressEvent(evento);
}

void EtiquetaEnlace::paintEvent(QPaintEvent* evento) {
  QLabel::paintEvent(evento);
  if (!hasFocus()) return;
  // Around the text, as a button marks its caption; never beyond the label.
  const QSize tamanoTexto = fontMetrics().size(Qt::TextSingleLine, text());
  QStyleOptionFocusRect opcion;
  opcion.initFrom(this);
  // The text is measured as a single line and placed by the label's alignment within its contents.
  // The box is widened 2 pixels at each side and 1 at top and bottom, then clipped to the label.
  opcion.rect = QStyle::alignedRect(layoutDirection(), alignment(), tamanoTexto, contentsRect())
                    .adjusted(-2, -1, 2, 1)
                    .intersected(rect());
  opcion.backgroundColor = palette().color(backgroundRole());
  QStylePainter pintor(this);
  pintor.drawPrimitive(QStyle::PE_FrameFocusRect, opcion);
}
