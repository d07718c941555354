// The level of real songs as the output device gets it: the song driven through the real
// synthesizer and the mixer, rendered without a device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "CargadorSegmento.h"
#include "ConductorInterpretacion.h"
#include "EscritorSmf.h"
#include "sonido/Limitador.h"
#include "sonido/Mezclador.h"
#include "sonido/SintetizadorFluid.h"

namespace {

struct Nivel {
  float pico = 0.0f;
  std::size_t sobreTecho = 0;  // samples beyond what the limiter lets out
};

// The first `segundos` of the song, or all of it when it is shorter.
Nivel MideCancion(const std::filesystem::path& ruta, int segundos) {
  plataforma::SintetizadorFluid synth;
  reproductor::ConductorInterpretacion conductor;
  plataforma::Mezclador mezclador;
  auto segmento = reproductor::CargadorSegmento::carga(ruta.string());
  EXPECT_TRUE(segmento.has_value()) << ruta;
  EXPECT_TRUE(synth.abre(0));
  if (!segmento || !synth.abierta()) return {};
  conductor.fijaSalida(&synth);
  mezclador.fijaReloj(&conductor);
  EXPECT_TRUE(mezclador.anadeFuente(&synth));
  conductor.reproduce(&*segmento, 1);
  Nivel n;
  std::vector<float> buf(1024 * plataforma::kCanalesMezcla);
  const auto bloques = static_cast<std::size_t>(segundos) * plataforma::kFrecuenciaMezcla / 1024;
  for (std::size_t b = 0; b < bloques && (b == 0 || conductor.estado().reproduciendo); ++b) {
    mezclador.renderiza(buf.data(), 1024);
    for (float x : buf) {
      n.pico = std::max(n.pico, std::fabs(x));
      if (std::fabs(x) > plataforma::Limitador::kTecho) ++n.sobreTecho;
    }
  }
  mezclador.fijaReloj(nullptr);
  mezclador.quitaFuente(&synth);
  return n;
}

bool HaySoundFont() { return !plataforma::SintetizadorFluid().soundFont().empty(); }

// A dense orchestral song, whose sum goes far past full scale in its first bars.
TEST(MotorNivel, UnaCancionDensaNoSaturaLaSalida) {
  if (!HaySoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  const auto corpus = prueba::archivosCorpus();
  const auto beethoven = std::find_if(corpus.begin(), corpus.end(),
                                      [](const auto& p) { return p.filename() == "Beethoven.rmi"; });
  if (beethoven == corpus.end()) GTEST_SKIP() << "song corpus not found";
  const Nivel n = MideCancion(*beethoven, 25);
  EXPECT_EQ(n.sobreTecho, 0U);
  EXPECT_GT(n.pico, 0.5f);
}

#ifdef VOCALINDOREX_CANCIONES_DEMO
// A melody alone, as the demo songs are, still plays at a normal level: loud enough to sing
// along with the volume where other songs have it, and with room to spare.
TEST(MotorNivel, LasCancionesDeMuestraSuenanANivelNormal) {
  if (!HaySoundFont()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  int vistas = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(VOCALINDOREX_CANCIONES_DEMO)) {
    if (e.path().extension() != ".kar") continue;
    SCOPED_TRACE(e.path().filename().string());
    ++vistas;
    const Nivel n = MideCancion(e.path(), 12);
    EXPECT_GT(n.pico, 0.1f);  // -20 dBFS
    EXPECT_LT(n.pico, 0.5f);
  }
  EXPECT_GE(vistas, 3);
}
#endif

}  // namespace
