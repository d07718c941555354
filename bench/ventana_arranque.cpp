// The main window's costs. Start-up: from reading the language tables, the configuration and a
// library index of 20,000 songs to the first shown and painted main window, with the fake
// player, and with the real one on SDL's dummy driver and on a private PulseAudio server with a
// null sink (when the pulseaudio program is installed; this never installs it), both with the
// synthesizer's port stored and on a first start that looks for the default port. Tick: one 5 ms tick while a song plays under the shipped display
// combination (outlined text, colour help) over a background picture, with the window's paint
// of the lyrics area, at the song's own pace.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Biblioteca.h"
#include "TClasificacion.h"
#include "TRepositorio.h"
#include "EscritorSmf.h"
#include "FabricaPlayer.h"
#include "LDisplayExtra.h"
#include "VentanaLyrics.h"
#include "falsos_programa.h"
#include "programa_banco.h"
#include "servidor_pulse.h"
#include "sonido/SintetizadorFluid.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCarpetas = 40;
constexpr int kPorCarpeta = 500;
constexpr const char* kIdiomas[] = {"EN", "ES", "NL", "FR", "IT", "DE", "PT", "HU"};

prueba::Bytes Cancion(int n) {
  prueba::PistaSmf tempo;
  tempo.tempo(0, 500000).fin();
  prueba::PistaSmf letra;
  letra.nombre(0, "Words").texto(0, "@TCancion " + std::to_string(n)).texto(0, "@TArtista " + std::to_string(n % 500));
  for (int i = 0; i < 60; ++i) letra.letra(48, i % 4 == 0 ? "/la " : "la ").notaOn(0, 0, 60).notaOff(24, 0, 60);
  letra.fin();
  prueba::EscritorSmf smf;
  smf.cabecera(1, 2, 96).pista(tempo).pista(letra);
  return smf.datos();
}

// A data folder with 20,000 songs in 40 classifications and their index, written once.
const prueba::CarpetaTemporal& DatosGrandes() {
  static const auto carpeta = [] {
    auto c = std::make_unique<prueba::CarpetaTemporal>();
    for (int k = 0; k < kCarpetas; ++k) {
      const std::string nombre = k < 8 ? kIdiomas[k] : "Clase" + std::to_string(k);
      const fs::path dir = c->ruta() / "canciones" / nombre;
      fs::create_directories(dir);
      for (int i = 0; i < kPorCarpeta; ++i) {
        const int n = k * kPorCarpeta + i;
        prueba::guardaBytes(dir / ("Cancion " + std::to_string(n) + ".kar"), Cancion(n));
      }
    }
    fs::create_directories(c->ruta() / "canciones" / "Favoritos");
    fs::create_directories(c->ruta() / "Fondos");
    TBiblioteca biblioteca(c->ruta().string() + "/");
    biblioteca.Repositorio.Regenera();
    biblioteca.Repositorio.Guarda(true);
    banco::PonConfiguracion(c->ruta());
    return c;
  }();
  return *carpeta;
}

enum Jugador { kFalso, kDummy, kPulse };

