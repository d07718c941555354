// Display style combinations: applied at start-up and by choice, created, saved over and
// deleted, the built-in one kept, bad stored values reported; the editor changes the display
// at once.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "AplicacionQt.h"
#include "ColocacionVentana.h"
#include "Config.h"
#include "GestorConfig.h"
#include "LDisplayExtra.h"
#include "VentanaComun.h"
#include "qt/ColorQt.h"
#include "ventana_comun.h"

namespace {

using ventana_prueba::AgregaCombinacion;
using ventana_prueba::AgregaIncorporada;
using ventana_prueba::EntornoVentana;
using ventana_prueba::Qs;

// Adds a combination named `nombre` with all 22 keys, in the order `BCrear` later writes them. The
// tests below read these values back. `CF`, `CL` and `CS` are the background, text and shadow
// colours as BGR integers. `EI` and `ES` set give the italic and strike-through flags. `TAL` 24 is
// the font size, `NL` 3 the line count, `MA` 10 the margin percent, `DX` 700 the width and `AT` -2
// the time adjustment.
void AgregaAzul(TGestorConfig& config, const char* nombre = "Azul") {
  AgregaCombinacion(config, nombre,
                    {{"CF", "16711680"}, {"CL", "255"}, {"CS", "65280"}, {"TL", "DejaVu Serif"},
                     {"EB", "0"}, {"EI", "1"}, {"EU", "0"}, {"ES", "1"}, {"TAL", "24"},
                     {"NL", "3"}, {"AA", "0"}, {"MA", "10"}, {"AY", "0"}, {"MC", "0"},
                     {"PX", "20"}, {"PY", "30"}, {"DX", "700"}, {"DY", "500"}, {"IA", "0"},
                     {"NI", ""}, {"AC", "0"}, {"AT", "-2"}});
}

// Finds the `GEN`/`KAR` record, creating it when absent, so it works on a configuration that has
// none yet. It then writes `nombre` as `COM`, the combination the window applies when it opens.
void PonCombinacionUsada(TGestorConfig& config, const char* nombre) {
  TConfig* general = config.BuscaConfig("GEN", "KAR");
  if (!general) general = &config.AgregaConfig("GEN", "KAR");
  general->PonValor("COM", nombre);
}

std::string Usada(TGestorConfig& config) {
  const TConfig* general = config.BuscaConfig("GEN", "KAR");
  return general ? general->DameValor("COM") : std::string("<none>");
}

// The stored name "azul" matches the record "Azul" although the case differs. The record's own
// spelling then shows in the name box and is written back as the used combination.
TEST(VentanaEstilos, ArranqueAplicaLaCombinacionGuardada) {
  EntornoVentana e;
  e.Abre([&] {
    AgregaIncorporada(e.config);
    AgregaAzul(e.config);
    PonCombinacionUsada(e.config, "azul");  // found without regard to case
  });
  const TLDisplayExtra& d = e.ventana->Display();
  EXPECT_EQ(e.C<QLineEdit>("ECombinacion")->text(), QStringLiteral("Azul"));
  EXPECT_EQ(d.ColorFondo, 16711680u);
  EXPECT_EQ(d.ColorLetra, 255u);
  EXPECT_EQ(d.ColorSombra, 65280u);
  EXPECT_EQ(d.TipoLetra, "DejaVu Serif");
  // `EB` and `EU` are "0" while `EI` and `ES` are "1", so only the italic and strike-through flags
  // are set.
  EXPECT_EQ(d.EstiloLetra, TLDisplayExtra::EstiloCursiva | TLDisplayExtra::EstiloTachado);
  EXPECT_EQ(d.TamanoLetra, 24);
  EXPECT_EQ(d.LineasTexto, 3);
  EXPECT_FALSE(d.AjusteAutomatico);
  EXPECT_EQ(d.PorcentajeMargenes, 10);
  EXPECT_FALSE(d.Contorno);
  EXPECT_FALSE(d.AyudaColores);
  EXPECT_EQ(d.AjusteTiempo, -2);
  EXPECT_FALSE(d.MuestraSilabaActual);
  // The editor controls follow the display: the line list shows 3, `UpDown1` the font size 24 and
  // `UpDown2` the margins 10.
  EXPECT_EQ(e.C<QComboBox>("ComboLineasTexto")->currentText(), QStringLiteral("3"));
  EXPECT_EQ(e.C<QSpinBox>("UpDown1")->value(), 24);
  EXPECT_EQ(e.C<QSpinBox>("UpDown2")->value(), 10);
  // "Azul", not the "azul" stored before opening: the name is rewritten with the record's
  // spelling.
  EXPECT_EQ(Usada(e.config), "Azul");
}

// With no used-combination record, the first combination by name is applied and recorded. "Azul"
// sorts ahead of the built-in "Vocalindorex".
TEST(VentanaEstilos, SinCombinacionUsadaSeAplicaLaPrimeraPorNombre) {
  EntornoVentana e;
  e.Abre([&] {
    AgregaIncorporada(e.config);
    AgregaAzul(e.config);
    // The `if` covers the case where neither helper created the record.
    if (const TConfig* general = e.config.BuscaConfig("GEN", "KAR")) e.config.EliminaConfig(general);
  });
  EXPECT_EQ(e.C<QLineEdit>("ECombinacion")->text(), QStringLiteral("Azul"));
  EXPECT_EQ(Usada(e.config), "Azul");
}

TEST(VentanaEstilos, CrearGuardarEncimaYEliminar) {
  EntornoVentana e;
  e.Abre([&] {
    AgregaIncorporada(e.config);
    AgregaAzul(e.config);
    PonCombinacionUsada(e.config, "Azul");
  });
  auto* nombre = e.C<QLineEdit>("ECombinacion");
  nombre->setText(QStringLiteral("Nueva"));
  // The size stored is the window's when it was created (applying it fits it to the screen).
  const int ancho = e.ventana->width();
  // `BCrear` stores the editor's current values under the typed name, selects it in the list and
  // records it as the used one.
  e.Pulsa("BCrear");
  const TConfig* nueva = e.config.BuscaConfig("VEN", "Nueva");
  ASSERT_NE(nueva, nullptr);
  std::string claves;
  // Each key is followed by a space, trailing space included. The expected string is therefore the
  // exact stored order, the same as `AgregaAzul`'s.
  for (const auto& p : nueva->Propiedades()) claves += p->Clave() + " ";
  EXPECT_EQ(claves, "CF CL CS TL EB EI EU ES TAL NL AA MA AY MC PX PY DX DY IA NI AC AT ");
  EXPECT_EQ(nueva->DameValor("CF"), "16711680");
  EXPECT_EQ(nueva->DameValor("EI"), "1");
  EXPECT_EQ(nueva->DameValor("AT"), "-2");
  EXPECT_EQ(nueva->DameValor("DX"), std::to_string(ancho));
  EXPECT_EQ(e.C<QComboBox>("ComboCombina")->currentText(), QStringLiteral("Nueva"));
  // Three entries: the built-in, "Azul" and "Nueva".
  EXPECT_EQ(e.C<QComboBox>("ComboCombina")->count(), 3);
  EXPECT_EQ(Usada(e.config), "Nueva");

  // The same name again, or one that differs only in case, stores nothing; the second says why.
  const std::size_t registros = e.config.Registros().size();
  // Pressing again with the name already present adds nothing and shows no message. Only the
  // case-only variant below raises `VM6`.
  e.Pulsa("BCrear");
  EXPECT_TRUE(e.dialogos.mensajes.empty());
  nombre->setText(QStringLiteral("NUEVA"));
  e.Pulsa("BCrear");
  EXPECT_EQ(e.config.Registros().size(), registros);
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto, e.Texto("VM6"));
  // An empty name also stores nothing; whether it shows a message is not checked.
  nombre->setText(QString());
  e.Pulsa("BCrear");
  EXPECT_EQ(e.config.Registros().size(), registros);

