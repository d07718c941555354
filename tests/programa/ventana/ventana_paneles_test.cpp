// The bottom panels: stacked from the bottom edge with no gaps, centred, closed and reopened,
// hidden during playback unless pinned, and stored as "PAN" records.

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "GestorConfig.h"
#include "GestorIdiomas.h"
#include "Texto.h"
#include "UnitKar.h"
#include "ventana_comun.h"

namespace {

using ventana_prueba::EntornoVentana;

constexpr const char* kPaneles[] = {"pGrabacion", "pMidi", "pDisplay", "pTelevision", "pControles"};
constexpr int kAltos[] = {56, 102, 97, 35, 27};

// Checks that the visible panels stand one on another from the bottom edge up, at `izquierda`,
// and that the lyrics area ends where the top one begins.
void EsperaPila(EntornoVentana& e, const std::vector<std::string>& visibles, int izquierda) {
  const int alto = e.ventana->height();
  int y = alto;
  for (int i = 4; i >= 0; --i) {
    QWidget* panel = e.C(kPaneles[i]);
    const bool visible = std::find(visibles.begin(), visibles.end(), kPaneles[i]) != visibles.end();
    EXPECT_EQ(!panel->isHidden(), visible) << kPaneles[i];
    if (!visible) continue;
    y -= kAltos[i];
    EXPECT_EQ(panel->y(), y) << kPaneles[i];
    EXPECT_EQ(panel->x(), izquierda) << kPaneles[i];
  }
  QWidget* letras = e.C("PaintBox1");
  EXPECT_EQ(letras->height(), std::max(0, y - letras->y()));
  EXPECT_EQ(e.C("pbPaneles")->height(), alto - y);
  // Each toggle is down exactly when its panel shows.
  const char* botones[] = {"sbPanelGrabacion", "sbPanelMidi", "sbPanelDisplay", "sbPanelTelevision"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(e.C<QAbstractButton>(botones[i])->isChecked(), !e.C(kPaneles[i])->isHidden()) << botones[i];
  }
}

TEST(VentanaPaneles, PrimerArranqueYPilasDePanelesVisibles) {
  EntornoVentana e;
  e.Abre();
  e.ventana->resize(900, 700);
  const int centro = (900 - 791) / 2;
  EsperaPila(e, {"pGrabacion", "pMidi", "pDisplay", "pControles"}, centro);
  EXPECT_EQ(e.C("PaintBox1")->y(), 26);

  e.Pulsa("sbCierraPGrabacion");
  e.Pulsa("sbCierraPDisplay");
  EsperaPila(e, {"pMidi", "pControles"}, centro);
  e.Pulsa("sbPanelTelevision");
  e.Pulsa("sbPanelDisplay");
  EsperaPila(e, {"pMidi", "pDisplay", "pTelevision", "pControles"}, centro);
  e.Pulsa("sbPanelMidi");  // released: closed
  e.Pulsa("sbCierraPDisplay");
  e.Pulsa("sbCierraPTelevison");
  EsperaPila(e, {"pControles"}, centro);
  EXPECT_FALSE(e.C<QAbstractButton>("sbCierraPTelevison")->isChecked());

  // The display settings push the lyrics area down.
  e.Pulsa("sbPanelPantalla");
  EXPECT_FALSE(e.C("Panel1")->isHidden());
  EXPECT_EQ(e.C("PaintBox1")->y(), 26 + 124);
  EsperaPila(e, {"pControles"}, centro);
  e.Pulsa("sbPanelPantalla");
  EXPECT_EQ(e.C("PaintBox1")->y(), 26);
}

TEST(VentanaPaneles, VentanaEstrechaOBaja) {
  EntornoVentana e;
  e.Abre();
  e.ventana->resize(600, 700);
  EsperaPila(e, {"pGrabacion", "pMidi", "pDisplay", "pControles"}, 0);
  EXPECT_EQ(e.C("pSuperior")->x(), 0);
  e.ventana->resize(800, 200);
  EXPECT_EQ(e.C("PaintBox1")->height(), 0);
  EsperaPila(e, {"pGrabacion", "pMidi", "pDisplay", "pControles"}, (800 - 791) / 2);
}

TEST(VentanaPaneles, TocarConUnPanelFijadoYConmutarDuranteLaReproduccion) {
  EntornoVentana e;
  e.Abre();
  ASSERT_NE(e.form->NumeroCargado(), 0);
  e.ventana->resize(900, 700);
  const int centro = (900 - 791) / 2;
  e.Pulsa("sbOcultaMidi");  // pinned: stays while playing
  e.Pulsa("sbPlayCancion");
  ASSERT_EQ(e.form->EstadoReproduccion(), kEstadoPlay);
  EsperaPila(e, {"pMidi", "pControles"}, centro);
  EXPECT_FALSE(e.C("cboRegistrosVoz")->isEnabled());

  // A toggle shows a panel that playback hid, and marks it open; stop leaves it.
  e.Pulsa("sbPanelDisplay");
  EsperaPila(e, {"pMidi", "pDisplay", "pControles"}, centro);
  e.Pulsa("sbCierraPGrabacion");  // closed while hidden
  e.Pulsa("sbStopCancion");
  ASSERT_EQ(e.form->EstadoReproduccion(), kEstadoStop);
  EsperaPila(e, {"pMidi", "pDisplay", "pControles"}, centro);

  // Unpinned again: the next play hides it.
  e.Pulsa("sbOcultaMidi");
  e.Pulsa("sbPlayCancion");
  EsperaPila(e, {"pControles"}, centro);
  e.Pulsa("sbStopCancion");
  EsperaPila(e, {"pMidi", "pDisplay", "pControles"}, centro);
}

TEST(VentanaPaneles, EstadosGuardadosComoPanYLeidosAlArrancar) {
  EntornoVentana e;
  e.Abre();
  e.Pulsa("sbOcultaDisplay");    // pinned
  e.Pulsa("sbCierraPGrabacion");  // closed
  e.Pulsa("sbPanelTelevision");  // opened
  e.ventana->close();

  TGestorConfig leida(e.config.Archivo());
  ASSERT_TRUE(leida.LeeDeArchivo());
  const char* esperado[][2] = {{"1", "1"}, {"1", "0"}, {"0", "0"}, {"0", "0"}, {"0", "0"}};
  for (int i = 0; i < 5; ++i) {
    const TConfig* registro = leida.BuscaConfig("PAN", kPaneles[i]);
    ASSERT_NE(registro, nullptr) << kPaneles[i];
    EXPECT_EQ(registro->DameValor("O"), esperado[i][0]) << kPaneles[i];
    EXPECT_EQ(registro->DameValor("C"), esperado[i][1]) << kPaneles[i];
  }

  EntornoVentana otra;
  otra.Abre([&] {
    for (const auto& registro : leida.Registros()) {
      if (registro->Seccion() != "PAN") continue;
      TConfig& copia = otra.config.AgregaConfig("PAN", registro->Nombre());
      for (const auto& p : registro->Propiedades()) copia.PonValor(p->Clave(), p->Valor());
    }
  });
  otra.ventana->resize(900, 700);
  EsperaPila(otra, {"pMidi", "pDisplay", "pTelevision", "pControles"}, (900 - 791) / 2);
  EXPECT_TRUE(otra.C<QAbstractButton>("sbOcultaDisplay")->isChecked());
  EXPECT_FALSE(otra.C<QAbstractButton>("sbOcultaMidi")->isChecked());
  EXPECT_FALSE(otra.C<QAbstractButton>("sbOcultaGrabacion")->isChecked());
}

// Closing the window writes config.dat once: when it cannot be written the user meets one
// question in the language, not also a box of the system's words before it.
TEST(VentanaPaneles, UnCierreQueNoPuedeEscribirLaConfiguracionPreguntaUnaVez) {
  EntornoVentana e;
  e.Abre();
  e.Pulsa("sbOcultaDisplay");
  std::filesystem::remove(e.config.Archivo());
  std::filesystem::create_directories(e.config.Archivo() / "x");
  e.dialogos.respuestaMensaje = plataforma::kIdNo;
  testing::internal::CaptureStderr();
  e.ventana->close();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto,
            plataforma::RellenaHuecos(e.idiomas.DameTexto("WE8"), {e.config.Archivo().string(), std::strerror(EISDIR)}));
  EXPECT_TRUE(e.form->Finalizado());
  EXPECT_TRUE(e.form->SinGuardar());
}

