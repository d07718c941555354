/*
 * Tests how lyric events read their text and how a track sorts and tidies them. TEvento decodes
 * its text to UTF-8 and keeps the raw length. CuentaSaltos strips break marks and counts them.
 * TPista places lyric and plain text events as syllables and everything else in Eventos. Finaliza
 * then normalises syllable spacing in the same way however the events arrived. Further checks
 * cover tag lookup, the single track name and recognition of a lyric track by its name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "TPista.h"

namespace {

// Builds a heap event at the given tick whose declared length is the byte size of its data.
std::unique_ptr<TEvento> Evento(int tipo, std::string_view datos, std::int64_t tick = 0) {
  return std::make_unique<TEvento>(tipo, tick, datos, static_cast<int>(datos.size()));
}

// The visible text of each syllable of the track, in order.
std::vector<std::string> Visibles(const TPista& p) {
  std::vector<std::string> r;
  for (const auto& s : p.Silabas) r.emplace_back(s->TextoVisible());
  return r;
}

struct CasoSaltos {
  std::string texto;
  std::string visible;
  int lineas;
  int paginas;
};

// Lets gtest name a failing case by its raw text instead of dumping the struct's bytes.
void PrintTo(const CasoSaltos& c, std::ostream* os) { *os << '"' << c.texto << '"'; }

class CuentaSaltos : public ::testing::TestWithParam<CasoSaltos> {};

// Visible text is whatever follows the last break mark. For "Hel/" that is "", not "Hel". A '\r'
// followed by '\n' counts as one line break, while "\n\r" counts as two. Longitud always stays the
// raw size, marks included.
TEST_P(CuentaSaltos, ColocaElTextoVisibleTrasLaUltimaMarca) {
  const auto& c = GetParam();
  TEvento e(5, 0, c.texto, static_cast<int>(c.texto.size()));
  e.CuentaSaltos();
  EXPECT_EQ(e.TextoVisible(), c.visible);
  EXPECT_EQ(e.SaltosLinea, c.lineas);
  EXPECT_EQ(e.SaltosPagina, c.paginas);
  EXPECT_EQ(e.Longitud, static_cast<int>(c.texto.size()));
}

// "\n\\\\x" gives one line break, two page breaks and "x". "/\n" counts one line break because the
// '/' and the newline merge, but "\n/" counts two.
INSTANTIATE_TEST_SUITE_P(
    Ejemplos, CuentaSaltos,
    ::testing::Values(CasoSaltos{"\\Hola", "Hola", 0, 1}, CasoSaltos{"/la", "la", 1, 0},
                      CasoSaltos{"\\/x", "x", 1, 0}, CasoSaltos{"Hel/", "", 1, 0},
                      CasoSaltos{"/a\r", "", 1, 0}, CasoSaltos{"a\r\nb", "b", 1, 0},
                      CasoSaltos{"\r\rdos", "dos", 2, 0}, CasoSaltos{"\n\\\\x", "x", 1, 2},
                      CasoSaltos{"\n", "", 1, 0}, CasoSaltos{"\r", "", 1, 0}, CasoSaltos{"\nHow ", "How ", 1, 0},
                      CasoSaltos{"\r\n", "", 1, 0}, CasoSaltos{"\n\r", "", 2, 0}, CasoSaltos{"\n\n", "", 2, 0},
                      CasoSaltos{"/\n", "", 1, 0}, CasoSaltos{"\n/", "", 2, 0}, CasoSaltos{"a\nb\rc", "c", 2, 0},
                      CasoSaltos{"sin", "sin", 0, 0}, CasoSaltos{"", "", 0, 0}));

TEST(TEvento, TextoDeCancionSeDecodificaYLosBinariosGuardanSusBytes) {
  // Windows-1252 "Canción" and the same in UTF-8 read alike; a NUL ends the text.
  TEvento cp1252(5, 0, "Canci\xF3n", 7);
  // The UTF-8 form is 8 bytes, yet the Windows-1252 event must keep Longitud 7. It measures the
  // raw input, not the decoded text.
  TEvento utf8(5, 0, "Canci\xC3\xB3n", 8);
  TEvento conNul(1, 0, std::string_view("ab\0cd", 5), 5);
  EXPECT_EQ(cp1252.Texto, "Canci\xC3\xB3n");
  EXPECT_EQ(utf8.Texto, "Canci\xC3\xB3n");
  EXPECT_EQ(cp1252.Longitud, 7);
  EXPECT_EQ(conNul.TextoVisible(), "ab");
  // A non-text type such as 0x51 keeps its bytes undecoded, so tempo data is not altered by the
  // text conversion.
  TEvento tempo(0x51, 0, "\x07\xA1\x20", 3);
  EXPECT_EQ(tempo.Texto, "\x07\xA1\x20");
}

// CambiaTexto replaces only the visible text. The break counts, raw length and tick stay those of
// the original "/Can-".
TEST(TEvento, CambiaTextoConservaLongitudYSaltos) {
  TEvento e(5, 10, "/Can-", 5);
  e.CuentaSaltos();
  e.CambiaTexto("otra");
  EXPECT_EQ(e.TextoVisible(), "otra");
  EXPECT_EQ(e.SaltosLinea, 1);
  EXPECT_EQ(e.Longitud, 5);
  EXPECT_EQ(e.Tiempo, 10);
}

// Whitespace-only text has no text. So has a syllable whose text was only a break mark, once
// CuentaSaltos has removed it.
TEST(TEvento, TieneTexto) {
  EXPECT_FALSE(TEvento(5, 0, " \t", 2).TieneTexto());
  EXPECT_TRUE(TEvento(5, 0, " a ", 3).TieneTexto());
  TEvento solo(5, 0, "/", 1);
  solo.CuentaSaltos();
  EXPECT_FALSE(solo.TieneTexto());
}

// Type-1 text starting with '@', the track name and the tempo go to Eventos, four in all. The
// lyric "@x" and the empty type-1 text still count as syllables. DameSilaba returns null one index
// past the last syllable.
TEST(TPista, ReparteSilabasYOtrosEventos) {
  TPista p(2, 480);
  p.AnadeEvento(Evento(1, "@KMIDI KARAOKE FILE"));
  p.AnadeEvento(Evento(1, "@TMy Song"));
  p.AnadeEvento(Evento(1, "Hel"));
  p.AnadeEvento(Evento(5, "@x"));
  p.AnadeEvento(Evento(1, ""));
  p.AnadeEvento(Evento(3, "Piano"));
  p.AnadeEvento(Evento(0x51, "\x07\xA1\x20"));
  EXPECT_EQ(p.Eventos.size(), 4u);
  EXPECT_EQ(Visibles(p), (std::vector<std::string>{"Hel", "@x", ""}));
  EXPECT_EQ(p.Numero, 2);
  EXPECT_EQ(p.Division, 480);
  EXPECT_EQ(p.DameSilaba(2), p.Silabas[2].get());
  EXPECT_EQ(p.DameSilaba(3), nullptr);
}

struct CasoNormaliza {
  std::string nombre;
  std::vector<std::string> silabas;
  std::vector<std::string> esperado;
};

// Cycles through `base` until `n` entries exist. For {"a","b"} and 3 it gives a, b, a. `base` must
// not be empty, because the index is taken modulo its size.
std::vector<std::string> Repite(std::vector<std::string> base, std::size_t n) {
  std::vector<std::string> r;
  while (r.size() < n) r.push_back(base[r.size() % base.size()]);
  return r;
}

void PrintTo(const CasoNormaliza& c, std::ostream* os) { *os << c.nombre; }

class NormalizaSilabas : public ::testing::TestWithParam<CasoNormaliza> {};

// The same whether the events came from outside, were made by the track as the reader makes
// them (breaks counted as they come, in room reserved beforehand or not enough of it), or both.
TEST_P(NormalizaSilabas, UnaSolaConvencionDeEspacios) {
  // Each mode builds the same syllables another way. The result must match the Fuera mode both in
  // visible text and in the line and page counts of every syllable.
  const auto& c = GetParam();
  enum class Modo { Fuera, Propios, PocaReserva, Mezcla };
  std::vector<std::pair<int, int>> saltosFuera;
  // Fuera comes first, so its break counts are stored before the other modes are compared with
  // them.
  for (const Modo modo : {Modo::Fuera, Modo::Propios, Modo::PocaReserva, Modo::Mezcla}) {
    TPista p(0, 96);
    // Three slots is fewer than any case needs, so the storage grows while the track is still
    // preparing syllables.
    if (modo == Modo::PocaReserva) p.ReservaEventos(3);
    for (std::size_t i = 0; i < c.silabas.size(); ++i) {
      const auto& s = c.silabas[i];
      // In Mezcla only the fifth syllable comes from outside, and the rest are created by the
      // track.
      if (modo == Modo::Fuera || (modo == Modo::Mezcla && i == 4)) p.AnadeEvento(Evento(5, s));
      else p.CreaEvento(5, 0, s, static_cast<int>(s.size()));
      if (modo != Modo::Fuera) p.PreparaSilabas();  // as the reader does after each event
    }
    p.Finaliza();
    EXPECT_EQ(Visibles(p), c.esperado) << static_cast<int>(modo);
    EXPECT_TRUE(p.Finalizada);
    std::vector<std::pair<int, int>> saltos;
    for (const auto& e : p.Silabas) saltos.emplace_back(e->SaltosLinea, e->SaltosPagina);
    if (modo == Modo::Fuera) saltosFuera = saltos;
    else EXPECT_EQ(saltos, saltosFuera) << static_cast<int>(modo);
  }
}

// Ten hyphenated syllables stay as written, but eleven are normalised: hyphens dropped, a space
// after each word's end. One syllable that already holds a blank leaves all twenty untouched. Line
// and page marks become spaces on the syllable before them, and a syllable made only of marks
// becomes " ".
INSTANTIATE_TEST_SUITE_P(
    Ejemplos, NormalizaSilabas,
    ::testing::Values(
        CasoNormaliza{"DiezSinCambio", Repite({"Hel-", "lo"}, 10), Repite({"Hel-", "lo"}, 10)},
        CasoNormaliza{"OnceSeNormalizan", Repite({"Hel-", "lo"}, 11), Repite({"Hel", "lo "}, 11)},
        CasoNormaliza{"UnaConBlancoDejaTodo",
                      [] { auto v = Repite({"la"}, 20); v[7] = " to"; return v; }(),
                      [] { auto v = Repite({"la"}, 20); v[7] = " to"; return v; }()},
        CasoNormaliza{"SaltosYVacias", Repite({"/Can-", "ta-", "mos", "\\"}, 12),
                      Repite({"Can", "ta", "mos ", " "}, 12)},
        CasoNormaliza{"SaltosTrasElTexto", Repite({"are./", "we\\", "/\\", "go"}, 12),
                      Repite({"are. ", "we ", " ", "go "}, 12)}),
    [](const auto& i) { return i.param.nombre; });

// Normalising "/Can-" to "Can" keeps its raw length 5 and its line break. A second Finaliza leaves
// both the text and the pointers to syllables as they were.
TEST(TPista, NormalizarConservaLongitudYSaltos) {
  TPista p(0, 96);
  p.AnadeEvento(Evento(5, "/Can-"));
  for (int i = 0; i < 10; ++i) p.AnadeEvento(Evento(5, "la"));
  p.Finaliza();
  const TEvento* s = p.DameSilaba(0);
  EXPECT_EQ(s->TextoVisible(), "Can");
  EXPECT_EQ(s->Longitud, 5);
  EXPECT_EQ(s->SaltosLinea, 1);
  p.Finaliza();  // a second call changes nothing
  EXPECT_EQ(p.DameSilaba(1)->TextoVisible(), "la ");
  EXPECT_EQ(s->SaltosLinea, 1);
}

// DameEtiqueta(c, n) returns the n-th "@c" text event, matching the letter's case. Here "@TArtist"
// is the second 'T' tag because "@tlower" does not count as one.
TEST(TPista, Etiquetas) {
  TPista p(0, 96);
  p.AnadeEvento(Evento(1, "@TSong"));
  p.AnadeEvento(Evento(1, "@ITune"));
  p.AnadeEvento(Evento(1, "@tlower"));
  p.AnadeEvento(Evento(1, "@TArtist"));
  ASSERT_NE(p.DameEtiqueta('T', 1), nullptr);
  EXPECT_EQ(p.DameEtiqueta('T', 1)->TextoVisible(), "@TArtist");
  EXPECT_EQ(p.DameEtiqueta('I', 0)->TextoVisible(), "@ITune");
  EXPECT_EQ(p.DameEtiqueta('I', 1), nullptr);
  EXPECT_EQ(p.DameEtiqueta('t', 0)->TextoVisible(), "@tlower");
  EXPECT_EQ(p.DameEtiqueta('T', 2), nullptr);
}

// AnadeNombre adds a name after the existing ones, and DameNombre still reports the first.
// CambiaNombre removes every type-3 event and appends one new name at tick 0.
TEST(TPista, CambiaNombreDejaUnoSolo) {
  TPista p(0, 96);
  EXPECT_FALSE(p.DameNombre().has_value());
  p.AnadeEvento(Evento(3, "Uno"));
  p.AnadeEvento(Evento(3, "Dos"));
  p.AnadeEvento(Evento(1, "@TX"));
  EXPECT_EQ(p.DameNombre(), "Uno");
  p.AnadeNombre("Tres");
  EXPECT_EQ(p.DameNombre(), "Uno");
  p.CambiaNombre("Words");
  EXPECT_EQ(p.DameNombre(), "Words");
  int nombres = 0;
  for (const auto& e : p.Eventos) nombres += e->Tipo == 3;
  EXPECT_EQ(nombres, 1);
  EXPECT_EQ(p.Eventos.back()->TextoVisible(), "Words");
  EXPECT_EQ(p.Eventos.back()->Tiempo, 0);
}

// A lyric track is recognised by its name, in any case and with trailing blanks allowed. A leading
// blank, a shortened word or any other name is rejected. A track with no name is not a lyric
// track.
TEST(TPista, EsPistaLetra) {
  const std::pair<const char*, bool> casos[] = {
      {"Lyrics ", true}, {"WORDS", true}, {"letra", true}, {"Melody", true}, {"paroles\t", true},
      {" words", false}, {"", false}, {"Word", false}, {"Soft Karaoke", false}};
  for (const auto& [nombre, esperado] : casos) {
    TPista p(0, 96);
    p.AnadeEvento(Evento(3, nombre));
    EXPECT_EQ(p.EsPistaLetra(), esperado) << nombre;
  }
  EXPECT_FALSE(TPista(0, 96).EsPistaLetra());
}

}  // namespace
