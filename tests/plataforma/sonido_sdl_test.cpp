/*
 * Renders a mixer with one 440 Hz tone source through SDL's disk audio driver, and checks the raw
 * file it writes. The environment selects the disk driver, the output file and no delay. The mixer
 * is opened running on a SalidaAudioSdl, and the test waits until the tone has mixed a second of
 * frames. It then closes the device and checks that the file holds enough nonzero data.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "EscritorSmf.h"
#include "sonido/Mezclador.h"
#include "sonido/SalidaAudioSdl.h"

namespace {

class Tono final : public plataforma::FuenteAudio {
 public:
  void mezcla(float* destino, std::size_t frames) noexcept override {
    for (std::size_t i = 0; i < frames; ++i, ++n_) {
      // n_ runs on across calls, so the sine keeps its phase from one callback to the next.
      const float x = 0.5f * static_cast<float>(std::sin(2.0 * 3.14159265 * 440.0 * static_cast<double>(n_) / 44100.0));
      destino[2 * i] += x;
      destino[2 * i + 1] += x;
    }
    // frames_ is atomic because the SDL callback thread writes it while the test thread polls it.
    frames_.fetch_add(frames);
  }
  std::atomic<std::size_t> frames_{0};

 private:
  std::size_t n_ = 0;
};

// The disk driver runs faster than real time and writes what the mixer rendered.
TEST(SonidoSdl, ElDriverDeDiscoRecibeLoQueMezclaElMezclador) {
  prueba::CarpetaTemporal carpeta;
  const auto archivo = carpeta / "salida.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", archivo.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  plataforma::Mezclador mezclador;
  Tono tono;
  ASSERT_TRUE(mezclador.anadeFuente(&tono));
  {
    plataforma::SalidaAudioSdl salida;
    ASSERT_TRUE(salida.abre(mezclador)) << plataforma::EnIngles(salida.diagnostico().back());
    EXPECT_GT(salida.framesLatencia(), 0U);
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits for 44100 frames, which is one second at the tone's 44100 Hz rate, with a 20 s cap so
    // a stalled device fails instead of hanging.
    while (tono.frames_.load() < 44100 && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    salida.cierra();
    EXPECT_FALSE(salida.abierta());
  }
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_GE(tono.frames_.load(), 44100U);
  std::ifstream f(archivo, std::ios::binary);
  std::vector<char> datos((std::istreambuf_iterator<char>(f)), {});
  // The file holds at least as many bytes as one second's frame count. The output sample format is
  // not checked.
  ASSERT_GE(datos.size(), 44100U);
  bool sonido = false;
  // Any nonzero byte shows that the tone reached the file, not just silence.
  for (char c : datos) sonido = sonido || c != 0;
  EXPECT_TRUE(sonido);
}

}  // namespace
