// A take recorded on the real capture device and replayed through the engine's mixer and the
// real output device, both on SDL's disk driver: what was sung is what is heard.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "EscritorSmf.h"
#include "GrabadorWav.h"
#include "SalidaVoz.h"
#include "sonido/Mezclador.h"
#include "sonido/SalidaAudioSdl.h"
#include "../plataforma/voz_apoyo.h"

namespace {

using namespace std::chrono_literals;

// Waits while the recorder stays in modo and returns true as soon as it leaves it. It returns
// false after 20 s, so a stuck device fails the test instead of hanging.
bool espera(const GrabadorWav& grabador, int modo) {
  const auto limite = std::chrono::steady_clock::now() + 20s;
  while (grabador.DameModoWAV() == modo) {
    if (std::chrono::steady_clock::now() > limite) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

TEST(VozMezcla, LaTomaRepetidaSuenaEnLaSalida) {
  prueba::CarpetaTemporal carpeta;
  // Samples run from 1000 to 20999, never zero, so the first non-zero output sample marks where
  // the replay starts.
  std::vector<std::int16_t> cantado(2 * 4410);  // 100 ms, never a zero sample
  for (std::size_t i = 0; i < cantado.size(); ++i)
    cantado[i] = static_cast<std::int16_t>(1000 + (i * 37) % 20000);
  prueba::Bytes entrada(cantado.size() * 2);
  // The samples are written as raw bytes in the machine's order, as the disk driver reads them
  // back.
  std::memcpy(entrada.data(), cantado.data(), entrada.size());
  prueba::guardaBytes(carpeta / "entrada.raw", entrada);
  prueba::AudioEnDisco disco(carpeta / "entrada.raw", carpeta / "salida.raw");

  plataforma::Mezclador mezclador;
  plataforma::SalidaAudioSdl salida;
  ASSERT_TRUE(salida.abre(mezclador));
  SalidaVozMezclador voz(mezclador, salida);
  GrabadorWav grabador(&voz);
  grabador.ActivaGrabacionWAV(true, (carpeta / "t.wav").string());
  ASSERT_TRUE(grabador.AbreWAV());
  ASSERT_TRUE(grabador.GrabaWAV(100));
  // Recording is done once the mode leaves kGrabando, after 100 ms of input.
  ASSERT_TRUE(espera(grabador, GrabadorWav::kGrabando));
  ASSERT_TRUE(grabador.GuardaWAV());
  ASSERT_TRUE(grabador.ReproduceWAV());
  ASSERT_TRUE(espera(grabador, GrabadorWav::kReproduciendo));
  EXPECT_EQ(grabador.DameModoWAV(), GrabadorWav::kDetenido);
  EXPECT_EQ(grabador.DamePosicionWAV(), 100);
  grabador.CierraWAV();
  salida.cierra();

  const auto bytes = prueba::leeBytes(carpeta / "salida.raw");
  std::vector<float> oido(bytes.size() / sizeof(float));
  std::memcpy(oido.data(), bytes.data(), oido.size() * sizeof(float));
  // Leading zero samples are skipped; the heard sound starts at the first non-zero float.
  const auto inicio = std::find_if(oido.begin(), oido.end(), [](float x) { return x != 0.0f; });
  ASSERT_GE(oido.end() - inicio, static_cast<std::ptrdiff_t>(cantado.size()));
  for (std::size_t i = 0; i < cantado.size(); ++i)
    ASSERT_FLOAT_EQ(inicio[static_cast<std::ptrdiff_t>(i)], cantado[i] / 32768.0f) << i;
}

}  // namespace