  // Save over: a colour chosen in the dialog, then the record takes the editor's values.
  e.Elige("ComboCombina", QStringLiteral("Nueva"));
  // The fake colour dialog returns the next queued colour. With an empty queue it acts as
  // cancelled (see the `BColorFondo` press in the last editor test).
  e.dialogos.colores.push_back(0x123456u);
  e.Pulsa("BColorFondo");
  // The display takes the chosen colour at once. The record keeps its old value until `BModifica`
  // is pressed.
  EXPECT_EQ(e.ventana->Display().ColorFondo, 0x123456u);
  EXPECT_EQ(e.config.BuscaConfig("VEN", "Nueva")->DameValor("CF"), "16711680");  // not yet stored
  e.Pulsa("BModifica");
  // The record holds the colour in decimal: 0x123456 is "1193046".
  EXPECT_EQ(e.config.BuscaConfig("VEN", "Nueva")->DameValor("CF"), std::to_string(0x123456));

  // Delete: the first remaining one in name order is applied and recorded.
  e.Pulsa("BEliminar");
  EXPECT_EQ(e.config.BuscaConfig("VEN", "Nueva"), nullptr);
  EXPECT_EQ(e.C<QComboBox>("ComboCombina")->count(), 2);
  EXPECT_EQ(nombre->text(), QStringLiteral("Azul"));
  EXPECT_EQ(Usada(e.config), "Azul");
}

