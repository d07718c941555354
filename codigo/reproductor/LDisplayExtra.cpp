#include "LDisplayExtra.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QWidget>

#include "TEvento.h"
#include "TPista.h"
#include "qt/ColorQt.h"
#include "qt/TextoQt.h"

namespace {

// Font sizes are points at a fixed 96 pixels per inch, whatever the screen says.
constexpr double kPixelesPorPunto = 96.0 / 72.0;
// The automatic size tries even sizes from the largest down.
constexpr int kTamanoMayor = 72;
constexpr int kTamanoMenor = 10;



int Margen(int lado, int porcentaje) { return lado * TLyricDisplay::MargenUsable(porcentaje) / 100; }

// At most the first `n` characters of a UTF-8 text (a character takes at most four bytes).
QString Primeros(std::string_view texto, qsizetype n) {
  return plataforma::Qs(texto.substr(0, 4 * static_cast<std::size_t>(std::max<qsizetype>(n, 0)))).left(n);
}

// The start of a text that reaches past `ancho` pixels from where it begins, or all of it:
// what lies further is off the display wherever the text begins, so a syllable longer than the
// display is measured and drawn only so far. No character shows in less than a pixel.
QString Visible(std::string_view texto, const QFontMetrics& medidas, int ancho) {
  const qsizetype maximo = std::max(ancho, 0) + 1;
  const QString q = Primeros(texto, maximo);
  if (q.size() < maximo) return q;
  qsizetype corto = 0;       // left(corto) does not reach past the edge
  qsizetype largo = maximo;  // left(largo) does
  while (largo - corto > 1) {
    const qsizetype medio = corto + (largo - corto) / 2;
    (medidas.horizontalAdvance(q.left(medio)) > ancho ? largo : corto) = medio;
  }
  return q.left(largo);
}

// A transparent image as large as a piece's box.
QImage Lienzo(const QRect& caja) {
  QImage imagen(caja.size(), QImage::Format_ARGB32_Premultiplied);
  imagen.fill(Qt::transparent);
  return imagen;
}

}  // namespace

TLDisplayExtra::TLDisplayExtra(QWidget* formulario, QWidget* superficie) : TLyricDisplay(formulario, superficie) {}

TLDisplayExtra::~TLDisplayExtra() = default;

QFont TLDisplayExtra::Fuente(int puntos) const {
  QFont fuente;
  if (!TipoLetra.empty()) fuente.setFamily(plataforma::Qs(TipoLetra));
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
  if (!Compone()) return;
  // A widget can be painted on only inside its paint event.
  if (Superficie->testAttribute(Qt::WA_WState_InPaintEvent)) {
    Muestra();
  } else if (!cambiado_.isEmpty()) {
    Superficie->update(cambiado_);
  }
  cambiado_ = QRect();
}

void TLDisplayExtra::Muestra() {
  QPainter pintor(Superficie);
  pintor.drawImage(0, 0, Bitmap);
}

