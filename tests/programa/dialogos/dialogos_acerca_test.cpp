// The about box in every language, its links, the splash window and the product picture with
// the desktop icons drawn from it.

#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <memory>

#include "EtiquetaEnlace.h"
#include "ImagenProducto.h"
#include "UnitAcercaDe.h"
#include "UnitSplash.h"
#include "dialogos_comun.h"

namespace {

using namespace dialogos_prueba;

class AcercaDe : public ::testing::Test {
 protected:
  void SetUp() override {
    AseguraAplicacion();
    idiomas.PonIdiomaActual("EN");
    caja = std::make_unique<TAboutBox>(idiomas, [this](const std::string& d) {
      abiertas.push_back(d);
      return abre;
    });
  }
  template <typename T>
  T* Control(const char* nombre) {
    auto* c = caja->findChild<T*>(QString::fromLatin1(nombre));
    EXPECT_NE(c, nullptr) << nombre;
    return c;
  }

  TGestorIdiomas idiomas = IdiomasReales();
  std::vector<std::string> abiertas;
  bool abre = true;
  std::unique_ptr<TAboutBox> caja;
};

TEST_F(AcercaDe, EveryShowingTakesTheTextsOfTheCurrentLanguage) {
  for (const std::string_view codigo : kCodigosIdioma) {
    const std::string c(codigo);
    SCOPED_TRACE(c);
    idiomas.PonIdiomaActual(c);
    auto texto = [&](const char* clave) { return QString::fromStdString(idiomas.DameTextoIdioma(c, clave)); };
    bool visto = false;
    const int resultado = ConDialogoAbierto(
        [&] {
          EXPECT_TRUE(caja->isVisible());
          EXPECT_EQ(caja->windowTitle(), texto("032"));
          EXPECT_EQ(Control<QLabel>("L_Derechos")->text(), texto("033"));
          EXPECT_EQ(Control<QLabel>("L_NombreVersion")->text(), texto("030") + QStringLiteral("\u00ae 4.01"));
          EXPECT_EQ(Control<QPushButton>("OKButton")->text(), texto("036"));
          EXPECT_EQ(Control<QLabel>("Label1")->text(), texto("VT2"));
          EXPECT_EQ(Control<QLabel>("Label2")->text(), texto("VT3"));
          EXPECT_EQ(Control<QLabel>("Copyright")->text(), texto("VT4"));
          visto = true;
          Control<QPushButton>("OKButton")->click();
        },
        [&] { return caja->Ejecuta(); });
    EXPECT_TRUE(visto);
    EXPECT_EQ(resultado, QDialog::Accepted);
  }
  EXPECT_EQ(caja->size(), QSize(422, 232));
  EXPECT_EQ(Control<QLabel>("Copyright")->text(), "© 2026 A Vocalindorex projekt");  // the last, Hungarian
  EXPECT_EQ(Control<QLabel>("Image1")->pixmap().size(), QSize(422, 232));
}

TEST_F(AcercaDe, TheCloseBoxEndsItToo) {
  EXPECT_EQ(ConDialogoAbierto([&] { caja->close(); }, [&] { return caja->Ejecuta(); }), QDialog::Rejected);
}

// Enter goes to whatever has the focus once the box is active: that must be OK, never a link,
// on every showing.
TEST_F(AcercaDe, EnterPressesOkAndOpensNoLink) {
  auto* ok = Control<QPushButton>("OKButton");
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    QWidget* foco = nullptr;
    const int resultado = ConDialogoAbierto(
        [&] {
          // The window manager makes the shown box the active window.
          caja->activateWindow();
          QCoreApplication::processEvents();
          foco = QApplication::focusWidget();
          PulsaEnter(foco != nullptr ? *foco : static_cast<QWidget&>(*caja));
          if (caja->isVisible()) caja->reject();  // Enter did not end it
        },
        [&] { return caja->Ejecuta(); });
    EXPECT_EQ(foco, ok);
    EXPECT_EQ(resultado, QDialog::Accepted);
    EXPECT_TRUE(abiertas.empty());
    // A link that had the focus last time does not keep it.
    Control<EtiquetaEnlace>("LWEB")->setFocus();
  }
}

