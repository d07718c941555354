// One paint of the lyrics display at 1280 x 720: a full screen of outlined lines over a
// background picture, in the middle of a song with the colour help running. The player asks
// for a paint on every 5 ms tick in which something changed, mostly the colour of the awaited
// syllable, so that paint must stay well under a millisecond; a new line or a new style costs
// more and happens seldom. Also a song whose wide lines pass faster than the ticks, and the
// preparation of its lines at Play, and a line of a million empty syllables.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "EscritorSmf.h"
#include "LDisplayExtra.h"
#include "TArchivoKar.h"
#include "memoria_pico.h"

namespace {

constexpr int kAncho = 1280;
constexpr int kAlto = 720;

QApplication& Aplicacion() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nombre[] = "bench_letras";
  static char* argv[] = {nombre, nullptr};
  static QApplication aplicacion(argc, argv);
  return aplicacion;
}

// 400 syllables in lines of six words, a syllable every 240 ticks.
std::unique_ptr<TArchivoKar> Cancion(const prueba::CarpetaTemporal& carpeta) {
  const char* palabras[] = {"Can", "ta ", "mos ", "ba", "jo ", "la ", "lu", "na ", "lle", "na "};
  prueba::PistaSmf pista;
  pista.nombre(0, "Words");
  for (int i = 0; i < 400; ++i) {
    std::string texto = palabras[i % 10];
    if (i % 10 == 0) texto = "/" + texto;
    pista.letra(240, texto);
  }
  pista.fin();
  const auto ruta = carpeta / "bench.kar";
  prueba::EscritorSmf().cabecera(1, 1, 480).pista(pista).guarda(ruta);
  auto cancion = std::make_unique<TArchivoKar>(ruta.string());
  cancion->CargaArchivo();
  return cancion;
}

QImage Fondo() {
  QImage imagen(1024, 768, QImage::Format_RGB32);
  QPainter pintor(&imagen);
  for (int y = 0; y < imagen.height(); y += 16)
    pintor.fillRect(0, y, imagen.width(), 16, QColor(y % 256, 64, 255 - y % 256));
  return imagen;
}

// The display with the state a player would have left, open to the benchmark.
class Display : public TLDisplayExtra {
 public:
  using TLDisplayExtra::TLDisplayExtra;
  using TLyricDisplay::LineaActual;
  using TLyricDisplay::Progreso;
};

// What changes between two paints.
enum class Cambio { Progreso, Linea, Todo };

void PintaPantallaLlena(benchmark::State& estado, Cambio cambio) {
  Aplicacion();
  prueba::CarpetaTemporal carpeta;
  const auto cancion = Cancion(carpeta);
  QWidget ventana;
  ventana.resize(kAncho, kAlto);
  QWidget caja(&ventana);
  caja.setGeometry(0, 0, kAncho, kAlto);
  ventana.show();
  const QImage fondo = Fondo();

  Display display(&ventana, &caja);
  display.TipoLetra = "DejaVu Sans";
  display.TamanoLetra = 36;
  display.LineasTexto = 0;
  display.MuestraSilabaActual = false;
  display.PorcentajeMargenes = 6;
  display.ImagenFondo = &fondo;
  display.AsociaCancion(cancion.get());
  display.Reinicia();
  // Some lines into the song, in a long gap with the colour help running.
  bool cambiado = false;
  display.AvanzaTicks(240 * 64 + 806, 100, 120.0f, cambiado);
  display.Pinta();

  int n = 0;
  for (auto _ : estado) {
    ++n;
    switch (cambio) {
      case Cambio::Progreso:  // the awaited syllable changes colour, as on most ticks
        display.Progreso = n % 2 ? 20 : 60;
        break;
      case Cambio::Linea:  // the screen moves by a line
        display.LineaActual += n % 2 ? 1 : -1;
        break;
      case Cambio::Todo:  // a new size or style: everything is drawn anew
        display.LiberaBitmap();
        break;
    }
    display.Pinta();
  }
}

// The track written at 500 ticks a quarter (at 120 beats a minute a tick is a millisecond) and
// loaded.
std::unique_ptr<TArchivoKar> Carga(const prueba::CarpetaTemporal& carpeta, prueba::PistaSmf& pista,
                                   const char* nombre) {
  pista.fin();
  const auto ruta = carpeta / nombre;
  prueba::EscritorSmf().cabecera(1, 1, 500).pista(pista).guarda(ruta);
  auto cancion = std::make_unique<TArchivoKar>(ruta.string());
  cancion->CargaArchivo();
  return cancion;
}

// A shown window with its paint box, as the player paints in.
struct Ventana {
  Ventana() {
    ventana.resize(kAncho, kAlto);
    caja.setGeometry(0, 0, kAncho, kAlto);
    ventana.show();
  }
  QWidget ventana;
  QWidget caja{&ventana};
};

