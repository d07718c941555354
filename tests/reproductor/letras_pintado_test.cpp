// Lyrics rendering, probed pixel by pixel on the off-screen image: antialiasing off and one
// pinned font (DejaVu Sans), so every probed pixel has an exact colour. The full block glyph
// gives solid areas to probe.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "letras_comun.h"

namespace {

using letras::Cancion;
using letras::Display;
using letras::Silaba;

const std::string kBloque = "\u2588";
constexpr int kAncho = 640;
constexpr int kAlto = 480;
// Colours as the display takes them (0x00BBGGRR) and as the image holds them.
constexpr std::uint32_t kFondo = 0x804020;
constexpr std::uint32_t kLetra = 0xFFFFFF;
constexpr std::uint32_t kSombra = 0xFF0000;
const QColor kFondoQt(0x20, 0x40, 0x80);
const QColor kLetraQt(255, 255, 255);
const QColor kSombraQt(0, 0, 255);

// A song whose syllables have these texts, 10 ticks apart, filled up to a lyrics track with
// empty syllables.
std::unique_ptr<Cancion> CancionDe(const std::vector<std::string>& textos) {
  std::vector<Silaba> silabas;
  for (const auto& t : textos) silabas.push_back({static_cast<std::uint32_t>(10 * silabas.size()), t});
  while (silabas.size() < 17) silabas.push_back({static_cast<std::uint32_t>(10 * silabas.size()), ""});
  return std::make_unique<Cancion>(silabas);
}

// The paint box of the main window: its paint event asks the display to paint.
class CajaPintura : public QWidget {
 public:
  using QWidget::QWidget;
  TLyricDisplay* display = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (display) display->Pinta();
  }
};

class Pintado : public testing::Test {
 protected:
  void SetUp() override {
    prueba::AseguraAplicacion();
    ventana_ = std::make_unique<QWidget>();
    ventana_->resize(kAncho, kAlto);
    caja_ = std::make_unique<CajaPintura>(ventana_.get());
    caja_->setGeometry(0, 0, kAncho, kAlto);
    ventana_->show();
    d_ = std::make_unique<Display>(ventana_.get(), caja_.get());
    d_->SinSuavizado();
    d_->TipoLetra = "DejaVu Sans";
    d_->Contorno = false;
    d_->MuestraSilabaActual = false;
    d_->ColorFondo = kFondo;
    d_->ColorLetra = kLetra;
    d_->ColorSombra = kSombra;
  }

  void Asocia(const std::vector<std::string>& textos) {
    cancion_ = CancionDe(textos);
    d_->AsociaCancion(cancion_->archivo());
    d_->Reinicia();
  }

  // The font as the display makes it at the current size.
  QFont Fuente() const {
    QFont f("DejaVu Sans");
    f.setPixelSize(static_cast<int>(std::lround(d_->TamanoLetra * 96.0 / 72.0)));
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
  }
  int Alto() const { return QFontMetrics(Fuente()).height(); }
  int Avance(const std::string& t) const { return QFontMetrics(Fuente()).horizontalAdvance(QString::fromStdString(t)); }

  QColor Pixel(int x, int y) const { return QColor(d_->Bitmap.pixel(x, y)); }
  // Whether anything but the background was painted in the rectangle.
  bool HayTinta(const QRect& zona) const {
    for (int y = zona.top(); y <= zona.bottom(); ++y)
      for (int x = zona.left(); x <= zona.right(); ++x)
        if (Pixel(x, y) != kFondoQt) return true;
    return false;
  }
  QRect Tinta() const {
    QRect r;
    for (int y = 0; y < d_->Bitmap.height(); ++y)
      for (int x = 0; x < d_->Bitmap.width(); ++x)
        if (Pixel(x, y) != kFondoQt) r |= QRect(x, y, 1, 1);
    return r;
  }

  std::unique_ptr<QWidget> ventana_;
  std::unique_ptr<CajaPintura> caja_;
  std::unique_ptr<Display> d_;
  std::unique_ptr<Cancion> cancion_;
};

TEST_F(Pintado, LaFuenteFijadaEstaDisponible) {
  EXPECT_EQ(QFontInfo(Fuente()).family(), "DejaVu Sans");
  EXPECT_EQ(Fuente().pixelSize(), 21);  // 16 points at 96 pixels per inch
}