TEST(VentanaEstilos, LaIncorporadaNoSeGuardaEncimaNiSeElimina) {
  EntornoVentana e;
  e.Abre([&] {
    AgregaIncorporada(e.config);
    AgregaAzul(e.config);
    PonCombinacionUsada(e.config, "Vocalindorex");
  });
  // A text colour is chosen and `BModifica` pressed while the built-in is current. Its stored `CL`
  // stays "16777215".
  e.dialogos.colores.push_back(0x00FF00u);
  e.Pulsa("BColorLetra");
  e.Pulsa("BModifica");
  EXPECT_EQ(e.config.BuscaConfig("VEN", "Vocalindorex")->DameValor("CL"), "16777215");
  // Delete also leaves the built-in in place, and neither press shows a message.
  e.Pulsa("BEliminar");
  EXPECT_NE(e.config.BuscaConfig("VEN", "Vocalindorex"), nullptr);
  EXPECT_TRUE(e.dialogos.mensajes.empty());
}

// Centred on the screen, room kept for a title bar, whatever size is stored.
TEST(VentanaEstilos, LaIncorporadaSeColocaCentradaEnLaPantalla) {
  // Each case gives the stored `DX`/`DY` strings and the size expected. A zero field means the
  // screen's width, or its height less 30. Trace: "600","5000" keeps width 600 but clips the
  // height. "0","-5" and "-700","0" both fall back to the 800×600 default.
  const struct {
    const char* dx;
    const char* dy;
    int ancho;  // 0: the screen's
    int alto;   // 0: the screen's less the title bar
  } casos[] = {{"600", "5000", 600, 0}, {"0", "-5", 800, 600}, {"-700", "0", 800, 600}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.dx) + "x" + c.dy);
    EntornoVentana e;
    e.Abre([&] {
      AgregaIncorporada(e.config);
      e.config.BuscaConfig("VEN", "Vocalindorex")->PonValor("DX", c.dx);
      e.config.BuscaConfig("VEN", "Vocalindorex")->PonValor("DY", c.dy);
      PonCombinacionUsada(e.config, "Vocalindorex");
    }, true);
    const QRect pantalla = e.ventana->screen()->availableGeometry();
    const int ancho = c.ancho > 0 ? c.ancho : pantalla.width();
    // The 30 is the title-bar allowance, the same as the `{0, 30}` frame in the `EncajaVentana`
    // cases.
    const int alto = c.alto > 0 ? c.alto : pantalla.height() - 30;
    EXPECT_EQ(e.ventana->size(), QSize(ancho, alto));
    // The place is the frame's; a window without a platform window may report a frame margin.
    EXPECT_NEAR(e.ventana->x(), pantalla.x() + (pantalla.width() - ancho) / 2, 4);
    EXPECT_NEAR(e.ventana->y(), pantalla.y() + (pantalla.height() - 30 - alto) / 2, 4);
  }
}

// `PX` 9000 and `PY` -7000 lie off the screen, so the window is moved until it overlaps the
// available area. The width stays `Azul`'s 700, so only the place changes.
TEST(VentanaEstilos, UnaPosicionFueraDeTodaPantallaVuelveAElla) {
  EntornoVentana e;
  e.Abre([&] {
    AgregaAzul(e.config);
    e.config.BuscaConfig("VEN", "Azul")->PonValor("PX", "9000");
    e.config.BuscaConfig("VEN", "Azul")->PonValor("PY", "-7000");
    PonCombinacionUsada(e.config, "Azul");
  }, true);
  const QRect area = e.ventana->screen()->availableGeometry();
  EXPECT_TRUE(area.intersects(e.ventana->geometry()));
  EXPECT_EQ(e.ventana->width(), 700);
}

