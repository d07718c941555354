// When the mix may rest, and an SDL device opened paused (dummy driver): woken, it runs until
// the renderer rests and then pauses itself; while paused, work is done on the caller's thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "sonido/Mezclador.h"
#include "sonido/SalidaAudioSdl.h"

namespace {

using namespace std::chrono_literals;
using plataforma::Mezclador;

class Fuente final : public plataforma::FuenteAudio {
 public:
  void mezcla(float* destino, std::size_t frames) noexcept override {
    for (std::size_t i = 0; i < 2 * frames; ++i) destino[i] += nivel;
  }
  bool activa() const noexcept override { return activa_; }
  float nivel = 0.0f;
  bool activa_ = false;
};

class Reloj final : public plataforma::RelojMezcla {
 public:
  void avanzaFrames(std::size_t) noexcept override {}
  bool activo() const noexcept override { return activo_; }
  bool activo_ = false;
};

// Renders `frames` in blocks of 512 and tells whether the mix rests afterwards.
bool reposaTras(Mezclador& m, std::size_t frames) {
  std::vector<float> buf(2 * 512);
  for (std::size_t hecho = 0; hecho < frames; hecho += 512) m.renderiza(buf.data(), std::min<std::size_t>(512, frames - hecho));
  return m.enReposo();
}

TEST(SonidoReposo, ElMezcladorReposaSoloTrasUnRatoDeSilencioSinNadaActivo) {
  struct Caso {
    const char* nombre;
    bool relojActivo;
    bool fuenteActiva;
    float nivel;
    bool reposa;
  };
  const Caso casos[] = {
      {"nada", false, false, 0.0f, true},
      {"cancion en un silencio", true, false, 0.0f, false},
      {"voz callada que sigue", false, true, 0.0f, false},
      {"cola que aun se oye", false, false, 2.0f / 32768.0f, false},
      {"cola por debajo del ultimo bit", false, false, 0.5f / 32768.0f, true},
  };
  for (const auto& c : casos) {
    Mezclador m;
    Reloj reloj;
    Fuente f;
    reloj.activo_ = c.relojActivo;
    f.activa_ = c.fuenteActiva;
    f.nivel = c.nivel;
    m.fijaReloj(&reloj);
    ASSERT_TRUE(m.anadeFuente(&f));
    EXPECT_FALSE(reposaTras(m, Mezclador::kFramesSilencio - 512)) << c.nombre;
    EXPECT_EQ(reposaTras(m, 1024), c.reposa) << c.nombre;
    // Anything that plays ends the rest at once, and the quiet is counted again from there.
    reloj.activo_ = true;
    EXPECT_FALSE(reposaTras(m, 512)) << c.nombre;
    reloj.activo_ = false;
    f.activa_ = false;
    f.nivel = 0.0f;
    EXPECT_FALSE(reposaTras(m, 512)) << c.nombre;
    EXPECT_TRUE(reposaTras(m, Mezclador::kFramesSilencio)) << c.nombre;
    m.fijaReloj(nullptr);
    m.quitaFuente(&f);
  }
}

class Contador final : public plataforma::Renderizador {
 public:
  void renderiza(float* destino, std::size_t frames) noexcept override {
    std::fill(destino, destino + 2 * frames, 0.0f);
    llamadas.fetch_add(1);
    if (restantes.load() > 0) restantes.fetch_sub(1);
  }
  bool enReposo() const noexcept override { return restantes.load() == 0; }
  std::atomic<int> llamadas{0};
  std::atomic<int> restantes{0};  // calls before it rests
};

bool esperaQue(const std::function<bool()>& c) {
  const auto hasta = std::chrono::steady_clock::now() + 20s;
  while (!c() && std::chrono::steady_clock::now() < hasta) std::this_thread::sleep_for(2ms);
  return c();
}

TEST(SonidoReposo, DispositivoAbiertoEnPausa) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Contador r;
  plataforma::SalidaAudioSdl salida;
  ASSERT_TRUE(salida.abrePausada(r)) << plataforma::EnIngles(salida.diagnostico().back());
  EXPECT_TRUE(salida.abierta());
  EXPECT_FALSE(salida.enMarcha());
  bool hecho = false;
  EXPECT_TRUE(salida.enPausa([&] { hecho = true; }));
  EXPECT_TRUE(hecho);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(r.llamadas.load(), 0);

  r.restantes.store(3);
  salida.reanuda();
  EXPECT_TRUE(salida.enMarcha());
  ASSERT_TRUE(esperaQue([&] { return !salida.enMarcha(); }));
  EXPECT_EQ(r.llamadas.load(), 3);  // paused by itself right after the call that rested
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(r.llamadas.load(), 3);

  // Running, the work is left to the device's thread.
  r.restantes.store(1'000'000);
  salida.reanuda();
  hecho = false;
  EXPECT_FALSE(salida.enPausa([&] { hecho = true; }));
  EXPECT_FALSE(hecho);
  salida.cierra();
  EXPECT_FALSE(salida.enMarcha());
}

// Opened with abre(), the device runs whatever the renderer says, as it always did.
TEST(SonidoReposo, AbiertoEnMarchaNoSePausaSolo) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Contador r;
  plataforma::SalidaAudioSdl salida;
  ASSERT_TRUE(salida.abre(r));
  ASSERT_TRUE(esperaQue([&] { return r.llamadas.load() >= 3; }));
  EXPECT_TRUE(salida.enMarcha());
}

}  // namespace
