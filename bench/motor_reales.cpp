// How fast Play opens real song files, nobody here wrote them: the segment and the tempo map of
// every file of the shared corpus and of the demonstration songs, per iteration.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CargadorSegmento.h"
#include "EscritorSmf.h"
#include "MidiTimeTable.h"

namespace {

void RealesEnElReproductor(benchmark::State& estado) {
  std::vector<std::string> rutas;
  std::uintmax_t bytes = 0;
  for (const auto& r : prueba::archivosCorpus()) rutas.push_back(r.string());
  for (const auto& e : std::filesystem::recursive_directory_iterator(VOCALINDOREX_CANCIONES_DEMO)) {
    if (e.is_regular_file()) rutas.push_back(e.path().string());
  }
  for (const auto& r : rutas) bytes += std::filesystem::file_size(r);
  if (rutas.size() < 5) estado.SkipWithError("no corpus");
  for (auto _ : estado) {
    for (const auto& ruta : rutas) {
      benchmark::DoNotOptimize(reproductor::CargadorSegmento::carga(ruta));
      MidiTimeTable tabla(ruta.c_str());
      tabla.read();
      benchmark::DoNotOptimize(tabla.maxms());
    }
  }
  estado.SetItemsProcessed(static_cast<std::int64_t>(estado.iterations() * rutas.size()));
  estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations() * bytes));
}

}  // namespace

BENCHMARK(RealesEnElReproductor)->Unit(benchmark::kMicrosecond);
