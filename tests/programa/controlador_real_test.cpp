// A demo song from its selection to its end through the controller, with the real player and
// engine on SDL's dummy driver (real time, silence), the real timers and event loop.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

#include "FabricaPlayer.h"
#include "KaraokePlayer.h"
#include "TArchivoInst.h"
#include "falsos_programa.h"

namespace {

TEST(ControladorReal, ADemoSongPlaysToItsEndThroughTheController) {
  // Silence in real time, whatever the test runner passed on.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  falsos::EntornoControlador e;
  TFabricaPlayerDirectX real;
  e.otraFabrica = &real;
  ASSERT_TRUE(e.Arranca());
  ASSERT_NE(e.form->Player(), nullptr);
  EXPECT_FALSE(e.form->NombrePuertoMidi().empty());

  // "Frere Jacques", chosen as the user would, played at the fastest tempo.
  e.form->CambiaLetra('F', false);
  ASSERT_EQ(e.vista.cboTitulos()->currentText().toStdString(), "Frere Jacques");
  ASSERT_NE(e.form->Cancion(), nullptr);
  e.form->CambiaTempo(150);
  e.form->PlayCancion();
  ASSERT_EQ(e.form->EstadoReproduccion(), kEstadoPlay);
  EXPECT_TRUE(e.form->Timer1.isActive());
  EXPECT_GT(e.vista.longitud, 0);

  QElapsedTimer reloj;
  reloj.start();
  QEventLoop bucle;
  QTimer mira;
  QObject::connect(&mira, &QTimer::timeout, [&] {
    if (e.form->EstadoReproduccion() == kEstadoStop || reloj.elapsed() > 180000) bucle.quit();
  });
  mira.start(50);
  bucle.exec();

  EXPECT_EQ(e.form->EstadoReproduccion(), kEstadoStop) << "still playing after " << reloj.elapsed() << " ms";
  EXPECT_FALSE(e.form->Timer1.isActive());
  EXPECT_FALSE(e.form->tmrCanales.isActive());
  ASSERT_FALSE(e.vista.tiempos.empty());
  // The elapsed seconds went up to the length and never past it.
  const auto& ultimo = e.vista.tiempos.back();
  EXPECT_LE(ultimo[1], ultimo[0] / 1000);
  EXPECT_GE(ultimo[1], ultimo[0] / 1000 - 2);
  EXPECT_FALSE(e.vista.compases.empty());
  EXPECT_GT(e.vista.posiciones, 10);
  EXPECT_EQ(e.vista.preparaStop, 1);
  EXPECT_TRUE(e.dialogos.mensajes.empty());
}

}  // namespace
