/*
 * Tests of the text helpers: conversion between the 8-bit code pages and UTF-8, UTF-8 validation,
 * case mapping and full case folding, trimming and character counting, filling of "%s" holes, and
 * cutting paths at either separator. Each test calls the helpers on literal inputs and compares
 * the results with expected texts. The folding test also holds ComparaTextoSinCaso to the same
 * order as a plain byte comparison of the PliegaCaso results. No state is shared between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Rutas.h"
#include "Texto.h"

namespace {

using namespace plataforma;

TEST(Texto, Cp1252RoundTripsEveryByte) {
  std::string todos;
  // Every byte value but zero goes in, so the trip through UTF-8 and back must return all 255
  // bytes in their order.
  for (int b = 1; b < 256; ++b) todos.push_back(static_cast<char>(b));
  const std::string utf8 = Cp1252AUtf8(todos);
  EXPECT_TRUE(EsUtf8Valido(utf8));
  // Utf8ACp1252 yields an optional; here it must hold exactly the starting bytes.
  EXPECT_EQ(Utf8ACp1252(utf8), todos);
}

TEST(Texto, Conversions) {
  EXPECT_EQ(Cp1252AUtf8("\x80 caf\xE9"), "€ café");
  EXPECT_EQ(Utf8ACp1252("ő"), std::nullopt);  // not in the code page
  // With one argument, a word already in UTF-8 and the same word as 8-bit text must read the same.
  EXPECT_EQ(TextoDeCancion("Canci\xC3\xB3n"), "Canción");
  EXPECT_EQ(TextoDeCancion("Canci\xF3n"), "Canción");
}

// Older song files are 8-bit in the code page of their language; UTF-8 and plain ASCII read the
// same whatever the code page.
TEST(Texto, SongTextsInTheirCodePage) {
  struct Caso {
    std::string bytes;
    CodigoPagina pagina;
    std::string esperado;
  };
  const auto w1250 = CodigoPagina::Windows1250;
  const auto w1252 = CodigoPagina::Windows1252;
  // Each case pairs raw bytes with the page they are read in; the last four show that UTF-8 input,
  // ASCII and the empty text come out unchanged whatever the page.
  const Caso casos[] = {
      {"Erd\xF5", w1250, "Erdő"},
      {"F\xFBzfa \xF5szi", w1250, "Fűzfa őszi"},
      {"\xD5\xDB\xE1\xE9\x8A\x8C\x9F\xA3\x80", w1250, "ŐŰáéŠŚźŁ€"},
      {"\x81\x83\x88\x90\x98", w1250, "\u0081\u0083\u0088\u0090\u0098"},  // undefined bytes
      {"Erd\xF5", w1252, "Erdõ"},
      {"Canci\xF3n \x80\x8A\x9F", w1252, "Canción €ŠŸ"},
      {"Erd\xC5\x91", w1250, "Erdő"},  // UTF-8 stays
      {"Erd\xC5\x91", w1252, "Erdő"},
      {"Plain text", w1250, "Plain text"},
      {"", w1250, ""},
  };
  // Streaming the expected text names the failing case in the test output.
  for (const auto& c : casos) EXPECT_EQ(TextoDeCancion(c.bytes, c.pagina), c.esperado) << c.esperado;
  EXPECT_EQ(CodigoPaginaDeIdioma("HU"), w1250);
  // Each of the other listed languages maps to the Western page.
  for (const char* idioma : {"ES", "EN", "NL", "FR", "IT", "DE", "PT"}) EXPECT_EQ(CodigoPaginaDeIdioma(idioma), w1252);
}

TEST(Texto, Utf8Validity) {
  struct Caso {
    std::string texto;
    bool valido;
  };
  const Caso casos[] = {{"", true},           {"abc", true},         {"\xC3\xA9", true},
                        {"\xC3", false},      {"\xE9t\xE9", false},  {"\xC0\x80", false},
                        {"\xED\xA0\x80", false}, {"\xF0\x9F\x8E\xA4", true}};
  // The text itself is streamed as the failure message, so the failing byte run is shown.
  for (const auto& c : casos) EXPECT_EQ(EsUtf8Valido(c.texto), c.valido) << c.texto;
}

TEST(Texto, CaseRules) {
  // Accented letters, the double-acute ones included, change case as well as ASCII.
  EXPECT_EQ(MayusculasTexto("árvíztűrő tükörfúrógép"), "ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP");
  EXPECT_EQ(MinusculasTexto("ÉÇÑŐŰ ABC"), "éçñőű abc");
  EXPECT_EQ(ComparaTextoSinCaso("favoritos", "FAVORITOS"), 0);
  EXPECT_EQ(ComparaTextoSinCaso("Ő", "ő"), 0);
  EXPECT_LT(ComparaTextoSinCaso("abc", "ABD"), 0);
  // With an equal prefix, the longer text orders after the shorter one.
  EXPECT_GT(ComparaTextoSinCaso("abcd", "ABC"), 0);
}

TEST(Texto, FullCaseFoldingBeyondLatin) {
  struct Caso {
    const char* a;
    const char* b;
    bool iguales;
  };
  // The cases cover folds that change length (ß and ẞ to "ss", the ligature to "fi"), both sigmas,
  // the dotted capital I, differing words, and an invalid byte that still has to match itself byte
  // for byte.
  const Caso casos[] = {
      {"ПЕСНЯ", "песня", true},       {"Ёлка", "ёЛКА", true},         {"ΣΟΦΟΣ", "σοφος", true},
      {"ΣΟΦΟΣ", "σοφοσ", true},       {"Straße", "STRASSE", true},    {"STRAẞE", "strasse", true},
      {"ﬁn", "FIN", true},            {"Ő", "ő", true},               {"İ", "i̇", true},
      {"песня", "песни", false},      {"Straße", "Strase", false},    {"a\xFF", "A\xFF", true},
      {"a\xFF", "a\xFE", false},      {"", "", true},                 {"ß", "", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(IgualSinCaso(c.a, c.b), c.iguales);
    // Every case is checked in both orders, so IgualSinCaso must be symmetric.
    EXPECT_EQ(IgualSinCaso(c.b, c.a), c.iguales);
    EXPECT_EQ(PliegaCaso(c.a) == PliegaCaso(c.b), c.iguales);
    // The comparison orders as the folded texts do, byte by byte (UTF-8 keeps code point order).
    const int esperado = PliegaCaso(c.a).compare(PliegaCaso(c.b));
    // Only the signs are compared, not the magnitude that compare returns.
    EXPECT_EQ(ComparaTextoSinCaso(c.a, c.b) < 0, esperado < 0);
    EXPECT_EQ(ComparaTextoSinCaso(c.a, c.b) > 0, esperado > 0);
  }
  EXPECT_EQ(PliegaCaso("Песня STRAẞE"), "песня strasse");
  // After folding, the plain "a" byte sorts below the bytes of the accented letter.
  EXPECT_LT(ComparaTextoSinCaso("abc", "ábc"), 0);
  // "Я" folds to "я", which comes after "а" in code point order.
  EXPECT_GT(ComparaTextoSinCaso("Я", "а"), 0);
}

TEST(Texto, TrimAndCount) {
  // Tab, space, carriage return and line feed are all cut from both ends.
  EXPECT_EQ(Recorta("\t  hola \r\n"), "hola");
  EXPECT_EQ(RecortaIzquierda("  a "), "a ");
  EXPECT_EQ(RecortaDerecha("  a "), "  a");
  // Characters are counted, not bytes: the UTF-8 form is five bytes long.
  EXPECT_EQ(CuentaCaracteres("añö"), 3u);
}

// The one filler of the program's texts. The values are plain text: a "%s" in them, or a
// "%" of the wording, is never read as a format.
TEST(Texto, HolesFilledInOrder) {
  struct Caso {
    const char* plantilla;
    std::vector<std::string> valores;
    const char* descartados;  // values beyond the holes dropped
    const char* anadidos;     // values beyond the holes after a space each
  };
  // Values go in verbatim, holes with no value are left empty, "%%s" gives a literal "%" followed
  // by a filled hole, and a lone "%" stays as it is.
  const Caso casos[] = {
      {"%s ended: %s", {"unzip", "crash"}, "unzip ended: crash", "unzip ended: crash"},
      {"a %s b %s", {"1"}, "a 1 b ", "a 1 b "},
      {"no hole", {"x", "y"}, "no hole", "no hole x y"},
      {"the file %s", {"%s 100%"}, "the file %s 100%", "the file %s 100%"},
      {"%%s and 50%", {"v"}, "%v and 50%", "%v and 50%"},
      {"%s", {}, "", ""},
      {"", {"x"}, "", " x"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(RellenaHuecos(c.plantilla, c.valores), c.descartados) << c.plantilla;
    EXPECT_EQ(RellenaHuecos(c.plantilla, c.valores, Sobrantes::SeAnaden), c.anadidos) << c.plantilla;
  }
}

TEST(Rutas, EitherSeparatorCuts) {
  // Backslash and slash both cut the name off.
  EXPECT_EQ(NombreDeRuta("a\\b/c.kar"), "c.kar");
  // The folder keeps its trailing separator; a bare name has an empty folder.
  EXPECT_EQ(CarpetaDeRuta("a\\b/c.kar"), "a\\b/");
  EXPECT_EQ(CarpetaDeRuta("c.kar"), "");
}

}  // namespace
