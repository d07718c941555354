// Timing: a song rendered through the engine and the synthesizer; each note's onset in the
// sound against its time from the tempo map, at 100 % and 150 %.

#include <algorithm>
#include <cmath>

#include "CargadorSegmento.h"
#include "motor_comun.h"

namespace {

void BM_ErrorDeTiempo(benchmark::State& estado) {
  const double factor = static_cast<double>(estado.range(0)) / 100.0;
  prueba::CarpetaTemporal carpeta;
  const auto cancion = motor::golpes(carpeta.ruta(), 40);
  const auto segmento = reproductor::CargadorSegmento::carga(cancion.ruta);
  for (auto _ : estado) {
    auto banco = motor::creaBanco();
    if (!banco.motor) {
      estado.SkipWithError("no SoundFont");
      return;
    }
    banco.motor->SetMasterTempo(static_cast<float>(factor));
    banco.motor->LoadSegment(cancion.ruta);
    banco.motor->Play();
    std::vector<float> audio;
    const double segundos = static_cast<double>(segmento->usFinal()) / 1e6 / factor + 1.0;
    while (static_cast<double>(audio.size()) / 2 / 44100 < segundos) motor::buffer(*banco.salida, audio);
    const auto medidos = motor::inicios(audio);
    if (medidos.size() != cancion.ticks.size()) {
      estado.SkipWithError(("onsets found: " + std::to_string(medidos.size()) + " of " + std::to_string(cancion.ticks.size())).c_str());
      return;
    }
    // Expected: the map's time scaled by the tempo; the error's constant part is the
    // synthesizer's attack, its spread is the engine's timing.
    std::vector<double> errores;
    for (std::size_t i = 0; i < medidos.size(); ++i) {
      const double esperado = static_cast<double>(segmento->usDeTick(cancion.ticks[i])) / factor / 1000.0;
      errores.push_back(static_cast<double>(medidos[i]) * 1000.0 / 44100.0 - esperado);
    }
    double maximo = 0, media = 0;
    for (double e : errores) {
      maximo = std::max(maximo, std::abs(e));
      media += e / static_cast<double>(errores.size());
    }
    double dispersion = 0;
    for (double e : errores) dispersion = std::max(dispersion, std::abs(e - media));
    estado.counters["errorMaxMs"] = maximo;
    estado.counters["desvioMaxMs"] = dispersion;
    estado.counters["notas"] = static_cast<double>(errores.size());
  }
}
BENCHMARK(BM_ErrorDeTiempo)->Arg(100)->Arg(150)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