void ArranqueHastaLaVentana(benchmark::State& state) {
  banco::Aplicacion();
  DatosGrandes();
  const auto jugador = static_cast<Jugador>(state.range(0));
  const bool primerArranque = state.range(1) != 0;
  falsos::FalsaFabricaPlayer falsa;
  TFabricaPlayerDirectX real;
  TFabricaPlayer& fabrica = jugador == kFalso ? static_cast<TFabricaPlayer&>(falsa) : real;
  std::string puerto = "Synth";
  if (jugador != kFalso) {
    const auto puertos = plataforma::SintetizadorFluid().listaPuertos();
    if (puertos.empty()) return state.SkipWithError("no General MIDI SoundFont installed");
    puerto = primerArranque ? std::string() : puertos.front().nombre;
  }
  std::optional<banco::ServidorPulse> servidor;
  std::optional<banco::ServidorPulse::Uso> uso;
  if (jugador == kPulse) {
    servidor.emplace();
    if (!servidor->Listo()) return state.SkipWithError(servidor->Motivo().c_str());
    uso.emplace(*servidor);
  }
  for (auto _ : state) {
    state.PauseTiming();
    banco::PonConfiguracion(DatosGrandes().ruta(), puerto);  // the run before stored its port
    state.ResumeTiming();
    auto programa = std::make_unique<banco::Programa>(DatosGrandes().ruta(), fabrica);
    state.PauseTiming();
    if (!programa->ventana || !programa->ventana->isVisible()) {
      state.SkipWithError("the window did not open");
      break;
    }
    if (jugador != kFalso && programa->form->NombrePuertoMidi().empty()) {
      state.SkipWithError("the real player has no port");
      break;
    }
    std::size_t canciones = 0;
    for (const auto& c : programa->form->Repositorio()->Clasificaciones) canciones += c->Archivos.size();
    state.counters["songs"] = static_cast<double>(canciones);
    programa.reset();
    state.ResumeTiming();
  }
  static constexpr const char* kNombres[] = {"fake player", "real player, dummy driver", "real player, PulseAudio"};
  state.SetLabel(std::string("20,000 songs, ") + kNombres[jugador] + (primerArranque ? ", first start" : ""));
}
BENCHMARK(ArranqueHastaLaVentana)
    ->Args({kFalso, 0})
    ->Args({kDummy, 0})
    ->Args({kPulse, 0})
    ->Args({kDummy, 1})
    ->Args({kPulse, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One tick at the song's pace: the controller's tick (labels, progress, the display composed
// off screen) and then the events it left, which is where the window paints the lyrics area.
void TickConContornoFondoYAyuda(benchmark::State& state) {
  banco::Aplicacion();
  falsos::EntornoControlador e;
  TFabricaPlayerDirectX real;
  fs::remove(e.carpeta / "config.dat");
  fs::copy_file(VOCALINDOREX_CONFIG_DAT, e.carpeta / "config.dat");
  e.config.LeeDeArchivo();
  e.config.BuscaConfig("GEN", "KAR")->PonValor("COM", "Vocalindorex");
  QImage fondo(1280, 720, QImage::Format_RGB32);
  for (int y = 0; y < fondo.height(); ++y)
    for (int x = 0; x < fondo.width(); ++x) fondo.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
  fondo.save(QString::fromStdString((e.carpeta / "Fondos" / "fondo.bmp").string()), "BMP");
  e.otraFabrica = &real;
  if (!e.CreaControlador()) {
    state.SkipWithError("no player");
    return;
  }
  e.form->Repositorio()->Regenera();
  TForm2 ventana(*e.form, e.idiomas, e.config, e.dialogos);
  e.form->PonVista(&ventana);
  // The controller lets go of the window before the window goes.
  struct Suelta {
    TForm1& f;
    ~Suelta() {
      f.Finaliza();
      f.PonVista(nullptr);
    }
  } suelta{*e.form};
  e.form->Inicializa();
  ventana.resize(1024, 768);
  ventana.show();
  ventana.SeleccionaFondo("fondo");
  QCoreApplication::processEvents();
  TLDisplayExtra& d = ventana.Display();
  if (!e.form->Cancion()) return state.SkipWithError("no song");
  if (!d.ImagenFondo) return state.SkipWithError("no background picture");
  if (!d.Contorno || !d.AyudaColores) return state.SkipWithError("no outline or colour help");
  TForm1& f = *e.form;
  using Reloj = std::chrono::steady_clock;
  std::vector<double> tick;
  std::vector<double> pintado;
  for (auto _ : state) {
    f.PlayCancion();
    tick.clear();
    pintado.clear();
    auto siguiente = Reloj::now();
    for (int i = 0; i < 2000; ++i) {
      siguiente += std::chrono::milliseconds(5);
      std::this_thread::sleep_until(siguiente);
      const auto t0 = Reloj::now();
      f.Timer1Timer();
      const auto t1 = Reloj::now();
      QCoreApplication::processEvents();
      const auto t2 = Reloj::now();
      tick.push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
      pintado.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
      if (f.EstadoReproduccion() == kEstadoStop) f.PlayCancion();
    }
    state.SetIterationTime(std::accumulate(tick.begin(), tick.end(), 0.0) / 1e6 / static_cast<double>(tick.size()));
    f.StopCancion();
  }
  std::sort(tick.begin(), tick.end());
  std::sort(pintado.begin(), pintado.end());
  state.counters["p50_us"] = tick[tick.size() / 2];
  state.counters["p99_us"] = tick[tick.size() * 99 / 100];
  state.counters["max_us"] = tick.back();
  state.counters["paint_p50_us"] = pintado[pintado.size() / 2];
  state.counters["paint_p99_us"] = pintado[pintado.size() * 99 / 100];
}
BENCHMARK(TickConContornoFondoYAyuda)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1);

}  // namespace
