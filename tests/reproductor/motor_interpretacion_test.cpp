/*
 * Exercises Interpretacion, the playback core, which sends a segment's MIDI messages to an output
 * only when it is advanced by an explicit number of microseconds. It also queues notices (start,
 * beat, end), each tagged with a play number, which the tests drain with sacaAviso. Segments are
 * built with ConstructorSegmento, and the timings asserted assume 120 bpm when no tempo is set.
 * avanzaHasta stamps the recorder with the real time at the end of each step, so tests can check
 * when a message left. The fixture's reproduce discards the messages sent when a play starts.
 * Other tests check transposition, tempo factors, stopping, the beat and measure count, and notes
 * that arrive in bursts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "CargadorSegmento.h"
#include "EscritorSmf.h"
#include "Interpretacion.h"
#include "Segmento.h"
#include "motor_salida_grabadora.h"

namespace {

using reproductor::AvisoInterpretacion;
using reproductor::ConstructorSegmento;
using reproductor::Interpretacion;
using reproductor::Segmento;
using Bytes = std::vector<std::uint8_t>;

// Lets the tests pass a braced byte list in place of a built vector.
void mensaje(ConstructorSegmento& c, int pista, std::uint64_t tick, Bytes b) { c.mensaje(pista, tick, b); }

// Drives the core in steps of `paso` real microseconds, stamping each message with the real
// time at the end of the step in which it was sent.
void avanzaHasta(Interpretacion& nucleo, motor::SalidaGrabadora& salida, std::int64_t& real, std::int64_t hasta,
                 std::int64_t paso = 1000) {
  // `instante` is set before advancing, so every message sent in the step carries the step's end
  // time. An event due exactly at a step boundary goes out in the following step. For example, an
  // event due at 250000 µs, with steps of 1000, is stamped 251000, and an event at tick 0 is
  // stamped 1000.
  while (real < hasta) {
    real += paso;
    salida.instante = real;
    nucleo.avanza(paso);
  }
}

// Drains the queue until sacaAviso returns an empty value.
std::vector<AvisoInterpretacion> avisos(Interpretacion& n) {
  std::vector<AvisoInterpretacion> v;
  while (auto a = n.sacaAviso()) v.push_back(*a);
  return v;
}

class MotorInterpretacion : public ::testing::Test {
 protected:
  motor::SalidaGrabadora salida;
  // Initialized after `salida` because of declaration order, so the pointer refers to a
  // constructed recorder.
  Interpretacion nucleo{&salida};
  std::int64_t real = 0;

  // The recorder is cleared after starting, so the resets sent at the start are not counted.
  // `real` restarts at 0.
  void reproduce(const Segmento& s, std::uint32_t juego = 1) {
    nucleo.reproduce(s, juego);
    salida.borra();
    real = 0;
  }
};

TEST_F(MotorInterpretacion, EventosEnOrdenYASuTiempo) {
  // Tick 240 is half a quarter note, 250000 µs, and tick 480 is 500000 µs. Messages due at the
  // same tick leave in track order.
  ConstructorSegmento c(480);  // 120 bpm: a quarter note is 0.5 s
  mensaje(c, 1, 0, {0x90, 60, 100});
  mensaje(c, 1, 480, {0x80, 60, 0});
  mensaje(c, 2, 240, {0xB1, 10, 20});
  mensaje(c, 2, 480, {0x91, 64, 90});
  c.finPista(960);
  const Segmento s = c.termina();
  reproduce(s);
  avanzaHasta(nucleo, salida, real, 600'000);
  const auto m = salida.mensajes();
  ASSERT_EQ(m.size(), 4U);
  EXPECT_EQ(m[0].bytes, (Bytes{0x90, 60, 100}));
  EXPECT_EQ(m[0].instante, 1000);
  EXPECT_EQ(m[1].bytes, (Bytes{0xB1, 10, 20}));
  EXPECT_EQ(m[1].instante, 251'000);  // due at 250000: sent by the step that passes it
  EXPECT_EQ(m[2].bytes, (Bytes{0x80, 60, 0}));  // same tick: track 1 before track 2
  EXPECT_EQ(m[3].bytes, (Bytes{0x91, 64, 90}));
  EXPECT_EQ(m[3].instante, 501'000);
  EXPECT_EQ(nucleo.posicionUs(), 600'000);
}

TEST_F(MotorInterpretacion, FactorDeTempoYCambiosDeTempo) {
  ConstructorSegmento c(480);
  // At factor 1 the first beat lasts 500000 µs and the second 250000, so the note at tick 960 is
  // due at 750000. Factor 1.5 gives 500000 and factor 0.5 gives 1500000. The 100 µs steps keep the
  // stamp within 100 of that time.
  c.tempo(480, 250000);  // twice as fast from the second beat
  mensaje(c, 1, 960, {0x90, 60, 100});
  c.finPista(960);
  const Segmento s = c.termina();
  for (const auto& [factor, esperado] : {std::pair{1.0, 750'000}, std::pair{1.5, 500'000}, std::pair{0.5, 1'500'000}}) {
    nucleo.fijaFactorTempo(factor);
    reproduce(s);
    avanzaHasta(nucleo, salida, real, 2'000'000, 100);
    ASSERT_EQ(salida.notas().size(), 1U) << factor;
    EXPECT_GT(salida.notas()[0].instante, esperado) << factor;
    EXPECT_LE(salida.notas()[0].instante, esperado + 100) << factor;
  }
}

TEST_F(MotorInterpretacion, TransposicionSinCanalDiezYNotaOffConSuTecla) {
  ConstructorSegmento c(480);
  mensaje(c, 1, 0, {0x90, 60, 100});
  mensaje(c, 1, 0, {0x99, 36, 100});
  mensaje(c, 1, 0, {0x90, 126, 100});  // transposed out of range: never sent
  mensaje(c, 1, 480, {0x80, 60, 0});
  mensaje(c, 1, 480, {0x99, 36, 0});
  mensaje(c, 1, 480, {0x80, 126, 0});
  mensaje(c, 1, 480, {0x90, 60, 80});
  mensaje(c, 1, 960, {0x90, 60, 0});
  c.finPista(960);
  const Segmento s = c.termina();
  // At +2, key 60 becomes 62 while channel index 9 is never transposed. Key 126 would become 128,
  // so neither its on nor its off is sent. The change to -3 at 100 ms still releases 62, the key
  // that was sent. The later note-on 60, and its velocity-0 release, go out as 57.
  for (int canal = 0; canal < 16; ++canal) nucleo.fijaTransposicion(canal, 2);
  reproduce(s);
  avanzaHasta(nucleo, salida, real, 100'000);
  for (int canal = 0; canal < 16; ++canal) nucleo.fijaTransposicion(canal, -3);
  avanzaHasta(nucleo, salida, real, 1'100'000);
  std::vector<Bytes> notas;
  for (const auto& m : salida.notas()) notas.push_back(m.bytes);
  const std::vector<Bytes> esperado{{0x90, 62, 100}, {0x99, 36, 100}, {0x80, 62, 0},
                                    {0x99, 36, 0},   {0x90, 57, 80},  {0x90, 57, 0}};
  EXPECT_EQ(notas, esperado);
}

TEST_F(MotorInterpretacion, DetenerSilenciaLoQueSuenaYRestableceElVolumen) {
  ConstructorSegmento c(480);
  mensaje(c, 1, 0, {0x92, 60, 100});
  mensaje(c, 1, 960, {0x82, 60, 0});
  c.finPista(960);
  const Segmento s = c.termina();
  // Key 60 on channel 2 sounds as 65. Muting before the first advance makes the volume message the
  // first one sent.
  nucleo.fijaTransposicion(2, 5);
  reproduce(s);
  nucleo.volumenCanal(2, 0);
  avanzaHasta(nucleo, salida, real, 10'000);
  EXPECT_EQ(salida.mensajes().front().bytes, (Bytes{0xB2, 7, 0}));
  salida.borra();
  nucleo.detiene();
  EXPECT_FALSE(nucleo.reproduciendo());
  const auto m = salida.mensajes();
  ASSERT_FALSE(m.empty());
  auto tiene = [&](const Bytes& b) {
    for (const auto& x : m)
      if (x.bytes == b) return true;
    return false;
  };
  // A stop releases each sounding key under the transposed key, then sends controller 123 on every
  // channel and restores volume 100 on every channel.
  EXPECT_TRUE(tiene({0x82, 65, 0}));  // the key that was sent
  EXPECT_FALSE(tiene({0x82, 60, 0}));
  for (std::uint8_t canal = 0; canal < 16; ++canal) {
    EXPECT_TRUE(tiene({static_cast<std::uint8_t>(0xB0 | canal), 123, 0}));
    EXPECT_TRUE(tiene({static_cast<std::uint8_t>(0xB0 | canal), 7, 100})) << "a mute must not carry on";
  }
  // Playing again resets programs as well.
  salida.borra();
  // Calls the core directly, so the start-of-play resets stay recorded. A program change to 0 on
  // channel 5 (0xC5, 0) is among them.
  nucleo.reproduce(s, 2);
  bool programa = false;
  for (const auto& x : salida.mensajes()) programa = programa || x.bytes == Bytes{0xC5, 0};
  EXPECT_TRUE(programa);
  avanzaHasta(nucleo, salida, real, real + 2000);
  nucleo.detiene();
  nucleo.detiene();  // nothing loaded: only silences again
}

// `compases` holds (tick, numerator, denominator) entries. `fin` is the end tick.
struct CasoCompas {
  const char* nombre;
  std::vector<std::tuple<std::uint64_t, int, int>> compases;
  std::uint64_t fin;
  std::vector<int> pulsos;        // beat within the measure, in order
  std::vector<int> porCompas;     // beats per measure seen with each
};

class MotorPulsos : public MotorInterpretacion, public ::testing::WithParamInterface<CasoCompas> {};

TEST_P(MotorPulsos, PulsosYCompases) {
  // Every notice must carry play 7. The first is a start and the last an end stamped at the
  // segment's final time.
  const auto& caso = GetParam();
  ConstructorSegmento c(480);
  for (auto [t, n, d] : caso.compases) c.compas(t, n, d);
  c.finPista(caso.fin);
  const Segmento s = c.termina();
  reproduce(s, 7);
  avanzaHasta(nucleo, salida, real, 10'000'000, 5000);
  const auto v = avisos(nucleo);
  ASSERT_GE(v.size(), 2U);
  EXPECT_EQ(v.front().tipo, AvisoInterpretacion::Tipo::Inicio);
  EXPECT_EQ(v.back().tipo, AvisoInterpretacion::Tipo::Fin);
  EXPECT_EQ(v.back().us, s.usFinal());
  std::vector<int> pulsos, porCompas;
  for (const auto& a : v) {
    EXPECT_EQ(a.juego, 7U);
    if (a.tipo != AvisoInterpretacion::Tipo::Pulso) continue;
    pulsos.push_back(a.pulso);
    porCompas.push_back(a.pulsosPorCompas);
  }
  EXPECT_EQ(pulsos, caso.pulsos);
  EXPECT_EQ(porCompas, caso.porCompas);
}

// Beats are counted from each signature change, and a beat falling on the end tick is not counted.
// In "seisOchos" an eighth-note beat is 240 ticks, so the end at 1680 leaves 7 beats. In
// "seguidos", beats fall at ticks 0, 1, 2, 482, 962, 1060 and 1540. The next one, 2020, lies past
// the end at 1920.
INSTANTIATE_TEST_SUITE_P(
    Compases, MotorPulsos,
    ::testing::Values(CasoCompas{"cuatro", {}, 480 * 6, {0, 1, 2, 3, 0, 1}, {4, 4, 4, 4, 4, 4}},
                      CasoCompas{"tres", {{0, 3, 4}}, 480 * 6, {0, 1, 2, 0, 1, 2}, {3, 3, 3, 3, 3, 3}},
                      CasoCompas{"cambio", {{0, 4, 4}, {1920, 3, 4}}, 480 * 8, {0, 1, 2, 3, 0, 1, 2, 0}, {4, 4, 4, 4, 3, 3, 3, 3}},
                      CasoCompas{"seisOchos", {{0, 6, 8}}, 240 * 7, {0, 1, 2, 3, 4, 5, 0}, {6, 6, 6, 6, 6, 6, 6}},
                      CasoCompas{"aMitad", {{0, 4, 4}, {960, 2, 4}}, 480 * 4, {0, 1, 0, 1}, {4, 4, 2, 2}},
                      CasoCompas{"seguidos", {{0, 4, 4}, {1, 3, 4}, {2, 2, 4}, {1060, 3, 4}}, 480 * 4, {0, 0, 0, 1, 0, 0, 1},
                                 {4, 3, 2, 2, 2, 3, 3}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(MotorInterpretacion, LosAvisosLlevanSuJuegoYElFinLlegaUnaVez) {
  ConstructorSegmento c(480);
  mensaje(c, 1, 0, {0x90, 60, 100});
  c.finPista(480);
  const Segmento s = c.termina();
  reproduce(s, 1);
  avanzaHasta(nucleo, salida, real, 300'000);
  // Restarting as play 2 before the first play's end at tick 480 means only one end notice ever
  // arrives, and it belongs to play 2.
  reproduce(s, 2);  // the user restarts before the end
  avanzaHasta(nucleo, salida, real, 2'000'000);
  int fines = 0;
  for (const auto& a : avisos(nucleo))
    if (a.tipo == AvisoInterpretacion::Tipo::Fin) {
      ++fines;
      EXPECT_EQ(a.juego, 2U);
    }
  EXPECT_EQ(fines, 1);
  EXPECT_TRUE(nucleo.terminado());
}

// A time signature of tiny beats floods the queue while nobody polls: beats are lost, the end
// is not.
TEST_F(MotorInterpretacion, ElFinLlegaAunqueLaColaSeLlene) {
  ConstructorSegmento c(480);
  // 4800 ticks at 120 bpm are 5 s, so a single 6 s advance passes the end. The end notice is
  // missing from that first drain and comes as the last notice of the next advance. After that,
  // advancing adds nothing.
  c.compas(0, 4, 1 << 20);  // a beat on every tick
  c.finPista(4800);
  const Segmento s = c.termina();
  reproduce(s, 5);
  nucleo.avanza(6'000'000);
  int fines = 0;
  for (const auto& a : avisos(nucleo)) fines += a.tipo == AvisoInterpretacion::Tipo::Fin;
  EXPECT_EQ(fines, 0);
  nucleo.avanza(1000);
  const auto v = avisos(nucleo);
  ASSERT_FALSE(v.empty());
  EXPECT_EQ(v.back().tipo, AvisoInterpretacion::Tipo::Fin);
  EXPECT_EQ(v.back().juego, 5U);
  EXPECT_TRUE(nucleo.terminado());
  nucleo.avanza(1000);
  EXPECT_TRUE(avisos(nucleo).empty());
}

// Thousands of notes at one instant go out a bounded number per advance: a stop between two
// advances is met at once, and the end comes only once every note is out.
TEST_F(MotorInterpretacion, UnaAvalanchaDeNotasSaleATramosYUnaParadaLaCorta) {
  // All notes are at tick 0. Each of the first three advances sends exactly kTramo notes with no
  // end notice, and the fourth sends the last 5 and the end. In the second play, a stop after one
  // advance means the next advance sends no notes.
  constexpr std::size_t kTramo = Interpretacion::kEventosPorAvance;
  constexpr std::size_t kNotas = 3 * kTramo + 5;
  ConstructorSegmento c(96);
  for (std::size_t i = 0; i < kNotas; ++i) mensaje(c, 1, 0, {0x90, static_cast<std::uint8_t>(i % 128), 100});
  c.finPista(0);
  const Segmento s = c.termina();
  const auto notas = [&] {
    std::size_t n = 0;
    for (const auto& m : salida.mensajes()) n += m.bytes.size() == 3 && m.bytes[0] == 0x90;
    return n;
  };
  const auto fines = [&] {
    int n = 0;
    for (const auto& a : avisos(nucleo)) n += a.tipo == AvisoInterpretacion::Tipo::Fin;
    return n;
  };
  reproduce(s);
  for (std::size_t tramo = 1; tramo <= 3; ++tramo) {
    nucleo.avanza(1000);
    EXPECT_EQ(notas(), tramo * kTramo);
    EXPECT_EQ(fines(), 0);
  }
  nucleo.avanza(1000);
  EXPECT_EQ(notas(), kNotas);
  EXPECT_EQ(fines(), 1);

  reproduce(s, 2);
  nucleo.avanza(1000);
  nucleo.detiene();
  salida.borra();
  nucleo.avanza(1000);
  EXPECT_EQ(notas(), 0u);
  EXPECT_FALSE(nucleo.reproduciendo());
}

TEST_F(MotorInterpretacion, SinSalidaLaCancionTambienTermina) {
  ConstructorSegmento c(480);
  mensaje(c, 1, 0, {0x90, 60, 100});
  c.finPista(480);
  const Segmento s = c.termina();
  // With no output, the song still runs to its end, and the recorder that was set first receives
  // nothing.
  nucleo.fijaSalida(nullptr);
  nucleo.reproduce(s, 3);
  nucleo.avanza(600'000);
  EXPECT_TRUE(nucleo.terminado());
  EXPECT_TRUE(salida.mensajes().empty());
}

}  // namespace

namespace {

// Real songs with the transposition changing every 100 ms: at the stop, every key that was
// struck has been released by an explicit note-off (not only by "all notes off").
TEST(MotorInterpretacionCorpus, SinNotasColgadasAlTransponer) {
  // Each song that loads and has events is played for at most 120 s. Every 100 ms, each channel's
  // transposition is set to a value from -5 to 5. For example, step 1 on channel 0 gives 7 % 11 -
  // 5 = 2. Only note-offs and velocity-0 note-ons count as releases, so controller 123 cannot
  // clear a key. The test is skipped if no song loaded.
  int canciones = 0;
  for (const auto& ruta : prueba::archivosCorpus()) {
    const auto s = reproductor::CargadorSegmento::carga(ruta.string());
    if (!s || s->eventos().empty()) continue;
    ++canciones;
    motor::SalidaGrabadora salida;
    Interpretacion nucleo(&salida);
    nucleo.reproduce(*s, 1);
    int paso = 0;
    const std::int64_t fin = std::min<std::int64_t>(s->usFinal(), 120'000'000);
    for (std::int64_t t = 0; t < fin; t += 100'000, ++paso) {
      for (int c = 0; c < 16; ++c) nucleo.fijaTransposicion(c, (paso * 7 + c) % 11 - 5);
      nucleo.avanza(100'000);
    }
    nucleo.detiene();
    std::array<std::array<bool, 128>, 16> pulsada{};
    for (const auto& m : salida.mensajes()) {
      const int tipo = m.bytes[0] & 0xF0, canal = m.bytes[0] & 0x0F;
      if (tipo == 0x90 && m.bytes[2] > 0) pulsada[canal][m.bytes[1]] = true;
      if (tipo == 0x80 || (tipo == 0x90 && m.bytes[2] == 0)) pulsada[canal][m.bytes[1]] = false;
    }
    for (int c = 0; c < 16; ++c)
      for (int k = 0; k < 128; ++k) EXPECT_FALSE(pulsada[c][k]) << ruta << " channel " << c << " key " << k;
  }
  if (canciones == 0) GTEST_SKIP() << "no song files in the corpus";
}

}  // namespace
