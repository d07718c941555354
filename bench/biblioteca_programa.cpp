// The library as the program's window drives it, at the size of a large collection.
// Installing 1,000 songs through the add-songs dialog into an empty library and into one of
// 20,000 songs, with the bytes the process writes meanwhile (all of them, and those that are not
// the songs' copies: the index and its kept copy). Rebuilding 20,000 songs from their
// folders (every file read) with the callbacks the controller sets for the window, and with
// none, as the indexing tool rebuilds. The window is drawn off screen unless QT_QPA_PLATFORM
// says otherwise: run under xvfb-run with QT_QPA_PLATFORM=xcb, its paints go to an X server as
// on a desktop, which is where painting for every song cost most.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QCoreApplication>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Biblioteca.h"
#include "ListasBiblioteca.h"
#include "biblioteca_canciones.h"
#include "instalacion_comun.h"
#include "programa_banco.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCarpetas = 40;
constexpr int kPorCarpeta = 500;
constexpr int kCanciones = kCarpetas * kPorCarpeta;
constexpr int kNuevas = 1000;
constexpr const char* kIdiomas[] = {"EN", "ES", "NL", "FR", "IT", "DE", "PT", "HU"};

// Written once: "grande" holds 20,000 songs in 40 classifications, "vacia" none; both have the
// empty classification "Nuevas", an index and config.dat. "usuario" holds the 1,000 songs to
// install, "grande.dat" and "vacia.dat" the two indexes as they were made.
const prueba::CarpetaTemporal& Carpetas() {
  static const auto carpeta = [] {
    auto c = std::make_unique<prueba::CarpetaTemporal>();
    for (int k = 0; k < kCarpetas; ++k) {
      const std::string nombre = k < 8 ? kIdiomas[k] : "Clase" + std::to_string(k);
      banco::EscribeCanciones(c->ruta() / "grande" / "canciones" / nombre, k * kPorCarpeta, kPorCarpeta);
    }
    for (const char* datos : {"grande", "vacia"}) {
      fs::create_directories(c->ruta() / datos / "canciones" / "EN");
      fs::create_directories(c->ruta() / datos / "canciones" / "Nuevas");
      fs::create_directories(c->ruta() / datos / "canciones" / "Favoritos");
      fs::create_directories(c->ruta() / datos / "Fondos");
      banco::PonConfiguracion(c->ruta() / datos);
      TBiblioteca biblioteca(c->ruta().string() + "/" + datos + "/");
      biblioteca.Repositorio.Regenera();
      fs::copy_file(c->ruta() / datos / "repositorio.dat", c->ruta() / (std::string(datos) + ".dat"));
    }
    banco::EscribeCanciones(c->ruta() / "usuario", kCanciones, kNuevas);
    return c;
  }();
  return *carpeta;
}

// Bytes this process has handed to write calls so far.
std::uint64_t BytesEscritos() {
  std::ifstream io("/proc/self/io");
  std::string clave;
  std::uint64_t valor = 0;
  while (io >> clave >> valor)
    if (clave == "wchar:") return valor;
  return 0;
}

// The data folder as it was made: the songs installed by a run and the index it wrote go.
void Restaura(const fs::path& datos) {
  fs::remove_all(datos / "canciones" / "Nuevas");
  fs::create_directories(datos / "canciones" / "Nuevas");
  fs::remove(datos / "canciones" / "repositorio.bak");
  fs::copy_file(Carpetas() / (datos.filename().string() + ".dat"), datos / "repositorio.dat",
                fs::copy_options::overwrite_existing);
}

void BM_InstalaMilCanciones(benchmark::State& state) {
  banco::Aplicacion();
  const bool grande = state.range(0) > 0;
  const fs::path datos = Carpetas() / (grande ? "grande" : "vacia");
  std::vector<std::string> elegidos;
  std::uint64_t bytesCanciones = 0;
  for (int n = kCanciones; n < kCanciones + kNuevas; ++n) {
    elegidos.push_back((Carpetas() / "usuario" / ("Cancion " + std::to_string(n) + ".kar")).string());
    bytesCanciones += fs::file_size(elegidos.back());
  }
  falsos::FalsaFabricaPlayer fabrica;
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Restaura(datos);
    std::size_t instaladas = 0;
    {
      banco::Programa programa(datos, fabrica);
      TForm1& f = *programa.form;
      QComboBox& combo = *programa.ventana->cboClasificacion();
      combo.setCurrentIndex(combo.findData(QStringLiteral("Nuevas"), TForm1::kRolDato));
      f.CambiaClasificacion();
      programa.dialogos.archivosAbrir.push_back(elegidos);
      instalacion_prueba::CapturaResultados captura;
      const std::uint64_t antes = BytesEscritos();
      state.ResumeTiming();
      f.AnadeCanciones();
      state.PauseTiming();
      bytes += BytesEscritos() - antes;
      if (const TClasificacion* nuevas = ClasificacionDeNombre(*f.Repositorio(), "Nuevas"))
        instaladas = nuevas->Archivos.size();
    }
    state.ResumeTiming();
    if (instaladas != kNuevas) {
      state.SkipWithError("not every song was installed");
      break;
    }
  }
  const double porVuelta = static_cast<double>(bytes) / static_cast<double>(state.iterations());
  state.counters["MB_written"] = porVuelta / 1e6;
  // What is not the songs' copies is the index and its kept copy.
  state.counters["MB_index"] = (porVuelta - static_cast<double>(bytesCanciones)) / 1e6;
  state.SetItemsProcessed(state.iterations() * kNuevas);
  state.SetLabel(grande ? "1,000 songs into 20,000" : "1,000 songs into an empty library");
}
BENCHMARK(BM_InstalaMilCanciones)->Arg(0)->Arg(kCanciones)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RegeneraEnVentana(benchmark::State& state) {
  banco::Aplicacion();
  const bool conVentana = state.range(0) != 0;
  const fs::path datos = Carpetas() / "grande";
  falsos::FalsaFabricaPlayer fabrica;
  for (auto _ : state) {
    state.PauseTiming();
    // An index that holds no song: the library starts empty, and the rebuild reads every file.
    // Without an index the program would rebuild at start, leaving nothing to the timed one.
    Restaura(datos);
    fs::copy_file(Carpetas() / "vacia.dat", datos / "repositorio.dat", fs::copy_options::overwrite_existing);
    std::size_t canciones = 0;
    {
      banco::Programa programa(datos, fabrica);
      TRepositorio& repositorio = *programa.form->Repositorio();
      if (!conVentana) {
        programa.form->Biblioteca()->Contexto.Avisos.Informacion = nullptr;
        programa.form->Biblioteca()->Contexto.Avisos.ProcesaPintado = nullptr;
      }
      state.ResumeTiming();
      repositorio.Regenera();
      state.PauseTiming();
      for (const auto& c : repositorio.Clasificaciones) canciones += c->Archivos.size();
    }
    state.ResumeTiming();
    if (canciones != kCanciones) {
      state.SkipWithError("songs lost");
      break;
    }
  }
  Restaura(datos);
  state.SetItemsProcessed(state.iterations() * kCanciones);
  state.SetLabel(conVentana ? "20,000 songs, the window's callbacks" : "20,000 songs, no callbacks");
}
BENCHMARK(BM_RegeneraEnVentana)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
