// A rebuild with the index already loaded and nothing changed on disk, for the same 20,000
// songs laid out as one classification and as forty classifications of 500: a rebuild that
// grows linearly with the songs costs the same for both.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Biblioteca.h"
#include "biblioteca_canciones.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCanciones = 20000;
constexpr int kCuarenta = 40;

// Two data folders, written once: "una" with every song in one classification, "cuarenta"
// with the same files (hard links) in forty. Each has its index.
const prueba::CarpetaTemporal& Carpetas() {
  static const auto carpeta = [] {
    auto c = std::make_unique<prueba::CarpetaTemporal>();
    const fs::path una = c->ruta() / "una" / "canciones" / "Todas";
    banco::EscribeCanciones(una, 0, kCanciones);
    const int porCarpeta = kCanciones / kCuarenta;
    for (int n = 0; n < kCanciones; ++n) {
      const fs::path destino = c->ruta() / "cuarenta" / "canciones" / ("Clase" + std::to_string(n / porCarpeta));
      fs::create_directories(destino);
      const std::string nombre = "Cancion " + std::to_string(n) + ".kar";
      fs::create_hard_link(una / nombre, destino / nombre);
    }
    for (const char* datos : {"una", "cuarenta"}) {
      TBiblioteca biblioteca(c->ruta().string() + "/" + datos + "/");
      biblioteca.Repositorio.Regenera();
    }
    return c;
  }();
  return *carpeta;
}

void BM_RegeneraConIndiceCargado(benchmark::State& state) {
  const int clasificaciones = static_cast<int>(state.range(0));
  const std::string datos = Carpetas().ruta().string() + (clasificaciones == 1 ? "/una/" : "/cuarenta/");
  TBiblioteca biblioteca(datos);
  if (!biblioteca.Repositorio.Carga()) return state.SkipWithError("no index");
  for (auto _ : state) benchmark::DoNotOptimize(biblioteca.Repositorio.Regenera());
  std::size_t canciones = 0;
  for (const auto& c : biblioteca.Repositorio.Clasificaciones) canciones += c->Archivos.size();
  if (canciones != kCanciones) state.SkipWithError("songs lost");
  state.SetItemsProcessed(state.iterations() * kCanciones);
  state.SetLabel(clasificaciones == 1 ? "20,000 songs in 1 classification"
                                      : "20,000 songs in 40 classifications of 500");
}
BENCHMARK(BM_RegeneraConIndiceCargado)->Arg(1)->Arg(kCuarenta)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
