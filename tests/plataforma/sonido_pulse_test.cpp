// SDL's real PulseAudio driver against a server that takes the connection and never answers
// (libpulse alone would wait half a minute for it): the program's output device gives up in its
// time and says why; the call it gave up on ends by itself once the server goes away, and a
// device opens again afterwards. Skipped where SDL was built without that driver.

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "EscritorSmf.h"
#include "ServidorMudo.h"
#include "sonido/ObreroAudio.h"
#include "sonido/SalidaAudioSdl.h"
#include "sonido/SalidaAudioVigilada.h"
#include "voz_apoyo.h"

namespace {

using namespace std::chrono_literals;
using plataforma::ObreroAudio;

bool HayControladorPulse() {
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
    if (std::string(SDL_GetAudioDriver(i)) == "pulseaudio") return true;
  return false;
}

class Contador final : public plataforma::Renderizador {
 public:
  void renderiza(float* destino, std::size_t frames) noexcept override {
    std::fill(destino, destino + 2 * frames, 0.0f);
    ++llamadas;
  }
  std::atomic<int> llamadas{0};
};

TEST(SonidoPulse, AServerThatNeverAnswersDoesNotHoldTheOpening) {
  if (!HayControladorPulse()) GTEST_SKIP() << "SDL has no PulseAudio driver here";
  prueba::CarpetaTemporal carpeta;
  prueba::ServidorMudo servidor(carpeta / "nativo");
  ASSERT_TRUE(servidor.escucha());
  const prueba::VariableEntorno controlador("SDL_AUDIODRIVER", "pulseaudio");
  const prueba::VariableEntorno direccion("PULSE_SERVER", "unix:" + (carpeta / "nativo").string());
  const prueba::VariableEntorno casa("HOME", carpeta.ruta().string());  // no cookie, no configuration of the user's

  Contador r;
  plataforma::SalidaAudioVigilada salida([] { return std::make_unique<plataforma::SalidaAudioSdl>(); },
                                         {1000ms, 1000ms, 1000ms});
  EXPECT_FALSE(salida.abrePausada(r));
  EXPECT_EQ(plataforma::EnIngles(salida.diagnostico().back()), "the sound server did not answer within 1 seconds");
  EXPECT_FALSE(ObreroAudio::Libre());  // still waiting on the server, on the worker

  servidor.cierra();
  ASSERT_TRUE(ObreroAudio::EsperaLibre(ObreroAudio::Reloj::now() + 20s));
  const prueba::VariableEntorno otro("SDL_AUDIODRIVER", "dummy");
  ASSERT_TRUE(salida.abrePausada(r)) << plataforma::EnIngles(salida.diagnostico().back());
  ASSERT_TRUE(salida.reanuda());
  const auto hasta = std::chrono::steady_clock::now() + 20s;
  while (r.llamadas == 0 && std::chrono::steady_clock::now() < hasta) std::this_thread::sleep_for(5ms);
  EXPECT_GT(r.llamadas, 0);
}

}  // namespace
