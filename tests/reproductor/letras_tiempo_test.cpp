// Lyric timing: which syllables count as sung on each tick, the line being sung, the progress
// towards the next syllable, and the line preparation of the attached lyrics.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "letras_comun.h"

namespace {

using letras::Cancion;
using letras::Display;
using letras::Repetidas;
using letras::Silaba;

// Filler syllables far after the ones a test looks at, so that the track is a lyrics track.
std::vector<Silaba> Relleno(int cuantas = 16) { return Repetidas(cuantas, "la ", 100000); }

int Pasos(TPista& pista) {
  int n = 0;
  for (const auto& s : pista.Silabas) n += s->SaltosLinea + 2 * s->SaltosPagina;
  return n;
}

// A display attached to a song and rewound, as the player leaves it before the first tick.
struct Sesion {
  explicit Sesion(const std::vector<Silaba>& silabas, int division = 480) : cancion(silabas, division) {
    d.AsociaCancion(cancion.archivo());
    d.Reinicia();
  }
  // One tick of the player; true when a repaint is due.
  bool Ticks(std::int64_t posicion, int porcentaje = 100, float bpm = 120.0f) {
    bool cambiado = false;
    d.AvanzaTicks(posicion, porcentaje, bpm, cambiado);
    return cambiado;
  }
  bool Ms(std::int64_t posicion) {
    bool cambiado = false;
    d.AvanzaMs(posicion, cambiado);
    return cambiado;
  }
  // Millisecond times of the first syllables; the rest lie far away.
  void TiemposMs(const std::vector<std::int64_t>& ms) {
    for (std::size_t i = 0; i < cancion.pista().Silabas.size(); ++i)
      cancion.silaba(i).TiempoMs = i < ms.size() ? ms[i] : 100000;
  }

