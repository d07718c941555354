// Voice sources pulled by the mixer: gain, stretching of a take recorded at a lower rate,
// restart from the start, stop and resume, and the position they report.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "sonido/FuenteVoz.h"

namespace {

using plataforma::FuenteVoz;

std::shared_ptr<const plataforma::TomaCaptura> toma(int frecuencia, std::vector<std::int16_t> v) {
  auto t = std::make_shared<plataforma::TomaCaptura>();
  t->frecuencia = frecuencia;
  t->frames = v.size() / 2;
  t->datos = std::make_unique<std::int16_t[]>(v.size());
  std::copy(v.begin(), v.end(), t->datos.get());
  return t;
}

std::vector<float> mezcla(FuenteVoz& f, std::size_t frames, float base = 0.0f) {
  std::vector<float> d(2 * frames, base);
  f.mezcla(d.data(), frames);
  return d;
}

TEST(FuenteVoz, SumaConGananciaYSeDetieneAlFinal) {
  auto muestras = std::make_shared<const std::vector<float>>(std::vector<float>{0.5f, -0.5f, 0.25f, 1.0f});
  FuenteVoz f(muestras);
  EXPECT_EQ(mezcla(f, 2, 0.1f), (std::vector<float>{0.1f, 0.1f, 0.1f, 0.1f}));  // not playing
  f.fijaGanancia(0.5f);
  f.reproduce(true);
  EXPECT_TRUE(f.reproduciendo());
  const auto d = mezcla(f, 3, 0.1f);
  EXPECT_FLOAT_EQ(d[0], 0.35f);
  EXPECT_FLOAT_EQ(d[1], -0.15f);
  EXPECT_FLOAT_EQ(d[2], 0.225f);
  EXPECT_FLOAT_EQ(d[3], 0.6f);
  EXPECT_FLOAT_EQ(d[4], 0.1f);  // past the end nothing is added
  EXPECT_FALSE(f.reproduciendo());
}

TEST(FuenteVoz, UnaTomaDeMenorFrecuenciaSeEstira) {
  FuenteVoz f(toma(22050, {0, 1000, 16384, -1000}));
  EXPECT_EQ(f.longitudMs(), 0);  // 2 frames are well under a millisecond
  f.reproduce(true);
  const auto d = mezcla(f, 5);
  const float k = 1.0f / 32768.0f;
  EXPECT_FLOAT_EQ(d[0], 0.0f);
  EXPECT_FLOAT_EQ(d[2], 8192 * k);  // halfway between the two frames
  EXPECT_FLOAT_EQ(d[4], 16384 * k);
  EXPECT_FLOAT_EQ(d[3], 0.0f);      // 1000 and -1000 meet at 0
  EXPECT_FLOAT_EQ(d[6], 16384 * k);  // the last frame is held
  EXPECT_FLOAT_EQ(d[8], 0.0f);      // 4 mixer frames in all
}

TEST(FuenteVoz, PosicionDetenerSeguirYVolverAEmpezar) {
  FuenteVoz f(toma(11025, std::vector<std::int16_t>(2 * 11025, 100)));  // 1 s
  EXPECT_EQ(f.longitudMs(), 1000);
  f.reproduce(true);
  mezcla(f, 22050);
  EXPECT_EQ(f.posicionMs(), 500);
  f.detiene();
  EXPECT_FALSE(f.reproduciendo());
  mezcla(f, 4410);
  EXPECT_EQ(f.posicionMs(), 500);
  f.reproduce(false);
  mezcla(f, 4410);
  EXPECT_EQ(f.posicionMs(), 600);
  f.reproduce(true);
  EXPECT_EQ(f.posicionMs(), 0);  // before the audio thread has even answered
  EXPECT_TRUE(f.reproduciendo());
  mezcla(f, 441);
  EXPECT_EQ(f.posicionMs(), 10);
  mezcla(f, 100000);
  EXPECT_EQ(f.posicionMs(), 1000);
  EXPECT_FALSE(f.reproduciendo());
}

TEST(FuenteVoz, FrecuenciaQueNoDivideLaDeMezclaSeRechaza) {
  EXPECT_THROW(FuenteVoz(toma(48000, {0, 0})), std::invalid_argument);
  FuenteVoz vacia(toma(44100, {}));
  vacia.reproduce(true);
  EXPECT_FALSE(vacia.reproduciendo());
}

}  // namespace