TEST_F(Pintado, LosMargenesApartanElTextoDeLosBordes) {
  d_->PorcentajeMargenes = 10;  // 64 and 48 pixels
  Asocia({kBloque + kBloque, "/" + kBloque, "/", "/"});
  d_->Pinta();
  ASSERT_FALSE(d_->Bitmap.isNull());
  const QRect tinta = Tinta();
  ASSERT_TRUE(tinta.isValid());
  EXPECT_GE(tinta.left(), 64);
  EXPECT_LE(tinta.left(), 66);
  EXPECT_GE(tinta.top(), 48);
  EXPECT_LT(tinta.top(), 48 + Alto() / 2);
  EXPECT_TRUE(HayTinta(QRect(64, 48 + Alto() + Alto() / 2, 4, 1)));  // the second line
}

struct CasoLineas {
  int lineasTexto;
  int margen;
  int lineas;
};

class LineasPorPantalla : public Pintado, public testing::WithParamInterface<CasoLineas> {};

TEST_P(LineasPorPantalla, CabenLasQueDiceLaAlturaDeLinea) {
  const auto c = GetParam();
  ASSERT_EQ(Alto(), 25);
  std::vector<std::string> textos{kBloque};
  for (int i = 1; i < 30; ++i) textos.push_back("/" + kBloque);
  d_->LineasTexto = c.lineasTexto;
  d_->PorcentajeMargenes = c.margen;
  Asocia(textos);
  d_->Pinta();
  const int mx = kAncho * c.margen / 100;
  const int my = kAlto * c.margen / 100;
  int pintadas = 0;
  for (int k = 0; my + k * 25 + 12 < kAlto; ++k)
    if (Pixel(mx + 2, my + k * 25 + 12) == kLetraQt) ++pintadas;
  EXPECT_EQ(pintadas, c.lineas);
}

INSTANTIATE_TEST_SUITE_P(Letras, LineasPorPantalla,
                         testing::Values(CasoLineas{0, 0, 19},   // 480 / 25
                                         CasoLineas{0, 10, 15},  // (480 - 96) / 25
                                         CasoLineas{4, 0, 4}));

// Lines per screen from a stored style may be anything: negative counts as "as many as fit".
INSTANTIATE_TEST_SUITE_P(ValoresGuardados, LineasPorPantalla,
                         testing::Values(CasoLineas{-3, 0, 19}, CasoLineas{INT_MIN, 0, 19},
                                         CasoLineas{INT_MAX, 0, 19}, CasoLineas{9, 0, 9}));

// Font size, margins and timing from a stored style may hold any number: the display draws
// with each brought into its range, never growing without bound nor overflowing.
TEST_F(Pintado, LosValoresGuardadosFueraDeRangoSeLlevanASuRango) {
  const struct {
    int tamano, margen, ajuste;
    int tamanoUsado, margenUsado, ajusteUsado;
  } casos[] = {
      {100000, 6, 0, 200, 6, 0},
      {INT_MAX, INT_MAX, INT_MAX, 200, 20, 5},
      {INT_MIN, INT_MIN, INT_MIN, 4, 0, -5},
      {-16, -1, -6, 4, 0, -5},
      {16, 21, 6, 16, 20, 5},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tamano);
    d_->TamanoLetra = c.tamano;
    d_->PorcentajeMargenes = c.margen;
    Asocia({kBloque, "/", "/", "/"});
    d_->Pinta();
    ASSERT_FALSE(d_->Bitmap.isNull());
    QFont usada("DejaVu Sans");
    usada.setPixelSize(static_cast<int>(std::lround(c.tamanoUsado * 96.0 / 72.0)));
    usada.setStyleStrategy(QFont::NoAntialias);
    const int alto = QFontMetrics(usada).height();
    const int mx = kAncho * c.margenUsado / 100;
    const int my = kAlto * c.margenUsado / 100;
    const QRect tinta = Tinta();
    ASSERT_TRUE(tinta.isValid());
    // Large glyphs reach a little past their cell.
    const int holgura = 3 + alto / 16;
    EXPECT_NEAR(tinta.left(), mx, holgura);
    EXPECT_GE(tinta.top(), my - holgura);
    EXPECT_LE(tinta.top(), my + alto / 2);
    EXPECT_NEAR(tinta.height(), alto, alto / 4 + 2);

    // The highlight's lead as with the nearest setting in range.
    const auto pasadas = [&](int ajuste) {
      d_->AjusteTiempo = ajuste;
      d_->Reinicia();
      bool cambiado = false;
      d_->AvanzaTicks(5, 100, 120.0f, cambiado);
      return d_->SilabasPasadas();
    };
    EXPECT_EQ(pasadas(c.ajuste), pasadas(c.ajusteUsado));
  }
}

