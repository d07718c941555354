// The lead: the device is played in real time (a buffer every 23 ms, the one rendered being
// heard one buffer later), the GUI side polls every 5 ms like the controller's tick and lights
// a syllable when the lyrics timing passes it (the reported position less its 0.84 s lead).
// The figure is how far each syllable's note is from being heard at that moment.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "motor_comun.h"

namespace {

using reloj = std::chrono::steady_clock;

void BM_Adelanto(benchmark::State& estado) {
  const int porcentaje = static_cast<int>(estado.range(0));
  prueba::CarpetaTemporal carpeta;
  const auto cancion = motor::golpes(carpeta.ruta(), 16, 480);
  for (auto _ : estado) {
    auto banco = motor::creaBanco();
    if (!banco.motor) {
      estado.SkipWithError("no SoundFont");
      return;
    }
    auto& m = *banco.motor;
    m.SetMasterTempo(static_cast<float>(porcentaje) * 0.01f);
    m.LoadSegment(cancion.ruta);
    std::vector<float> audio;
    std::vector<reloj::time_point> oidos;  // when each buffer starts to be heard
    std::mutex bloqueo;
    std::atomic<bool> fin{false};
    m.Play();
    const auto inicio = reloj::now();
    std::thread dispositivo([&] {
      const auto periodo = std::chrono::microseconds(motor::kFramesBuffer * 1'000'000 / 44100);
      auto plazo = inicio;
      while (!fin.load()) {
        std::vector<float> b;
        motor::buffer(*banco.salida, b);
        {
          std::lock_guard g(bloqueo);
          audio.insert(audio.end(), b.begin(), b.end());
          oidos.push_back(reloj::now() + periodo);
        }
        plazo += periodo;
        std::this_thread::sleep_until(plazo);
      }
    });
    // The controller's tick: ticks of the position, then the lyrics timing's target.
    std::vector<reloj::time_point> encendidas(cancion.ticks.size());
    std::size_t siguiente = 0;
    while (m.State == 3 && siguiente < cancion.ticks.size()) {
      m.Poll();
      const std::int64_t ticks = m.GetSeek() * 480 / 768;
      const float f = -0.014f * static_cast<float>(m.GetTempo());
      const auto objetivo = ticks + static_cast<std::int64_t>(480 * f * (porcentaje * 0.01f));
      while (siguiente < cancion.ticks.size() && static_cast<std::int64_t>(cancion.ticks[siguiente]) <= objetivo)
        encendidas[siguiente++] = reloj::now();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    fin.store(true);
    dispositivo.join();
    const auto medidos = motor::inicios(audio);
    if (medidos.size() != cancion.ticks.size() || siguiente != cancion.ticks.size()) {
      estado.SkipWithError("onsets or syllables missing");
      return;
    }
    double maximo = 0, media = 0;
    for (std::size_t i = 0; i < medidos.size(); ++i) {
      const std::size_t b = medidos[i] / motor::kFramesBuffer;
      const auto oido = oidos[b] + std::chrono::microseconds((medidos[i] % motor::kFramesBuffer) * 1'000'000 / 44100);
      const double ms = std::chrono::duration<double, std::milli>(oido - encendidas[i]).count();
      maximo = std::max(maximo, std::abs(ms));
      media += ms / static_cast<double>(medidos.size());
    }
    estado.counters["notaTrasSilabaMaxMs"] = maximo;
    estado.counters["notaTrasSilabaMediaMs"] = media;
  }
}
BENCHMARK(BM_Adelanto)->Arg(100)->Arg(150)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
