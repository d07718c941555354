// How many songs the song model loads per second: a library rebuild reads tens of thousands.
// Three kinds of song: a syllable on every beat, a syllable on every note of the melody (the
// most meta events per byte), and mostly notes.

#include <benchmark/benchmark.h>

#include "TArchivoKar.h"
#include "midiio_cancion.h"

namespace {

void Cuenta(benchmark::State& estado, std::size_t bytes) {
  estado.SetItemsProcessed(static_cast<std::int64_t>(estado.iterations()));
  estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations() * bytes));
}

// A song made by `genera` at the benchmark's size, loaded from memory.
void CargaDesdeMemoria(benchmark::State& estado, prueba::Bytes (*genera)(std::size_t)) {
  const auto datos = genera(static_cast<std::size_t>(estado.range(0)));
  for (auto _ : estado) {
    TArchivoKar kar("cancion.mid");
    benchmark::DoNotOptimize(kar.CargaDesdeMemoria(datos));
    benchmark::DoNotOptimize(kar.DamePistaLetra());
  }
  Cuenta(estado, datos.size());
}

void CargaArchivo(benchmark::State& estado) {
  const auto& ruta = banco::archivoCancion(static_cast<std::size_t>(estado.range(0)));
  const auto bytes = std::filesystem::file_size(ruta);
  for (auto _ : estado) {
    TArchivoKar kar(ruta.string());
    benchmark::DoNotOptimize(kar.CargaArchivo());
    benchmark::DoNotOptimize(kar.DamePistaLetra());
  }
  Cuenta(estado, bytes);
}

}  // namespace

BENCHMARK_CAPTURE(CargaDesdeMemoria, silabaPorPulso, &banco::cancion)
    ->Arg(1 << 10)->Arg(50 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CargaDesdeMemoria, silabaPorNota, &banco::cancionSilabica)
    ->Arg(50 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CargaDesdeMemoria, notas, &banco::cancionNotas)
    ->Arg(50 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(CargaArchivo)->Arg(1 << 10)->Arg(50 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
