// The whole playback chain against the synthesizer on its own: a long song rendered through
// segment, performance, FluidSynth, mixer and limiter (no device: the benchmark pulls the
// buffers), and in the same run the same song through FluidSynth's own file player driving
// fluid_synth_write_float, with the same SoundFont and synthesizer settings. The ratio is the
// chain's speed over the file player's (1: as fast as the synthesizer alone).

#include <fluidsynth.h>
#include <time.h>

#include <algorithm>
#include <filesystem>

#include "motor_comun.h"

namespace {

double cpuHiloS() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A long real song from the shared corpus.
std::filesystem::path cancionLarga() {
  const auto corpus = prueba::carpetaCorpus();
  if (corpus.empty()) return {};
  const auto ruta = corpus / "haendel_hallelujah.mid";
  return std::filesystem::exists(ruta) ? ruta : std::filesystem::path{};
}

// The first minute of the song: long enough to hold every kind of passage, short enough to
// repeat, each side keeping its fastest run (this machine is shared).
constexpr std::size_t kFramesMaximos = 60 * plataforma::kFrecuenciaMezcla;

// FluidSynth's file player, as the synthesizer port sets FluidSynth up. Returns the frames
// rendered (until the player ended, at most kFramesMaximos) and the CPU time it took.
std::size_t reproductorFluid(const std::filesystem::path& cancion, const std::filesystem::path& soundFont,
                             double& cpu) {
  fluid_settings_t* ajustes = new_fluid_settings();
  fluid_settings_setnum(ajustes, "synth.sample-rate", plataforma::kFrecuenciaMezcla);
  fluid_settings_setint(ajustes, "synth.threadsafe-api", 0);
  fluid_settings_setint(ajustes, "synth.cpu-cores", 1);
  fluid_settings_setnum(ajustes, "synth.gain", 0.3);
  fluid_synth_t* synth = new_fluid_synth(ajustes);
  fluid_synth_sfload(synth, soundFont.c_str(), 1);
  fluid_player_t* player = new_fluid_player(synth);
  fluid_player_add(player, cancion.c_str());
  std::vector<float> buffer(2 * motor::kFramesBuffer);
  std::size_t frames = 0;
  const double t0 = cpuHiloS();
  fluid_player_play(player);
  while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && frames < kFramesMaximos) {
    fluid_synth_write_float(synth, static_cast<int>(motor::kFramesBuffer), buffer.data(), 0, 2, buffer.data(), 1, 2);
    frames += motor::kFramesBuffer;
    benchmark::DoNotOptimize(buffer.data());
  }
  cpu = cpuHiloS() - t0;
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(ajustes);
  return frames;
}

// The engine's chain, pulled buffer by buffer for the same number of frames; its CPU time.
void cadena(motor::Banco& banco, const std::filesystem::path& cancion, std::size_t frames, double& cpu) {
  std::vector<float> audio;
  audio.reserve(2 * (frames + motor::kFramesBuffer));
  const double t0 = cpuHiloS();
  banco.motor->LoadSegment(cancion.string());
  banco.motor->Play();
  while (audio.size() < 2 * frames) {
    const auto b = banco.salida->toca(motor::kFramesBuffer);
    audio.insert(audio.end(), b.begin(), b.end());
  }
  banco.motor->Stop();
  cpu = cpuHiloS() - t0;
  benchmark::DoNotOptimize(audio.data());
}

void BM_CadenaFrenteAReproductorFluid(benchmark::State& estado) {
  const auto cancion = cancionLarga();
  auto banco = motor::creaBanco();
  if (cancion.empty() || !banco.motor) {
    estado.SkipWithError("no corpus song or no SoundFont");
    return;
  }
  const auto soundFont = plataforma::SintetizadorFluid().soundFont();
  double mejorCadena = 1e9, mejorFluid = 1e9, sumaCadena = 0, sumaFluid = 0;
  std::size_t frames = 0;
  for (auto _ : estado) {
    // Alternated in each iteration, so both see the same machine.
    double cpuFluid = 0, cpuCadena = 0;
    frames = reproductorFluid(cancion, soundFont, cpuFluid);
    cadena(banco, cancion, frames, cpuCadena);
    mejorFluid = std::min(mejorFluid, cpuFluid);
    mejorCadena = std::min(mejorCadena, cpuCadena);
    sumaFluid += cpuFluid;
    sumaCadena += cpuCadena;
  }
  const double segundos = static_cast<double>(frames) / plataforma::kFrecuenciaMezcla;
  estado.counters["segundosCancion"] = segundos;
  estado.counters["cadenaVecesTiempoReal"] = segundos / mejorCadena;
  estado.counters["fluidVecesTiempoReal"] = segundos / mejorFluid;
  estado.counters["razonCadenaFluid"] = mejorFluid / mejorCadena;            // fastest runs
  estado.counters["razonCadenaFluidMedia"] = sumaFluid / sumaCadena;         // all runs
}
BENCHMARK(BM_CadenaFrenteAReproductorFluid)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
