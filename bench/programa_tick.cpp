// One tick of the controller's 5 ms timer while a demo song plays through the real player on
// SDL's dummy driver: position and length, progress bar, the player's tick (notices, lyrics
// advance, off-screen repaint of the display, repaint request), tempo, measure, beat and time
// labels when they change. The real main window shows it all.
#include <benchmark/benchmark.h>

#include <QComboBox>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <thread>
#include <vector>
#include <filesystem>
#include <memory>

#include "FabricaPlayer.h"
#include "VentanaLyrics.h"
#include "falsos_programa.h"

namespace {

struct Banco {
  Banco() {
    // The shipped display combination, after the environment's own "GEN"/"KAR".
    std::filesystem::copy_file(VOCALINDOREX_CONFIG_DAT, e.carpeta / "config.dat");
    e.config.LeeDeArchivo();
    e.otraFabrica = &real;
    if (!e.CreaControlador()) return;
    e.form->Repositorio()->Regenera();
    ventana = std::make_unique<TForm2>(*e.form, e.idiomas, e.config, e.dialogos);
    e.form->PonVista(ventana.get());
    e.form->Inicializa();
    e.form->CambiaLetra('F', false);
    listo = e.form->Cancion() != nullptr;
  }
  ~Banco() {
    if (e.form) e.form->Finaliza();
    if (e.form) e.form->PonVista(nullptr);
  }

  falsos::EntornoControlador e;
  TFabricaPlayerDirectX real;
  std::unique_ptr<TForm2> ventana;
  bool listo = false;
};

void TickControlador(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Banco banco;
  if (!banco.listo) {
    state.SkipWithError("no player or no song");
    return;
  }
  TForm1& f = *banco.e.form;
  f.PlayCancion();
  for (auto _ : state) {
    if (f.EstadoReproduccion() == kEstadoStop) {
      state.PauseTiming();
      f.PlayCancion();
      state.ResumeTiming();
    }
    f.Timer1Timer();
  }
  f.StopCancion();
}
BENCHMARK(TickControlador)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same tick at its own pace, every 5 ms for 10 s of the song, so the lyrics move and the
// labels change as they do for the singer: the median, 99th percentile and longest tick.
void TickControladorAlRitmo(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Banco banco;
  if (!banco.listo) {
    state.SkipWithError("no player or no song");
    return;
  }
  TForm1& f = *banco.e.form;
  using Reloj = std::chrono::steady_clock;
  std::vector<double> us;
  for (auto _ : state) {
    f.PlayCancion();
    us.clear();
    auto siguiente = Reloj::now();
    for (int i = 0; i < 2000; ++i) {
      siguiente += std::chrono::milliseconds(5);
      std::this_thread::sleep_until(siguiente);
      const auto t0 = Reloj::now();
      f.Timer1Timer();
      us.push_back(std::chrono::duration<double, std::micro>(Reloj::now() - t0).count());
      if (f.EstadoReproduccion() == kEstadoStop) f.PlayCancion();
    }
    state.SetIterationTime(std::accumulate(us.begin(), us.end(), 0.0) / 1e6 / static_cast<double>(us.size()));
    f.StopCancion();
  }
  std::sort(us.begin(), us.end());
  state.counters["p50_us"] = us[us.size() / 2];
  state.counters["p99_us"] = us[us.size() * 99 / 100];
  state.counters["max_us"] = us.back();
}
BENCHMARK(TickControladorAlRitmo)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);

}  // namespace