TEST_F(Pintado, LaPrimeraLineaEsLaDeLaUltimaSilabaCantadaYUnSaltoDePaginaDejaUnaVacia) {
  d_->LineasTexto = 4;
  Asocia({kBloque, "/" + kBloque, "/" + kBloque, "\\" + kBloque, "/" + kBloque});
  d_->SilabaSiguiente = 2;
  d_->LineaActual = 1;
  d_->Pinta();
  const int h = Alto();
  EXPECT_EQ(Pixel(2, h / 2), kSombraQt);  // line 1, sung
  EXPECT_EQ(Pixel(2, h + h / 2), kLetraQt);
  EXPECT_FALSE(HayTinta(QRect(0, 2 * h, kAncho, h)));  // the empty line of the page break
  EXPECT_EQ(Pixel(2, 3 * h + h / 2), kLetraQt);
  EXPECT_FALSE(HayTinta(QRect(0, 4 * h, kAncho, kAlto - 4 * h)));  // four lines only
}

// What lies past the right edge is never seen, and is neither measured nor drawn: a syllable of
// hundreds of thousands of characters, or a line of a million syllables (shaping all of it
// took gigabytes), shows as far as the edge, and the line after it as usual.
TEST_F(Pintado, LoQuePasaDelBordeDerechoNoSeMideNiSeDibuja) {
  std::string larga;
  for (int i = 0; i < 300000; ++i) larga += kBloque;
  // The first syllable ends with a blank, so the others are left as they are.
  std::vector<std::string> muchas{"x "};
  muchas.insert(muchas.end(), 999000, kBloque);
  muchas.push_back("/" + kBloque);
  const std::vector<std::string> casos[] = {{"x ", larga, "/" + kBloque}, muchas};
  for (const auto& textos : casos) {
    SCOPED_TRACE(textos.size());
    d_->LineasTexto = 2;
    Asocia(textos);
    d_->Pinta();
    const int h = Alto();
    EXPECT_TRUE(HayTinta(QRect(kAncho - 8, 0, 8, h)));
    EXPECT_EQ(Pixel(2, h + h / 2), kLetraQt);
    EXPECT_FALSE(HayTinta(QRect(0, 2 * h, kAncho, kAlto - 2 * h)));
  }
}

// Lines of one syllable wider than the image, five passing on every tick, four lines a screen:
// a tick draws at most one new syllable, whatever passed, so the window keeps answering. The
// screen begun is finished before a newer one is begun, and once the ticks stop midway (Stop),
// the paint events finish the last one: it is the same image a paint of everything gives.
TEST_F(Pintado, LineasQuePasanMasDeprisaDeLoQueSeDibujanSeMuestranSinRetenerLaVentana) {
  caja_->display = d_.get();
  d_->Contorno = true;
  d_->LineasTexto = 4;
  std::vector<std::string> textos;
  for (int i = 0; i < 200; ++i) textos.push_back("/" + std::string(60, static_cast<char>('a' + i % 26)));
  Asocia(textos);
  d_->Pinta();
  const QImage inicial = d_->Bitmap.copy();
  bool cambio = false;
  for (std::int64_t posicion = 806; d_->SilabasPasadas() < 102; posicion += 50) {
    bool cambiado = false;
    d_->AvanzaTicks(posicion, 100, 120.0f, cambiado);
    const auto antes = d_->PiezasHechas;
    d_->Pinta();
    ASSERT_LE(d_->PiezasHechas - antes, 1) << posicion;
    cambio = cambio || d_->Bitmap != inicial;
  }
  EXPECT_TRUE(cambio);  // finished screens were shown while the lines passed
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  const QImage ultima = d_->Bitmap.copy();
  d_->LiberaBitmap();
  d_->Pinta();
  EXPECT_EQ(ultima, d_->Bitmap);
  EXPECT_TRUE(HayTinta(QRect(0, 0, kAncho, Alto())));
}