// Stored numbers of any size: the window is whole on the screen, no smaller than its minimum,
// and the display paints with the style's sizes brought into range.
TEST(VentanaEstilos, NumerosGuardadosExtremosDejanLaVentanaEnPantallaYSePinta) {
  // These are the decimal strings of the `int` limits, so the stored text is as large or as small
  // as an `int` can be read.
  const std::string maximo = std::to_string(INT_MAX);
  const std::string minimo = std::to_string(INT_MIN);
  const struct {
    const char* caso;
    std::string tal, nl, ma, px, py, dx, dy;
  } casos[] = {
      {"largest", maximo, maximo, maximo, maximo, maximo, maximo, maximo},
      {"smallest", minimo, minimo, minimo, minimo, minimo, minimo, minimo},
      {"negative", "-16", "-1", "-6", "-50", "-40", "-700", "-500"},
      {"huge", "100000", "1000", "1000", "2000000000", "2000000000", "2560", "1600"},
      {"larger than the screen", "24", "3", "10", "0", "0", "2560", "1600"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EntornoVentana e;
    e.Abre([&] {
      AgregaAzul(e.config);
      TConfig& azul = *e.config.BuscaConfig("VEN", "Azul");
      // Only the seven numeric keys are overwritten; the rest keep `AgregaAzul`'s values.
      for (const auto& [clave, valor] : {std::pair{"TAL", c.tal}, {"NL", c.nl}, {"MA", c.ma}, {"PX", c.px},
                                         {"PY", c.py}, {"DX", c.dx}, {"DY", c.dy}})
        azul.PonValor(clave, valor);
      PonCombinacionUsada(e.config, "Azul");
    }, true);
    // Extreme numbers are still valid integers, so none of them raises the bad-value message.
    EXPECT_TRUE(e.dialogos.mensajes.empty());
    const QRect area = e.ventana->screen()->availableGeometry();
    const QRect ventana(e.ventana->pos(), e.ventana->size());
    EXPECT_TRUE(area.contains(ventana)) << ventana.x() << "," << ventana.y() << " " << ventana.width() << "x"
                                        << ventana.height();
    EXPECT_GE(e.ventana->width(), e.ventana->minimumWidth());
    EXPECT_GE(e.ventana->height(), e.ventana->minimumHeight());
    // A size below zero is no size: the window's own, never a corner of its controls.
    if (c.dx.starts_with('-')) {
      EXPECT_EQ(e.ventana->size(), QSize(800, 600));
    }
    // Painting the window paints the lyrics of the loaded song at those sizes.
    EXPECT_FALSE(e.ventana->grab().isNull());
  }
}

// Where a stored place and size put the window, over one or two screens.
TEST(ColocacionVentana, LaVentanaQuedaEnteraEnLaPantallaQueMasSolapa) {
  // `a` and `b` are side by side. The 232×176 minimum and the 800×600 default are passed unchanged
  // to every case. `marco` is the frame's extra width and height, and `a` is also the screen used
  // when none overlaps.
  const QRect a(0, 0, 1280, 1024);
  const QRect b(1280, 0, 1920, 1080);
  const QSize minimo(232, 176);
  const struct {
    const char* caso;
    // These are 64-bit fields, so the `int` limits are passed as they are.
    std::int64_t x, y, ancho, alto;
    std::vector<QRect> pantallas;
    QSize marco;
    QRect esperado;
  } casos[] = {
      {"fits: kept", 20, 30, 700, 500, {a}, {0, 30}, {20, 30, 700, 500}},
      {"larger than the screen", 0, 0, 2560, 1600, {a}, {0, 30}, {0, 0, 1280, 994}},
      {"larger, framed window", 0, 0, 2560, 1600, {a}, {8, 40}, {0, 0, 1272, 984}},
      {"off every screen: centred", 2000000000, 2000000000, 800, 600, {a}, {0, 30}, {240, 197, 800, 600}},
      {"largest place", INT_MAX, INT_MAX, INT_MAX, INT_MAX, {a}, {0, 30}, {0, 0, 1280, 994}},
      {"smallest place, largest size", INT_MIN, INT_MIN, INT_MAX, INT_MAX, {a}, {0, 30}, {0, 0, 1280, 994}},
      {"smallest everything", INT_MIN, INT_MIN, INT_MIN, INT_MIN, {a}, {0, 30}, {240, 197, 800, 600}},
      {"negative size: the default", 100, 100, -5, -5, {a}, {0, 30}, {100, 100, 800, 600}},
      {"no width, a height", 100, 100, 0, 300, {a}, {0, 30}, {100, 100, 800, 300}},
      {"smaller than the least", 100, 100, 5, 5, {a}, {0, 30}, {100, 100, 232, 176}},
      {"partly off the second screen", 3000, 500, 400, 300, {a, b}, {0, 30}, {2800, 500, 400, 300}},
      {"mostly on the second screen", 1200, 0, 800, 600, {a, b}, {0, 30}, {1280, 0, 800, 600}},
      {"on the second screen, but it is gone", 1500, 100, 800, 600, {a}, {0, 30}, {240, 197, 800, 600}},
  };
  // Each case names itself in `SCOPED_TRACE`, so a failure reports which one it was.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(EncajaVentana(c.x, c.y, c.ancho, c.alto, minimo, QSize(800, 600), c.marco, c.pantallas, a), c.esperado);
  }
}

