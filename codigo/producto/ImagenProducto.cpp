/*
 * Draws the product's artwork with QPainter into transparent images: a wide banner and a square
 * icon. Both compose one scene from shared helpers (a rounded gradient background, a soft radial
 * light, a microphone, single and beamed notes, and in the banner the product name), each laid out
 * in fixed design units that the painter scales to the requested pixel size. Helpers that move the
 * painter save and restore its state, so the next one starts from the caller's frame; PintaLuz and
 * PintaNombre leave their pen and brush set.
 */
#include "ImagenProducto.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

#include "Producto.h"
#include "qt/TextoQt.h"

namespace {

// The gradient runs corner to corner, so its stops follow the diagonal whatever the box's shape; a
// radius of 0 gives the banner square corners.
void PintaFondo(QPainter& p, const QRectF& r, qreal radio) {
  QLinearGradient degradado(r.topLeft(), r.bottomRight());
  degradado.setColorAt(0.0, QColor(0x2b, 0x0f, 0x54));
  degradado.setColorAt(0.55, QColor(0x8a, 0x1f, 0x78));
  degradado.setColorAt(1.0, QColor(0xf0, 0x6a, 0x3a));
  QPainterPath forma;
  forma.addRoundedRect(r, radio, radio);
  p.fillPath(forma, degradado);
}

// A glow behind the microphone, as a stage light.
void PintaLuz(QPainter& p, QPointF centro, qreal radio) {
  // Alpha falls from 150 at the centre to 0 at `radio`, so the glow has no hard edge.
  QRadialGradient luz(centro, radio);
  luz.setColorAt(0.0, QColor(255, 240, 200, 150));
  luz.setColorAt(1.0, QColor(255, 240, 200, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(luz);
  p.drawEllipse(centro, radio, radio);
}

// The microphone in a box of 100 x 100 units at `origen`, `escala` pixels per unit.
void PintaMicrofono(QPainter& p, QPointF origen, qreal escala) {
  // Saved here and restored at the end, so the translation and scale stay local to the microphone.
  p.save();
  p.translate(origen);
  p.scale(escala, escala);
  p.setPen(Qt::NoPen);

  // From here on coordinates are in the 100-unit box; base, stem, holder, head, grille, highlight
  // and ring are each painted over the one before.
  QRadialGradient base(50, 86, 22);
  base.setColorAt(0, QColor(0x55, 0x55, 0x60));
  base.setColorAt(1, QColor(0x1c, 0x1c, 0x22));
  p.setBrush(base);
  p.drawEllipse(QRectF(28, 81, 44, 11));

  // One horizontal gradient shades both stem and head, so their shading lines up; positions before
  // 0.30 and after 0.70 take the end colours.
  QLinearGradient metal(0, 0, 100, 0);
  metal.setColorAt(0.30, QColor(0x8e, 0x8e, 0x9c));
  metal.setColorAt(0.48, QColor(0xf4, 0xf4, 0xf8));
  metal.setColorAt(0.70, QColor(0x7a, 0x7a, 0x88));
  p.setBrush(metal);
  p.drawRect(QRectF(46.5, 58, 7, 26));

  // The holder around the head.
  QPainterPath soporte;
  soporte.moveTo(25, 30);
  // A U from (25,30) down and back up to (75,30), stroked only; the pen is cleared afterwards
  // because the shapes that follow are fills.
  soporte.cubicTo(25, 66, 75, 66, 75, 30);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xe6, 0xe6, 0xee), 3.2, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(soporte);
  p.setPen(Qt::NoPen);

  QPainterPath cabeza;
  // A radius of 17 in a box 34 wide makes the top and bottom half circles.
  cabeza.addRoundedRect(QRectF(33, 6, 34, 46), 17, 17);
  p.fillPath(cabeza, metal);
  // The grille.
  p.save();
  // The grid lines run past the head and are cut at its outline: 10 horizontal lines from y 10 to
  // 46 and 8 vertical ones from x 37 to 65.
  p.setClipPath(cabeza);
  p.setPen(QPen(QColor(0x4a, 0x4a, 0x58, 170), 0.9));
  for (qreal y = 10; y < 50; y += 4) p.drawLine(QPointF(30, y), QPointF(70, y));
  for (qreal x = 37; x < 66; x += 4) p.drawLine(QPointF(x, 4), QPointF(x, 54));
  p.restore();
  // A highlight on the head.
  QLinearGradient brillo(0, 8, 0, 30);
  brillo.setColorAt(0, QColor(255, 255, 255, 160));
  brillo.setColorAt(1, QColor(255, 255, 255, 0));
  p.setBrush(brillo);
  p.drawEllipse(QRectF(38, 9, 12, 18));

  QLinearGradient anillo(0, 0, 100, 0);
  anillo.setColorAt(0.3, QColor(0x2a, 0x10, 0x40));
  anillo.setColorAt(0.5, QColor(0xc8, 0x9a, 0x2a));
  anillo.setColorAt(0.7, QColor(0x2a, 0x10, 0x40));
  p.setBrush(anillo);
  // The ring covers the head's lower end, from 48 to 56, where the head meets the holder.
  p.drawRoundedRect(QRectF(32, 48, 36, 8), 3, 3);
  p.restore();
}

// An eighth note whose head is centred on `cabeza`; `tamano` is the head's width.
void PintaNota(QPainter& p, QPointF cabeza, qreal tamano, const QColor& color) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.translate(cabeza);
  p.save();
  // Only the head is tilted; the stem and flag are drawn after the restore, upright, relative to
  // the head's centre.
  p.rotate(-22);
  p.drawEllipse(QRectF(-tamano / 2, -tamano * 0.36, tamano, tamano * 0.72));
  p.restore();
  const qreal x = tamano * 0.44;
  // For tamano 15: x is 6.6 and the stem runs from 34.5 above the head's centre down to 0.75 above
  // it.
  const qreal alto = tamano * 2.3;
  p.drawRect(QRectF(x - tamano * 0.09, -alto, tamano * 0.13, alto - tamano * 0.05));
  QPainterPath bandera;
  bandera.moveTo(x, -alto);
  bandera.cubicTo(x + tamano * 0.15, -alto * 0.62, x + tamano * 0.95, -alto * 0.62, x + tamano * 0.55, -alto * 0.18);
  bandera.cubicTo(x + tamano * 0.7, -alto * 0.5, x + tamano * 0.2, -alto * 0.58, x, -alto * 0.66);
  bandera.closeSubpath();
  p.drawPath(bandera);
  p.restore();
}

// Two beamed notes.
void PintaCorcheas(QPainter& p, QPointF primera, qreal tamano, const QColor& color) {
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  // The second head sits 1.6 widths right and 0.35 up; each stem starts 0.35 widths right of its
  // head and is 0.13 wide, so its right edge is at 0.48.
  const QPointF segunda = primera + QPointF(tamano * 1.6, -tamano * 0.35);
  const qreal alto = tamano * 2.2;
  for (const QPointF c : {primera, segunda}) {
    p.save();
    p.translate(c);
    p.rotate(-22);
    p.drawEllipse(QRectF(-tamano / 2, -tamano * 0.36, tamano, tamano * 0.72));
    p.restore();
    p.drawRect(QRectF(c.x() + tamano * 0.35, c.y() - alto, tamano * 0.13, alto - tamano * 0.05));
  }
  // A band 0.32 widths thick from the first stem's top left to the second stem's top right, so it
  // follows the slope between the heads.
  QPainterPath barra;
  barra.moveTo(primera.x() + tamano * 0.35, primera.y() - alto);
  barra.lineTo(segunda.x() + tamano * 0.48, segunda.y() - alto);
  barra.lineTo(segunda.x() + tamano * 0.48, segunda.y() - alto + tamano * 0.32);
  barra.lineTo(primera.x() + tamano * 0.35, primera.y() - alto + tamano * 0.32);
  barra.closeSubpath();
  p.drawPath(barra);
  p.restore();
}

// The name, outlined, as large as fits the box.
void PintaNombre(QPainter& p, const QRectF& caja) {
  const QString nombre = plataforma::Qs(producto::kNombre);
  QFont letra(QStringLiteral("DejaVu Sans"));
  letra.setBold(true);
  // Starts at the box height and shrinks by the width ratio if too wide: a 44-high box with text
  // 400 wide in 262 gives 44 × 262 / 400 = 28 px, never below 8.
  letra.setPixelSize(static_cast<int>(caja.height()));
  const qreal ancho = QFontMetricsF(letra).horizontalAdvance(nombre);
  if (ancho > caja.width()) letra.setPixelSize(std::max(8, static_cast<int>(caja.height() * caja.width() / ancho)));
  const QFontMetricsF medidas(letra);
  QPainterPath texto;
  // Centred horizontally by the final advance; the baseline sits half of ascent minus descent
  // below the box's centre, which centres the glyphs vertically.
  const qreal x = caja.left() + (caja.width() - medidas.horizontalAdvance(nombre)) / 2;
  texto.addText(QPointF(x, caja.center().y() + (medidas.ascent() - medidas.descent()) / 2), letra, nombre);
  // The outline is a tenth of the pixel size but at least 2; it is stroked before the fill, so the
  // fill covers its inner half.
  p.setPen(QPen(QColor(0x2b, 0x0f, 0x54), std::max<qreal>(2.0, letra.pixelSize() / 10.0), Qt::SolidLine,
                Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(texto);
  QLinearGradient oro(0, caja.top(), 0, caja.bottom());
  oro.setColorAt(0, QColor(0xff, 0xfb, 0xe8));
  oro.setColorAt(1, QColor(0xff, 0xc8, 0x4a));
  p.fillPath(texto, oro);
}

}  // namespace

QImage DibujaImagenProducto(int ancho, int alto) {
  // Sizes below 1 become 1 so the painter always gets a valid image; it starts fully transparent.
  QImage imagen(std::max(1, ancho), std::max(1, alto), QImage::Format_ARGB32_Premultiplied);
  imagen.fill(Qt::transparent);
  QPainter p(&imagen);
  p.setRenderHint(QPainter::Antialiasing);
  // The banner is laid out on 421 by 232 units; each axis scales on its own, so other aspect
  // ratios stretch the drawing.
  const qreal ex = imagen.width() / 421.0;
  const qreal ey = imagen.height() / 232.0;
  p.scale(ex, ey);
  PintaFondo(p, QRectF(0, 0, 421, 232), 0);
  PintaLuz(p, QPointF(88, 112), 110);
  // At 1.9 the microphone's box spans 190 units from x -8; the holder's right end lands near
  // 134.5, left of the notes and the name.
  PintaMicrofono(p, QPointF(-8, 24), 1.9);
  const QColor blanca(255, 255, 255, 220);
  PintaNota(p, QPointF(168, 96), 15, blanca);
  PintaCorcheas(p, QPointF(22, 70), 11, QColor(255, 255, 255, 150));
  PintaNota(p, QPointF(152, 178), 10, QColor(255, 236, 180, 170));
  PintaCorcheas(p, QPointF(372, 58), 9, QColor(255, 255, 255, 120));
  // The name takes 262 by 44 units from (150,14), clear of the microphone.
  PintaNombre(p, QRectF(150, 14, 262, 44));
  return imagen;
}

QImage DibujaIconoProducto(int lado) {
  lado = std::max(1, lado);
  QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
  imagen.fill(Qt::transparent);
  QPainter p(&imagen);
  p.setRenderHint(QPainter::Antialiasing);
  // The icon is 100 units square and scales evenly; the background is inset 2 units, rounded by
  // 20, and there is no name.
  const qreal e = lado / 100.0;
  p.scale(e, e);
  PintaFondo(p, QRectF(2, 2, 96, 96), 20);
  PintaLuz(p, QPointF(44, 52), 42);
  // At 0.92 the microphone's box spans 92 units from (-6,6).
  PintaMicrofono(p, QPointF(-6, 6), 0.92);
  PintaNota(p, QPointF(76, 70), 13, QColor(255, 255, 255, 235));
  PintaCorcheas(p, QPointF(68, 34), 8, QColor(255, 236, 180, 200));
  return imagen;
}