// A line of a million empty syllables between two words: what shows nothing is neither laid
// out nor recoloured, so a paint looks at the few syllables that show, at Play and on every
// tick while the empty ones pass, and no piece is made for them.
TEST_F(Pintado, UnaLineaDeSilabasVaciasNoSeRecorreEnCadaTick) {
  caja_->display = d_.get();
  d_->LineasTexto = 4;
  std::vector<std::string> textos{"x "};  // a blank: the empty syllables stay empty
  textos.insert(textos.end(), 999992, "");
  textos.push_back("y ");
  textos.push_back("/z ");
  Asocia(textos);
  auto miradas = d_->SilabasMiradas;
  d_->Pinta();
  EXPECT_LE(d_->SilabasMiradas - miradas, 8);
  const int h = Alto();
  EXPECT_TRUE(HayTinta(QRect(Avance("x "), 0, kAncho - Avance("x "), h)));  // "y", after "x"
  EXPECT_TRUE(HayTinta(QRect(0, h, kAncho, h)));             // "z"
  // Syllables 10 ticks apart, ticks 50 apart: at the start, amid the run and at its end.
  for (const std::int64_t desde : {0, 5000000, 9999000}) {
    for (std::int64_t posicion = desde + 806; posicion < desde + 1806; posicion += 50) {
      bool cambiado = false;
      d_->AvanzaTicks(posicion, 100, 120.0f, cambiado);
      miradas = d_->SilabasMiradas;
      d_->Pinta();
      ASSERT_LE(d_->SilabasMiradas - miradas, 8) << posicion;
    }
  }
  EXPECT_GT(d_->SilabasPasadas(), 999000);
  EXPECT_LE(d_->PiezasHechas, 3);
}

struct CasoColor {
  int progreso;
  bool ayuda;
  QColor esperado;
};

class ColorDeEspera : public Pintado, public testing::WithParamInterface<CasoColor> {};

TEST_P(ColorDeEspera, VaDeRojoAVerdeSegunElProgreso) {
  const auto c = GetParam();
  std::vector<std::string> textos(14, kBloque + " ");
  textos.insert(textos.end(), {"/", "/", "/"});
  d_->AyudaColores = c.ayuda;
  Asocia(textos);
  d_->SilabaSiguiente = 2;
  d_->SilabaVisibleSiguiente = 2;
  d_->Progreso = c.progreso;
  d_->Pinta();
  const int paso = Avance(kBloque + " ");
  const int centro = Avance(kBloque) / 2;
  const int y = Alto() / 2;
  EXPECT_EQ(Pixel(centro, y), kSombraQt);
  EXPECT_EQ(Pixel(2 * paso + centro, y), c.esperado);
  EXPECT_EQ(Pixel(3 * paso + centro, y), kLetraQt);
}

INSTANTIATE_TEST_SUITE_P(Letras, ColorDeEspera,
                         testing::Values(CasoColor{0, true, QColor(255, 0, 0)},
                                         CasoColor{50, true, QColor(128, 127, 0)},
                                         CasoColor{99, true, QColor(3, 252, 0)},
                                         CasoColor{100, true, kLetraQt},
                                         CasoColor{50, false, kLetraQt}));

TEST_F(Pintado, TrasAsociarOReiniciarNadaSeColoreaComoCantadoOEsperado) {
  const std::vector<std::string> textos{kBloque + " ", kBloque + " ", kBloque + " ", "/", "/", "/"};
  Asocia(textos);
  const auto avanzado = [&] {
    d_->SilabaSiguiente = 2;
    d_->SilabaVisibleSiguiente = 2;
    d_->Progreso = 50;
  };
  const auto sinColores = [&](const char* cuando) {
    d_->Pinta();
    const int paso = Avance(kBloque + " ");
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Pixel(i * paso + Avance(kBloque) / 2, Alto() / 2), kLetraQt) << cuando << " " << i;
  };
  avanzado();
  d_->Reinicia();
  sinColores("Reinicia");
  avanzado();
  auto otra = CancionDe(textos);
  d_->AsociaCancion(otra->archivo());
  sinColores("AsociaCancion");
}