bool TLDisplayExtra::Compone() {
  const QSize caja = Superficie->size();
  if (Bitmap.isNull()) {
    if (caja.isEmpty()) return false;
    Bitmap = QImage(caja, QImage::Format_RGB32);
    if (Bitmap.isNull()) return false;
    AjustaLetra();
  }
  const int mx = Margen(caja.width(), PorcentajeMargenes);
  const int my = Margen(caja.height(), PorcentajeMargenes);

  const int tamano = TamanoLetraUsable(TamanoLetra);
  const Letra letra{TipoLetra, tamano, EstiloLetra, Contorno, Suavizado, CambiosLetra};
  if (letra_ != letra) {
    letra_ = letra;
    piezas_.clear();
    fuente_ = Fuente(tamano);
    const QFontMetrics medidas(fuente_, &Bitmap);
    ascenso_ = medidas.ascent();
    alturaLinea_ = medidas.height();
    grosorContorno_ = std::max(tamano / 10, 3) + 1;
  }

  bool completo = false;
  const Fondo fondo{letra,
                    caja,
                    ColorFondo,
                    ImagenFondo,
                    ImagenFondo ? ImagenFondo->cacheKey() : 0,
                    MuestraSilabaActual,
                    MuestraSilabaActual ? TextoSilabaActual : std::string(),
                    ColorLetra};
  if (claveFondo_ != fondo) {
    ActualizaFondo(fondo, mx);
    completo = true;
  }
  const Maqueta maqueta{letra, caja, PorcentajeMargenes, LineasTexto, MuestraSilabaActual, PistaLetra, LineaActual};
  if (claveMaqueta_ != maqueta) {
    ActualizaMaqueta(maqueta, mx, my);
    completo = true;
  }

  std::vector<QRect> recoloreadas;
  for (const auto& e : elementos_) {
    Pieza& pieza = piezas_.at(e.silaba);
    const QColor color = ColorDeSilaba(e.silaba);
    if (pieza.color == color) continue;
    Colorea(pieza, color);
    if (!pieza.caja.isEmpty()) recoloreadas.push_back(pieza.caja.translated(e.celda) & Bitmap.rect());
  }
  if (!completo && recoloreadas.empty()) return true;

  QPainter pintor(&Bitmap);
  if (completo) {
    pintor.drawImage(0, 0, fondo_);
    for (const auto& e : elementos_) Estampa(pintor, piezas_.at(e.silaba), e.celda);
    cambiado_ = Bitmap.rect();
    return true;
  }
  // Within the place of a recoloured syllable, everything drawn there is drawn again in order:
  // a neighbour's outline may overlap it.
  for (const QRect& zona : recoloreadas) {
    if (zona.isEmpty()) continue;
    pintor.setClipRect(zona);
    pintor.drawImage(zona.topLeft(), fondo_, zona);
    for (const auto& e : elementos_) {
      const Pieza& pieza = piezas_.at(e.silaba);
      if (pieza.caja.translated(e.celda).intersects(zona)) Estampa(pintor, pieza, e.celda);
    }
    cambiado_ |= zona;
  }
  return true;
}

void TLDisplayExtra::ActualizaFondo(const Fondo& clave, int mx) {
  claveFondo_ = clave;
  fondo_ = QImage(Bitmap.size(), QImage::Format_RGB32);
  QPainter pintor(&fondo_);
  pintor.fillRect(fondo_.rect(), plataforma::ColorDeBgr(ColorFondo));
  if (ImagenFondo && !ImagenFondo->isNull()) {
    const int w = ImagenFondo->width();
    const int h = ImagenFondo->height();
    pintor.drawImage(w < clave.caja.width() ? clave.caja.width() / 2 - w / 2 : 0,
                     h < clave.caja.height() ? clave.caja.height() / 2 - h / 2 : 0, *ImagenFondo);
  }
  if (MuestraSilabaActual) {
    const QFontMetrics medidas(fuente_, &Bitmap);
    const QString texto = Visible(TextoSilabaActual, medidas, Bitmap.width());
    const int x = (Bitmap.width() - 2 * mx - medidas.horizontalAdvance(texto)) / 2 + mx;
    Pieza pieza = HazPieza(texto);
    Colorea(pieza, plataforma::ColorDeBgr(ColorLetra));
    Estampa(pintor, pieza, QPoint(x, 0));
  }
}

void TLDisplayExtra::ActualizaMaqueta(const Maqueta& clave, int mx, int my) {
  claveMaqueta_ = clave;
  elementos_.clear();
  std::map<int, Pieza> piezas;  // pieces that stay on screen are kept, the others dropped
  const int arriba = MuestraSilabaActual ? alturaLinea_ : 0;
  int lineas = LineasUsables(LineasTexto);
  if (lineas == 0) lineas = alturaLinea_ > 0 ? (Bitmap.height() - 2 * my - arriba) / alturaLinea_ : 0;
  if (PistaLetra) {
    const QFontMetrics medidas(fuente_, &Bitmap);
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
      // What starts past the right edge is not seen: however long a line, only what shows is
      // measured and drawn.
      if (x >= Bitmap.width()) continue;
      const QString texto = Visible(silaba.TextoVisible(), medidas, Bitmap.width());
      const int n = static_cast<int>(i);
      elementos_.push_back({n, QPoint(x, arriba + my + (linea - *primera) * alturaLinea_)});
      const auto anterior = piezas_.find(n);
      piezas.emplace(n, anterior != piezas_.end() ? std::move(anterior->second) : HazPieza(texto));
      x += medidas.horizontalAdvance(texto);
    }
  }
  piezas_ = std::move(piezas);
}

