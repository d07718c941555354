// The player's readers on the shapes of song that once took the program down: the segment
// the performance plays and the tempo map, as Play opens a song, at the bound every song is
// held to (a million events) and at 60 MB; how long each takes and the most memory it holds
// at once ("pico_MB"), and whether the segment opened, which is what Play needs ("abierta").

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "CargadorSegmento.h"
#include "MidiTimeTable.h"
#include "TArchivoKar.h"
#include "memoria_pico.h"
#include "midiio_cancion.h"

namespace {

// The argument is the size in MB, 0 for a song of as many events as the bound allows.
void FormaEnElReproductor(benchmark::State& estado, banco::Forma forma) {
  const std::size_t eventos = estado.range(0) == 0
                                  ? TArchivoKar::EventosMaximos()
                                  : banco::eventosEn(forma, static_cast<std::size_t>(estado.range(0)) << 20);
  const std::string ruta = banco::archivoForma(forma, eventos).string();
  bool abierta = false;
  std::size_t pico = 0;
  for (auto _ : estado) {
    banco::EmpiezaPico();
    const auto segmento = reproductor::CargadorSegmento::carga(ruta);
    MidiTimeTable tabla(ruta.c_str());
    tabla.read();  // a damaged track fails the map's read, not the song's opening
    abierta = segmento.has_value();
    benchmark::DoNotOptimize(tabla.maxms());
    pico = std::max(pico, banco::BytesPico());
  }
  estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations() * std::filesystem::file_size(ruta)));
  estado.counters["pico_MB"] = static_cast<double>(pico) / 1e6;
  estado.counters["abierta"] = abierta ? 1 : 0;
}

}  // namespace

BENCHMARK_CAPTURE(FormaEnElReproductor, notasEnElTickCero, banco::Forma::notasEnElTickCero)
    ->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormaEnElReproductor, metasVacias, banco::Forma::metasVacias)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormaEnElReproductor, letrasDeUnByte, banco::Forma::letrasDeUnByte)
    ->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormaEnElReproductor, ceros, banco::Forma::ceros)->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FormaEnElReproductor, notasConElMayorDelta, banco::Forma::notasConElMayorDelta)
    ->Arg(0)->Arg(60)->Unit(benchmark::kMillisecond);
