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

// The shortest start of `q` that reaches past `ancho` pixels, given that all of `q` does.
QString HastaElBorde(const QString& q, const QFontMetrics& medidas, int ancho) {
  qsizetype corto = 0;         // left(corto) does not reach past the edge
  qsizetype largo = q.size();  // left(largo) does
  while (largo - corto > 1) {
    const qsizetype medio = corto + (largo - corto) / 2;
    (medidas.horizontalAdvance(q.left(medio)) > ancho ? largo : corto) = medio;
  }
  return q.left(largo);
}

// The start of a text that reaches past `ancho` pixels from where it begins, or all of it:
// what lies further is off the display wherever the text begins, so a syllable longer than the
// display is measured and drawn only so far. No character shows in less than a pixel.
QString Visible(std::string_view texto, const QFontMetrics& medidas, int ancho) {
  const qsizetype maximo = std::max(ancho, 0) + 1;
  const QString q = Primeros(texto, maximo);
  if (q.size() < maximo) return q;
  return HastaElBorde(q, medidas, ancho);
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
  const bool pendienteAlEmpezar = pendiente_.has_value();
  if (!Compone()) return;
  // A widget can be painted on only inside its paint event.
  const bool enPintado = Superficie->testAttribute(Qt::WA_WState_InPaintEvent);
  if (enPintado) Muestra();
  // A paint event shows only the part it was asked for: what it composed elsewhere, such as a
  // screen it finished, is shown by the paint it asks for.
  if (!cambiado_.isEmpty() && (!enPintado || pendienteAlEmpezar)) Superficie->update(cambiado_);
  cambiado_ = QRect();
  // A screen not yet finished is drawn on in a later paint, even when no tick asks for one;
  // that paint shows nothing new until it is finished.
  if (pendiente_) Superficie->update(0, 0, 1, 1);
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
  if (claveMaqueta_ == maqueta) {
    pendiente_.reset();
    hechas_.clear();
  } else if (ActualizaMaqueta(maqueta, mx, my)) {
    completo = true;
  }

  std::vector<QRect> recoloreadas;
  SilabasMiradas += static_cast<std::int64_t>(elementos_.size());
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

bool TLDisplayExtra::Maqueta::MismaSalvoLinea(const Maqueta& otra) const {
  Maqueta misma = otra;
  misma.lineaActual = lineaActual;
  return misma == *this;
}

bool TLDisplayExtra::ActualizaMaqueta(const Maqueta& clave, int mx, int my) {
  // Anything but the line changed: the screen is drawn anew at once, as a new style or size is.
  const bool avanza = claveMaqueta_ && claveMaqueta_->MismaSalvoLinea(clave);
  if (!avanza) {
    pendiente_.reset();
    hechas_.clear();
  }
  if (!pendiente_) {
    pendiente_ = Planifica(clave, mx, my);
    SilabasMiradas += pendiente_->miradas;
  }
  if (!HazPiezas(!avanza)) return false;
  claveMaqueta_ = pendiente_->clave;
  elementos_ = std::move(pendiente_->elementos);
  std::map<int, Pieza> piezas;  // pieces that stay on screen are kept, the others dropped
  for (const auto& e : elementos_) {
    auto de = piezas_.find(e.silaba);
    if (de == piezas_.end()) de = hechas_.find(e.silaba);
    piezas.emplace(e.silaba, std::move(de->second));
  }
  piezas_ = std::move(piezas);
  pendiente_.reset();
  hechas_.clear();
  return true;
}

TLDisplayExtra::Plano TLDisplayExtra::Planifica(const Maqueta& clave, int mx, int my) const {
  Plano plano{clave, {}, {}, {}, 0};
  if (!PistaLetra) return plano;
  const int arriba = MuestraSilabaActual ? alturaLinea_ : 0;
  int lineas = LineasUsables(LineasTexto);
  if (lineas == 0) lineas = alturaLinea_ > 0 ? (Bitmap.height() - 2 * my - arriba) / alturaLinea_ : 0;
  const QFontMetrics medidas(fuente_, &Bitmap);
  const int total = static_cast<int>(PistaLetra->Silabas.size());
  const auto [primera, desde] = PrimeraDesde(clave.lineaActual);
  int linea = primera;
  int x = mx;
  for (int i = desde; i < total; ++i) {
    ++plano.miradas;
    const TEvento& silaba = *PistaLetra->Silabas[static_cast<std::size_t>(i)];
    // What shows nothing is not laid out: a run of empty syllables is passed over at once.
    if (silaba.TextoVisible().empty() && PasosDeLinea(silaba) == 0) {
      i = FinDeRacha(i) - 1;
      continue;
    }
    if (const int pasos = PasosDeLinea(silaba); pasos > 0 && i > desde) {
      linea += pasos;
      x = mx;
    }
    if (linea - primera >= lineas) break;
    // What starts past the right edge is not seen: however long a line, only what shows is
    // measured and drawn, and the rest of the line is passed over.
    if (x >= Bitmap.width()) {
      i = SiguienteLinea(i) - 1;
      continue;
    }
    QString texto = Visible(silaba.TextoVisible(), medidas, Bitmap.width());
    int ancho = medidas.horizontalAdvance(texto);
    // Fewer characters than pixels may still reach past the edge: a piece is never drawn wider
    // than the image, and what follows it on the line starts past the edge all the same.
    if (ancho > Bitmap.width()) {
      texto = HastaElBorde(texto, medidas, Bitmap.width());
      ancho = medidas.horizontalAdvance(texto);
    }
    plano.elementos.push_back({i, QPoint(x, arriba + my + (linea - primera) * alturaLinea_)});
    plano.textos.push_back(texto);
    plano.anchos.push_back(ancho);
    x += ancho;
  }
  return plano;
}

bool TLDisplayExtra::HazPiezas(bool todas) {
  // What a piece costs grows with the area of its text; one line across the image is allowed,
  // and at least one piece, so that every screen is finished.
  const std::int64_t presupuesto = static_cast<std::int64_t>(Bitmap.width()) * alturaLinea_;
  std::int64_t gastado = 0;
  const Plano& plano = *pendiente_;
  for (std::size_t k = 0; k < plano.elementos.size(); ++k) {
    const int n = plano.elementos[k].silaba;
    if (piezas_.contains(n) || hechas_.contains(n)) continue;
    const std::int64_t coste = static_cast<std::int64_t>(std::max(plano.anchos[k], 1)) * alturaLinea_;
    if (!todas && gastado > 0 && gastado + coste > presupuesto) return false;
    hechas_.emplace(n, HazPieza(plano.textos[k]));
    ++PiezasHechas;
    gastado += coste;
  }
  return true;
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
  pendiente_.reset();
  hechas_.clear();
  cambiado_ = QRect();
}
