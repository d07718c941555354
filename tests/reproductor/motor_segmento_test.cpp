#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "ArchivosSistema.h"
#include "CargadorSegmento.h"
#include "EscritorSmf.h"
#include "MidiTimeTable.h"
#include "Segmento.h"
#include "TArchivoInst.h"
#include "TArchivoKar.h"

namespace {

using reproductor::ConstructorSegmento;
using reproductor::Segmento;

Segmento conTempos(int division, std::vector<std::pair<std::uint64_t, std::uint32_t>> tempos, std::uint64_t fin) {
  ConstructorSegmento c(division);
  for (auto [t, v] : tempos) c.tempo(t, v);
  c.finPista(fin);
  return c.termina();
}

TEST(MotorSegmento, TiempoMusicalYTicksEnEnteros) {
  struct Caso {
    int division;
    std::int64_t musical;
    std::uint64_t ticks;
  };
  // 1568 / 768 x 120 is 245 exactly; in floating point it truncates to 244.
  for (const Caso c : {Caso{120, 1568, 245}, Caso{480, 7680, 4800}, Caso{96, 768, 96}, Caso{960, 1, 1},
                       Caso{480, 0, 0}}) {
    const Segmento s = conTempos(c.division, {}, 0);
    EXPECT_EQ(s.tickDeTiempoMusical(c.musical), c.ticks) << c.division << " " << c.musical;
  }
  const Segmento s = conTempos(480, {}, 4800);
  EXPECT_EQ(s.longitudTiempoMusical(), 7680);
  EXPECT_EQ(s.usFinal(), 5'000'000);
  // The length is rounded up so that it reaches the last tick.
  EXPECT_EQ(conTempos(480, {}, 1).longitudTiempoMusical(), 2);
}

TEST(MotorSegmento, MapaDeTempoExactoEInverso) {
  // Division 96, 250000 from tick 192: tick 96 is 0.5 s, 192 is 1 s, 288 is 1.25 s.
  const Segmento s = conTempos(96, {{192, 250000}}, 400);
  EXPECT_EQ(s.usDeTick(96), 500'000);
  EXPECT_EQ(s.usDeTick(192), 1'000'000);
  EXPECT_EQ(s.usDeTick(288), 1'250'000);
  EXPECT_EQ(s.tempoEn(191), 500000U);
  EXPECT_EQ(s.tempoEn(192), 250000U);
  for (std::uint64_t t = 0; t < 400; ++t) {
    EXPECT_EQ(s.tickDeUs(s.usDeTick(t)), t);
    EXPECT_LT(s.usDeTick(s.tickDeUs(s.usDeTick(t)) + 1), s.usDeTick(t) + 10'000) << t;
  }
  // Several changes at one tick: the last holds; a tempo of 0 is ignored.
  const Segmento d = conTempos(480, {{0, 0}, {0, 1000000}, {0, 600000}}, 480);
  EXPECT_EQ(d.usDeTick(480), 600'000);
}

TEST(MotorSegmento, CancionLargaSinDesbordar) {
  // Two billion ticks at the slowest tempo: exact against 128-bit arithmetic.
  const std::uint64_t tick = 2'000'000'000ULL;
  const Segmento s = conTempos(1, {{0, 0xFFFFFF}}, tick);
  const unsigned __int128 esperado = static_cast<unsigned __int128>(tick) * 0xFFFFFF;
  EXPECT_EQ(static_cast<unsigned __int128>(s.usDeTick(tick)), esperado);
  EXPECT_EQ(s.tickDeUs(s.usDeTick(tick)), tick);
}

TEST(MotorSegmento, ElCargadorMezclaLasPistasEnOrdenEstable) {
  prueba::CarpetaTemporal carpeta;
  prueba::PistaSmf p1, p2;
  p1.compas(0, 3, 4).notaOn(0, 0, 60).notaOff(480, 0, 60).notaOn(0, 0, 62).notaOff(480, 0, 62).fin();
  // The tempo lives in the second track and still counts for the first.
  p2.tempo(0, 250000).evento(480, {0xC1, 5}).sysex(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7}).fin(960);
  prueba::EscritorSmf smf;
  smf.cabecera(1, 2, 480).pista(p1).pista(p2);
  const auto ruta = carpeta / "dos.mid";
  smf.guarda(ruta);
  const auto s = reproductor::CargadorSegmento::carga(ruta.string());
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->division(), 480);
  EXPECT_EQ(s->tickFinal(), 1440U);
  EXPECT_EQ(s->compasEn(0).numerador, 3);
  std::vector<std::vector<std::uint8_t>> orden;
  std::vector<std::int64_t> us;
  for (const auto& e : s->eventos()) {
    const auto m = s->mensaje(e);
    orden.emplace_back(m.begin(), m.end());
    us.push_back(e.us);
  }
  const std::vector<std::vector<std::uint8_t>> esperado{
      {0x90, 60, 100}, {0x80, 60, 0}, {0x90, 62, 100}, {0xC1, 5}, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, {0x80, 62, 0}};
  EXPECT_EQ(orden, esperado);
  EXPECT_EQ(us, (std::vector<std::int64_t>{0, 250'000, 250'000, 250'000, 250'000, 500'000}));
}

TEST(MotorSegmento, ArchivoQueNoSeLeeNoDaSegmento) {
  prueba::CarpetaTemporal carpeta;
  EXPECT_FALSE(reproductor::CargadorSegmento::carga((carpeta / "no.mid").string()).has_value());
  prueba::guardaBytes(carpeta / "basura.mid", {'h', 'o', 'l', 'a'});
  EXPECT_FALSE(reproductor::CargadorSegmento::carga((carpeta / "basura.mid").string()).has_value());
  prueba::EscritorSmf cero;
  cero.cabecera(1, 0, 0);
  cero.guarda(carpeta / "cero.mid");
  EXPECT_FALSE(reproductor::CargadorSegmento::carga((carpeta / "cero.mid").string()).has_value());
}

// The player's load, the tempo map, the song model and the installation's check open and
// refuse the same headers.
TEST(MotorSegmento, TodosLosLectoresAceptanYRechazanLasMismasCabeceras) {
  struct Caso {
    int formato;
    int division;
    RechazoCancion rechazo;
  } casos[] = {
      {0, 96, RechazoCancion::Ninguno},
      {1, 480, RechazoCancion::Ninguno},
      {2, 96, RechazoCancion::Ninguno},
      {1, 0xE728, RechazoCancion::Ninguno},
      {1, 0xE350, RechazoCancion::Ninguno},
      {3, 96, RechazoCancion::FormatoDesconocido},
      {0xFFFF, 96, RechazoCancion::FormatoDesconocido},
      {1, 0, RechazoCancion::SinBaseDeTiempo},
      {1, 0xE700, RechazoCancion::SinBaseDeTiempo},
      {1, 0xEC28, RechazoCancion::FotogramasDesconocidos},
      {1, 0x8001, RechazoCancion::FotogramasDesconocidos},
  };
  prueba::CarpetaTemporal carpeta;
  plataforma::ArchivosSistemaReal archivos;
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.formato << " " << std::hex << c.division);
    prueba::PistaSmf p;
    p.nombre(0, "Words").letra(0, "la ").notaOn(0, 0, 60).notaOff(96, 0, 60).fin();
    prueba::EscritorSmf smf;
    smf.cabecera(c.formato, 1, c.division).pista(p);
    const auto ruta = carpeta / "c.mid";
    smf.guarda(ruta);
    const bool se_abre = c.rechazo == RechazoCancion::Ninguno;
    EXPECT_EQ(ExaminaCancion(archivos, ruta), c.rechazo);
    EXPECT_EQ(reproductor::CargadorSegmento::carga(ruta.string()).has_value(), se_abre);
    MidiTimeTable tabla(ruta.c_str());
    EXPECT_EQ(tabla.read(), se_abre);
    TArchivoKar kar(ruta.string());
    EXPECT_EQ(kar.CargaArchivo(), se_abre);
  }
}

// The bound every song is held to, as each reader holds it: up to the bound a song opens for
// all of them, one event or one tick past it for none.
TEST(MotorSegmento, TodosLosLectoresAceptanYRechazanLasMismasCancionesEnElLimite) {
  const std::uint32_t kTicksDelLimite = static_cast<std::uint32_t>(TArchivoKar::HorasMaximas()) * 3600 * 2 * 96;
  const auto notas = [](std::uint64_t n) {  // n events with the end of the track
    prueba::PistaSmf p;
    p.notaOn(0, 0, 60).bytes(prueba::Bytes(3 * (n - 2), 0x00));
    return p.fin();
  };
  // A note and three more under running status 16,383 ticks apart at a tick a quarter, the
  // track cut after them without its end: 409 minutes, the last note's time.
  prueba::PistaSmf sinFin;
  sinFin.notaOn(0, 0, 60).bytes({0xFF, 0x7F, 60, 100, 0xFF, 0x7F, 60, 100, 0xFF, 0x7F, 60, 100});
  struct Caso {
    const char* nombre;
    prueba::PistaSmf pista;
    bool seAbre;
    int division = 96;
  } casos[] = {
      {"as many events as the bound", notas(TArchivoKar::EventosMaximos()), true},
      {"one event more", notas(TArchivoKar::EventosMaximos() + 1), false},
      {"as long as the bound", prueba::PistaSmf().notaOn(kTicksDelLimite, 0, 60).fin(), true},
      {"one tick longer", prueba::PistaSmf().notaOn(kTicksDelLimite, 0, 60).fin(1), false},
      {"longer, the track ending in a run of notes", sinFin, false, 1},
      {"more bytes that start no event than the bound of events",
       prueba::PistaSmf().bytes(prueba::Bytes(2 * TArchivoKar::EventosMaximos() + 2, 0x00)).fin(), false},
  };
  prueba::CarpetaTemporal carpeta;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto ruta = carpeta / "c.mid";
    prueba::EscritorSmf().cabecera(0, 1, c.division).pista(c.pista).guarda(ruta);
    EXPECT_EQ(reproductor::CargadorSegmento::carga(ruta.string()).has_value(), c.seAbre);
    MidiTimeTable tabla(ruta.c_str());
    EXPECT_EQ(tabla.read(), c.seAbre);
    TArchivoKar kar(ruta.string());
    EXPECT_EQ(kar.CargaArchivo(), c.seAbre);
  }
}

// A song timed in frames: the segment and the tempo map give every tick the same real time,
// one tempo throughout, whatever tempo events the song holds.
TEST(MotorSegmento, UnaCancionEnFotogramasSuenaASuTiempoReal) {
  struct Caso {
    int division;
    double ticksPorSegundo;
  } casos[] = {{0xE850, 24 * 80}, {0xE728, 25 * 40}, {0xE350, 30000.0 / 1001 * 80}, {0xE264, 30 * 100}};
  prueba::CarpetaTemporal carpeta;
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << std::hex << c.division);
    const auto segundo = static_cast<std::uint32_t>(c.ticksPorSegundo);
    prueba::PistaSmf p1, p2;
    p1.tempo(0, 500000).notaOn(0, 0, 60).tempo(segundo, 250000).notaOff(9 * segundo, 0, 60).fin();
    p2.tempo(3 * segundo, 2000000).notaOn(0, 1, 64).fin();
    prueba::EscritorSmf smf;
    smf.cabecera(1, 2, c.division).pista(p1).pista(p2);
    const auto ruta = carpeta / "smpte.mid";
    smf.guarda(ruta);
    const auto s = reproductor::CargadorSegmento::carga(ruta.string());
    ASSERT_TRUE(s.has_value());
    ASSERT_EQ(s->tempos().size(), 1u);
    MidiTimeTable tabla(ruta.c_str());
    ASSERT_TRUE(tabla.read());
    for (std::uint64_t tick : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{segundo}, std::uint64_t{3 * segundo + 7},
                               std::uint64_t{10 * segundo}}) {
      const auto us = s->usDeTick(tick);
      EXPECT_NEAR(static_cast<double>(us), static_cast<double>(tick) * 1e6 / c.ticksPorSegundo, 1.0) << tick;
      EXPECT_EQ(static_cast<std::uint64_t>(us / 1000), tabla.unittoms(tick)) << tick;
    }
    EXPECT_EQ(s->eventos().back().us, s->usDeTick(10 * segundo));
  }
}

