#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "CargadorSegmento.h"
#include "EscritorSmf.h"
#include "Segmento.h"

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
