/*
 * Draws the flag of each interface language into a white image, picking it by exact code, and
 * returns it as a pixmap; an unknown code returns a null pixmap before anything is framed. Striped
 * flags go through Franjas, and the two with crosses or a disc through their own painters. Every
 * flag that is drawn then gets a one-pixel grey frame before the painter is closed.
 */
#include "Banderas.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>

namespace {

constexpr int W = kAnchoBandera;
constexpr int H = kAltoBandera;

// Each band runs from side*i/n to side*(i+1)/n in integer steps, so bands never leave a gap and
// the last one ends at the edge: with three colours, horizontal bands start at 0, 12 and 24
// (H=36), and vertical ones at 0, 18 and 36 (W=54).
void Franjas(QPainter& p, bool horizontales, std::initializer_list<QColor> colores) {
  const int n = static_cast<int>(colores.size());
  int i = 0;
  for (const QColor& color : colores) {
    if (horizontales)
      p.fillRect(0, H * i / n, W, H * (i + 1) / n - H * i / n, color);
    else
      p.fillRect(W * i / n, 0, W * (i + 1) / n - W * i / n, H, color);
    ++i;
  }
}

void ReinoUnido(QPainter& p) {
  const QColor azul(0x01, 0x21, 0x69), rojo(0xC8, 0x10, 0x2E);
  p.fillRect(0, 0, W, H, azul);
  // Antialiasing is on only for the diagonals and is switched off before the rectangles, so the
  // straight cross keeps hard edges.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 7));
  p.drawLine(0, 0, W, H);
  p.drawLine(0, H, W, 0);
  p.setPen(QPen(rojo, 2.5));
  p.drawLine(0, 0, W, H);
  p.drawLine(0, H, W, 0);
  p.setRenderHint(QPainter::Antialiasing, false);
  // The white cross is 12 pixels wide (rows 12 to 23 for H=36) and the red one, 7 wide, is painted
  // over it so a white rim shows on each side.
  p.fillRect(0, H / 2 - 6, W, 12, Qt::white);
  p.fillRect(W / 2 - 6, 0, 12, H, Qt::white);
  p.fillRect(0, H / 2 - 3, W, 7, rojo);
  p.fillRect(W / 2 - 3, 0, 7, H, rojo);
}

void Portugal(QPainter& p) {
  // With W=54 the cut is 108/5 = 21, and the disc and shield are centred on that boundary.
  const int corte = W * 2 / 5;
  p.fillRect(0, 0, corte, H, QColor(0x00, 0x66, 0x00));
  p.fillRect(corte, 0, W - corte, H, QColor(0xFF, 0x00, 0x00));
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xFF, 0xCC, 0x00), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(corte, H / 2.0), 8, 8);
  p.setPen(Qt::white);
  p.setBrush(QColor(0xFF, 0x00, 0x00));
  p.drawRoundedRect(QRectF(corte - 4, H / 2.0 - 5, 8, 10), 2, 2);
}

}  // namespace

QPixmap BanderaIdioma(std::string_view codigo) {
  QImage imagen(W, H, QImage::Format_RGB32);
  imagen.fill(Qt::white);
  QPainter p(&imagen);
  const QColor rojo(0xCE, 0x11, 0x26), blanco(Qt::white);
  if (codigo == "ES") {
    p.fillRect(0, 0, W, H, QColor(0xAA, 0x15, 0x1B));
    // The middle band starts at H/4 = 9 and is H/2 = 18 high, so it covers rows 9 to 26.
    p.fillRect(0, H / 4, W, H / 2, QColor(0xF1, 0xBF, 0x00));
  } else if (codigo == "EN") {
    ReinoUnido(p);
  } else if (codigo == "NL") {
    Franjas(p, true, {QColor(0xAE, 0x1C, 0x28), blanco, QColor(0x21, 0x46, 0x8B)});
  } else if (codigo == "FR") {
    Franjas(p, false, {QColor(0x00, 0x23, 0x95), blanco, QColor(0xED, 0x29, 0x39)});
  } else if (codigo == "IT") {
    Franjas(p, false, {QColor(0x00, 0x92, 0x46), blanco, rojo});
  } else if (codigo == "DE") {
    Franjas(p, true, {Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)});
  } else if (codigo == "PT") {
    Portugal(p);
  } else if (codigo == "HU") {
    Franjas(p, true, {QColor(0xCD, 0x2A, 0x3E), blanco, QColor(0x43, 0x6F, 0x4D)});
  } else {
    return {};
  }
  // A thin frame keeps the white stripes apart from the dialog's background.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(0x60, 0x60, 0x60));
  p.setBrush(Qt::NoBrush);
  // The outline pen adds one pixel beyond the rectangle, so W-1 by H-1 keeps the frame inside the
  // image.
  p.drawRect(0, 0, W - 1, H - 1);
  // Painting must end before the image is converted.
  p.end();
  return QPixmap::fromImage(imagen);
}
