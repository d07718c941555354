// The end of the mix: whatever the sources add up to, the device never gets a sample beyond
// full scale, and sound that stays below it passes untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "sonido/Limitador.h"
#include "sonido/Mezclador.h"

namespace {

using plataforma::kCanalesMezcla;
using plataforma::kFrecuenciaMezcla;
using plataforma::Limitador;
using plataforma::Mezclador;

// Adds the value the function gives for each frame (counted from the first call), left and
// right.
class FuenteFuncion final : public plataforma::FuenteAudio {
 public:
  using Valor = std::function<std::pair<float, float>(std::size_t frame)>;
  explicit FuenteFuncion(Valor v) : valor_(std::move(v)) {}
  void mezcla(float* destino, std::size_t frames) noexcept override {
    for (std::size_t i = 0; i < frames; ++i, ++frame_) {
      const auto [l, r] = valor_(frame_);
      destino[i * kCanalesMezcla] += l;
      destino[i * kCanalesMezcla + 1] += r;
    }
  }

 private:
  Valor valor_;
  std::size_t frame_ = 0;
};

std::vector<float> Renderiza(Mezclador& m, std::size_t frames) {
  std::vector<float> buf(frames * kCanalesMezcla);
  for (std::size_t hecho = 0; hecho < frames; hecho += 1024)
    m.renderiza(buf.data() + hecho * kCanalesMezcla, std::min<std::size_t>(1024, frames - hecho));
  return buf;
}

float Seno(std::size_t frame, float amplitud, double hz) {
  return amplitud * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(frame) / kFrecuenciaMezcla));
}

// Three loud sources together peak near 2, as a dense song and a voice track can.
TEST(SonidoLimitador, LaSumaDeFuentesFuertesNuncaPasaDelTecho) {
  Mezclador m;
  FuenteFuncion a([](std::size_t f) { return std::pair{Seno(f, 0.8f, 220), Seno(f, 0.8f, 220)}; });
  FuenteFuncion b([](std::size_t f) { return std::pair{Seno(f, 0.7f, 330), -Seno(f, 0.7f, 330)}; });
  FuenteFuncion c([](std::size_t f) { return std::pair{(f / 2000) % 2 ? 0.45f : -0.45f, 0.3f}; });
  ASSERT_TRUE(m.anadeFuente(&a));
  ASSERT_TRUE(m.anadeFuente(&b));
  ASSERT_TRUE(m.anadeFuente(&c));
  const auto buf = Renderiza(m, 3 * kFrecuenciaMezcla);
  float pico = 0.0f;
  for (float x : buf) pico = std::max(pico, std::fabs(x));
  EXPECT_LE(pico, Limitador::kTecho);
  EXPECT_GT(pico, 0.9f);  // turned down, not silenced
}

TEST(SonidoLimitador, LoQueNoLlegaAlTechoPasaIntacto) {
  for (const float v : {0.0f, 0.3f, -0.6f, Limitador::kTecho, -Limitador::kTecho}) {
    SCOPED_TRACE(v);
    Mezclador m;
    FuenteFuncion f([v](std::size_t i) { return std::pair{v, i % 2 ? v : -v}; });
    ASSERT_TRUE(m.anadeFuente(&f));
    const auto buf = Renderiza(m, 5000);
    for (std::size_t i = 0; i < 5000; ++i) {
      ASSERT_EQ(buf[i * 2], v) << i;
      ASSERT_EQ(buf[i * 2 + 1], i % 2 ? v : -v) << i;
    }
  }
}

// The first loud frame is already within the ceiling; after the peak the gain comes back
// without jumps and, a while later, the quiet sound is exactly itself again. Both channels
// are turned down alike.
TEST(SonidoLimitador, AtaqueInstantaneoYRecuperacionSuave) {
  Mezclador m;
  constexpr std::size_t kGolpe = 1000;
  FuenteFuncion f([](std::size_t i) { return i == kGolpe ? std::pair{4.0f, 0.25f} : std::pair{0.5f, 0.25f}; });
  ASSERT_TRUE(m.anadeFuente(&f));
  const auto buf = Renderiza(m, 4 * kFrecuenciaMezcla);
  EXPECT_EQ(buf[(kGolpe - 1) * 2], 0.5f);
  EXPECT_FLOAT_EQ(buf[kGolpe * 2], Limitador::kTecho);
  EXPECT_FLOAT_EQ(buf[kGolpe * 2 + 1], 0.25f * Limitador::kTecho / 4.0f);
  float anterior = buf[kGolpe * 2 + 1];
  for (std::size_t i = kGolpe + 1; i < buf.size() / 2; ++i) {
    const float r = buf[i * 2 + 1];
    ASSERT_GE(r, anterior) << i;
    ASSERT_LT(r - anterior, 0.001f) << i;
    ASSERT_FLOAT_EQ(buf[i * 2], 2.0f * r) << i;
    anterior = r;
  }
  // A few hundred milliseconds: still on its way back after 100 ms, most of the way at 1 s.
  EXPECT_LT(buf[(kGolpe + kFrecuenciaMezcla / 10) * 2], 0.4f);
  EXPECT_GT(buf[(kGolpe + kFrecuenciaMezcla) * 2], 0.47f);
  EXPECT_EQ(buf[buf.size() - 2], 0.5f);
}

}  // namespace
