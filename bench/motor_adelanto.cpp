// The lead: the device is played in real time (a buffer every 23 ms, the one rendered being
// heard one buffer later); the player's tick runs every 5 ms as the controller's timer runs it,
// and its lyrics display lights each syllable (the player's own lyrics timing: the reported
// position less its 0.84 s lead). The figure is how far each syllable's note is from being
// heard at the moment it lit.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "KaraokePlayerDirectX.h"
#include "LyricDisplay.h"
#include "TArchivoKar.h"
#include "motor_comun.h"

namespace {

using reloj = std::chrono::steady_clock;

// The lyrics display's model with nothing to paint; it tells how many syllables have lit.
class Visor final : public TLyricDisplay {
 public:
  Visor() : TLyricDisplay(nullptr, nullptr) {}
  int encendidas() const { return SilabaSiguiente; }
};

void BM_Adelanto(benchmark::State& estado) {
  const int porcentaje = static_cast<int>(estado.range(0));
  prueba::CarpetaTemporal carpeta;
  const auto cancion = motor::golpes(carpeta.ruta(), 24, 480);  // more than 16: a lyrics track
  for (auto _ : estado) {
    auto banco = motor::creaBanco();
    if (!banco.motor) {
      estado.SkipWithError("no SoundFont");
      return;
    }
    TKaraokePlayerDirectX player(nullptr, [&] { return std::move(banco.motor); });
    player.CreaMotor();
    player.FijaVelocidad(porcentaje);
    TArchivoKar kar(cancion.ruta);
    Visor visor;
    player.AnadeDisplay(&visor);
    if (!kar.CargaArchivo() || !player.AbreCancion(&kar, nullptr)) {
      estado.SkipWithError("song not opened");
      return;
    }
    std::vector<float> audio;
    std::vector<reloj::time_point> oidos;  // when each buffer starts to be heard
    std::mutex bloqueo;
    std::atomic<bool> fin{false};
    player.Reproduce(true);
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
    // The controller's tick.
    std::vector<reloj::time_point> encendidas(cancion.ticks.size());
    std::size_t siguiente = 0;
    for (bool sigue = true; sigue && siguiente < cancion.ticks.size();) {
      sigue = player.ProcesaTemporizador();
      const auto n = std::min<std::size_t>(static_cast<std::size_t>(visor.encendidas()), cancion.ticks.size());
      while (siguiente < n) encendidas[siguiente++] = reloj::now();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    fin.store(true);
    dispositivo.join();
    player.CierraCancion();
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
