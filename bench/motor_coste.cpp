// Cost: how many times faster than real time the engine and the synthesizer render a dense
// song: 16 channels, a three-note chord on each every eighth note.

#include "motor_comun.h"

namespace {

// Writes a one-track song to densa.mid in `carpeta` and returns its path. Channel c gets program
// c*8, then all 16 channels play three-note chords together.
std::string densa(const std::filesystem::path& carpeta, int segundos) {
  prueba::PistaSmf p;
  p.tempo(0, 500000);
  for (int c = 0; c < 16; ++c) p.programa(0, c, c * 8);
  // At 500000 us and 480 ticks a quarter, an eighth note is 240 ticks, or 0.25 s, so there are
  // four chords a second: 30 s gives 120.
  const int octavos = segundos * 4;
  for (int i = 0; i < octavos; ++i) {
    for (int c = 0; c < 16; ++c)
      for (int k = 0; k < 3; ++k) p.notaOn(0, c, 40 + c * 2 + k * 4 + (i % 5), 90);
    std::uint32_t delta = 240;
    for (int c = 0; c < 16; ++c)
      for (int k = 0; k < 3; ++k, delta = 0) p.notaOff(delta, c, 40 + c * 2 + k * 4 + (i % 5));
  }
  p.fin();
  prueba::EscritorSmf smf;
  smf.cabecera(0, 1, 480).pista(p);
  const auto ruta = carpeta / "densa.mid";
  smf.guarda(ruta);
  return ruta.string();
}

void BM_CosteCancionDensa(benchmark::State& estado) {
  prueba::CarpetaTemporal carpeta;
  constexpr int kSegundos = 30;
  const auto ruta = densa(carpeta.ruta(), kSegundos);
  auto banco = motor::creaBanco();
  if (!banco.motor) {
    estado.SkipWithError("no SoundFont");
    return;
  }
  double segundosRenderizados = 0;
  for (auto _ : estado) {
    banco.motor->LoadSegment(ruta);
    banco.motor->Play();
    std::vector<float> audio;
    // Whole 1024-frame buffers can overshoot the 30 s by up to 2048 samples, which the extra 4096
    // reserved covers.
    audio.reserve(44100 * 2 * kSegundos + 4096);
    while (audio.size() < 44100u * 2 * kSegundos) motor::buffer(*banco.salida, audio);
    banco.motor->Stop();
    segundosRenderizados += static_cast<double>(audio.size()) / 2 / 44100;
    benchmark::DoNotOptimize(audio.data());
  }
  // kIsRate divides the seconds of audio rendered by the wall time of the run, giving how many
  // times faster than real time the song renders.
  estado.counters["vecesTiempoReal"] =
      benchmark::Counter(segundosRenderizados, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CosteCancionDensa)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