// Where a first start puts the window: centred on its screen, whatever size is stored.
TEST(ColocacionVentana, LaPrimeraVezQuedaCentradaConCualquierTamano) {
  // Worked values on `a` with a 30 frame: 1024×768 gives x (1280−1024)/2=128 and y
  // (1024−30−768)/2=113. The {8, 40} frame gives (1280−8−800)/2=236 and (1024−40−600)/2=192. On
  // `b`, x is 1280+(1920−800)/2=1840 and y (1080−30−600)/2=225. A zero or negative size falls back
  // to 800 or 600 by axis, so "no height" keeps width 1000 at x 140.
  const QRect a(0, 0, 1280, 1024);
  const QRect b(1280, 0, 1920, 1080);
  const struct {
    const char* caso;
    std::int64_t ancho, alto;
    QRect pantalla;
    QSize marco;
    QRect esperado;
  } casos[] = {
      {"the stored size", 1024, 768, a, {0, 30}, {128, 113, 1024, 768}},
      {"no size: the default, centred", 0, 0, a, {0, 30}, {240, 197, 800, 600}},
      {"a negative size", -700, -500, a, {0, 30}, {240, 197, 800, 600}},
      {"no height", 1000, 0, a, {0, 30}, {140, 197, 1000, 600}},
      {"no size, framed window", 0, 0, a, {8, 40}, {236, 192, 800, 600}},
      {"no size, on the screen to the right", 0, 0, b, {0, 30}, {1840, 225, 800, 600}},
      {"larger than the screen", 2560, 1600, a, {0, 30}, {0, 0, 1280, 994}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(CentraVentana(c.ancho, c.alto, QSize(232, 176), QSize(800, 600), c.marco, c.pantalla), c.esperado);
  }
}

TEST(VentanaEstilos, ValoresQueFaltanTomanSuValorPorDefecto) {
  EntornoVentana e;
  e.Abre([&] {
    // The record lacks `EB`, `EI`, `EU`, `ES`, `AY`, `MC`, `IA`, `NI`, `AC` and `AT`. Each missing
    // key takes its default instead of raising a message.
    AgregaCombinacion(e.config, "Corta",
                      {{"CF", "0"}, {"CL", "1"}, {"CS", "2"}, {"TL", "DejaVu Sans"}, {"TAL", "20"},
                       {"NL", "9"}, {"AA", "0"}, {"MA", "5"}, {"PX", "0"}, {"PY", "0"},
                       {"DX", "640"}, {"DY", "480"}});
    PonCombinacionUsada(e.config, "Corta");
  });
  const TLDisplayExtra& d = e.ventana->Display();
  EXPECT_TRUE(d.Contorno);
  EXPECT_TRUE(d.AyudaColores);
  EXPECT_EQ(d.AjusteTiempo, 0);
  EXPECT_EQ(d.EstiloLetra, 0);
  EXPECT_TRUE(e.C<QAbstractButton>("btnFondosAleatorio")->isChecked());
  // Nine lines stay nine, with no item of the list chosen.
  EXPECT_EQ(d.LineasTexto, 9);
  // 9 is not an entry of the line list, so the display keeps 9 while the list selects nothing.
  EXPECT_EQ(e.C<QComboBox>("ComboLineasTexto")->currentIndex(), -1);
}

TEST(VentanaEstilos, UnValorMaloAvisaYDejaLoLeidoHastaEl) {
  EntornoVentana e;
  e.Abre([&] {
    AgregaAzul(e.config);
    AgregaAzul(e.config, "Mala");
    // "x3" is not an integer. Reading stops with a message, keeping what came before `NL`, such as
    // `CF`.
    e.config.BuscaConfig("VEN", "Mala")->PonValor("NL", "x3");
    PonCombinacionUsada(e.config, "Mala");
  });
  // At start-up: the message, and a window built whole.
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto, "'x3' is not a valid integer value");
  EXPECT_EQ(e.C<QLineEdit>("ECombinacion")->text(), QStringLiteral("Mala"));
  EXPECT_EQ(e.C("EColorFondo")->property("ColorGuardado").toUInt(), 16711680u);  // read before
  EXPECT_EQ(Usada(e.config), "Mala");
  // The lyrics area has a height and the image list its one entry. The rest of the window is built
  // despite the bad value.
  EXPECT_GT(e.C("PaintBox1")->height(), 0);
  EXPECT_EQ(e.C<QComboBox>("comboImagenes")->count(), 1);

  // By choice: the same message; the window keeps its bounds.
  e.Elige("ComboCombina", QStringLiteral("Azul"));
  const QRect antes = e.ventana->geometry();
  // `NL` is corrected, but `DY` is made empty. An empty stored value is reported as bad, unlike a
  // missing key, which takes its default.
  e.config.BuscaConfig("VEN", "Mala")->PonValor("NL", "3");
  e.config.BuscaConfig("VEN", "Mala")->PonValor("DY", "");
  e.Elige("ComboCombina", QStringLiteral("Mala"));
  ASSERT_EQ(e.dialogos.mensajes.size(), 2u);
  EXPECT_EQ(e.dialogos.mensajes[1].texto, "'' is not a valid integer value");
  EXPECT_EQ(e.ventana->geometry(), antes);
}