TEST(MotorSegmento, LosArchivosDelCorpusCarganSinRomper) {
  for (const auto& ruta : prueba::archivosCorpus()) {
    const auto s = reproductor::CargadorSegmento::carga(ruta.string());
    if (!s) continue;
    for (std::size_t i = 1; i < s->eventos().size(); ++i)
      ASSERT_LE(s->eventos()[i - 1].tick, s->eventos()[i].tick) << ruta;
  }
}

}  // namespace

namespace {

// The lead of the lyrics display: 0.84 s at the tempo read at the reported tick. Going back
// from the tick given by tickAdelantado by that lead must land on the tick heard.
TEST(MotorSegmento, ElAdelantoCaeEnElTickOido) {
  const Segmento s = conTempos(480, {{4800, 250000}, {9600, 1000000}}, 20000);
  auto atras = [&](std::uint64_t p) {
    return static_cast<std::int64_t>(p) - std::llround(480.0 * 840000.0 / s.tempoEn(p));
  };
  for (std::uint64_t oido : {0ULL, 1000ULL, 3000ULL, 4799ULL, 4800ULL, 7000ULL, 9200ULL, 12000ULL}) {
    const auto p = s.tickAdelantado(oido, 840000.0);
    EXPECT_GE(p, oido);
    EXPECT_EQ(atras(p), static_cast<std::int64_t>(oido)) << oido;
  }
  // At half speed the lead covers half the song time.
  EXPECT_EQ(s.tickAdelantado(0, 420000.0), 403U);
  // Slower from 9600 (a quarter of the speed): the leads of 1613 and 403 ticks leave heard
  // ticks that no position reaches; the nearer side of the change is taken.
  EXPECT_EQ(s.tickAdelantado(9000, 840000.0), 9600U);
  EXPECT_EQ(s.tickAdelantado(8100, 840000.0), 9599U);
}

}  // namespace
