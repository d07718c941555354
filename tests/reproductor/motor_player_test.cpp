#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <thread>

#include "CargadorSegmento.h"
#include "EscritorSmf.h"
#include "KaraokePlayerDirectX.h"
#include "LyricDisplay.h"
#include "MidiTimeTable.h"
#include "TArchivoKar.h"
#include "TEvento.h"
#include "TPista.h"
#include "aplicacion_qt.h"
#include "motor_salida_grabadora.h"
#include "smfbound.h"
#include "voz_falsos.h"

namespace {

using namespace std::chrono_literals;

class DisplayContador final : public TLyricDisplay {
 public:
  using TLyricDisplay::TLyricDisplay;
  using TLyricDisplay::SilabaSiguiente;
  void Pinta() override { ++pintadas; }
  int pintadas = 0;
};

class MotorPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    prueba::AseguraAplicacion();
    temporizador.setInterval(5);
    player = std::make_unique<TKaraokePlayerDirectX>(
        &temporizador,
        [this] {
          std::vector<std::unique_ptr<plataforma::SalidaMidi>> v;
          auto s = std::make_unique<motor::SalidaGrabadora>(std::vector{motor::Puerto("Sinte")});
          salida = s.get();
          v.push_back(std::move(s));
          auto a = std::make_unique<motor::SalidaAudioManual>();
          audio = a.get();
          return std::make_unique<CDirectMusicX>(std::move(v), std::move(a));
        },
        nullptr, [this] { return std::make_unique<prueba::CapturaFalsa>(captura); });
    ASSERT_TRUE(player->CreaMotor());
    ASSERT_TRUE(player->SeleccionaPuerto("Sinte"));
  }

  // A song of `ticks` at division 480 and 120 bpm, with a lyrics track of 20 syllables
  // every 200 ticks from tick 480 (when `letra`).
  std::unique_ptr<TArchivoKar> cancion(std::uint32_t ticks, bool letra = true) {
    prueba::PistaSmf musica, palabras;
    musica.tempo(0, 500000).notaOn(0, 0, 60).notaOff(ticks, 0, 60).fin();
    palabras.nombre(0, "Words");
    for (int i = 0; i < 20 && letra; ++i) palabras.letra((i == 0 ? 480 : 200), "la ");
    palabras.fin();
    prueba::EscritorSmf smf;
    smf.cabecera(1, 2, 480).pista(musica).pista(palabras);
    const auto ruta = carpeta / ("c" + std::to_string(n_++) + ".kar");
    smf.guarda(ruta);
    auto k = std::make_unique<TArchivoKar>(ruta.string());
    EXPECT_TRUE(k->CargaArchivo());
    return k;
  }

  // Ticks like the controller until the player reports the end.
  int tocaHastaElFin(std::chrono::seconds limite = 20s) {
    int maximo = 0;
    const auto hasta = std::chrono::steady_clock::now() + limite;
    while (std::chrono::steady_clock::now() < hasta) {
      maximo = std::max(maximo, player->DamePosicion());
      if (!player->ProcesaTemporizador()) break;
      std::this_thread::sleep_for(2ms);
    }
    return maximo;
  }

  prueba::CarpetaTemporal carpeta;
  QTimer temporizador;
  motor::SalidaGrabadora* salida = nullptr;
  motor::SalidaAudioManual* audio = nullptr;
  prueba::EstadoCaptura captura;
  std::unique_ptr<TKaraokePlayerDirectX> player;

 private:
  int n_ = 0;
};

TEST_F(MotorPlayer, SinCancionNadaQueHacer) {
  EXPECT_EQ(player->DamePosicionMs(), 0);
  EXPECT_TRUE(player->Detiene());
  EXPECT_TRUE(player->CierraCancion());
  EXPECT_FALSE(player->EstaReproduciendo());
  QWidget ventana, caja;
  DisplayContador d(&ventana, &caja);
  player->AnadeDisplay(nullptr);
  player->AnadeDisplay(&d);
  player->RepintaDisplays();
  EXPECT_EQ(d.pintadas, 1);
}