TEST(VentanaEstilos, UnValorMaloDaUnSoloAviso) {
  // Every check box and the track bar change from "Azul"'s values, so each would run its own
  // handler over the bad value before the final application.
  struct Caso {
    // `clave`/`valor` is the bad entry. `aa` varies `AA` so the auto-fit box is both changed and
    // left alone across cases.
    const char* clave;
    const char* valor;
    const char* aa;
  };
  for (const Caso& caso : {Caso{"MA", "x", "1"}, Caso{"TAL", "y", "0"}, Caso{"MA", "", "0"}}) {
    SCOPED_TRACE(std::string(caso.clave) + "=" + caso.valor);
    EntornoVentana e;
    e.Abre([&] {
      AgregaAzul(e.config);
      AgregaAzul(e.config, "Mala");
      TConfig* mala = e.config.BuscaConfig("VEN", "Mala");
      // `MC`, `AC` and `AT` are set away from `Azul`'s values, and the bad key is written last. It
      // therefore replaces `MA` or `TAL` even after the other keys.
      for (const auto& [clave, valor] : {std::pair{"AA", caso.aa}, std::pair{"MC", "1"},
                                         std::pair{"AC", "1"}, std::pair{"AT", "3"},
                                         std::pair{caso.clave, caso.valor}}) {
        mala->PonValor(clave, valor);
      }
      PonCombinacionUsada(e.config, "Mala");
    });
    const std::string esperado = std::string("'") + caso.valor + "' is not a valid integer value";
    ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
    EXPECT_EQ(e.dialogos.mensajes[0].texto, esperado);
    // Choosing "Azul" first makes reselecting "Mala" a real change, which reads the bad value a
    // second time.
    e.Elige("ComboCombina", QStringLiteral("Azul"));
    e.Elige("ComboCombina", QStringLiteral("Mala"));
    ASSERT_EQ(e.dialogos.mensajes.size(), 2u);
    EXPECT_EQ(e.dialogos.mensajes[1].texto, esperado);
    // The boxes still show what was read, as their own clicks would.
    EXPECT_TRUE(e.C<QCheckBox>("CheckSombra")->isChecked());
    EXPECT_EQ(e.C<QSlider>("trbTiempo")->value(), 3);
  }
}

// After the message for a bad value, what was read before it shows alike in the lyrics area,
// the font sample, the preview and the colour swatches; chosen again too.
TEST(VentanaEstilos, TrasUnValorMaloLaPantallaLaMuestraYLaVistaPreviaCoinciden) {
  // Returns a widget's palette colour for `papel` as a "#rrggbb" name, for comparison as text.
  const auto color = [](EntornoVentana& e, const char* control, QPalette::ColorRole papel) {
    return e.C<QWidget>(control)->palette().color(papel).name().toStdString();
  };
  // Converts a stored BGR integer to the same "#rrggbb" form.
  const auto bgr = [](std::uint32_t valor) { return plataforma::ColorDeBgr(valor).name().toStdString(); };
  // Checks that every place showing a colour agrees with the display. The background appears on
  // the lyrics area, the font sample, both preview halves and its swatch. The text colour appears
  // on the sample and the unsung half. The shadow colour appears on the sung half and its swatch.
  const auto compruebaIguales = [&](EntornoVentana& e) {
    const TLDisplayExtra& d = e.ventana->Display();
    // `CF` precedes every key made bad below, so the record's black must have been applied.
    EXPECT_EQ(bgr(d.ColorFondo), "#000000");
    for (const char* control : {"PaintBox1", "LTipoLetra", "LEjemplo1", "LEjemplo2"}) {
      EXPECT_EQ(color(e, control, QPalette::Window), bgr(d.ColorFondo)) << control;
    }
    EXPECT_EQ(color(e, "EColorFondo", QPalette::Base), bgr(d.ColorFondo));
    EXPECT_EQ(color(e, "LTipoLetra", QPalette::WindowText), bgr(d.ColorLetra));
    EXPECT_EQ(color(e, "LEjemplo2", QPalette::WindowText), bgr(d.ColorLetra));
    EXPECT_EQ(color(e, "EColorLetra", QPalette::Base), bgr(d.ColorLetra));
    EXPECT_EQ(color(e, "LEjemplo1", QPalette::WindowText), bgr(d.ColorSombra));
    EXPECT_EQ(color(e, "EColorSombra", QPalette::Base), bgr(d.ColorSombra));
  };
  // Each key in turn is made "x". The three colours are set first to values different from
  // `Azul`'s, so a colour left over from `Azul` would fail the checks.
  for (const char* clave : {"CL", "EB", "TAL", "NL", "MA", "DX", "PX", "AT"}) {
    SCOPED_TRACE(clave);
    EntornoVentana e;
    e.Abre([&] {
      AgregaAzul(e.config);
      AgregaAzul(e.config, "Mala");
      TConfig* mala = e.config.BuscaConfig("VEN", "Mala");
      for (const auto& [c, valor] : {std::pair{"CF", "0"}, std::pair{"CL", "16777215"}, std::pair{"CS", "255"},
                                     std::pair{clave, "x"}}) {
        mala->PonValor(c, valor);
      }
      PonCombinacionUsada(e.config, "Mala");
    });
    ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
    compruebaIguales(e);
    e.Elige("ComboCombina", QStringLiteral("Azul"));
    e.Elige("ComboCombina", QStringLiteral("Mala"));
    ASSERT_EQ(e.dialogos.mensajes.size(), 2u);
    compruebaIguales(e);
  }
}

