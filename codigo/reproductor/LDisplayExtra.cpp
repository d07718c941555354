#include "LDisplayExtra.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QWidget>

#include "TEvento.h"
#include "TPista.h"

namespace {

// Font sizes are points at a fixed 96 pixels per inch, whatever the screen says.
constexpr double kPixelesPorPunto = 96.0 / 72.0;
// The automatic size tries even sizes from the largest down.
constexpr int kTamanoMayor = 72;
constexpr int kTamanoMenor = 10;

QColor ColorDe(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString TextoQt(std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); }

int Margen(int lado, int porcentaje) { return lado * porcentaje / 100; }

}  // namespace

TLDisplayExtra::TLDisplayExtra(QWidget* formulario, QWidget* superficie) : TLyricDisplay(formulario, superficie) {}

QFont TLDisplayExtra::Fuente(int puntos) const {
  QFont fuente;
  if (!TipoLetra.empty()) fuente.setFamily(TextoQt(TipoLetra));
  fuente.setPixelSize(std::max(1, static_cast<int>(std::lround(puntos * kPixelesPorPunto))));
  fuente.setBold(EstiloLetra & EstiloNegrita);
  fuente.setItalic(EstiloLetra & EstiloCursiva);
  fuente.setUnderline(EstiloLetra & EstiloSubrayado);
  fuente.setStrikeOut(EstiloLetra & EstiloTachado);
  if (!Suavizado) fuente.setStyleStrategy(QFont::NoAntialias);
  return fuente;
}

void TLDisplayExtra::Pinta() {
  if (!Superficie || !Formulario || !Formulario->isVisible()) return;
  // A widget can be painted on only inside its paint event; there the image composed for the
  // last change is shown as it is, and a paint of the window itself composes a fresh one.
  const bool enPintado = Superficie->testAttribute(Qt::WA_WState_InPaintEvent);
  if (!(enPintado && pendienteDeMostrar_) && !Compone()) return;
  if (enPintado) {
    Muestra();
    pendienteDeMostrar_ = false;
  } else {
    pendienteDeMostrar_ = true;
    Superficie->update();
  }
}

void TLDisplayExtra::Muestra() {
  QPainter pintor(Superficie);
  pintor.drawImage(0, 0, Bitmap);
}

bool TLDisplayExtra::Compone() {
  const int ancho = Superficie->width();
  const int alto = Superficie->height();
  const int mx = Margen(ancho, PorcentajeMargenes);
  const int my = Margen(alto, PorcentajeMargenes);
  if (Bitmap.isNull()) {
    if (ancho <= 0 || alto <= 0) return false;
    Bitmap = QImage(ancho, alto, QImage::Format_RGB32);
    if (Bitmap.isNull()) return false;
    AjustaLetra();
  }

  QPainter pintor(&Bitmap);
  pintor.setRenderHint(QPainter::Antialiasing, Suavizado);
  pintor.setRenderHint(QPainter::TextAntialiasing, Suavizado);
  pintor.fillRect(Bitmap.rect(), ColorDe(ColorFondo));
  if (ImagenFondo && !ImagenFondo->isNull()) {
    const int w = ImagenFondo->width();
    const int h = ImagenFondo->height();
    pintor.drawImage(w < ancho ? ancho / 2 - w / 2 : 0, h < alto ? alto / 2 - h / 2 : 0, *ImagenFondo);
  }

  const QFont fuente = Fuente(TamanoLetra);
  const QFontMetrics medidas(fuente, &Bitmap);
  const int alturaLinea = medidas.height();
  const Trazo trazo{pintor, fuente, medidas.ascent()};

  int arriba = 0;
  if (MuestraSilabaActual) {
    const QString texto = TextoQt(TextoSilabaActual);
    const int x = (Bitmap.width() - 2 * mx - medidas.horizontalAdvance(texto)) / 2 + mx;
    DibujaTexto(trazo, x, 0, texto, ColorDe(ColorLetra));
    arriba = alturaLinea;
  }

  int lineas = LineasTexto;
  if (lineas == 0) lineas = alturaLinea > 0 ? (Bitmap.height() - 2 * my - arriba) / alturaLinea : 0;
  if (!PistaLetra) return true;

  int linea = 0;
  std::optional<int> primera;
  int x = mx;
  for (std::size_t i = 0; i < PistaLetra->Silabas.size(); ++i) {
    const TEvento& silaba = *PistaLetra->Silabas[i];
    if (const int pasos = PasosDeLinea(silaba); pasos > 0) {
      linea += pasos;
      x = mx;
    }
    if (linea < LineaActual) continue;
    if (!primera) primera = linea;
    if (linea - *primera >= lineas) break;
    const QString texto = TextoQt(silaba.TextoVisible());
    DibujaTexto(trazo, x, arriba + my + (linea - *primera) * alturaLinea, texto, ColorDeSilaba(static_cast<int>(i)));
    x += medidas.horizontalAdvance(texto);
  }
  return true;
}

QColor TLDisplayExtra::ColorDeSilaba(int i) const {
  if (i < SilabaSiguiente) return ColorDe(ColorSombra);
  if (AyudaColores && i == SilabaVisibleSiguiente && Progreso < 100) {
    // From red to green as the gap to the awaited syllable passes.
    const int verde = static_cast<int>(Progreso * 255 * 0.01) & 0xFF;
    return QColor(255 - verde, verde, 0);
  }
  return ColorDe(ColorLetra);
}

void TLDisplayExtra::DibujaTexto(const Trazo& trazo, int x, int y, const QString& texto, const QColor& color) const {
  if (texto.isEmpty()) return;
  // The position is the top-left corner of the text's cell; Qt places text by its baseline.
  const int base = y + trazo.ascenso;
  if (Contorno) {
    QPainterPath camino;
    camino.addText(x, base, trazo.fuente, texto);
    const int grosor = std::max(TamanoLetra / 10, 3) + 1;
    trazo.pintor.strokePath(camino, QPen(Qt::black, grosor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    trazo.pintor.fillPath(camino, color);
  } else {
    trazo.pintor.setFont(trazo.fuente);
    trazo.pintor.setPen(color);
    trazo.pintor.drawText(x, base, texto);
  }
}

void TLDisplayExtra::AjustaLetra() {
  if (!AjusteAutomatico || Bitmap.isNull() || !Superficie) return;
  const int disponible = Bitmap.width() - 2 * Margen(Superficie->width(), PorcentajeMargenes);
  const QString linea = TextoQt(LineaMasLarga);
  for (int tamano = kTamanoMayor; tamano >= kTamanoMenor; tamano -= 2) {
    if (QFontMetrics(Fuente(tamano), &Bitmap).horizontalAdvance(linea) < disponible) {
      TamanoLetra = tamano;
      return;
    }
  }
}

void TLDisplayExtra::LiberaBitmap() {
  Bitmap = QImage();
  pendienteDeMostrar_ = false;
}
