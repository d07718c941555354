// A library of 5,000 generated songs in 50 classifications: how fast it is rebuilt from the
// folders, how fast its index is saved and loaded, and how fast a text search runs over it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Biblioteca.h"
#include "EscritorSmf.h"

namespace {

// Fifty classifications of 100 songs give 5,000, the item count each benchmark reports per
// iteration.
constexpr int kClasificaciones = 50;
constexpr int kPorClasificacion = 100;
constexpr int kCanciones = kClasificaciones * kPorClasificacion;

// Builds song n with a tempo track and a lyrics track. The title holds n, so every song has its
// own title. The artist is n % 300, so each artist has several songs. There are 120 + n % 40
// syllables, each with a note; for example, song 45 has 125.
prueba::Bytes Cancion(int n) {
  prueba::PistaSmf tempo;
  tempo.tempo(0, 500000).fin();
  prueba::PistaSmf letra;
  letra.nombre(0, "Words")
      .texto(0, "@TCancion numero " + std::to_string(n))
      .texto(0, "@TArtista " + std::to_string(n % 300));
  for (int i = 0; i < 120 + n % 40; ++i) {
    // Every sixth syllable begins with "/", the rest are "la ".
    letra.letra(24, i % 6 == 0 ? "/pa" : "la ");
    letra.notaOn(0, 0, 60 + i % 12).notaOff(24, 0, 60 + i % 12);
  }
  letra.fin();
  prueba::EscritorSmf smf;
  // Two tracks, matching the two pista calls that follow.
  smf.cabecera(1, 2, 96).pista(tempo).pista(letra);
  return smf.datos();
}

// The folders are written once for the whole run, by the first benchmark, outside its timing.
const prueba::CarpetaTemporal& Carpeta() {
  // A function-local static is built once, on the first call. The unique_ptr keeps the temporary
  // folder alive until the program exits.
  static const auto carpeta = [] {
    auto c = std::make_unique<prueba::CarpetaTemporal>();
    for (int k = 0; k < kClasificaciones; ++k) {
      const auto dir = c->ruta() / "canciones" / ("Clase" + std::to_string(k));
      std::filesystem::create_directories(dir);
      for (int i = 0; i < kPorClasificacion; ++i) {
        // Songs are numbered across classifications, so file names never repeat: classification 3,
        // song 7 is n = 307.
        const int n = k * kPorClasificacion + i;
        prueba::guardaBytes(dir / ("cancion" + std::to_string(n) + ".kar"), Cancion(n));
      }
    }
    return c;
  }();
  return *carpeta;
}

std::unique_ptr<TBiblioteca> Biblioteca() {
  // The trailing "/" is appended to the folder path given to the library.
  return std::make_unique<TBiblioteca>(Carpeta().ruta().string() + "/");
}

void BM_RegeneraTodoNuevo(benchmark::State& state) {
  Carpeta();  // the 5,000 files are written before the timing starts
  for (auto _ : state) {
    // A fresh library object on every iteration, created inside the timing.
    auto b = Biblioteca();
    benchmark::DoNotOptimize(b->Repositorio.Regenera());
  }
  state.SetItemsProcessed(state.iterations() * kCanciones);
  state.SetLabel("songs/s: new library, every file read");
}
BENCHMARK(BM_RegeneraTodoNuevo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RegeneraSinCambios(benchmark::State& state) {
  auto b = Biblioteca();
  // One untimed rebuild first, so the timed rebuilds find the library already in step with the
  // disk.
  b->Repositorio.Regenera();
  for (auto _ : state) benchmark::DoNotOptimize(b->Repositorio.Regenera());
  state.SetItemsProcessed(state.iterations() * kCanciones);
  state.SetLabel("songs/s: nothing changed on disk");
}
BENCHMARK(BM_RegeneraSinCambios)->Unit(benchmark::kMillisecond);

void BM_GuardaIndice(benchmark::State& state) {
  auto b = Biblioteca();
  b->Repositorio.Regenera();
  for (auto _ : state) benchmark::DoNotOptimize(b->Repositorio.Guarda(true));
  state.SetItemsProcessed(state.iterations() * kCanciones);
}
BENCHMARK(BM_GuardaIndice)->Unit(benchmark::kMillisecond);

void BM_CargaIndice(benchmark::State& state) {
  // A throwaway library rebuilds so the folder holds an index file for the timed loads to read.
  Biblioteca()->Repositorio.Regenera();
  for (auto _ : state) {
    auto b = Biblioteca();
    benchmark::DoNotOptimize(b->Repositorio.Carga());
  }
  state.SetItemsProcessed(state.iterations() * kCanciones);
}
BENCHMARK(BM_CargaIndice)->Unit(benchmark::kMillisecond);

void BM_Busca(benchmark::State& state) {
  auto b = Biblioteca();
  b->Repositorio.Carga();
  // The result list is reused across iterations.
  ListaTextos<TArchivoInst> filas;
  for (auto _ : state) {
    b->Repositorio.Busca(nullptr, "numero 12", filas, 2, true);
    benchmark::DoNotOptimize(filas.Cuenta());
  }
  state.SetItemsProcessed(state.iterations() * kCanciones);
  state.SetLabel("songs searched/s");
}
BENCHMARK(BM_Busca)->Unit(benchmark::kMillisecond);

}  // namespace
