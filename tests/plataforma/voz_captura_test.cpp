// The SDL capture device on the disk driver: what comes in is what the take holds, it stops
// by itself at its limit, a missing device is reported, and a close nobody could wait for
// still closes it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "Compuerta.h"
#include "EscritorSmf.h"
#include "sonido/CapturaAudio.h"
#include "sonido/ObreroAudio.h"
#include "voz_apoyo.h"

namespace {

using namespace std::chrono_literals;

bool esperaFin(const plataforma::CapturaAudio& captura) {
  const auto limite = std::chrono::steady_clock::now() + 20s;
  while (captura.capturando()) {
    if (std::chrono::steady_clock::now() > limite) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

TEST(CapturaSdl, LaTomaEsLaEntradaSeguidaDeSilencio) {
  prueba::CarpetaTemporal carpeta;
  prueba::Bytes entrada(4 * 3000);
  for (std::size_t i = 0; i < entrada.size(); ++i) entrada[i] = static_cast<std::uint8_t>(i * 31 + 7);
  prueba::guardaBytes(carpeta / "entrada.raw", entrada);
  prueba::AudioEnDisco disco(carpeta / "entrada.raw", carpeta / "salida.raw");

  auto captura = plataforma::creaCapturaSdl();
  ASSERT_TRUE(captura->abre(22050)) << captura->error();
  ASSERT_TRUE(captura->inicia(8000, 5000));
  ASSERT_TRUE(esperaFin(*captura));
  EXPECT_EQ(captura->frames(), 5000u);
  const auto toma = captura->detiene();
  EXPECT_EQ(toma.frecuencia, 22050);
  ASSERT_EQ(toma.frames, 5000u);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(toma.datos.get());
  EXPECT_EQ(std::memcmp(bytes, entrada.data(), entrada.size()), 0);
  for (std::size_t i = entrada.size(); i < 4 * toma.frames; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST(CapturaSdl, UnLimiteMayorAlargaLaTomaHastaSuCapacidad) {
  prueba::CarpetaTemporal carpeta;
  prueba::guardaBytes(carpeta / "entrada.raw", prueba::Bytes(400, 1));
  prueba::AudioEnDisco disco(carpeta / "entrada.raw", carpeta / "salida.raw");
  auto captura = plataforma::creaCapturaSdl();
  ASSERT_TRUE(captura->abre(11025)) << captura->error();
  ASSERT_TRUE(captura->inicia(3000, 1000));
  ASSERT_TRUE(esperaFin(*captura));
  EXPECT_EQ(captura->frames(), 1000u);
  captura->fijaLimite(100000);
  ASSERT_TRUE(esperaFin(*captura));
  EXPECT_EQ(captura->detiene().frames, 3000u);
}

TEST(CapturaSdl, SinDispositivoNoAbreYDicePorQue) {
  prueba::CarpetaTemporal carpeta;
  prueba::AudioEnDisco disco(carpeta / "no-existe.raw", carpeta / "salida.raw");
  auto captura = plataforma::creaCapturaSdl();
  EXPECT_FALSE(captura->abre(44100));
  EXPECT_FALSE(captura->error().empty());
  EXPECT_FALSE(captura->inicia(10, 10));
  EXPECT_EQ(captura->detiene().frames, 0u);
}

// While an earlier call of the sound worker has outlived its time the opening is refused at
// once, and says that the sound server did not answer.
TEST(CapturaSdl, TrasUnaLlamadaAtascadaNoAbreYDiceQueElServidorNoResponde) {
  using plataforma::ObreroAudio;
  prueba::CarpetaTemporal carpeta;
  prueba::guardaBytes(carpeta / "entrada.raw", prueba::Bytes(400, 1));
  prueba::AudioEnDisco disco(carpeta / "entrada.raw", carpeta / "salida.raw");
  prueba::Compuerta atascada;
  atascada.cierra();
  ObreroAudio::Cierra([&atascada] { atascada.pasa(); }, std::chrono::milliseconds(1), ObreroAudio::Espera::Ninguna);
  std::this_thread::sleep_for(5ms);
  auto captura = plataforma::creaCapturaSdl();
  const bool abierta = captura->abre(22050);
  atascada.abre();
  EXPECT_FALSE(abierta);
  EXPECT_EQ(captura->segundosSinRespuesta(), 5);
  EXPECT_EQ(captura->error(), "the sound server did not answer within 5 seconds");
  ASSERT_TRUE(ObreroAudio::EsperaLibre(ObreroAudio::Reloj::now() + 20s));
  EXPECT_TRUE(captura->abre(22050)) << captura->error();
  EXPECT_EQ(captura->segundosSinRespuesta(), 0);
}

// Behind an earlier call of the sound worker that is slow to end (within its time), the
// device's close is waited for only a while; once the worker is free it runs all the same, and
// the device lets its file go.
TEST(CapturaSdl, UnCierreQueNadieEsperoCierraElDispositivoEnSuTurno) {
  using plataforma::ObreroAudio;
  prueba::CarpetaTemporal carpeta;
  const auto entrada = carpeta / "entrada.raw";
  prueba::guardaBytes(entrada, prueba::Bytes(400, 1));
  prueba::AudioEnDisco disco(entrada, carpeta / "salida.raw");
  auto captura = plataforma::creaCapturaSdl();
  ASSERT_TRUE(captura->abre(22050)) << captura->error();
  EXPECT_TRUE(prueba::archivoAbierto(entrada));

  prueba::Compuerta lenta;
  lenta.cierra();
  ObreroAudio::Cierra([&lenta] { lenta.pasa(); }, std::chrono::hours(1), ObreroAudio::Espera::Ninguna);
  captura.reset();  // closes, and goes on without it
  EXPECT_TRUE(prueba::archivoAbierto(entrada));
  lenta.abre();
  ASSERT_TRUE(ObreroAudio::EsperaLibre(ObreroAudio::Reloj::now() + 20s));
  EXPECT_FALSE(prueba::archivoAbierto(entrada));
}

}  // namespace