TEST(VentanaPaneles, LaBotoneraYElNumeroNuncaSeOcultanParaSiempre) {
  EntornoVentana e;
  e.Abre([&] {
    for (const char* nombre : {"pControles", "pTelevision"}) {
      TConfig& r = e.config.AgregaConfig("PAN", nombre);
      r.PonValor("O", "1");
      r.PonValor("C", std::string(nombre) == "pControles" ? "1" : "0");
    }
  });
  e.ventana->resize(900, 700);
  EsperaPila(e, {"pGrabacion", "pMidi", "pDisplay", "pTelevision", "pControles"}, (900 - 791) / 2);
  e.Pulsa("sbPlayCancion");
  EsperaPila(e, {"pTelevision", "pControles"}, (900 - 791) / 2);
  e.Pulsa("sbStopCancion");
}

TEST(VentanaPaneles, UnValorGuardadoMaloAvisaYLaVentanaSeCompleta) {
  EntornoVentana e;
  e.Abre([&] {
    TConfig& r = e.config.AgregaConfig("PAN", "pMidi");
    r.PonValor("O", "x");
    r.PonValor("C", "1");
  });
  ASSERT_FALSE(e.dialogos.mensajes.empty());
  EXPECT_EQ(e.dialogos.mensajes.front().texto, "'x' is not a valid integer value");
  e.ventana->resize(900, 700);
  // pMidi keeps its defaults; the rest of the window was built.
  EsperaPila(e, {"pGrabacion", "pMidi", "pDisplay", "pControles"}, (900 - 791) / 2);
  EXPECT_FALSE(e.C<QAbstractButton>("sbOcultaMidi")->isChecked());
  EXPECT_EQ(e.C<QComboBox>("comboImagenes")->count(), 1);
}

}  // namespace