TLDisplayExtra::Pieza TLDisplayExtra::HazPieza(const QString& texto) const {
  // The cell's top-left is the origin; Qt places text by its baseline.
  Pieza pieza;
  pieza.glifos.addText(0, ascenso_, fuente_, texto);
  if (pieza.glifos.isEmpty()) return pieza;
  const double borde = Contorno ? grosorContorno_ / 2.0 : 0.0;
  pieza.caja = pieza.glifos.boundingRect().adjusted(-borde, -borde, borde, borde).toAlignedRect().adjusted(-1, -1, 1, 1);
  if (Contorno) {
    pieza.contorno = Lienzo(pieza.caja);
    QPainter pintor(&pieza.contorno);
    pintor.setRenderHint(QPainter::Antialiasing, Suavizado);
    pintor.translate(-pieza.caja.topLeft());
    pintor.strokePath(pieza.glifos, QPen(Qt::black, grosorContorno_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }
  return pieza;
}

void TLDisplayExtra::Colorea(Pieza& pieza, const QColor& color) const {
  pieza.color = color;
  if (pieza.caja.isEmpty()) return;
  pieza.relleno = Lienzo(pieza.caja);
  QPainter pintor(&pieza.relleno);
  pintor.setRenderHint(QPainter::Antialiasing, Suavizado);
  pintor.translate(-pieza.caja.topLeft());
  pintor.fillPath(pieza.glifos, color);
}

void TLDisplayExtra::Estampa(QPainter& pintor, const Pieza& pieza, QPoint celda) const {
  if (pieza.caja.isEmpty()) return;
  const QPoint esquina = celda + pieza.caja.topLeft();
  if (!pieza.contorno.isNull()) pintor.drawImage(esquina, pieza.contorno);
  pintor.drawImage(esquina, pieza.relleno);
}

QColor TLDisplayExtra::ColorDeSilaba(int i) const {
  if (i < SilabaSiguiente) return plataforma::ColorDeBgr(ColorSombra);
  if (AyudaColores && i == SilabaVisibleSiguiente && Progreso < 100) {
    // From red to green as the gap to the awaited syllable passes.
    const int verde = static_cast<int>(Progreso * 255 * 0.01) & 0xFF;
    return QColor(255 - verde, verde, 0);
  }
  return plataforma::ColorDeBgr(ColorLetra);
}

void TLDisplayExtra::AjustaLetra() {
  if (!AjusteAutomatico || Bitmap.isNull() || !Superficie) return;
  const int disponible = Bitmap.width() - 2 * Margen(Superficie->width(), PorcentajeMargenes);
  // A line of more characters than there are pixels fits at no size, whatever the rest holds.
  const QString linea = Primeros(LineaMasLarga, std::max(disponible, 0) + 1);
  for (int tamano = kTamanoMayor; tamano >= kTamanoMenor; tamano -= 2) {
    if (QFontMetrics(Fuente(tamano), &Bitmap).horizontalAdvance(linea) < disponible) {
      TamanoLetra = tamano;
      return;
    }
  }
}

void TLDisplayExtra::LiberaBitmap() {
  Bitmap = QImage();
  fondo_ = QImage();
  letra_.reset();
  claveFondo_.reset();
  claveMaqueta_.reset();
  elementos_.clear();
  piezas_.clear();
  cambiado_ = QRect();
}
