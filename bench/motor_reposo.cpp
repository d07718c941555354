// What the engine costs while nothing plays, and how soon a song is heard: the real engine
// (FluidSynth, the SDL2 device; SDL's dummy driver unless SDL_AUDIODRIVER names another) with
// a song loaded and stopped for 10 s, then the time from Play to the first note's samples,
// from a paused device and from one closed after resting.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "DirectMusicX.h"
#include "EscritorSmf.h"
#include "sonido/SalidaAudioSdl.h"
#include "sonido/SintetizadorFluid.h"

namespace {

using reloj = std::chrono::steady_clock;

double cpuProcesoS() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The synthesizer, with a note of when its sound first left silence.
class SinteVigilado final : public plataforma::SalidaMidi, public plataforma::FuenteAudio {
 public:
  std::vector<plataforma::PuertoMidi> listaPuertos() override { return s_.listaPuertos(); }
  bool abre(std::size_t p) override { return s_.abre(p); }
  void cierra() override { s_.cierra(); }
  bool abierta() const override { return s_.abierta(); }
  void envia(std::span<const std::uint8_t> m) noexcept override { s_.envia(m); }
  plataforma::FuenteAudio* fuenteAudio() noexcept override { return this; }
  std::vector<plataforma::LineaDiagnostico> diagnostico() const override { return s_.diagnostico(); }
  bool activa() const noexcept override { return s_.activa(); }
  void mezcla(float* destino, std::size_t frames) noexcept override {
    std::fill(propio_.begin(), propio_.begin() + static_cast<std::ptrdiff_t>(2 * frames), 0.0f);
    s_.mezcla(propio_.data(), frames);
    bool suena = false;
    for (std::size_t i = 0; i < 2 * frames; ++i) {
      destino[i] += propio_[i];
      suena = suena || propio_[i] != 0.0f;
    }
    if (suena && primerSonido.load() == reloj::time_point{}) primerSonido.store(reloj::now());
  }

  std::atomic<reloj::time_point> primerSonido{};