TEST_F(Pintado, ElContornoEsNegroYSuGrosorCreceConLaLetra) {
  // The pen is centred on the glyph's edge and the fill covers its inner half.
  struct Caso {
    int tamano;
    int pluma;
  };
  for (const auto c : {Caso{16, 4}, Caso{72, 8}}) {
    d_->Contorno = true;
    d_->TamanoLetra = c.tamano;
    d_->PorcentajeMargenes = 10;
    Asocia({kBloque, "/", "/", "/"});
    d_->Pinta();
    const int y = 48 + Alto() / 2;
    int x = 40;
    while (x < kAncho && Pixel(x, y) == kFondoQt) ++x;
    int negros = 0;
    for (; x < kAncho && Pixel(x, y) == QColor(0, 0, 0); ++x) ++negros;
    EXPECT_NEAR(negros, c.pluma / 2, 1) << c.tamano;
    EXPECT_EQ(Pixel(x, y), kLetraQt) << c.tamano;
    d_->LiberaBitmap();
  }
}

TEST_F(Pintado, LaLineaDeArribaVaCentradaYEmpujaLasDemas) {
  d_->MuestraSilabaActual = true;
  Asocia({kBloque, "/" + kBloque, "/", "/"});
  d_->TextoSilabaActual = kBloque;
  d_->Pinta();
  const int h = Alto();
  const int x = (kAncho - Avance(kBloque)) / 2;
  EXPECT_EQ(Pixel(x + Avance(kBloque) / 2, h / 2), kLetraQt);
  EXPECT_EQ(Pixel(x - 2, h / 2), kFondoQt);
  EXPECT_EQ(Pixel(2, h + h / 2), kLetraQt);          // the first line, one line down
  EXPECT_EQ(Pixel(2, 2 * h + h / 2), kLetraQt);      // the second
  EXPECT_FALSE(HayTinta(QRect(0, 0, x - 1, h)));
}

TEST_F(Pintado, ConLaVentanaOcultaNoSePintaNiSeHaceImagen) {
  Asocia({kBloque, "/", "/", "/"});
  ventana_->hide();
  d_->Pinta();
  EXPECT_TRUE(d_->Bitmap.isNull());
  ventana_->show();
  d_->Pinta();
  EXPECT_FALSE(d_->Bitmap.isNull());
}

TEST_F(Pintado, UnaCajaSinAreaOUnaLetraSinTamanoNoRompenNada) {
  Asocia({kBloque, "/", "/", "/"});
  caja_->resize(0, 0);
  d_->Pinta();
  EXPECT_TRUE(d_->Bitmap.isNull());
  caja_->resize(kAncho, kAlto);
  d_->TamanoLetra = 0;
  d_->LineasTexto = 0;
  d_->Pinta();
  EXPECT_FALSE(d_->Bitmap.isNull());
}

struct CasoImagen {
  QSize tamano;
  QPoint origen;  // where the picture's corner lands on the 640 x 480 image
};

class ImagenDeFondo : public Pintado, public testing::WithParamInterface<CasoImagen> {};