TEST_F(MotorPlayer, VelocidadYVolumenSoloCuandoCambianOSuena) {
  auto* motor = player->DameMotor();
  motor->SetMasterTempo(2.0f);
  player->FijaVelocidad(100);  // already in force: nothing is sent
  EXPECT_FLOAT_EQ(motor->MasterTempo(), 2.0f);
  player->FijaVelocidad(120);
  EXPECT_FLOAT_EQ(motor->MasterTempo(), 1.2f);

  auto k = cancion(4800);
  ASSERT_TRUE(player->AbreCancion(k.get(), nullptr));
  salida->borra();
  player->FijaVolumenCanal(3, 0);  // loaded, not playing
  std::this_thread::sleep_for(20ms);
  for (const auto& m : salida->mensajes()) EXPECT_NE(m.bytes, (std::vector<std::uint8_t>{0xB3, 7, 0}));
  player->CierraCancion();
}

TEST_F(MotorPlayer, LongitudesYFinEnTicks) {
  auto k = cancion(4800);
  ASSERT_TRUE(player->AbreCancion(k.get(), nullptr));
  EXPECT_EQ(player->DameLongitudBarra(), 7680);
  EXPECT_EQ(player->DameLongitud(), 7680);
  EXPECT_EQ(player->DameLongitudMs(), 5000);
  EXPECT_FLOAT_EQ(player->DameTempo(), 120.0f);
  player->FijaVelocidad(400);
  ASSERT_TRUE(player->Reproduce(true));
  EXPECT_TRUE(player->EstaReproduciendo());
  EXPECT_TRUE(temporizador.isActive());
  EXPECT_GE(tocaHastaElFin(), 4800);  // the end, reported ahead by the lyrics lead
  EXPECT_FALSE(temporizador.isActive());
  EXPECT_FALSE(player->EstaReproduciendo());
  int compases = 0, pulso = 0, porCompas = 0;
  player->DameCompas(compases, pulso, porCompas);
  EXPECT_EQ(compases, 3);  // ten beats of 4/4
  EXPECT_EQ(pulso, 2);
  EXPECT_EQ(porCompas, 4);
  player->CierraCancion();
}

TEST_F(MotorPlayer, LasSilabasTienenSuTiempoYElMapaEsDeSuCancion) {
  auto a = cancion(9600);
  ASSERT_TRUE(player->AbreCancion(a.get(), nullptr));
  TPista* letra = a->DamePistaLetra();
  ASSERT_NE(letra, nullptr);
  EXPECT_EQ(letra->DameSilaba(0)->TiempoMs, 500);
  EXPECT_EQ(letra->DameSilaba(1)->TiempoMs, 708);  // tick 680: 708.3 ms
  // Opened again (played twice): the times of the first opening stay.
  letra->DameSilaba(0)->TiempoMs = 1;
  ASSERT_TRUE(player->AbreCancion(a.get(), nullptr));
  EXPECT_EQ(letra->DameSilaba(0)->TiempoMs, 1);
  // Another song opened without closing this one gets its own map.
  auto b = cancion(9600);
  ASSERT_TRUE(player->AbreCancion(b.get(), nullptr));
  EXPECT_EQ(b->DamePistaLetra()->DameSilaba(0)->TiempoMs, 500);
  // Closing frees the map; the next opening reads the file again.
  player->CierraCancion();
  ASSERT_TRUE(player->AbreCancion(a.get(), nullptr));
  EXPECT_EQ(letra->DameSilaba(0)->TiempoMs, 500);
  player->CierraCancion();
}

