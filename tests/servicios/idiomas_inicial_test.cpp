// The interface language at start-up: the stored choice, else the user's language, else the
// chooser with English preselected.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "GestorConfig.h"
#include "GestorIdiomas.h"
#include "IdiomaInicial.h"
#include "SistemaEntorno.h"

namespace {

// Stands in for the system environment by answering from a fixed map; a name not in the map gives
// no value, which differs from a variable set to "".
class EntornoFalso : public plataforma::EntornoSistema {
 public:
  explicit EntornoFalso(std::map<std::string, std::string> variables)
      : variables_(std::move(variables)) {}
  std::optional<std::string> Variable(std::string_view nombre) const override {
    const auto it = variables_.find(std::string(nombre));
    if (it == variables_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<std::string, std::string> variables_;
};

// The cases expect variants of one language to share its code (0x0407, 0x0807 and bare 0x07 all
// give DE), and languages outside the eight, such as 0x0411 or 0x0415, or 0, to give "".
TEST(IdiomaInicial, IdentificadoresDeWindows) {
  const struct {
    std::uint32_t id;
    std::string_view codigo;
  } casos[] = {
      {0x0407, "DE"}, {0x0807, "DE"}, {0x0409, "EN"},         {0x0809, "EN"}, {0x040A, "ES"},
      {0x0C0A, "ES"}, {0x040C, "FR"}, {0x040E, "HU"},         {0x0410, "IT"}, {0x0413, "NL"},
      {0x0813, "NL"}, {0x0416, "PT"}, {0x0816, "PT"},         {0x07, "DE"},   {0x0411, ""},
      {0x0419, ""},   {0x0000, ""},   {0x0C07 | 0x400, "DE"}, {0x0415, ""},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(CodigoDeIdiomaWindows(caso.id), caso.codigo) << std::hex << caso.id;
}

// The cases expect the letters before '_', '.' or '@', matched without regard to case and kept
// only when there are exactly two ("esp_ES" and "e" give ""); C, C.UTF-8, POSIX and "" give "".
TEST(IdiomaInicial, NombresDeLocale) {
  const struct {
    std::string_view locale, codigo;
  } casos[] = {
      {"de_CH.UTF-8", "DE"},
      {"pt_BR", "PT"},
      {"hu_HU.UTF-8@euro", "HU"},
      {"en", "EN"},
      {"NL_be", "NL"},
      {"fr.UTF-8", "FR"},
      {"it_IT@euro", "IT"},
      {"es_ES.UTF-8", "ES"},
      {"ja_JP.UTF-8", ""},
      {"C", ""},
      {"C.UTF-8", ""},
      {"POSIX", ""},
      {"", ""},
      {"esp_ES", ""},
      {"e", ""},
  };
  for (const auto& caso : casos) EXPECT_EQ(CodigoDeLocale(caso.locale), caso.codigo) << caso.locale;
}

struct CasoInicial {
  const char* nombre;
  std::optional<std::string> idi;  // none: no "GEN"/"KAR" record
  std::map<std::string, std::string> entorno;
  std::string eleccion;  // what the chooser answers
  std::string esperado;
  // Whether the chooser must be called exactly once; when false it must not be called at all.
  bool conSelector;
};

void PrintTo(const CasoInicial& caso, std::ostream* os) { *os << caso.nombre; }

class SeleccionInicial : public testing::TestWithParam<CasoInicial> {};

TEST_P(SeleccionInicial, EligeElIdioma) {
  const CasoInicial& caso = GetParam();
  TGestorConfig config;
  // The "IDI" value goes into the "GEN"/"KAR" record only when the case has one, so std::nullopt
  // tests a configuration with no record at all.
  if (caso.idi) config.AgregaConfig("GEN", "KAR").PonValor("IDI", *caso.idi);
  TGestorIdiomas gestor;
  const EntornoFalso entorno(caso.entorno);
  int llamadas = 0;
  std::string actualAlElegir;
  // The chooser counts its calls and records the current language at the moment it is called, so
  // the test can see that English was preselected before the question was asked.
  SeleccionaIdiomaInicial(gestor, config, {entorno, [&](TGestorIdiomas& g) {
                                             ++llamadas;
                                             actualAlElegir = g.DameIdiomaActual();
                                             return caso.eleccion;
                                           }});
  EXPECT_EQ(gestor.DameIdiomaActual(), caso.esperado);
  EXPECT_EQ(llamadas, caso.conSelector ? 1 : 0);
  if (caso.conSelector) {
    EXPECT_EQ(actualAlElegir, "EN");
  }
  // The choice is stored at shutdown, not here.
  if (const TConfig* general = config.BuscaConfig("GEN", "KAR")) {
    EXPECT_EQ(general->DameValor("IDI"), caso.idi.value_or(""));
  }
}

// The cases: a stored code wins and is kept as is, even an unknown "xx"; an empty one counts as
// absent; LC_ALL comes before LC_MESSAGES, which comes before LANG, and an empty variable is
// skipped; "C" in LC_ALL ends the search although LANG names German; then the chooser decides, and
// its answer stands.
INSTANTIATE_TEST_SUITE_P(
    Casos, SeleccionInicial,
    testing::Values(
        CasoInicial{"Guardado", "FR", {{"LANG", "de_DE.UTF-8"}}, "IT", "FR", false},
        CasoInicial{"GuardadoDesconocidoTalCual", "xx", {}, "IT", "xx", false},
        CasoInicial{
            "GuardadoVacioCuentaComoAusente", "", {{"LANG", "hu_HU.UTF-8"}}, "IT", "HU", false},
        CasoInicial{
            "SinRegistroAlemanSuizo", std::nullopt, {{"LANG", "de_CH.UTF-8"}}, "IT", "DE", false},
        CasoInicial{"LcAllManda",
                    std::nullopt,
                    {{"LC_ALL", "nl_NL.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "es_ES"}},
                    "IT",
                    "NL",
                    false},
        CasoInicial{"LcMessagesAntesQueLang",
                    std::nullopt,
                    {{"LC_ALL", ""}, {"LC_MESSAGES", "pt_PT"}, {"LANG", "es_ES"}},
                    "IT",
                    "PT",
                    false},
        CasoInicial{
            "JaponesMuestraElSelector", std::nullopt, {{"LANG", "ja_JP.UTF-8"}}, "IT", "IT", true},
        CasoInicial{"JaponesYCancelar", std::nullopt, {{"LANG", "ja_JP.UTF-8"}}, "EN", "EN", true},
        CasoInicial{"SinVariables", std::nullopt, {}, "ES", "ES", true},
        CasoInicial{
            "LocaleC", std::nullopt, {{"LC_ALL", "C"}, {"LANG", "de_DE"}}, "FR", "FR", true}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
