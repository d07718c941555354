// The display order of names and titles in the interface languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "qt/LocaleIdioma.h"
#include "qt/OrdenTextos.h"

namespace {

TEST(OrdenTextos, NamesAsAReaderOfTheLanguageExpects) {
  struct Caso {
    const char* idioma;
    std::vector<std::string> desordenados;
    std::vector<std::string> esperados;
  };
  const Caso casos[] = {
      // Hungarian: accented capitals and the long vowels beside their letters, not after Z;
      // signs and digits before letters, numbers by value.
      {"HU",
       {"Zene", "Őszi dal", "Erdő", "Ének", "(Élő)", "80s Hits", "9 to 5", "!Hey", "Álom", "abc", "Ózd", "Öreg"},
       {"!Hey", "(Élő)", "9 to 5", "80s Hits", "abc", "Álom", "Ének", "Erdő", "Ózd", "Öreg", "Őszi dal", "Zene"}},
      // German: umlauts with their base letters (ties broken by the letters after them), case ignored.
      {"DE",
       {"Zug", "Äpfel", "apfel", "Über", "Ufer", "Ölfeld", "Ofen", "#1 Hits", "10 Jahre", "2 Herzen"},
       {"#1 Hits", "2 Herzen", "10 Jahre", "apfel", "Äpfel", "Ofen", "Ölfeld", "Über", "Ufer", "Zug"}},
      // Spanish: ñ after n, accents beside their letters.
      {"ES",
       {"Ñandú", "Nube", "Oso", "Árbol", "avión", "Éxitos", "Zapato", "<<Todas>>", "Canción"},
       {"<<Todas>>", "Árbol", "avión", "Canción", "Éxitos", "Nube", "Ñandú", "Oso", "Zapato"}},
  };
  for (const auto& c : casos) {
    const plataforma::OrdenTextos orden(c.idioma);
    std::vector<std::string> lista = c.desordenados;
    std::stable_sort(lista.begin(), lista.end(), orden);
    EXPECT_EQ(lista, c.esperados) << c.idioma;
    EXPECT_EQ(orden.Compara("Abc", "aBC"), 0) << c.idioma;
  }
}

// Each interface language reads as Qt's locale of that language; any other code as English.
TEST(LocaleIdioma, EachCodeIsItsLanguage) {
  const std::pair<const char*, QLocale::Language> casos[] = {
      {"ES", QLocale::Spanish},    {"EN", QLocale::English},   {"NL", QLocale::Dutch},
      {"FR", QLocale::French},     {"IT", QLocale::Italian},   {"DE", QLocale::German},
      {"PT", QLocale::Portuguese}, {"HU", QLocale::Hungarian}, {"es", QLocale::English},
      {"JA", QLocale::English},    {"", QLocale::English},
  };
  for (const auto& [codigo, idioma] : casos) EXPECT_EQ(plataforma::LocaleDeIdioma(codigo), QLocale(idioma)) << codigo;
}

// Numbers in the texts are grouped as each language writes them; Spanish groups only past four
// digits, and then every three.
TEST(LocaleIdioma, NumbersAreGroupedAsTheLanguageWritesThem) {
  const struct {
    long long numero;
    const char* idioma;
    const char* escrito;
  } casos[] = {
      {65534, "DE", "65.534"},         {1000, "ES", "1000"},           {65534, "ES", "65.534"},
      {1000000, "ES", "1.000.000"},    {1000000, "EN", "1,000,000"},   {1000000, "PT", "1.000.000"},
      {1000000, "HU", "1\u00a0000\u00a0000"}, {-1234567, "ES", "-1.234.567"}, {7, "FR", "7"},
  };
  for (const auto& c : casos) EXPECT_EQ(plataforma::NumeroEnIdioma(c.numero, c.idioma), c.escrito) << c.numero << c.idioma;
}

}  // namespace
