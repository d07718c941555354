#include <benchmark/benchmark.h>

#include <filesystem>

#include "MidiTimeTable.h"
#include "midiio_cancion.h"

namespace {

// What the player does for every opened song: load the file and build its tempo map.
void TempoMapOfASong(benchmark::State& state) {
  const auto& ruta = banco::archivoCancion(static_cast<std::size_t>(state.range(0)));
  const auto tam = std::filesystem::file_size(ruta);
  for (auto _ : state) {
    MidiTimeTable t(ruta.c_str());
    const bool ok = t.read();
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(t.maxms());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(tam));
  state.counters["file_bytes"] = static_cast<double>(tam);
}
BENCHMARK(TempoMapOfASong)->Arg(1 << 10)->Arg(50 << 10)->Arg(1 << 20);

}  // namespace
