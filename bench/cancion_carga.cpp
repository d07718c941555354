// How many songs the song model loads per second: a library rebuild reads tens of thousands.
// Three kinds of song: a syllable on every beat, a syllable on every note of the melody (the
// most meta events per byte), and mostly notes. Then the shapes of song that once took the
// program down, at the bound every song is held to (a million events, loaded) and at 60 MB
// (refused): how long each takes and the most memory it holds at once ("pico_MB").

#include <benchmark/benchmark.h>

#include <algorithm>

#include "TArchivoKar.h"
#include "memoria_pico.h"
#include "midiio_cancion.h"

namespace {

void Cuenta(benchmark::State& estado, std::size_t bytes, std::size_t pico) {
  estado.SetItemsProcessed(static_cast<std::int64_t>(estado.iterations()));
  estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations() * bytes));
  estado.counters["pico_MB"] = static_cast<double>(pico) / 1e6;
}

// Loads the bytes once per iteration and keeps the most memory one load held.
template <class Carga>
std::size_t Repite(benchmark::State& estado, Carga&& carga) {
  std::size_t pico = 0;
  for (auto _ : estado) {
    banco::EmpiezaPico();
    carga();
    pico = std::max(pico, banco::BytesPico());
  }
  return pico;
}

// A song made by `genera` at the benchmark's size, loaded from memory.
void CargaDesdeMemoria(benchmark::State& estado, prueba::Bytes (*genera)(std::size_t)) {
  const auto datos = genera(static_cast<std::size_t>(estado.range(0)));
  const std::size_t pico = Repite(estado, [&] {
    TArchivoKar kar("cancion.mid");
    benchmark::DoNotOptimize(kar.CargaDesdeMemoria(datos));
    benchmark::DoNotOptimize(kar.DamePistaLetra());
  });
  Cuenta(estado, datos.size(), pico);
}

void CargaArchivo(benchmark::State& estado) {
  const auto& ruta = banco::archivoCancion(static_cast<std::size_t>(estado.range(0)));
  const auto bytes = std::filesystem::file_size(ruta);
  const std::size_t pico = Repite(estado, [&] {
    TArchivoKar kar(ruta.string());
    benchmark::DoNotOptimize(kar.CargaArchivo());
    benchmark::DoNotOptimize(kar.DamePistaLetra());
  });
  Cuenta(estado, bytes, pico);
}

// A shape read from its file as the library and the controller read a song; the argument is
// the size in MB, 0 for a song of as many events as the bound allows. "cargada" is 1 when the
// song was taken, 0 when it was refused.
void Forma(benchmark::State& estado, banco::Forma forma) {
  const std::size_t eventos = estado.range(0) == 0
                                  ? TArchivoKar::EventosMaximos()
                                  : banco::eventosEn(forma, static_cast<std::size_t>(estado.range(0)) << 20);
  const auto& ruta = banco::archivoForma(forma, eventos);
  bool cargada = false;
  const std::size_t pico = Repite(estado, [&] {
    TArchivoKar kar(ruta.string());
    cargada = kar.CargaArchivo();
  });
  Cuenta(estado, std::filesystem::file_size(ruta), pico);
  estado.counters["cargada"] = cargada ? 1 : 0;
}

}  // namespace

BENCHMARK_CAPTURE(CargaDesdeMemoria, silabaPorPulso, &banco::cancion)
    ->Arg(1 << 10)->Arg(50 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CargaDesdeMemoria, silabaPorNota, &banco::cancionSilabica)
    ->Arg(50 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CargaDesdeMemoria, notas, &banco::cancionNotas)
    ->Arg(50 << 10)->Arg(1 << 20)->Arg(3 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(CargaArchivo)->Arg(1 << 10)->Arg(50 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(Forma, notasEnElTickCero, banco::Forma::notasEnElTickCero)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Forma, metasVacias, banco::Forma::metasVacias)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Forma, letrasDeUnByte, banco::Forma::letrasDeUnByte)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Forma, ceros, banco::Forma::ceros)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Forma, notasConElMayorDelta, banco::Forma::notasConElMayorDelta)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);
