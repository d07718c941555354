/*
 * Tests the audio mixer, which clears the caller's interleaved buffer and adds every registered
 * source into it. It holds up to kMaxFuentes sources, each registered once. A clock, if one is
 * set, is advanced before each block of at most 64 frames. The last test checks that quitaFuente
 * does not return while the audio thread may still call the removed source. Only then may the
 * caller destroy that source.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "sonido/Mezclador.h"

namespace {

using plataforma::FuenteAudio;
using plataforma::Mezclador;

// Adds its value to every sample. It counts calls atomically because the mixer calls it from the
// audio thread.
class FuenteConstante final : public FuenteAudio {
 public:
  explicit FuenteConstante(float valor) : valor_(valor) {}
  void mezcla(float* destino, std::size_t frames) noexcept override {
    for (std::size_t i = 0; i < frames * plataforma::kCanalesMezcla; ++i) destino[i] += valor_;
    llamadas.fetch_add(1);
  }
  std::atomic<int> llamadas{0};

 private:
  float valor_;
};

class RelojContador final : public plataforma::RelojMezcla {
 public:
  // Records the frame count of each advance, so the block split can be compared.
  void avanzaFrames(std::size_t frames) noexcept override { bloques.push_back(frames); }
  std::vector<std::size_t> bloques;
};

TEST(SonidoMezclador, SumaLasFuentesSobreBufferLimpio) {
  Mezclador m;
  FuenteConstante a(0.25f), b(0.5f);
  ASSERT_TRUE(m.anadeFuente(&a));
  ASSERT_TRUE(m.anadeFuente(&b));
  ASSERT_TRUE(m.anadeFuente(&a));  // already there: not twice
  // The buffer is prefilled with 9, so getting exactly 0.25 + 0.5 proves the mixer clears it
  // before adding.
  std::vector<float> buf(2 * 100, 9.0f);
  m.renderiza(buf.data(), 100);
  for (float x : buf) EXPECT_FLOAT_EQ(x, 0.75f);
  m.quitaFuente(&b);
  m.renderiza(buf.data(), 100);
  for (float x : buf) EXPECT_FLOAT_EQ(x, 0.25f);
}

TEST(SonidoMezclador, ElRelojAvanzaAntesDeCadaBloqueDe64Frames) {
  Mezclador m;
  RelojContador reloj;
  m.fijaReloj(&reloj);
  std::vector<float> buf(2 * 150);
  m.renderiza(buf.data(), 150);
  // 150 frames split into 64 + 64 + 22.
  EXPECT_EQ(reloj.bloques, (std::vector<std::size_t>{64, 64, 22}));
  // A null clock detaches it, so the second render adds no blocks.
  m.fijaReloj(nullptr);
  m.renderiza(buf.data(), 150);
  EXPECT_EQ(reloj.bloques.size(), 3U);
}

TEST(SonidoMezclador, SinHuecoLibreNoAnade) {
  Mezclador m;
  std::vector<std::unique_ptr<FuenteConstante>> fuentes;
  // Creates one more source than fits. The extra one is the one refused below.
  for (std::size_t i = 0; i <= Mezclador::kMaxFuentes; ++i) fuentes.push_back(std::make_unique<FuenteConstante>(0.0f));
  for (std::size_t i = 0; i < Mezclador::kMaxFuentes; ++i) EXPECT_TRUE(m.anadeFuente(fuentes[i].get()));
  EXPECT_FALSE(m.anadeFuente(fuentes.back().get()));
  EXPECT_FALSE(m.anadeFuente(nullptr));
}

// A source removed while the audio thread renders can be destroyed at once: under the address
// sanitizer any later use of it would be reported.
TEST(SonidoMezclador, QuitarMientrasSuenaEsSeguro) {
  Mezclador m;
  std::atomic<bool> fin{false};
  std::thread audio([&] {
    std::vector<float> buf(2 * 256);
    while (!fin.load()) m.renderiza(buf.data(), 256);
  });
  for (int i = 0; i < 300; ++i) {
    auto f = std::make_unique<FuenteConstante>(0.1f);
    ASSERT_TRUE(m.anadeFuente(f.get()));
    while (f->llamadas.load() == 0) std::this_thread::yield();
    m.quitaFuente(f.get());
    // After quitaFuente returns, the count must stay frozen. Otherwise the source, freed at the
    // end of this iteration, would still be called.
    const int vistas = f->llamadas.load();
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    EXPECT_EQ(f->llamadas.load(), vistas);
  }
  fin.store(true);
  audio.join();
}

}  // namespace