TEST(VentanaEstilos, NombresGemelosFueraDelAlfabetoLatino) {
  EntornoVentana e;
  e.Abre([&] {
    AgregaAzul(e.config, "ПЕСНЯ");
    AgregaAzul(e.config, "Straße");
    PonCombinacionUsada(e.config, "ПЕСНЯ");
  });
  auto* nombre = e.C<QLineEdit>("ECombinacion");
  auto* lista = e.C<QComboBox>("ComboCombina");
  const std::size_t registros = e.config.Registros().size();
  // Each twin differs only by case, including the Cyrillic forms, and "STRASSE"/"strasse" match
  // "Straße". Each one raises `VM6` and stores nothing.
  for (const char* gemelo : {"песня", "Песня", "STRASSE", "strasse"}) {
    SCOPED_TRACE(gemelo);
    // Messages are cleared per twin, so the count of one applies to this twin alone.
    e.dialogos.mensajes.clear();
    nombre->setText(QString::fromUtf8(gemelo));
    e.Pulsa("BCrear");
    EXPECT_EQ(e.config.Registros().size(), registros);
    ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
    EXPECT_EQ(e.dialogos.mensajes[0].texto, e.Texto("VM6"));
  }
  // The list still holds the two originals, and the used one stays selected.
  EXPECT_EQ(lista->count(), 2);
  EXPECT_EQ(lista->currentText(), QString::fromUtf8("ПЕСНЯ"));
}

TEST(VentanaEstilos, MuestraDeLaFuenteYVistaPreviaSinCostura) {
  EntornoVentana e;
  e.Abre([&] {
    AgregaAzul(e.config);
    PonCombinacionUsada(e.config, "Azul");
  });
  // The font name is a sample: the text colour on the style's background.
  auto* fuente = e.C<QLabel>("LTipoLetra");
  EXPECT_TRUE(fuente->autoFillBackground());
  // The colours are stored as BGR, so `CF` 0x00FF0000 shows as blue and `CL` 0x000000FF as red.
  EXPECT_EQ(fuente->palette().color(QPalette::Window), QColor(0, 0, 255));      // CF 0x00FF0000
  EXPECT_EQ(fuente->palette().color(QPalette::WindowText), QColor(255, 0, 0));  // CL 0x000000FF
  e.dialogos.colores.push_back(0x00FF00u);
  e.Pulsa("BColorFondo");
  // The sample's background follows a newly chosen colour at once.
  EXPECT_EQ(fuente->palette().color(QPalette::Window), QColor(0, 255, 0));

  // The two halves of the preview word meet without a gap.
  const QRect sung = e.C<QLabel>("LEjemplo1")->geometry();
  const QRect unsung = e.C<QLabel>("LEjemplo2")->geometry();
  // `QRect::right()` is `left() + width() - 1`, so adding 1 gives the first pixel after the sung
  // half.
  EXPECT_EQ(sung.right() + 1, unsung.left());
  EXPECT_EQ(sung.top(), unsung.top());
  EXPECT_EQ(sung.height(), unsung.height());
}

