#include <benchmark/benchmark.h>

#include "MidiTimeTable.h"
#include "midiio_cancion.h"

namespace {

// The player turns every syllable and, every 5 ms, the playing position into milliseconds.
void TickToMilliseconds(benchmark::State& state) {
  const auto& ruta = banco::archivoCancion(static_cast<std::size_t>(state.range(0)));
  MidiTimeTable t(ruta.c_str());
  t.read();
  const std::uint64_t fin = t.maxunit() + 1;
  std::uint64_t tick = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.unittoms(tick));
    tick += 7919;
    if (tick >= fin) tick -= fin;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["tempo_changes"] = t.ntempochanges();
}
BENCHMARK(TickToMilliseconds)->Arg(1 << 10)->Arg(50 << 10)->Arg(1 << 20);

}  // namespace
