// The player's readers on the shapes of song that once took the program down: the segment
// the performance plays and the tempo map, as Play opens a song, at the bound every song is
// held to (a million events) and at 60 MB; how long each takes and the most memory it holds
// at once ("pico_MB", in rows of their own), and whether the segment opened, which is what Play
// needs ("abierta").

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

}  // namespace

namespace {

// Each shape at the bound and at 60 MB, timed, then its most memory.
const bool formasRegistradas = (banco::RegistraFormas("FormaEnElReproductor", FormaEnElReproductor, "PicoEnElReproductor", PicoEnElReproductor), true);

}  // namespace
