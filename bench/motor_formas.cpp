// The player's readers on the shapes of song that once took the program down: the segment
// the performance plays and the tempo map, as Play opens a song, at the bound every song is
// held to (a million events) and at 60 MB; how long each takes and the most memory it holds
// at once ("pico_MB", in rows of their own), and whether the segment opened, which is what Play
// needs ("abierta"). And the performance playing one of them to its end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "CargadorSegmento.h"
#include "Interpretacion.h"
#include "MidiTimeTable.h"
#include "TArchivoKar.h"
#include "memoria_pico.h"
#include "midiio_cancion.h"

namespace {

// The argument is the size in MB, 0 for a song of as many events as the bound allows.
std::string ArchivoForma(benchmark::State& estado, banco::Forma forma) {
  const std::size_t eventos = estado.range(0) == 0
                                  ? TArchivoKar::EventosMaximos()
                                  : banco::eventosEn(forma, static_cast<std::size_t>(estado.range(0)) << 20);
  return banco::archivoForma(forma, eventos).string();
}

// Play's opening of the song: its segment and its tempo map. True when the segment opened.
bool Abre(const std::string& ruta) {
  const auto segmento = reproductor::CargadorSegmento::carga(ruta);
  MidiTimeTable tabla(ruta.c_str());
  tabla.read();  // a damaged track fails the map's read, not the song's opening
  benchmark::DoNotOptimize(tabla.maxms());
  return segmento.has_value();
}

void FormaEnElReproductor(benchmark::State& estado, banco::Forma forma) {
  const std::string ruta = ArchivoForma(estado, forma);
  bool abierta = false;
  for (auto _ : estado) abierta = Abre(ruta);
  estado.SetBytesProcessed(static_cast<std::int64_t>(estado.iterations() * std::filesystem::file_size(ruta)));
  estado.counters["abierta"] = abierta ? 1 : 0;
}

// In rows of their own: counting every allocation slows the opening it measures.
void PicoEnElReproductor(benchmark::State& estado, banco::Forma forma) {
  const std::string ruta = ArchivoForma(estado, forma);
  std::size_t pico = 0;
  for (auto _ : estado) {
    banco::EmpiezaPico();
    Abre(ruta);
    pico = std::max(pico, banco::TerminaPico());
  }
  estado.counters["pico_MB"] = static_cast<double>(pico) / 1e6;
}

// The performance playing a song of as many time-signature changes as the argument to its end,
// a beat every millisecond, in the sound worker's 5 ms blocks, its notices taken as the window
// takes them; "vecesTiempoReal" is song time played per time spent.
void CompasesAlTocar(benchmark::State& estado) {
  const auto ruta = banco::archivoForma(banco::Forma::compasesCadaTick, static_cast<std::size_t>(estado.range(0)) + 2);
  const auto segmento = reproductor::CargadorSegmento::carga(ruta.string());
  if (!segmento) {
    estado.SkipWithError("the segment did not open");
    return;
  }
  for (auto _ : estado) {
    reproductor::Interpretacion nucleo;
    nucleo.reproduce(*segmento, 1);
    while (!nucleo.terminado()) {
      nucleo.avanza(5000);
      while (nucleo.sacaAviso()) {
      }
    }
  }
  const double segundos = static_cast<double>(segmento->usFinal()) / 1e6;
  estado.counters["segundosDeCancion"] = segundos;
  estado.counters["vecesTiempoReal"] =
      benchmark::Counter(segundos * static_cast<double>(estado.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(CompasesAlTocar)->Arg(10'000)->Arg(100'000)->Arg(999'996)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Each shape at the bound and at 60 MB, timed, then its most memory.
const bool formasRegistradas = (banco::RegistraFormas("FormaEnElReproductor", FormaEnElReproductor, "PicoEnElReproductor", PicoEnElReproductor), true);

}  // namespace
