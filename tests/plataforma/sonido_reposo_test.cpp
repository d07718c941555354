// When the mix may rest, and an SDL device opened paused (dummy driver): woken, it runs until
// the renderer rests and then pauses itself; while paused, work is done on the caller's thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "Compuerta.h"
#include "EscritorSmf.h"
#include "sonido/Mezclador.h"
#include "sonido/ObreroAudio.h"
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

// Renders a level while it has calls left, then rests.
class Nivel final : public plataforma::Renderizador {
 public:
  void renderiza(float* destino, std::size_t frames) noexcept override {
    std::fill(destino, destino + 2 * frames, restantes.load() > 0 ? 0.25f : 0.0f);
    if (restantes.load() > 0) restantes.fetch_sub(1);
  }
  bool enReposo() const noexcept override { return restantes.load() == 0; }
  std::atomic<int> restantes{0};
};

bool hayAlgoEscrito(const std::filesystem::path& archivo) {
  std::ifstream f(archivo, std::ios::binary);
  const std::vector<char> datos((std::istreambuf_iterator<char>(f)), {});
  return std::any_of(datos.begin(), datos.end(), [](char c) { return c != 0; });
}

// A device opened paused that rests for the whole rest period is closed (SDL's thread goes
// with it) and opened again by reanuda(), which then plays; one that would not open again
// says so. The disk driver writes what is played, a new file at each opening.
TEST(SonidoReposo, CerradoTrasElReposoYAbiertoDeNuevoAlReanudar) {
  prueba::CarpetaTemporal carpeta;
  const auto archivo = carpeta / "salida.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", archivo.c_str(), 1);
  ::unsetenv("SDL_DISKAUDIODELAY");  // at the pace of a real device
  Nivel r;
  plataforma::SalidaAudioSdl salida(200ms);
  ASSERT_TRUE(salida.abrePausada(r)) << plataforma::EnIngles(salida.diagnostico().back());
  ASSERT_TRUE(esperaQue([&] { return salida.cerradaEnReposo(); }));
  EXPECT_TRUE(salida.abierta());  // still the program's device, only resting
  EXPECT_FALSE(salida.enMarcha());
  bool hecho = false;
  EXPECT_TRUE(salida.enPausa([&] { hecho = true; }));
  EXPECT_TRUE(hecho);
  EXPECT_EQ(plataforma::EnIngles(salida.diagnostico()[1]), "audio driver: disk, closed while nothing plays");

  for (int vez = 0; vez < 2; ++vez) {
    std::filesystem::remove(archivo);
    r.restantes.store(20);
    ASSERT_TRUE(salida.reanuda()) << vez;
    EXPECT_FALSE(salida.cerradaEnReposo());
    EXPECT_TRUE(salida.enMarcha());
    ASSERT_TRUE(esperaQue([&] { return !salida.enMarcha(); })) << vez;
    EXPECT_EQ(r.restantes.load(), 0) << vez;
    ASSERT_TRUE(esperaQue([&] { return salida.cerradaEnReposo(); })) << vez;
    EXPECT_TRUE(hayAlgoEscrito(archivo)) << vez;
  }

  // A device that has gone meanwhile: the reason is given, and the next try may succeed.
  ::setenv("SDL_DISKAUDIOFILE", (carpeta / "no-existe" / "salida.raw").c_str(), 1);
  r.restantes.store(20);
  EXPECT_FALSE(salida.reanuda());
  EXPECT_TRUE(salida.abierta());
  EXPECT_TRUE(salida.cerradaEnReposo());
  EXPECT_EQ(salida.diagnostico().back().etiqueta, plataforma::LineaDiagnostico::Etiqueta::Error)
      << plataforma::EnIngles(salida.diagnostico().back());
  ::setenv("SDL_DISKAUDIOFILE", archivo.c_str(), 1);
  EXPECT_TRUE(salida.reanuda());
  EXPECT_NE(salida.diagnostico().back().etiqueta, plataforma::LineaDiagnostico::Etiqueta::Error);
  salida.cierra();
  EXPECT_FALSE(salida.abierta());
  EXPECT_FALSE(salida.cerradaEnReposo());
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A device the system took away (its sound server stopped or restarted) plays nothing again
// and never pauses, so it never rests and closes: reanuda() puts a new one in its place, or
// says it cannot. The disk driver loses its device when a write fails (/dev/full).
TEST(SonidoReposo, UnDispositivoPerdidoSeAbreDeNuevoAlReanudar) {
  prueba::CarpetaTemporal carpeta;
  const auto archivo = carpeta / "salida.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  Nivel r;
  plataforma::SalidaAudioSdl salida(200ms);
  const auto pierde = [&] {
    ::setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
    r.restantes.store(1'000'000);
    ASSERT_TRUE(salida.reanuda());
    ASSERT_TRUE(esperaQue([&] { return !salida.enMarcha(); }));
    EXPECT_GT(r.restantes.load(), 0);  // lost while the song would still play, never rested
  };
  ::setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
  ASSERT_TRUE(salida.abrePausada(r)) << plataforma::EnIngles(salida.diagnostico().back());
  pierde();

  ::setenv("SDL_DISKAUDIOFILE", archivo.c_str(), 1);
  r.restantes.store(20);
  ASSERT_TRUE(salida.reanuda());
  EXPECT_TRUE(esperaQue([&] { return hayAlgoEscrito(archivo); }));
  ASSERT_TRUE(esperaQue([&] { return salida.cerradaEnReposo(); }));

  pierde();
  ::setenv("SDL_DISKAUDIOFILE", (carpeta / "no-existe" / "salida.raw").c_str(), 1);
  EXPECT_FALSE(salida.reanuda());
  EXPECT_EQ(salida.diagnostico().back().etiqueta, plataforma::LineaDiagnostico::Etiqueta::Error)
      << plataforma::EnIngles(salida.diagnostico().back());
  salida.cierra();
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The close after a rest is the sound worker's, in turn with the calls asked of it before: while
// an earlier one holds the worker the resting device stays open, and a wake meanwhile keeps it
// playing when that close's turn comes. Once the worker is free, the next rest closes it.
TEST(SonidoReposo, ElCierreTrasElReposoEsperaSuTurnoEnElObreroDeSonido) {
  using plataforma::ObreroAudio;
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Contador r;
  plataforma::SalidaAudioSdl salida(100ms);
  prueba::Compuerta lenta;
  lenta.cierra();
  ObreroAudio::Cierra([&lenta] { lenta.pasa(); }, std::chrono::hours(1), ObreroAudio::Espera::Ninguna);
  const bool abierta = salida.abrePausada(r);
  std::this_thread::sleep_for(1s);  // ten rest periods
  const bool cerradaMientras = salida.cerradaEnReposo();
  r.restantes.store(1'000'000);
  const bool reanudada = abierta && salida.reanuda();
  lenta.abre();
  ASSERT_TRUE(abierta) << plataforma::EnIngles(salida.diagnostico().back());
  EXPECT_FALSE(cerradaMientras);
  ASSERT_TRUE(reanudada);
  ASSERT_TRUE(ObreroAudio::EsperaLibre(ObreroAudio::Reloj::now() + 20s));
  EXPECT_TRUE(salida.enMarcha());
  EXPECT_FALSE(salida.cerradaEnReposo());

  r.restantes.store(0);
  EXPECT_TRUE(esperaQue([&] { return salida.cerradaEnReposo(); }));
  salida.cierra();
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
