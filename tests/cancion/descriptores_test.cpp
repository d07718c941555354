/*
 * Checks how a loaded song picks its lyrics track and derives its title, artist, information lines
 * and lyric text, using small songs built in memory. Pista builds one track from a name, tags and
 * syllables. Cancion writes those tracks as a format 1 file at 96 ticks per quarter and loads it
 * through prueba::Carga under a given file name, which the title rules fall back on. Each
 * parameterised suite prints and names its instances by the case name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoyo_cancion.h"

using prueba::Carga;
using prueba::EscritorSmf;
using prueba::PistaSmf;

namespace {

// A track with an optional name, text events (tags) and n lyric syllables.
PistaSmf Pista(const char* nombre, std::vector<std::string> textos, int silabas, const char* silaba = "la") {
  // Name and tags sit at tick 0 and syllables follow 10 ticks apart, so the syllable count alone
  // decides whether the track reaches the lyrics threshold probed below.
  PistaSmf p;
  if (nombre) p.nombre(0, nombre);
  for (const auto& t : textos) p.texto(0, t);
  for (int i = 0; i < silabas; ++i) p.letra(10, silaba);
  return p.fin();
}

// The default name's backslash path makes the file-name fallback for the title yield "cancion". A
// failed load is flagged only with EXPECT_TRUE, so the result is still returned.
prueba::Cargada Cancion(std::vector<PistaSmf> pistas, std::string nombre = "canciones\\Pop\\cancion.kar") {
  EscritorSmf e;
  e.cabecera(1, static_cast<int>(pistas.size()), 96);
  for (const auto& p : pistas) e.pista(p);
  auto r = Carga(e.datos(), std::move(nombre));
  EXPECT_TRUE(r.ok);
  return r;
}

// --- the lyrics track ---

struct CasoLetra {
  const char* nombre;
  std::vector<PistaSmf> pistas;
  // Numero of the expected lyrics track; renombrada asks that the chosen track now be named
  // "Words".
  int elegida;  // -1: none
  bool renombrada;
};

void PrintTo(const CasoLetra& c, std::ostream* os) { *os << c.nombre; }

class PistaLetra : public ::testing::TestWithParam<CasoLetra> {};

// A second call must return the very same track, and that track must answer EsPistaLetra.
TEST_P(PistaLetra, EligeSiempreLaMisma) {
  const auto& c = GetParam();
  auto r = Cancion(c.pistas);
  TPista* p = r.kar->DamePistaLetra();
  ASSERT_EQ(p ? p->Numero : -1, c.elegida);
  if (!p) return;
  if (c.renombrada) {
    EXPECT_EQ(p->DameNombre(), "Words");
  }
  EXPECT_EQ(r.kar->DamePistaLetra(), p);
  EXPECT_TRUE(p->EsPistaLetra());
}

// Per these cases: even a track named "Words" needs 17 syllables, since 16 are too few; that name
// wins over tracks with more syllables; next comes a track with an @T tag and at least 17
// syllables, renamed "Words"; otherwise Coro with 20 is picked ahead of a later unnamed track with
// 30, and a tag track with 16 loses to Coro with 17.
INSTANTIATE_TEST_SUITE_P(
    Casos, PistaLetra,
    ::testing::Values(
        CasoLetra{"DieciseisSilabasNoBastan", {Pista("Words", {}, 16)}, -1, false},
        CasoLetra{"DiecisieteBastan", {Pista("Words", {}, 17)}, 0, false},
        CasoLetra{"PorNombreLaPrimera",
                  {Pista("Soft Karaoke", {"@KMIDI KARAOKE FILE", "@TSong"}, 0), Pista("Words", {}, 120),
                   Pista("Melody", {}, 30)},
                  1, false},
        CasoLetra{"PorEtiquetaSeLlamaWords",
                  {Pista("Piano", {}, 0), Pista(nullptr, {"@TSong"}, 50), Pista("Coro", {}, 200)}, 1, true},
        CasoLetra{"PorSilabasSeLlamaWords",
                  {Pista("Melody", {}, 10), Pista("Coro", {}, 20), Pista(nullptr, {}, 30)}, 1, true},
        CasoLetra{"EtiquetaConPocasSilabasNo",
                  {Pista(nullptr, {"@TSong"}, 16), Pista("Coro", {}, 17)}, 1, true}),
    [](const auto& i) { return std::string(i.param.nombre); });

// --- title and artist ---

struct CasoTitulo {
  const char* nombre;
  std::vector<PistaSmf> pistas;
  std::string archivo;
  std::string titulo;
};

void PrintTo(const CasoTitulo& c, std::ostream* os) { *os << c.nombre; }

class Titulo : public ::testing::TestWithParam<CasoTitulo> {};

// Seeding "previo" shows the title is replaced, and an expected "" shows it can be emptied.
TEST_P(Titulo, ReglaDelTitulo) {
  const auto& c = GetParam();
  auto r = Cancion(c.pistas, c.archivo);
  std::string titulo = "previo";
  r.kar->DameTitulo(titulo);
  EXPECT_EQ(titulo, c.titulo);
  std::string otra;
  r.kar->DameTitulo(otra);
  EXPECT_EQ(otra, c.titulo);  // a second call gives the same title
}

// Without a usable tag the title is the file name after the last separator, minus its extension:
// "Blue Night".
const std::string kNombre = "canciones\\Pop\\Blue Night.kar";

// Per these cases: the lyrics track's first @T tag is the title and beats other tracks' tags. A
// tag of untitled, TITLE or only signs falls back to the file name. A .mid or .midi name, in any
// case, is trimmed and gets " (MIDI)". A name with no dot after its last separator gives "".
// Leading signs, quotes and parentheses are cleaned before one title prefix (Title, TEMA or the
// forms the case names mark) is cut, and the result comes out as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Casos, Titulo,
    ::testing::Values(
        CasoTitulo{"DeLaPistaDeLetra", {Pista("Words", {"@TBlue Night", "@TNight Trio"}, 20)}, "x.kar", "Blue Night"},
        CasoTitulo{"LaPistaDeLetraGanaAOtra",
                   {Pista(nullptr, {"@TOtra"}, 0), Pista("Words", {"@TPropia"}, 20)}, "x.kar", "Propia"},
        CasoTitulo{"SinEtiquetaDelNombre", {Pista(nullptr, {}, 3)}, kNombre, "Blue Night"},
        CasoTitulo{"ExtensionMid", {Pista(nullptr, {}, 3)}, "C:\\Music\\Hit.MID", "Hit (MIDI)"},
        CasoTitulo{"ExtensionMidi", {Pista(nullptr, {}, 3)}, "Hit.midi", "Hit (MIDI)"},
        CasoTitulo{"MidRecortaEspacios", {Pista(nullptr, {}, 3)}, "d\\  Hit .mid", "Hit (MIDI)"},
        CasoTitulo{"BarraNormal", {Pista(nullptr, {}, 3)}, "/home/ana/Blue Night.kar", "Blue Night"},
        CasoTitulo{"SinPuntoNiMidi", {Pista(nullptr, {}, 3)}, "canciones\\MIDnight", ""},
        CasoTitulo{"PuntoSoloEnLaCarpeta", {Pista(nullptr, {}, 3)}, "v1.mid\\Cancion", ""},
        CasoTitulo{"ComillasYParentesis", {Pista("Words", {"@T\"(Title: Sunrise)"}, 20)}, "x.kar", "Sunrise)"},
        CasoTitulo{"Untitled", {Pista("Words", {"@Tuntitled"}, 20)}, kNombre, "Blue Night"},
        CasoTitulo{"TitleSinCaso", {Pista("Words", {"@T  TITLE"}, 20)}, kNombre, "Blue Night"},
        CasoTitulo{"SoloSignos", {Pista("Words", {"@T*>"}, 20)}, kNombre, "Blue Night"},
        CasoTitulo{"OtraPistaCortaEnElSaltoDeLinea",
                   {Pista(nullptr, {"@TSong\nWords"}, 0), Pista("Coro", {}, 5)}, "x.kar", "Song"},
        CasoTitulo{"LaPistaDeLetraConservaElSalto", {Pista("Words", {"@TSong\nWords"}, 20)}, "x.kar",
                   "Song\nWords"},
        CasoTitulo{"PrefijoTitle", {Pista("Words", {"@TTitle:   Spaced  "}, 20)}, "x.kar", "Spaced"},
        CasoTitulo{"PrefijoCp1252Y", {Pista("Words", {"@TT\xDDtulo original: \"Luna"}, 20)}, "x.kar", "Luna"},
        CasoTitulo{"PrefijoCp1252Barra", {Pista("Words", {"@TT\xA6tulo original: \"Luna"}, 20)}, "x.kar", "Luna"},
        CasoTitulo{"PrefijoCp1252I", {Pista("Words", {"@TT\xEDtulo: Sol"}, 20)}, "x.kar", "Sol"},
        CasoTitulo{"PrefijoUtf8I", {Pista("Words", {"@TT\xC3\xADtulo: Sol"}, 20)}, "x.kar", "Sol"},
        CasoTitulo{"PrefijoTema", {Pista("Words", {"@TTEMA : Mar"}, 20)}, "x.kar", "Mar"},
        CasoTitulo{"SoloElPrimerPrefijo", {Pista("Words", {"@TTitle: TEMA: Mar"}, 20)}, "x.kar", "TEMA: Mar"},
        CasoTitulo{"PrefijoTrasLimpieza", {Pista("Words", {"@T >Titulo: Canci\xF3n"}, 20)}, "x.kar",
                   "Canci\xC3\xB3n"}),
    [](const auto& i) { return std::string(i.param.nombre); });

// A title taken from another track's tag is cut at its line break, and the cut is written back
// into the tag, so DameEtiqueta then returns "@TSong" too.
TEST(DameTitulo, RecortaParaSiempreLaEtiquetaDeOtraPista) {
  auto r = Cancion({Pista(nullptr, {"@TSong\nWords"}, 0)});
  std::string titulo;
  r.kar->DameTitulo(titulo);
  EXPECT_EQ(titulo, "Song");
  EXPECT_EQ(r.kar->Pistas[0]->DameEtiqueta('T', 0)->Texto, "@TSong");
}

TEST(DameInformacion, ArtistaYLineas) {
  struct Caso {
    const char* nombre;
    std::vector<PistaSmf> pistas;
    std::string artista, linea1, linea2;
  };
  const Caso casos[] = {
      {"ArtistaDeLaPistaDeLetra", {Pista("Words", {"@TBlue Night", "@TNight Trio"}, 20)}, "Night Trio", "=", "="},
      {"SoftKaraokeSinCaso",
       {Pista("Words", {"@TA"}, 20), Pista("SOFT KARAOKE", {"@IIntro"}, 0)}, "=", "Intro", "="},
      {"LineasDeLaPistaDeLetra",
       {Pista("Words", {"@IUno", "@TA", "@IDos", "@ITres"}, 20), Pista("Soft Karaoke", {"@IOtra"}, 0)}, "=", "Uno",
       "Dos"},
      {"SinPistaDeInformacion", {Pista("Words", {}, 20), Pista(nullptr, {"@INada"}, 0)}, "=", "=", "="},
      {"SoftKaraokeElegidaYRenombrada", {Pista("Soft Karaoke", {"@IIntro"}, 20)}, "=", "Intro", "="},
      {"SinPistaDeLetra", {Pista("Soft Karaoke", {"@TA", "@TB", "@IIntro"}, 0)}, "=", "Intro", "="},
  };
  for (const auto& c : casos) {
    auto r = Cancion(c.pistas);
    std::string artista = "=", l1 = "=", l2 = "=";
    r.kar->DameInformacion(artista, l1, l2);
    EXPECT_EQ(artista, c.artista) << c.nombre;
    EXPECT_EQ(l1, c.linea1) << c.nombre;
    EXPECT_EQ(l2, c.linea2) << c.nombre;
  }
}

TEST(DameInformacion, LaPistaSoftKaraokeElegidaComoLetraYaNoEsDeInformacion) {
  // Chosen by its syllables, it is named "Words" before the information track is looked for.
  auto r = Cancion({Pista("Soft Karaoke", {}, 20, "la "), Pista(nullptr, {"@IIntro"}, 0)});
  std::string a, l1 = "=", l2;
  r.kar->DameInformacion(a, l1, l2);
  EXPECT_EQ(l1, "=");
  EXPECT_EQ(r.kar->Pistas[0]->DameNombre(), "Words");
}

// --- lyrics text ---

TEST(DameLetra, SaltosDeLineaYDePagina) {
  // '/' starts a line and '\' a page, which writes the separator twice. The 14 " x" syllables
  // bring the count to 17, the least for a lyrics track. Text is appended after "<p>", and 29
  // characters reach the second " x".
  PistaSmf p;
  p.nombre(0, "Words").letra(0, "Hola").letra(10, "/que").letra(10, "\\tal");
  for (int i = 0; i < 14; ++i) p.letra(10, " x");
  auto r = Cancion({p.fin()});
  std::string texto = "<p>";
  ASSERT_TRUE(r.kar->DameLetra(texto, "<br>"));
  EXPECT_EQ(texto.substr(0, 29), "<p>Hola<br>que<br><br>tal x x");
}

// With 16 syllables there is no lyrics track: the text is left as it was, the title falls back to
// "cancion" and the artist is not written.
TEST(DameLetra, SinPistaDeLetraNoAnadeNada) {
  auto r = Cancion({Pista("Words", {}, 16)});
  std::string texto = "antes";
  EXPECT_FALSE(r.kar->DameLetra(texto, "<br>"));
  EXPECT_EQ(texto, "antes");
  std::string titulo, artista = "=", l1 = "=", l2 = "=";
  r.kar->DameTitulo(titulo);
  r.kar->DameInformacion(artista, l1, l2);
  EXPECT_EQ(titulo, "cancion");
  EXPECT_EQ(artista, "=");
}

// Markers ending a syllable move to the next: the '/' of "are./ " and the '\' opening "\When" both
// land on syllable 7, giving three separators. "sun\r" breaks before "is", and the breaks ending
// the last syllable are dropped. Syllable 6 keeps Longitud 6, the length of "are./ " as written.
TEST(DameLetra, SaltosAlFinalDeUnaSilabaPasanALaSiguiente) {
  PistaSmf p;
  p.nombre(0, "Words");
  const char* silabas[] = {"How ", "I ", "won", "der ", "what ", "you ", "are./ ", "\\When ", "the ", "bla",
                           "zing ", "sun\r", "is ", "gone, ", "when ", "he ", "no", "thing/\\"};
  for (const char* s : silabas) p.letra(10, s);
  auto r = Cancion({p.fin()});
  std::string texto;
  ASSERT_TRUE(r.kar->DameLetra(texto, "|"));
  EXPECT_EQ(texto, "How I wonder what you are.|||When the blazing sun|is gone, when he nothing");
  const TEvento* when = r.kar->DamePistaLetra()->DameSilaba(7);
  EXPECT_EQ(when->SaltosLinea, 1);
  EXPECT_EQ(when->SaltosPagina, 1);
  EXPECT_EQ(r.kar->DamePistaLetra()->DameSilaba(6)->Longitud, 6);
}

}  // namespace

// Line ends as the lyric-event convention writes them: a lyric event holding only an LF
// (FF 05 01 0A) after each line, or a CR or LF inside a syllable, are line breaks.
struct CasoFinDeLinea {
  const char* nombre;
  int tipo;  // 0x05 lyric or 0x01 text
  std::vector<std::string> silabas;
  std::string letra;  // with "|" for each line step
};

void PrintTo(const CasoFinDeLinea& c, std::ostream* os) { *os << c.nombre; }

class FinDeLinea : public ::testing::TestWithParam<CasoFinDeLinea> {};

// Syllables go 192 ticks apart as meta events of the case's type on a track named "Words", and
// each case has at least 17 of them.
TEST_P(FinDeLinea, EsUnSaltoDeLinea) {
  const auto& c = GetParam();
  PistaSmf p;
  p.nombre(0, "Words");
  for (const auto& s : c.silabas) p.meta(192, c.tipo, s);
  auto r = Cancion({p.fin()});
  std::string texto;
  ASSERT_TRUE(r.kar->DameLetra(texto, "|"));
  EXPECT_EQ(texto, c.letra);
}

// A generator's shape: words ending with a blank, an event of one LF at a beat of its own.
const std::vector<std::string> kEstrellaConAvances = {
    "Twin", "kle, ", "twin", "kle ", "lit", "tle ", "star; ", "\n", "How ", "I ", "won", "der ",
    "what ", "you ", "are. ", "\n", "Up ", "a", "bove ", "the ", "world ", "so ", "high, ", "\n"};

// A lone LF event, a break ending or opening a syllable, CR LF in one event or in two consecutive
// events, and CR alone each make one step. Two LFs leave an empty line, and text events act like
// lyric events. A lone LF event at the end still writes "|", while "bove\n" ending the last
// syllable drops its break.
INSTANTIATE_TEST_SUITE_P(
    Letras, FinDeLinea,
    ::testing::Values(
        CasoFinDeLinea{"AvanceSoloEnEventosDeLetra", 0x05, kEstrellaConAvances,
                       "Twinkle, twinkle little star; |How I wonder what you are. |Up above the world so high, |"},
        CasoFinDeLinea{"AvanceSoloEnEventosDeTexto", 0x01, kEstrellaConAvances,
                       "Twinkle, twinkle little star; |How I wonder what you are. |Up above the world so high, |"},
        CasoFinDeLinea{"AvanceAlFinalYAlPrincipio", 0x05,
                       {"Twin", "kle, ", "twin", "kle ", "lit", "tle ", "star;\n", "How ", "I ", "won", "der ",
                        "what ", "you ", "\nare. ", "Up ", "a", "bove\n"},
                       "Twinkle, twinkle little star;|How I wonder what you |are. Up above"},
        CasoFinDeLinea{"RetornoYAvanceSonUnSolo", 0x05,
                       {"Twin", "kle, ", "twin", "kle ", "lit", "tle ", "star; \r\n", "How ", "I ", "won", "der ",
                        "what ", "you ", "are.", "\r\n", "Up ", "a", "bove ", "\r\nworld"},
                       "Twinkle, twinkle little star; |How I wonder what you are.|Up above |world"},
        CasoFinDeLinea{"RetornoYAvanceEnEventosSeguidos", 0x05,
                       {"Twin", "kle, ", "twin", "kle ", "lit", "tle ", "star; ", "\r", "\n", "How ", "I ", "won",
                        "der ", "what ", "you ", "are.\r", "\n", "Up ", "a", "bove "},
                       "Twinkle, twinkle little star; |How I wonder what you are.|Up above "},
        CasoFinDeLinea{"RetornoSolo", 0x05,
                       {"Twin", "kle, ", "twin", "kle ", "lit", "tle ", "star; ", "\r", "How ", "I ", "won", "der ",
                        "what ", "you ", "are. ", "\r", "Up "},
                       "Twinkle, twinkle little star; |How I wonder what you are. |Up "},
        CasoFinDeLinea{"DosAvancesDejanUnaLineaVacia", 0x05,
                       {"Twin", "kle, ", "twin", "kle ", "lit", "tle ", "star; ", "\n", "\n", "How ", "I ", "won",
                        "der ", "what ", "you ", "are. ", "\n\n", "Up "},
                       "Twinkle, twinkle little star; ||How I wonder what you are. ||Up "},
        // '/' and '\' keep their own rules beside a line end: a marker before a line end is
        // passed over, one after it counts.
        CasoFinDeLinea{"BarrasJuntoAUnAvance", 0x05,
                       {"Twin", "kle, ", "twin", "kle ", "lit", "tle ", "star; ", "/\n", "How ", "I ", "won", "der ",
                        "what ", "you ", "are. ", "\n\\", "Up "},
                       "Twinkle, twinkle little star; |How I wonder what you are. |||Up "}),
    [](const auto& info) { return std::string(info.param.nombre); });
