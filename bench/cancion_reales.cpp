// How fast the song model loads real song files, nobody here wrote them: the files of the
// shared corpus and the demonstration songs, all of them loaded from memory per iteration, as
// a library rebuild reads them one after another.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "EscritorSmf.h"
#include "TArchivoKar.h"

namespace {

std::vector<std::vector<std::uint8_t>> CancionesReales() {
  std::vector<std::filesystem::path> rutas = prueba::archivosCorpus();
  for (const auto& e : std::filesystem::recursive_directory_iterator(VOCALINDOREX_CANCIONES_DEMO)) {
    if (e.is_regular_file()) rutas.push_back(e.path());
  }
  std::vector<std::vector<std::uint8_t>> r;
  for (const auto& ruta : rutas) {
    std::ifstream in(ruta, std::ios::binary);
    r.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return r;
}

void Reales(benchmark::State& estado) {
  const auto canciones = CancionesReales();
  std::size_t bytes = 0;
  for (const auto& c : canciones) bytes += c.size();
  if (canciones.size() < 5) estado.SkipWithError("no corpus");
  for (auto _ : estado) {
    for (const auto& c : canciones) {
      TArchivoKar kar("cancion.mid");
      benchmark::DoNotOptimize(kar.CargaDesdeMemoria(c));
      benchmark::DoNotOptimize(kar.DamePistaLetra());
    }
  }
  estado.SetItemsProcessed(static_cast<std::int64_t>(estado.iterations() * canciones.size()));
  estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations() * bytes));
}

}  // namespace

BENCHMARK(Reales)->Unit(benchmark::kMicrosecond);