TEST_P(ImagenDeFondo, VaCentradaOCortadaPorLosBordes) {
  const auto c = GetParam();
  QImage imagen(c.tamano, QImage::Format_RGB32);
  for (int y = 0; y < imagen.height(); ++y)
    for (int x = 0; x < imagen.width(); ++x) imagen.setPixelColor(x, y, QColor(x % 200, y % 200, 255));
  d_->ImagenFondo = &imagen;
  d_->Pinta();
  const QRect dentro = QRect(c.origen, c.tamano).intersected(QRect(0, 0, kAncho, kAlto));
  for (const QPoint p : {dentro.topLeft(), dentro.bottomRight(), dentro.topRight(), dentro.bottomLeft()})
    EXPECT_EQ(Pixel(p.x(), p.y()), imagen.pixelColor(p - c.origen)) << p.x() << "," << p.y();
  // Just outside the picture, the background.
  const QRect lienzo(0, 0, kAncho, kAlto);
  for (const QPoint p : {dentro.topLeft() - QPoint(1, 0), dentro.topLeft() - QPoint(0, 1),
                         dentro.bottomRight() + QPoint(1, 0), dentro.bottomRight() + QPoint(0, 1)}) {
    if (lienzo.contains(p)) {
      EXPECT_EQ(Pixel(p.x(), p.y()), kFondoQt) << p.x() << "," << p.y();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Letras, ImagenDeFondo,
                         testing::Values(CasoImagen{{100, 50}, {270, 215}},
                                         CasoImagen{{800, 600}, {0, 0}},
                                         CasoImagen{{800, 100}, {0, 190}},
                                         CasoImagen{{101, 481}, {270, 0}}));

TEST_F(Pintado, ElTamanoAutomaticoEligeElMayorQueCabe) {
  d_->AjusteAutomatico = true;
  Asocia({"Hola ", "/", "/", "/"});
  d_->Pinta();
  EXPECT_EQ(d_->TamanoLetra, 72);  // a short line fits at the largest size

  const std::string larga = std::string(20, 'M') + " ";
  Asocia({larga, "/", "/", "/"});  // attaching adjusts again, the image exists
  const int elegido = d_->TamanoLetra;
  EXPECT_LT(elegido, 72);
  EXPECT_EQ(elegido % 2, 0);
  EXPECT_LT(Avance(larga), kAncho);
  d_->TamanoLetra += 2;
  EXPECT_GE(Avance(larga), kAncho);

  d_->TamanoLetra = 20;  // a paint keeps the size until the image is made again
  d_->Pinta();
  EXPECT_EQ(d_->TamanoLetra, 20);
  d_->LiberaBitmap();
  d_->Pinta();
  EXPECT_EQ(d_->TamanoLetra, elegido);
}

TEST_F(Pintado, ElTamanoAutomaticoNoCambiaCuandoNadaCabeYEligeElMayorSinLetra) {
  d_->AjusteAutomatico = true;
  d_->TamanoLetra = 16;
  Asocia({std::string(300, 'M'), "/", "/", "/"});
  d_->Pinta();
  EXPECT_EQ(d_->TamanoLetra, 16);

  auto sinLetra = std::make_unique<Cancion>(letras::Repetidas(16, "la "));
  d_->AsociaCancion(sinLetra->archivo());
  EXPECT_EQ(d_->TamanoLetra, 72);
}

TEST_F(Pintado, LaImagenSeMuestraEnElEventoDePintadoDeLaCaja) {
  caja_->display = d_.get();
  Asocia({kBloque, "/" + kBloque, "/", "/"});
  d_->Pinta();  // on the tick: composed, shown at the next paint event
  const QImage compuesta = d_->Bitmap.copy();
  const QImage mostrada = caja_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(mostrada, compuesta);

  d_->ColorFondo = 0x00FF00;  // a repaint of the window composes afresh
  const QImage repintada = caja_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(QColor(repintada.pixel(kAncho - 1, kAlto - 1)), QColor(0, 255, 0));
}

TEST_F(Pintado, PintarSoloLoQueCambiaDaLaMismaImagenQuePintarloTodo) {
  // Antialiased and outlined, as the main window shows it.
  Display d(ventana_.get(), caja_.get());
  d.TipoLetra = "DejaVu Sans";
  d.TamanoLetra = 28;
  d.LineasTexto = 0;
  d.MuestraSilabaActual = false;
  d.PorcentajeMargenes = 5;
  QImage imagen(300, 200, QImage::Format_RGB32);
  imagen.fill(QColor(10, 120, 60));
  d.ImagenFondo = &imagen;
  std::vector<std::string> textos;
  // Blocks touch their neighbours, so a neighbour's outline lies over a recoloured syllable.
  for (int i = 0; i < 40; ++i) textos.push_back((i % 4 == 0 ? "/" : "") + (i % 2 ? "ta " : kBloque));
  const auto cancion = CancionDe(textos);
  d.AsociaCancion(cancion->archivo());
  d.Reinicia();
  d.Pinta();

  const std::vector<std::pair<const char*, std::function<void()>>> cambios{
      {"awaited", [&] { d.SilabaVisibleSiguiente = 3, d.Progreso = 30; }},
      {"progress", [&] { d.Progreso = 80; }},
      {"sung", [&] { d.SilabaSiguiente = 4, d.SilabaVisibleSiguiente = 4, d.Progreso = 10; }},
      {"line", [&] { d.LineaActual = 1; }},
      {"sung colour", [&] { d.ColorSombra = 0x00FF00; }},
      {"colour help off", [&] { d.AyudaColores = false; }},
      {"top line", [&] { d.MuestraSilabaActual = true, d.TextoSilabaActual = "ta "; }},
      {"picture", [&] { imagen.fill(QColor(200, 20, 20)); }},
      {"size", [&] { d.TamanoLetra = 20; }},
      {"detach", [&] { d.DesasociaCancion(); }},
  };
  for (const auto& [nombre, cambia] : cambios) {
    cambia();
    d.Pinta();
    const QImage parcial = d.Bitmap.copy();
    d.LiberaBitmap();
    d.Pinta();
    EXPECT_EQ(parcial, d.Bitmap) << nombre;
  }
}

}  // namespace
