// The performance core and its conductor driving the real synthesizer, rendered without a
// device: what the mixer does in the audio callback, block by block.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ConductorInterpretacion.h"
#include "Segmento.h"
#include "motor_salida_grabadora.h"
#include "sonido/Mezclador.h"
#include "sonido/SintetizadorFluid.h"

namespace {

using reproductor::ConductorInterpretacion;
using reproductor::ConstructorSegmento;
using reproductor::Segmento;

// A chord on channel 0 held for two seconds.
Segmento acorde() {
  ConstructorSegmento c(480);
  for (std::uint8_t k : {60, 64, 67}) {
    const std::vector<std::uint8_t> on{0x90, k, 110}, off{0x80, k, 0};
    c.mensaje(1, 0, on);
    c.mensaje(1, 1920, off);
  }
  c.finPista(1920);
  return c.termina();
}

class MotorFluidSynth : public ::testing::Test {
 protected:
  void SetUp() override {
    if (synth.soundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    ASSERT_TRUE(synth.abre(0));
    conductor.fijaSalida(&synth);
    mezclador.fijaReloj(&conductor);
    ASSERT_TRUE(mezclador.anadeFuente(&synth));
  }

  // Root mean square of `frames` rendered the way the output device asks for them.
  double renderiza(std::size_t frames) {
    std::vector<float> buf(frames * 2);
    double suma = 0;
    for (std::size_t hecho = 0; hecho < frames; hecho += 1024) {
      mezclador.renderiza(buf.data() + hecho * 2, 1024);
    }
    for (float x : buf) suma += static_cast<double>(x) * x;
    return std::sqrt(suma / static_cast<double>(buf.size()));
  }

  plataforma::SintetizadorFluid synth;
  ConductorInterpretacion conductor;
  plataforma::Mezclador mezclador;
};

TEST_F(MotorFluidSynth, UnaCancionSuenaYUnCanalSilenciadoCalla) {
  const Segmento s = acorde();
  conductor.reproduce(&s, 1);
  conductor.volumenCanal(0, 0);  // muted before its first note
  EXPECT_LT(renderiza(22 * 1024), 1e-5);
  // The mute does not carry into the next play.
  conductor.detiene();
  conductor.reproduce(&s, 2);
  const double sonando = renderiza(22 * 1024);
  EXPECT_GT(sonando, 1e-3);
  // A stop leaves nothing sounding once the reverberation has died away.
  conductor.detiene();
  renderiza(86 * 1024);
  EXPECT_LT(renderiza(22 * 1024), sonando / 100);
}

TEST(MotorConductor, LosFramesSonTiempoExactoYLasOrdenesLleganEnOrden) {
  motor::SalidaGrabadora salida;
  ConductorInterpretacion conductor;
  conductor.fijaSalida(&salida);
  const Segmento s = acorde();
  ASSERT_TRUE(conductor.reproduce(&s, 5).has_value());
  const auto n = conductor.volumenCanal(0, 30);
  ASSERT_TRUE(n.has_value());
  conductor.fijaFactorTempo(2.0f);
  for (int i = 0; i < 44100 / 64; ++i) conductor.avanzaFrames(64);
  conductor.avanzaFrames(44100 % 64);
  const auto e = conductor.estado();
  EXPECT_EQ(e.juego, 5U);
  EXPECT_TRUE(e.reproduciendo);
  EXPECT_EQ(e.us, 2'000'000);  // one second of frames at twice the speed, no rounding drift
  EXPECT_EQ(e.ordenesHechas, *n);
  bool volumen = false;
  for (const auto& m : salida.mensajes()) volumen = volumen || m.bytes == std::vector<std::uint8_t>{0xB0, 7, 30};
  EXPECT_TRUE(volumen);
  int avisos = 0;
  while (conductor.sacaAviso()) ++avisos;
  EXPECT_GE(avisos, 5);  // start, four beats, end
}

}  // namespace