// A keyboard user who tabs to a link sees where the focus is; the mark goes with the focus.
TEST_F(AcercaDe, ALinkWithTheFocusShowsTheFocusMark) {
  ConDialogoAbierto(
      [&] {
        caja->activateWindow();
        QCoreApplication::processEvents();
        auto* web = Control<EtiquetaEnlace>("LWEB");
        auto* correo = Control<EtiquetaEnlace>("LEmail");
        const QImage webSinFoco = web->grab().toImage();
        const QImage correoSinFoco = correo->grab().toImage();
        PulsaTab();  // from OK round to the first link
        ASSERT_TRUE(web->hasFocus());
        EXPECT_NE(web->grab().toImage(), webSinFoco);
        EXPECT_EQ(correo->grab().toImage(), correoSinFoco);
        PulsaTab();
        ASSERT_TRUE(correo->hasFocus());
        EXPECT_EQ(web->grab().toImage(), webSinFoco);
        EXPECT_NE(correo->grab().toImage(), correoSinFoco);
        caja->reject();
      },
      [&] { return caja->Ejecuta(); });
}

TEST_F(AcercaDe, LinksOpenTheWebPageAndANewMail) {
  auto* web = Control<EtiquetaEnlace>("LWEB");
  auto* correo = Control<EtiquetaEnlace>("LEmail");
  EXPECT_EQ(web->toolTip(), "https://vocalindorex.example.org/");
  EXPECT_EQ(correo->toolTip(), "vocalindorex@example.org");
  web->Pulsa();
  correo->Pulsa();
  EXPECT_EQ(abiertas, (std::vector<std::string>{"https://vocalindorex.example.org/", "mailto:vocalindorex@example.org"}));
  // A desktop that cannot open them shows nothing and the box goes on.
  abre = false;
  web->Pulsa();
  EXPECT_EQ(abiertas.size(), 3u);
}

TEST(Splash, ShowsThePictureAndTheNoticeWithoutABorder) {
  AseguraAplicacion();
  TSplashScreen splash;
  EXPECT_EQ(splash.size(), QSize(421, 232));
  EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
  auto* imagen = splash.findChild<QLabel*>(QStringLiteral("Image1"));
  auto* aviso = splash.findChild<QLabel*>(QStringLiteral("Label1"));
  ASSERT_NE(imagen, nullptr);
  ASSERT_NE(aviso, nullptr);
  EXPECT_EQ(imagen->pixmap().size(), QSize(421, 232));
  EXPECT_TRUE(aviso->text().contains(QStringLiteral("Vocalindorex")));
  splash.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(splash.isVisible());
  splash.hide();
}

// How far apart two pictures of one size are: the mean difference of their channels, 0 to 255.
double Diferencia(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32);
  double suma = 0;
  for (int f = 0; f < x.height(); ++f)
    for (int c = 0; c < x.width(); ++c) {
      const QRgb p = x.pixel(c, f);
      const QRgb q = y.pixel(c, f);
      suma += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
              std::abs(qAlpha(p) - qAlpha(q));
    }
  return suma / (4.0 * x.width() * x.height());
}

TEST(ImagenProducto, TheIconIsOpaqueInsideTransparentAtTheCornersAndMatchesTheShippedFiles) {
  AseguraAplicacion();
  for (const int lado : {48, 256}) {
    SCOPED_TRACE(lado);
    const QImage icono = DibujaIconoProducto(lado);
    ASSERT_EQ(icono.size(), QSize(lado, lado));
    EXPECT_EQ(qAlpha(icono.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icono.pixel(lado / 2, lado / 2)), 255);
    const auto archivo = CarpetaDatos() / "escritorio" / ("vocalindorex-" + std::to_string(lado) + ".png");
    const QImage enviado(QString::fromStdString(archivo.string()));
    ASSERT_FALSE(enviado.isNull()) << archivo;
    ASSERT_EQ(enviado.size(), QSize(lado, lado));
    EXPECT_TRUE(enviado.hasAlphaChannel());
    // The shipped icons are this drawing; regenerate them with the tool generaicono after a change.
    EXPECT_LT(Diferencia(icono, enviado), 2.0);
  }
}

TEST(ImagenProducto, ThePictureIsNotBlankAndScales) {
  AseguraAplicacion();
  const QImage imagen = DibujaImagenProducto();
  ASSERT_EQ(imagen.size(), QSize(421, 232));
  EXPECT_EQ(qAlpha(imagen.pixel(0, 0)), 255);
  EXPECT_NE(imagen.pixel(10, 10), imagen.pixel(410, 220));  // a gradient, not one colour
  EXPECT_EQ(DibujaImagenProducto(842, 464).size(), QSize(842, 464));
  EXPECT_EQ(DibujaImagenProducto(0, -3).size(), QSize(1, 1));
}

}  // namespace