 private:
  plataforma::SintetizadorFluid s_;
  std::vector<float> propio_ = std::vector<float>(2 * 4096);  // the mixer hands at most 64 frames
};

// Keeps the device running, as it ran before it could rest: the cost of rendering silence.
class SiempreActiva final : public plataforma::FuenteAudio {
 public:
  void mezcla(float*, std::size_t) noexcept override {}
};

struct Motor {
  std::unique_ptr<CDirectMusicX> motor;
  SinteVigilado* sinte = nullptr;
};

// `reposo`: how long the device rests paused before it closes.
Motor creaMotor(std::chrono::milliseconds reposo = plataforma::SalidaAudioSdl::kReposoAntesDeCerrar) {
  if (std::getenv("SDL_AUDIODRIVER") == nullptr) ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Motor m;
  if (plataforma::SintetizadorFluid().soundFont().empty()) return m;
  auto s = std::make_unique<SinteVigilado>();
  m.sinte = s.get();
  std::vector<std::unique_ptr<plataforma::SalidaMidi>> v;
  v.push_back(std::move(s));
  m.motor = std::make_unique<CDirectMusicX>(std::move(v), std::make_unique<plataforma::SalidaAudioSdl>(reposo));
  PortInfo info;
  if (!m.motor->EnumPorts() || m.motor->GetDefaultPort(info) < 0 || !m.motor->SelectPort(info.Description))
    m.motor.reset();
  return m;
}

// A piano note at tick 0, then a minute of music.
std::string cancion(const prueba::CarpetaTemporal& carpeta) {
  prueba::PistaSmf p;
  p.tempo(0, 500000).programa(0, 0, 0);
  for (int i = 0; i < 120; ++i) p.notaOn(0, 0, 60 + i % 12, 100).notaOff(480, 0, 60 + i % 12);
  p.fin();
  prueba::EscritorSmf smf;
  smf.cabecera(0, 1, 480).pista(p);
  const auto ruta = carpeta / "reposo.mid";
  smf.guarda(ruta);
  return ruta.string();
}

enum class Reposo { Cerrado, SoloEnPausa, SiempreEnMarcha };

// Cerrado waits until the device has closed, then measures: the program at rest.
void cpuDiezSegundos(benchmark::State& estado, Reposo modo) {
  prueba::CarpetaTemporal carpeta;
  // A device paused for longer than the run never closes: the engine as it was before.
  auto m = creaMotor(modo == Reposo::Cerrado ? plataforma::SalidaAudioSdl::kReposoAntesDeCerrar
                                             : std::chrono::hours(1));
  if (!m.motor) {
    estado.SkipWithError("no SoundFont or no audio device");
    return;
  }
  SiempreActiva activa;
  if (modo == Reposo::SiempreEnMarcha) {
    m.motor->Mezclador().anadeFuente(&activa);
    m.motor->DespiertaAudio();
  }
  m.motor->LoadSegment(cancion(carpeta));
  const auto limite = reloj::now() + std::chrono::seconds(30);
  while (modo == Reposo::Cerrado && !m.motor->SalidaAudio()->cerradaEnReposo() && reloj::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (auto _ : estado) {
    const double cpu0 = cpuProcesoS();
    const auto t0 = reloj::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double cpu = cpuProcesoS() - cpu0;
    const double pared = std::chrono::duration<double>(reloj::now() - t0).count();
    estado.counters["cpuPorCientoDeUnNucleo"] = 100.0 * cpu / pared;
    estado.counters["cpuMs"] = 1000.0 * cpu;
  }
  m.motor->Mezclador().quitaFuente(&activa);
}

// The figure of the product: a song loaded and stopped, the device closed after its rest.
void BM_CpuConCancionDetenida(benchmark::State& estado) { cpuDiezSegundos(estado, Reposo::Cerrado); }
BENCHMARK(BM_CpuConCancionDetenida)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// For comparison, the device left open and paused: SDL's thread still wakes to play silence.
void BM_CpuConDispositivoEnPausa(benchmark::State& estado) { cpuDiezSegundos(estado, Reposo::SoloEnPausa); }
BENCHMARK(BM_CpuConDispositivoEnPausa)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// ... and kept running as before it could rest: silence rendered all along.
void BM_CpuConDispositivoSiempreEnMarcha(benchmark::State& estado) { cpuDiezSegundos(estado, Reposo::SiempreEnMarcha); }
BENCHMARK(BM_CpuConDispositivoSiempreEnMarcha)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Play to the first samples of the first note, 20 times, from a resting device: paused, or
// closed after its rest (then Play opens it again).
void dePlayAlPrimerSonido(benchmark::State& estado, bool cerrado) {
  prueba::CarpetaTemporal carpeta;
  auto m = creaMotor(cerrado ? std::chrono::milliseconds(50) : std::chrono::hours(1));
  if (!m.motor) {
    estado.SkipWithError("no SoundFont or no audio device");
    return;
  }
  const auto ruta = cancion(carpeta);
  auto* audio = m.motor->SalidaAudio();
  for (auto _ : estado) {
    double maximo = 0, media = 0;
    constexpr int kVeces = 20;
    for (int i = 0; i < kVeces; ++i) {
      // From rest: a stopped song whose sound has died away.
      const auto limite = reloj::now() + std::chrono::seconds(20);
      while ((audio->enMarcha() || (cerrado && !audio->cerradaEnReposo())) && reloj::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      m.motor->LoadSegment(ruta);
      m.sinte->primerSonido.store(reloj::time_point{});
      const auto t0 = reloj::now();
      m.motor->Play();
      while (m.sinte->primerSonido.load() == reloj::time_point{} && reloj::now() < limite)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      const double ms = std::chrono::duration<double, std::milli>(m.sinte->primerSonido.load() - t0).count();
      maximo = std::max(maximo, ms);
      media += ms / kVeces;
      m.motor->Stop();
    }
    estado.counters["playASonidoMaxMs"] = maximo;
    estado.counters["playASonidoMediaMs"] = media;
    estado.counters["bufferDispositivoMs"] = 1000.0 * static_cast<double>(audio->framesLatencia()) / 44100.0;
  }
}

void BM_DePlayAlPrimerSonido(benchmark::State& estado) { dePlayAlPrimerSonido(estado, false); }
BENCHMARK(BM_DePlayAlPrimerSonido)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DePlayAlPrimerSonidoConDispositivoCerrado(benchmark::State& estado) { dePlayAlPrimerSonido(estado, true); }
BENCHMARK(BM_DePlayAlPrimerSonidoConDispositivoCerrado)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
