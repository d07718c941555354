// The watch over an unpacking that runs every 50 ms on the GUI thread while unzip writes an
// archive of 20,000 songs of 40 KB (sparse files: sizes without the disk they would take): a
// usual look, once the songs written so far have stopped growing, and a whole look, which
// looks at every file as each look did before.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "EscritorSmf.h"
#include "VigiaExtraccion.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCanciones = 20000;

const prueba::CarpetaTemporal& Carpeta() {
  static const prueba::CarpetaTemporal carpeta;
  static const bool llena = [] {
    for (int i = 0; i < kCanciones; ++i) {
      const fs::path ruta = carpeta / ("cancion " + std::to_string(i) + ".kar");
      prueba::guardaBytes(ruta, {});
      fs::resize_file(ruta, 40 * 1024);
    }
    return true;
  }();
  (void)llena;
  return carpeta;
}

void VigiaConVeinteMilCanciones(benchmark::State& state) {
  const bool entera = state.range(0) != 0;
  const plataforma::VigiaExtraccion::Listado listado;
  plataforma::VigiaExtraccion vigia(Carpeta().ruta(), listado, 64 * 1024 * 1024, 1024LL * 1024 * 1024);
  vigia.Mira();
  vigia.Mira();  // every song written so far is at rest
  for (auto _ : state) benchmark::DoNotOptimize(vigia.Mira(entera));
  state.SetLabel(entera ? "whole look" : "usual look");
}
BENCHMARK(VigiaConVeinteMilCanciones)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