// A song of syllables of 60 letters without a blank, one every millisecond.
std::unique_ptr<TArchivoKar> CancionAncha(const prueba::CarpetaTemporal& carpeta, int cuantas) {
  prueba::PistaSmf pista;
  pista.nombre(0, "Words");
  std::string texto(60, 'a');
  for (int i = 0; i < cuantas; ++i) {
    for (int k = 0; k < 60; ++k) texto[static_cast<std::size_t>(k)] = static_cast<char>('a' + (i + k) % 26);
    pista.letra(i == 0 ? 0 : 1, texto);
  }
  return Carga(carpeta, pista, "anchas.kar");
}

// The song played from its start, four lines a screen: an iteration is one 5 ms tick of the
// player, its advance and its paint; it must leave the window time to answer. Back to the
// start after `hastaMs`.
void TocaCadaTick(benchmark::State& estado, TArchivoKar& cancion, std::int64_t hastaMs) {
  Ventana v;
  Display display(&v.ventana, &v.caja);
  display.TipoLetra = "DejaVu Sans";
  display.TamanoLetra = 36;
  display.LineasTexto = 4;
  display.MuestraSilabaActual = false;
  display.AsociaCancion(&cancion);
  display.Reinicia();
  display.Pinta();

  std::int64_t ms = 0;
  for (auto _ : estado) {
    ms += 5;
    if (ms > hastaMs) {
      estado.PauseTiming();
      ms = 5;
      display.Reinicia();
      estado.ResumeTiming();
    }
    bool cambiado = false;
    display.AvanzaTicks(ms, 100, 120.0f, cambiado);
    if (cambiado) display.Pinta();
  }
}

// The song above: every 5 ms tick passes five syllables, each a line wider than the display
// (the reader gives each a blank, and the display wraps at each blank).
void SilabasAnchasCadaMs(benchmark::State& estado) {
  Aplicacion();
  prueba::CarpetaTemporal carpeta;
  const int cuantas = 20000;
  const auto cancion = CancionAncha(carpeta, cuantas);
  TocaCadaTick(estado, *cancion, cuantas + 1000);
}

// What Play asks of the display for the largest such song within the bound: its lines are
// prepared when the song is attached.
void PreparaLineasAnchas(benchmark::State& estado) {
  Aplicacion();
  prueba::CarpetaTemporal carpeta;
  const auto cancion = CancionAncha(carpeta, 999990);
  QWidget ventana;
  ventana.resize(kAncho, kAlto);
  QWidget caja(&ventana);
  caja.setGeometry(0, 0, kAncho, kAlto);
  Display display(&ventana, &caja);
  for (auto _ : estado) {
    display.AsociaCancion(cancion.get());
    display.DesasociaCancion();
  }
}

// A song of one line: a word, 999,992 lyric events of length 0 one tick apart (4 bytes each,
// the most the reader takes) and a word. Syllables of no width never reach the right edge.
std::unique_ptr<TArchivoKar> CancionVacia(const prueba::CarpetaTemporal& carpeta) {
  prueba::PistaSmf pista;
  pista.nombre(0, "Words");
  pista.letra(0, "Can ");  // a blank: the empty syllables are left empty
  for (int i = 0; i < 999992; ++i) pista.letra(1, "");
  pista.letra(1, "ta ");
  return Carga(carpeta, pista, "vacias.kar");
}

// The song above at Play: its lines prepared and its first screen painted, with the most
// memory that holds.
void SilabasVaciasAlTocar(benchmark::State& estado) {
  Aplicacion();
  prueba::CarpetaTemporal carpeta;
  const auto cancion = CancionVacia(carpeta);
  Ventana v;
  std::size_t pico = 0;
  for (auto _ : estado) {
    banco::EmpiezaPico();
    {
      Display display(&v.ventana, &v.caja);
      display.TipoLetra = "DejaVu Sans";
      display.TamanoLetra = 36;
      display.AsociaCancion(cancion.get());
      display.Reinicia();
      display.Pinta();
    }
    pico = std::max(pico, banco::TerminaPico());
  }
  estado.counters["pico_MB"] = static_cast<double>(pico) / 1e6;
}

// The same song played: every 5 ms tick passes five empty syllables.
void SilabasVaciasCadaTick(benchmark::State& estado) {
  Aplicacion();
  prueba::CarpetaTemporal carpeta;
  const auto cancion = CancionVacia(carpeta);
  TocaCadaTick(estado, *cancion, 999000);
}

}  // namespace

BENCHMARK_CAPTURE(PintaPantallaLlena, progreso, Cambio::Progreso)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PintaPantallaLlena, linea_nueva, Cambio::Linea)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PintaPantallaLlena, todo_de_nuevo, Cambio::Todo)->Unit(benchmark::kMicrosecond);
BENCHMARK(SilabasAnchasCadaMs)->Unit(benchmark::kMicrosecond);
BENCHMARK(PreparaLineasAnchas)->Unit(benchmark::kMillisecond);
BENCHMARK(SilabasVaciasAlTocar)->Unit(benchmark::kMillisecond);
BENCHMARK(SilabasVaciasCadaTick)->Unit(benchmark::kMicrosecond);