TEST(VentanaEstilos, ElEditorCambiaElDisplayAlMomento) {
  EntornoVentana e;
  // Opens with no prepared records, so the editor starts from its defaults.
  e.Abre();
  const TLDisplayExtra& d = e.ventana->Display();
  e.C<QCheckBox>("CheckSombra")->setChecked(true);
  EXPECT_TRUE(d.Contorno);
  e.C<QCheckBox>("CheckSombra")->setChecked(false);
  EXPECT_FALSE(d.Contorno);
  e.C<QCheckBox>("chkAyudaColores")->setChecked(true);
  EXPECT_TRUE(d.AyudaColores);
  e.C<QSlider>("trbTiempo")->setValue(4);
  EXPECT_EQ(d.AjusteTiempo, 4);
  // Each step goes through the control's handler, which updates both the label and the display.
  e.C<QSpinBox>("UpDown2")->stepBy(2);
  EXPECT_EQ(e.C<QLabel>("LPorcentajeMargenes")->text(), QStringLiteral("8"));
  EXPECT_EQ(d.PorcentajeMargenes, 8);
  e.C<QSpinBox>("UpDown1")->stepBy(1);
  EXPECT_EQ(e.C<QLabel>("LTamanoLetra")->text(), QStringLiteral("18"));
  EXPECT_EQ(d.TamanoLetra, 18);
  e.Elige("ComboLineasTexto", QStringLiteral("5"));
  EXPECT_EQ(d.LineasTexto, 5);
  // The "-" entry stands for zero lines.
  e.Elige("ComboLineasTexto", QStringLiteral("-"));
  EXPECT_EQ(d.LineasTexto, 0);
  e.C<QCheckBox>("CheckAjustarLetra")->setChecked(true);
  EXPECT_TRUE(d.AjusteAutomatico);

  // Dialogs: a cancelled one changes nothing; a chosen font shows as chosen, and the stepper
  // steps from its clamped end.
  const std::uint32_t fondo = d.ColorFondo;
  // The colour queue is empty here, so the dialog acts as cancelled and the background keeps its
  // value.
  e.Pulsa("BColorFondo");
  EXPECT_EQ(d.ColorFondo, fondo);
  // With no font queued the dialog is cancelled. The sample keeps showing "Arial".
  e.Pulsa("BTipoLetra");
  EXPECT_EQ(e.C<QLabel>("LTipoLetra")->text(), QStringLiteral("Arial"));
  // Queues a font with size 80 and style 1. Style 1 comes back as the bold flag, and 80 becomes
  // the shown size.
  e.dialogos.fuentes.push_back(plataforma::Fuente{"DejaVu Sans Mono", 80, 1});
  e.Pulsa("BTipoLetra");
  EXPECT_EQ(e.C<QLabel>("LTipoLetra")->text(), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(e.C<QLabel>("LTamanoLetra")->text(), QStringLiteral("80"));
  EXPECT_EQ(d.EstiloLetra, TLDisplayExtra::EstiloNegrita);
  e.C<QCheckBox>("CheckAjustarLetra")->setChecked(false);
  // Once auto-fit is off, the display takes the size chosen in the font dialog.
  EXPECT_EQ(d.TamanoLetra, 80);
  e.C<QSpinBox>("UpDown1")->stepBy(-1);
  // One step down from 80 lands on 70.
  EXPECT_EQ(e.C<QLabel>("LTamanoLetra")->text(), QStringLiteral("70"));
}

// The list of combinations holds the section's names alone, as the settings sort them, and
// selects the first; a section without records leaves it empty with nothing selected.
TEST(VentanaEstilos, LaListaDeCombinacionesTieneLosNombresOrdenadosYEligeElPrimero) {
  prueba::AseguraAplicacion();
  TGestorConfig g;
  // "Alfa" and "ALFA" are two records. "Gamma" sits in the lower-case section "ven" and "pMidi" in
  // another section; neither is listed.
  for (const char* n : {"zeta", "Alfa", "beta", "ALFA", "Ñandú"}) g.AgregaConfig("VEN", n);
  g.AgregaConfig("ven", "Gamma");
  g.AgregaConfig("PAN", "pMidi");
  QComboBox combo;
  // This old entry must be cleared by the fill.
  combo.addItem("viejo");
  ventana::RellenaComboNombres(combo, g, "VEN");
  // Five entries: only the `VEN` names, both case variants included. The old entry is gone, and
  // the first in the settings' order, "Alfa", is selected.
  ASSERT_EQ(combo.count(), 5);
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.currentText().toStdString(), "Alfa");
  // A section with no records leaves the list empty and the index at -1.
  ventana::RellenaComboNombres(combo, g, "NADA");
  EXPECT_EQ(combo.count(), 0);
  EXPECT_EQ(combo.currentIndex(), -1);
}

TEST(VentanaEstilos, TamanoDeVentanaCentrado) {
  EntornoVentana e;
  e.Abre();
  // Choosing a size from `ComboTamano` resizes the window and centres it on the full screen
  // geometry, not the available area.
  e.Elige("ComboTamano", QStringLiteral("640x480"));
  EXPECT_EQ(e.ventana->size(), QSize(640, 480));
  const QRect pantalla = e.ventana->screen()->geometry();
  // Half the screen less half the window, never below 0: on a 1280×1024 screen, 640×480 sits at
  // 320, 272.
  EXPECT_NEAR(e.ventana->x(), std::max(0, pantalla.width() / 2 - 320), 4);
  EXPECT_NEAR(e.ventana->y(), std::max(0, pantalla.height() / 2 - 240), 4);
}

}  // namespace