  Cancion cancion;
  Display d{nullptr, nullptr};
};

// At 120 bpm, division 480 and 100 %, the lead is 806 ticks.
constexpr std::int64_t kAdelanto = 806;

struct CasoAdelanto {
  int ajuste;
  float bpm;
  int porcentaje;
  int division;
  std::int64_t ultimaPosicionSinPasar;  // the syllable at tick 1000 is passed one tick later
};

class AdelantoTicks : public testing::TestWithParam<CasoAdelanto> {};

TEST_P(AdelantoTicks, UnaSilabaCuentaComoCantadaTrasElAdelanto) {
  const auto c = GetParam();
  Sesion s(std::vector<Silaba>{{1000, "uno "}} + Relleno(), c.division);
  s.d.AjusteTiempo = c.ajuste;
  s.Ticks(c.ultimaPosicionSinPasar, c.porcentaje, c.bpm);
  EXPECT_EQ(s.d.SilabaSiguiente, 0);
  EXPECT_TRUE(s.Ticks(c.ultimaPosicionSinPasar + 1, c.porcentaje, c.bpm));
  EXPECT_EQ(s.d.SilabaSiguiente, 1);
}

// Leads: 480 x -1.68 (as a float) = -806.39997 -> -806; +5 steps: -1094.39998 -> -1094;
// -5 steps: -518.40002 -> -518; half tempo: -403; double tempo: -1612; 60 bpm at 96: -80.
INSTANTIATE_TEST_SUITE_P(Letras, AdelantoTicks,
                         testing::Values(CasoAdelanto{0, 120.0f, 100, 480, 1805},
                                         CasoAdelanto{5, 120.0f, 100, 480, 2093},
                                         CasoAdelanto{-5, 120.0f, 100, 480, 1517},
                                         CasoAdelanto{0, 120.0f, 50, 480, 1402},
                                         CasoAdelanto{0, 120.0f, 200, 480, 2611},
                                         CasoAdelanto{0, 60.0f, 100, 96, 1079}));

class SilabasEnUnTick : public testing::TestWithParam<bool> {};

TEST_P(SilabasEnUnTick, SumanSusSaltosYGuardanElTextoDeLaUltima) {
  Sesion s(std::vector<Silaba>{{1000, "uno "}, {1010, "/dos "}, {1020, "\\tres "}} + Relleno());
  s.d.MuestraSilabaActual = GetParam();
  EXPECT_TRUE(s.Ticks(1020 + kAdelanto));
  EXPECT_EQ(s.d.SilabaSiguiente, 3);
  EXPECT_EQ(s.d.LineaActual, 3);  // one line break and one page break
  EXPECT_EQ(s.d.TextoSilabaActual, GetParam() ? "tres " : "");
  EXPECT_EQ(s.d.TiempoInicio, 1020);
  EXPECT_EQ(s.d.SilabaVisibleSiguiente, 3);
  EXPECT_EQ(s.d.TiempoSiguiente, 100000);
}

INSTANTIATE_TEST_SUITE_P(Letras, SilabasEnUnTick, testing::Bool());

struct CasoProgreso {
  int hueco;           // ticks from the sung syllable at 1000 to the next one
  bool ayuda;          // colour help
  std::int64_t objetivo;
  int progreso;
  bool cambiado;
};

class ProgresoTicks : public testing::TestWithParam<CasoProgreso> {};

TEST_P(ProgresoTicks, SeCalculaSoloEnHuecosTanLargosComoElAdelanto) {
  const auto c = GetParam();
  Sesion s(std::vector<Silaba>{{1000, "uno "}, {static_cast<std::uint32_t>(1000 + c.hueco), "dos "}} + Relleno());
  s.d.AyudaColores = c.ayuda;
  s.Ticks(1000 + kAdelanto);
  ASSERT_EQ(s.d.SilabaSiguiente, 1);
  EXPECT_EQ(s.Ticks(c.objetivo + kAdelanto), c.cambiado);
  EXPECT_EQ(s.d.SilabaSiguiente, 1);
  EXPECT_EQ(s.d.Progreso, c.progreso);
}

INSTANTIATE_TEST_SUITE_P(Letras, ProgresoTicks,
                         testing::Values(CasoProgreso{806, true, 1001, 100, false},
                                         CasoProgreso{807, true, 1001, 0, true},
                                         CasoProgreso{807, false, 1001, 0, false},
                                         CasoProgreso{2000, true, 2000, 49, true},  // 1000 / 2001
                                         CasoProgreso{2000, true, 2999, 99, true}));

TEST(LetrasTiempo, ElProgresoNoBajaDeCeroAntesDeLaPrimeraSilabaNiTrasSubirElTempo) {
  Sesion s(std::vector<Silaba>{{5000, "uno "}, {8000, "dos "}} + Relleno());
  s.Ticks(0);  // the target lies 806 ticks before the start
  EXPECT_EQ(s.d.SilabaSiguiente, 0);
  EXPECT_EQ(s.d.Progreso, 0);

  s.Ticks(5000 + kAdelanto);
  ASSERT_EQ(s.d.SilabaSiguiente, 1);
  s.Ticks(5000 + kAdelanto, 200);  // the lead doubles: the target falls back
  EXPECT_EQ(s.d.Progreso, 0);
}

TEST(LetrasTiempo, UnaSilabaSinTextoSePasaSinMarcarElInicioDelHueco) {
  Sesion s(std::vector<Silaba>{{1000, "uno "}, {1500, "/"}, {3000, "dos "}} + Relleno());
  s.Ticks(1000 + kAdelanto);
  EXPECT_EQ(s.d.SilabaSiguiente, 1);
  EXPECT_EQ(s.d.SilabaVisibleSiguiente, 2);
  EXPECT_EQ(s.d.TiempoSiguiente, 3000);

  s.Ticks(1500 + kAdelanto);
  EXPECT_EQ(s.d.SilabaSiguiente, 2);
  EXPECT_EQ(s.d.LineaActual, 1);
  EXPECT_EQ(s.d.TiempoInicio, 1000);
  EXPECT_EQ(s.d.Progreso, 24);  // 500 / 2001
}

// A long run of syllables without text is looked through once, not once for each of its
// syllables as they pass (which would hold the player up for minutes): the awaited syllable
// after it is found all along.
TEST(LetrasTiempo, UnaLargaRachaDeSilabasSinTextoSeRecorreUnaVez) {
  constexpr int kVacias = 200000;
  constexpr std::int64_t kDos = kVacias + 1000;
  Sesion s(Repetidas(1, "uno ", 0) + Repetidas(kVacias, "", 10, 1) + Repetidas(17, "dos ", kDos));
  for (std::int64_t t = kAdelanto; t < kDos + kAdelanto; t += 100) {
    s.Ticks(t);
    ASSERT_EQ(s.d.SilabaVisibleSiguiente, kVacias + 1) << t;
    ASSERT_EQ(s.d.TiempoSiguiente, kDos) << t;
  }
  EXPECT_EQ(s.d.SilabaSiguiente, kVacias + 1);
  EXPECT_EQ(s.d.TiempoInicio, 0);
}

TEST(LetrasTiempo, AvanzaMsPasaLasSilabasHasta100msPorDelante) {
  Sesion s(Repetidas(20, "la "));
  s.TiemposMs({4000, 5100, 5101});
  EXPECT_TRUE(s.Ms(5000));
  EXPECT_EQ(s.d.SilabaSiguiente, 2);
  EXPECT_EQ(s.d.Progreso, 100);  // a gap of 1 ms
}

TEST(LetrasTiempo, AvanzaMsCuentaElProgresoSobreElHuecoEntero) {
  struct Caso {
    std::int64_t siguiente;
    int progreso;
  };
  for (const auto c : {Caso{3000, 45}, Caso{1999, 100}}) {  // 900 / 2000; a gap of 999 ms
    Sesion s(Repetidas(20, "la "));
    s.TiemposMs({1000, c.siguiente});
    s.Ms(900);
    ASSERT_EQ(s.d.SilabaSiguiente, 1);
    EXPECT_EQ(s.Ms(1800), c.progreso < 100) << c.siguiente;
    ASSERT_EQ(s.d.SilabaSiguiente, 1);
    EXPECT_EQ(s.d.Progreso, c.progreso) << c.siguiente;
  }
}

TEST(LetrasTiempo, SinPistaDeLetraNadaCambia) {
  Sesion s(Repetidas(16, "la "));  // 16 syllables are not a lyrics track
  EXPECT_FALSE(s.Ticks(100000));
  EXPECT_FALSE(s.Ms(100000));
  EXPECT_EQ(s.d.SilabaSiguiente, 0);
  EXPECT_EQ(s.d.LineaMasLarga, "");
}

class Reinicio : public testing::TestWithParam<bool> {};

TEST_P(Reinicio, NoDejaIndicesNegativosNiDeLaCancionAnterior) {
  Sesion s(std::vector<Silaba>{{1000, "uno "}, {1010, "/dos "}, {5000, "tres "}} + Relleno());
  Cancion segunda(Repetidas(20, "la ", 1000));
  s.Ticks(1010 + kAdelanto);
  ASSERT_EQ(s.d.SilabaSiguiente, 2);
  ASSERT_LT(s.d.Progreso, 100);

  if (GetParam()) {
    s.d.AsociaCancion(segunda.archivo());
  } else {
    s.d.Reinicia();
  }
  EXPECT_EQ(s.d.SilabaSiguiente, 0);
  EXPECT_EQ(s.d.SilabaVisibleSiguiente, 0);
  EXPECT_EQ(s.d.Progreso, 100);
  EXPECT_EQ(s.d.LineaActual, 0);
  EXPECT_EQ(s.d.TiempoInicio, 0);
  EXPECT_EQ(s.d.TiempoSiguiente, 0);
  EXPECT_EQ(s.d.TextoSilabaActual, "");
}

INSTANTIATE_TEST_SUITE_P(Letras, Reinicio, testing::Bool(),
                         [](const auto& i) { return i.param ? "AlAsociar" : "AlReiniciar"; });

// Line preparation.

struct CasoParte {
  std::string salto;  // the marker put before syllables 5 and 10
  int pasos;          // line steps before the wrap
  bool parte;
};

class Partir : public testing::TestWithParam<CasoParte> {};

TEST_P(Partir, SoloLetrasConMenosDeTresPasosDeLinea) {
  const auto c = GetParam();
  auto silabas = Repetidas(17, "palabra ");
  silabas[5].texto = c.salto + silabas[5].texto;
  silabas[10].texto = "/" + silabas[10].texto;
  Cancion cancion(silabas);
  ASSERT_EQ(Pasos(cancion.pista()), c.pasos);
  Display(nullptr, nullptr).AsociaCancion(cancion.archivo());
  EXPECT_EQ(Pasos(cancion.pista()) > c.pasos, c.parte);
  // The wrap breaks before the whole word that passes the length.
  EXPECT_EQ(cancion.silaba(3).TextoVisible(), "palabra ");
  EXPECT_EQ(cancion.silaba(4).SaltosLinea, c.parte ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Letras, Partir,
                         testing::Values(CasoParte{"/", 2, true}, CasoParte{"//", 3, false},
                                         CasoParte{"\\", 3, false}, CasoParte{"", 1, true}));

TEST(LetrasLineas, ParteEnElPrimerBlancoTrasPasarDe25Caracteres) {
  Sesion s(std::vector<Silaba>{{0, "aaaaaaaaaaaa "}, {10, "bbbbbbbbbbb "}, {20, "Lo"}, {30, "rem ip"}} +
           Repetidas(13, "x", 40));
  EXPECT_EQ(s.cancion.silaba(2).TextoVisible(), "Lorem");
  EXPECT_EQ(s.cancion.silaba(3).TextoVisible(), " ip");
  EXPECT_EQ(s.cancion.silaba(3).SaltosLinea, 1);
  EXPECT_EQ(s.cancion.silaba(2).SaltosLinea, 0);
  EXPECT_EQ(s.d.LineaMasLarga, "aaaaaaaaaaaa bbbbbbbbbbb Lorem");
}

// The syllable each word of the lyrics begins in, in order: a word begins after a blank or at
// the start of a line.
std::vector<std::size_t> InicioDePalabras(TPista& pista) {
  std::vector<std::size_t> r;
  bool trasBlanco = true;
  for (std::size_t i = 0; i < pista.Silabas.size(); ++i) {
    const TEvento& s = *pista.Silabas[i];
    if (s.SaltosLinea + s.SaltosPagina > 0) trasBlanco = true;
    for (const char c : s.TextoVisible()) {
      if (c != ' ' && trasBlanco) r.push_back(i);
      trasBlanco = c == ' ';
    }
  }
  return r;
}

struct CasoPalabras {
  const char* nombre;
  std::vector<std::string> silabas;  // a beat apart
};

void PrintTo(const CasoPalabras& c, std::ostream* os) { *os << c.nombre; }

class PartirPalabras : public testing::TestWithParam<CasoPalabras> {};

// Lyrics without line breaks are cut into lines at blanks; a word that starts in a syllable
// stays in it, so it shows on that syllable's line and is lit at its time, never with an
// earlier syllable (only a word's tail joins the syllable before it).
TEST_P(PartirPalabras, CadaPalabraSeEnciendeASuTiempo) {
  const auto& c = GetParam();
  std::vector<Silaba> silabas;
  for (const auto& t : c.silabas) silabas.push_back({480 * static_cast<std::uint32_t>(silabas.size()), t});
  Cancion cancion(silabas);
  const auto antes = InicioDePalabras(cancion.pista());
  ASSERT_LT(Pasos(cancion.pista()), 3);
  Display(nullptr, nullptr).AsociaCancion(cancion.archivo());
  EXPECT_GE(Pasos(cancion.pista()), 3);
  EXPECT_EQ(InicioDePalabras(cancion.pista()), antes);
}

INSTANTIATE_TEST_SUITE_P(
    Letras, PartirPalabras,
    testing::Values(
        // Words ending with a blank: "How" was lit with "star;".
        CasoPalabras{"Estrella",
                     {"Twin", "kle, ", "twin", "kle ", "lit", "tle ", "star; ", "How ", "I ", "won", "der ",
                      "what ", "you ", "are. ", "Up ", "a", "bove ", "the ", "world ", "so ", "high, ", "Like ",
                      "a ", "dia", "mond ", "in ", "the ", "sky! "}},
        // A count-in: "5" was lit with the line before it (after a long rest in the real song,
        // 22.4 s early).
        CasoPalabras{"CuentaTrasUnSilencio",
                     {"Take ", "five ", "and ", "count ", "it ", "down: ", "5 ", "4 ", "3 ", "2 ", "1 ", "now ",
                      "we ", "sing ", "to", "ge", "ther ", "all ", "night ", "long ", "and ", "dance ",
                      "till ", "the ", "mor", "ning ", "light "}},
        CasoPalabras{"Blues",
                     {"Woke ", "up ", "this ", "mor", "ning, ", "blues ", "all ", "round ", "my ", "bed, ", "went ",
                      "to ", "eat ", "my ", "break", "fast, ", "blues ", "was ", "in ", "my ", "bread, ", "lord, ",
                      "the ", "blues ", "was ", "in ", "my ", "bread "}}),
    [](const auto& i) { return std::string(i.param.nombre); });

struct CasoSinPartir {
  const char* nombre;
  std::vector<Silaba> silabas;
  std::size_t intacta;  // this syllable and the next keep their texts and breaks
};

class SinPartir : public testing::TestWithParam<CasoSinPartir> {};

TEST_P(SinPartir, LaLineaNoPasaDe25Caracteres) {
  const auto& c = GetParam();
  Cancion cancion(c.silabas);
  std::vector<std::string> antes;
  for (std::size_t i = c.intacta; i <= c.intacta + 1; ++i) antes.emplace_back(cancion.silaba(i).TextoVisible());
  Display(nullptr, nullptr).AsociaCancion(cancion.archivo());
  for (std::size_t i = c.intacta; i <= c.intacta + 1; ++i) {
    EXPECT_EQ(cancion.silaba(i).TextoVisible(), antes[i - c.intacta]);
    EXPECT_EQ(cancion.silaba(i).SaltosLinea, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Letras, SinPartir,
    testing::Values(
        // 25 characters are not more than 25.
        CasoSinPartir{"Veinticinco",
                      std::vector<Silaba>{{0, "aaaaaaaaaaaa "}, {10, "bbbbbbbbbbb "}, {20, "rem ip"}} +
                          Repetidas(14, "x", 40),
                      1},
        // Characters, not bytes: 13 characters in 26 bytes, then 6.
        CasoSinPartir{"Caracteres",
                      std::vector<Silaba>{{0, "ñññññññññññññ"}, {10, "rem ip"}} + Repetidas(15, "x ", 20), 0}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(LetrasLineas, SinBlancosLaLetraQuedaIgualYEsUnaSolaLinea) {
  Sesion s(Repetidas(17, "ab-"));  // the spacing rule takes the hyphens away
  EXPECT_EQ(Pasos(s.cancion.pista()), 0);
  std::string todo;
  for (int i = 0; i < 17; ++i) todo += "ab";
  EXPECT_EQ(s.d.LineaMasLarga, todo);
}

struct CasoLineaLarga {
  std::vector<std::string> silabas;  // filled up to 17 with empty syllables
  std::string esperada;
};

class LineaMasLarga : public testing::TestWithParam<CasoLineaLarga> {};

TEST_P(LineaMasLarga, EsLaPrimeraDeMasCaracteres) {
  const auto c = GetParam();
  std::vector<Silaba> silabas;
  for (const auto& t : c.silabas) silabas.push_back({static_cast<std::uint32_t>(10 * silabas.size()), t});
  while (silabas.size() < 17) silabas.push_back({static_cast<std::uint32_t>(10 * silabas.size()), ""});
  EXPECT_EQ(Sesion(silabas).d.LineaMasLarga, c.esperada);
}

INSTANTIATE_TEST_SUITE_P(
    Letras, LineaMasLarga,
    testing::Values(
        // The last line, after the last line step.
        CasoLineaLarga{{"ab ", "/abc ", "/ab ", "/abcdefgh "}, "abcdefgh "},
        // Of two equally long lines, the first.
        CasoLineaLarga{{"abcdefghijklmnopqrstuvwxyz ", "/ABCDEFGHIJKLMNOPQRSTUVWXYZ ", "/", "/"},
                       "abcdefghijklmnopqrstuvwxyz "},
        // Characters, not bytes: 7 characters in 13 bytes against 8 characters.
        CasoLineaLarga{{"ññññññ ", "/abcdefg ", "/", "/"}, "abcdefg "}));

}  // namespace