TEST_F(MotorPlayer, UnaCancionSinLetraTambienTieneTiempos) {
  auto k = cancion(4800, false);
  ASSERT_TRUE(player->AbreCancion(k.get(), nullptr));
  EXPECT_EQ(player->DameLongitudMs(), 5000);
  player->FijaVelocidad(200);
  player->Reproduce(true);
  int ms = 0;
  const auto hasta = std::chrono::steady_clock::now() + 10s;
  while (ms == 0 && std::chrono::steady_clock::now() < hasta) {
    player->ProcesaTemporizador();
    ms = player->DamePosicionMs();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_GT(ms, 0);
  player->Detiene();
  EXPECT_FALSE(temporizador.isActive());
  player->CierraCancion();
}

TEST_F(MotorPlayer, LosDisplaysAvanzanConLaCancion) {
  QWidget ventana, caja;
  DisplayContador d(&ventana, &caja);
  player->AnadeDisplay(&d);
  auto k = cancion(7200);  // the last syllable at 4280, well before the end
  ASSERT_TRUE(player->AbreCancion(k.get(), nullptr));
  player->FijaVelocidad(400);
  player->Reproduce(true);
  tocaHastaElFin();
  EXPECT_EQ(d.SilabaSiguiente, 20);
  EXPECT_GT(d.pintadas, 0);
  player->CierraCancion();
}

TEST_F(MotorPlayer, UnaReproduccionQueNoArrancaTerminaIgual) {
  auto k = cancion(4800);
  ASSERT_TRUE(player->AbreCancion(k.get(), nullptr));
  player->Reproduce(true);
  player->Detiene();  // the engine's segment is gone until the song is opened again
  player->Reproduce(false);
  EXPECT_FALSE(player->ProcesaTemporizador());
  EXPECT_FALSE(temporizador.isActive());
  player->CierraCancion();
}

TEST_F(MotorPlayer, ReplaySinTomaTerminaEnMilisegundos) {
  auto k = cancion(4800);
  ASSERT_TRUE(player->AbreCancion(k.get(), nullptr));
  EXPECT_TRUE(player->ReproduceGrabacion());
  EXPECT_FALSE(player->EstaReproduciendo());
  EXPECT_EQ(player->DamePosicion(), 0);
  EXPECT_EQ(player->DameLongitud(), 0);
  EXPECT_EQ(player->DamePosicionMs(), 0);
  EXPECT_EQ(player->DameLongitudMs(), 0);
  EXPECT_EQ(player->DameLongitudBarra(), 0);
  EXPECT_FALSE(player->ProcesaTemporizador());
  EXPECT_FALSE(temporizador.isActive());
  player->FijaVolumen(2, 500);  // not the voice track: nothing
  player->CierraCancion();
}

TEST_F(MotorPlayer, ElReplayDeUnaTomaRespondeEnMilisegundos) {
  auto k = cancion(4800);
  player->ActivaGrabacionWAV(true, (carpeta / "toma.wav").string());
  ASSERT_TRUE(player->AbreCancion(k.get(), nullptr));
  player->Reproduce(true);
  EXPECT_EQ(player->DameModoWAV(), GrabadorWav::kGrabando);
  captura.entra(2 * 44100);  // two seconds of singing
  player->Detiene();          // saves the take
  EXPECT_FALSE(player->EstaReproduciendo());
  ASSERT_TRUE(player->ReproduceGrabacion());
  EXPECT_FALSE(player->EstaReproduciendo());
  EXPECT_TRUE(temporizador.isActive());
  EXPECT_EQ(player->DameLongitud(), 2000);
  EXPECT_EQ(player->DameLongitudMs(), 2000);
  EXPECT_EQ(player->DameLongitudBarra(), 2000);
  audio->toca(44100);  // the device plays one second of it
  EXPECT_EQ(player->DamePosicion(), 1000);
  EXPECT_EQ(player->DamePosicionBarra(), 1000);
  EXPECT_EQ(player->DamePosicionMs(), 1000);
  EXPECT_TRUE(player->ProcesaTemporizador());
  audio->toca(2 * 44100);
  EXPECT_FALSE(player->ProcesaTemporizador());  // the take has ended
  EXPECT_FALSE(temporizador.isActive());
  player->Detiene();
  player->CierraCancion();
}

// A take lasts the song as it plays, by its tempo map, with room for the slowest tempo: a
// song that starts at 0.1 s a quarter and slows to 2 s a quarter lasts 8.1 s, not the 0.5 s
// its first tempo gives.
TEST_F(MotorPlayer, LaTomaCubreUnaCancionQueSeFrena) {
  prueba::PistaSmf musica;
  musica.tempo(0, 100'000).notaOn(0, 0, 60).tempo(480, 2'000'000).notaOff(4 * 480, 0, 60).fin();
  const auto ruta = carpeta / "frena.mid";
  prueba::EscritorSmf().cabecera(0, 1, 480).pista(musica).guarda(ruta);
  TArchivoKar k(ruta.string());
  ASSERT_TRUE(k.CargaArchivo());
  player->ActivaGrabacionWAV(true, (carpeta / "toma.wav").string());
  ASSERT_TRUE(player->AbreCancion(&k, nullptr));
  EXPECT_EQ(player->DameLongitudMs(), 8100);
  EXPECT_EQ(player->DameMotor()->LengthMs, 8100);
  player->FijaVelocidad(80);
  player->Reproduce(true);
  EXPECT_EQ(captura.limite, std::size_t{8100 * 100 / 80 + 5000} * 44100 / 1000);
  EXPECT_EQ(captura.capacidad, std::size_t{8100 * 2 + 5000} * 44100 / 1000);
  player->Detiene();
  player->CierraCancion();

  // A real song that slows down: the engine's length is the one shown.
  const auto corpus = prueba::carpetaCorpus();
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  TArchivoKar real((corpus / "haendel_hallelujah.mid").string());
  ASSERT_TRUE(real.CargaArchivo());
  ASSERT_TRUE(player->AbreCancion(&real, nullptr));
  EXPECT_GT(player->DameLongitudMs(), 225'000);
  EXPECT_EQ(player->DameMotor()->LengthMs, player->DameLongitudMs());
  player->CierraCancion();
}

// A song timed in 25 frames of 40 ticks (1000 ticks a second) lasts its real time for the
// player's own load, the tempo map and the syllables, whatever its tempo events say.
TEST_F(MotorPlayer, UnaCancionEnFotogramasDuraSuTiempoReal) {
  const auto smpte = [this](std::uint32_t ticks) {
    prueba::PistaSmf musica, palabras;
    musica.tempo(0, 500000).notaOn(0, 0, 60).tempo(ticks / 2, 250000).notaOff(ticks - ticks / 2, 0, 60).fin();
    palabras.nombre(0, "Words").letra(1000, "uno ").letra(1500, "dos ");
    for (int i = 0; i < 18; ++i) palabras.letra(50, "la ");
    palabras.fin();
    prueba::EscritorSmf smf;
    smf.cabecera(1, 2, 0xE728).pista(musica).pista(palabras);
    const auto ruta = carpeta / ("smpte" + std::to_string(ticks) + ".kar");
    smf.guarda(ruta);
    auto k = std::make_unique<TArchivoKar>(ruta.string());
    EXPECT_TRUE(k->CargaArchivo());
    return k;
  };
  auto k = smpte(50000);
  ASSERT_TRUE(player->AbreCancion(k.get(), nullptr));
  EXPECT_EQ(player->DameMotor()->LengthMs, 50000);
  EXPECT_EQ(player->DameLongitudMs(), 50000);
  EXPECT_EQ(player->DameLongitud(), 50 * 768);
  EXPECT_FLOAT_EQ(player->DameTempo(), 60.0f);
  TPista* letra = k->DamePistaLetra();
  ASSERT_NE(letra, nullptr);
  EXPECT_EQ(letra->DameSilaba(0)->TiempoMs, 1000);
  EXPECT_EQ(letra->DameSilaba(1)->TiempoMs, 2500);
  EXPECT_EQ(letra->DameSilaba(19)->TiempoMs, 3400);
  player->CierraCancion();

  // Played: the position in ticks ends at the song's end, ahead by no more than the lyrics
  // lead at four times the speed, and every syllable is passed.
  QWidget ventana, caja;
  DisplayContador d(&ventana, &caja);
  player->AnadeDisplay(&d);
  auto corta = smpte(4000);
  ASSERT_TRUE(player->AbreCancion(corta.get(), nullptr));
  player->FijaVelocidad(400);
  player->Reproduce(true);
  const int maximo = tocaHastaElFin();
  EXPECT_GE(maximo, 4000);
  EXPECT_LE(maximo, 4000 + 4 * 840 + 100);
  EXPECT_EQ(d.SilabaSiguiente, 20);
  player->CierraCancion();
}

// A format-2 song sounds as one: its tracks together from tick 0, timed by the tempo events
// of every track. The count and its bound, the tempo map, the player's segment, the length
// shown and the syllables' times give it one time, whichever of its tracks sets the tempo.
TEST_F(MotorPlayer, UnaCancionDeFormato2TieneElMismoTiempoParaCadaLector) {
  constexpr std::uint32_t kNegra = 96;
  constexpr std::uint32_t kCuatroHorasASegundoPorNegra = 4 * 3600 * kNegra;
  // The lyrics track, first: a syllable at tick 0, the others at `kNegra`, the end at `fin`.
  const auto palabras = [](std::uint32_t fin, std::uint32_t tempo = 0) {
    prueba::PistaSmf p;
    if (tempo != 0) p.tempo(0, tempo);
    p.nombre(0, "Words").letra(0, "la ").notaOn(0, 0, 60).letra(kNegra, "lo ");
    for (std::size_t i = 0; i < kSilabasMinimasLetra; ++i) p.letra(0, "la ");
    return p.notaOff(fin - kNegra, 0, 60).fin();
  };
  const auto tempo = [](std::uint32_t tick, std::uint32_t microsegundos) {
    return prueba::PistaSmf().tempo(tick, microsegundos).fin();
  };
  struct Caso {
    const char* nombre;
    prueba::PistaSmf primera;
    prueba::PistaSmf segunda;
    bool seAbre;
    std::uint64_t ms;        // the song's length
    std::uint64_t silabaMs;  // the second syllable's time
  } casos[] = {
      {"the second track sets 5 s a quarter", palabras(2 * kNegra), tempo(0, 5'000'000), true, 10'000, 5'000},
      {"the second track changes the tempo within the first's song", palabras(2 * kNegra), tempo(kNegra, 1'000'000),
       true, 1'500, 500},
      {"four hours by the first track's tempo, the fastest from the second at the same tick",
       palabras(kCuatroHorasASegundoPorNegra, 1'000'000), tempo(0, 1), true, 14, 0},
      {"the second track sets the slowest tempo", palabras(28'680 * kNegra), tempo(0, 0xFFFFFF), false, 0, 0},
      {"the first track sets the fastest tempo, the second the slowest at the same tick",
       palabras(2'000 * kNegra, 1), tempo(0, 0xFFFFFF), false, 0, 0},
      {"four hours by the second track's tempo", palabras(kCuatroHorasASegundoPorNegra), tempo(0, 1'000'000), true,
       midiio::maxlengthms, 1'000},
      {"one tick more", palabras(kCuatroHorasASegundoPorNegra + 1), tempo(0, 1'000'000), false, 0, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto ruta = carpeta / "formato2.kar";
    prueba::EscritorSmf smf;
    smf.cabecera(2, 2, kNegra).pista(c.primera).pista(c.segunda).guarda(ruta);
    const midiio::bytes archivo(smf.datos());
    const auto medida = midiio::measure(archivo, *midiio::readsmfheader(archivo));
    MidiTimeTable tabla(ruta.c_str());
    const bool mapaLeido = tabla.read();
    const auto segmento = reproductor::CargadorSegmento::carga(ruta.string());
    TArchivoKar kar(ruta.string());
    const bool modeloLeido = kar.CargaArchivo();
    const bool abierta = player->AbreCancion(&kar, nullptr);
    if (!c.seAbre) {
      EXPECT_EQ(medida.excess, midiio::smfexcess::length);
      EXPECT_FALSE(mapaLeido);
      EXPECT_EQ(tabla.excess(), midiio::smfexcess::length);
      EXPECT_FALSE(segmento.has_value());
      EXPECT_FALSE(modeloLeido);
      EXPECT_FALSE(abierta);
      player->CierraCancion();
      continue;
    }
    EXPECT_EQ(medida.excess, midiio::smfexcess::none);
    EXPECT_EQ(medida.lengthms, c.ms);
    ASSERT_TRUE(mapaLeido);
    EXPECT_EQ(tabla.maxms(), c.ms);
    ASSERT_TRUE(segmento.has_value());
    EXPECT_EQ(static_cast<std::uint64_t>(segmento->usFinal() / 1000), c.ms);
    EXPECT_EQ(static_cast<std::uint64_t>(segmento->usDeTick(kNegra) / 1000), c.silabaMs);
    ASSERT_TRUE(modeloLeido);
    ASSERT_TRUE(abierta);
    EXPECT_EQ(static_cast<std::uint64_t>(player->DameLongitudMs()), c.ms);
    TPista* letra = kar.DamePistaLetra();
    ASSERT_NE(letra, nullptr);
    ASSERT_NE(letra->DameSilaba(1), nullptr);
    EXPECT_EQ(static_cast<std::uint64_t>(letra->DameSilaba(1)->TiempoMs), c.silabaMs);
    player->CierraCancion();
  }
}

TEST_F(MotorPlayer, UnArchivoQueNoCargaDaFalso) {
  TArchivoKar k((carpeta / "no.kar").string());
  EXPECT_FALSE(player->AbreCancion(&k, nullptr));
  player->CierraCancion();
}

}  // namespace
