// The language manager: lookups by code without regard to case, "Sin definir" for whatever
// is missing, and the stored layout of "idiomas.dat".

#include <gtest/gtest.h>

#include <string>

#include "EscritorSmf.h"
#include "FlujoComponentes.h"
#include "GestorIdiomas.h"

namespace {

// Builds a language with its texts added in the listed order, so when two texts share a code the
// first one listed is the one stored first.
std::unique_ptr<TIdioma> Idioma(std::string codigo,
                                std::initializer_list<std::pair<const char*, const char*>> textos) {
  auto idioma = std::make_unique<TIdioma>(std::move(codigo));
  for (const auto& [c, t] : textos) idioma->AnadeTexto(std::make_unique<TTextoIdioma>(c, t));
  return idioma;
}

// ES and EN; EN lacks "V02", ES holds "V01" twice and an empty "X".
TGestorIdiomas GestorDePrueba() {
  TGestorIdiomas g;
  g.AnadeIdioma(Idioma(
      "ES", {{"V01", "Combinación"}, {"V01", "Segundo"}, {"V02", "Solo en español"}, {"X", ""}}));
  // EN holds "v01" right after "V01", a code that matches it without regard to case, so a lookup
  // of "V01" in EN must still give the first, "Style".
  g.AnadeIdioma(Idioma("EN", {{"V01", "Style"}, {"v01", "Second"}, {"X", "x"}}));
  return g;
}

// Both the language code and the text code are matched without regard to case, while BuscaIdioma
// hands back the language with its code as stored ("EN"), not as asked ("en").
TEST(GestorIdiomas, BuscaIdiomaYTextoSinDistinguirMayusculas) {
  const TGestorIdiomas g = GestorDePrueba();
  EXPECT_EQ(g.DameTextoIdioma("es", "v01"), "Combinación");
  EXPECT_EQ(g.DameTextoIdioma("En", "V01"), "Style");
  ASSERT_NE(g.BuscaIdioma("en"), nullptr);
  EXPECT_EQ(g.BuscaIdioma("en")->Codigo(), "EN");
  EXPECT_EQ(g.BuscaIdioma("FR"), nullptr);
}

TEST(GestorIdiomas, ElPrimeroDeDosTextosConElMismoCodigoGana) {
  EXPECT_EQ(GestorDePrueba().DameTextoIdioma("ES", "V01"), "Combinación");
}

TEST(GestorIdiomas, LoQueFaltaDiceSinDefinir) {
  const TGestorIdiomas g = GestorDePrueba();
  EXPECT_EQ(g.DameTextoIdioma("ES", "V02"), "Solo en español");
  EXPECT_EQ(g.DameTextoIdioma("EN", "V02"), "Sin definir");
  EXPECT_EQ(g.DameTextoIdioma("FR", "V01"), "Sin definir");
  EXPECT_EQ(g.DameTextoIdioma("ES", "V99"), "Sin definir");
  // A text that is stored empty is returned empty, not "Sin definir".
  EXPECT_EQ(g.DameTextoIdioma("ES", "X"), "");
}

// The current language starts empty, and PonIdiomaActual keeps what it is given, lower case and
// unknown codes included; DameTexto answers from that code, so an empty or unknown one gives "Sin
// definir".
TEST(GestorIdiomas, ElIdiomaActualNoSeComprueba) {
  TGestorIdiomas g = GestorDePrueba();
  EXPECT_EQ(g.DameIdiomaActual(), "");
  EXPECT_EQ(g.DameTexto("V01"), "Sin definir");
  g.PonIdiomaActual("en");
  EXPECT_EQ(g.DameIdiomaActual(), "en");
  EXPECT_EQ(g.DameTexto("V01"), "Style");
  g.PonIdiomaActual("JA");
  EXPECT_EQ(g.DameIdiomaActual(), "JA");
  EXPECT_EQ(g.DameTexto("V01"), "Sin definir");
}

TEST(GestorIdiomas, EstructuraDelArchivo) {
  TGestorIdiomas g;
  auto es = std::make_unique<TIdioma>("ES");
  es->AnadeTexto(std::make_unique<TTextoIdioma>("013", "Ñ", "n"));
  g.AnadeIdioma(std::move(es));
  const Bytes esperado = {
      'T',  'P', 'F', '0',  14,   'T',  'G',  'e', 's', 't', 'o',  'r',
      'I',  'd', 'i', 'o',  'm',  'a',  's',  0,   0,   0,   0x02, 1,  // one language
      7,    'T', 'I', 'd',  'i',  'o',  'm',  'a', 0,   0,   0,    0x06,
      2,    'E', 'S', 0x02, 1,  // one text
      12,   'T', 'T', 'e',  'x',  't',  'o',  'I', 'd', 'i', 'o',  'm',
      'a',  0,   0,   0,    0x06, 3,    '0',  '1', '3',  // code
      0x06, 1,   'n',                                    // second text
      0x14, 2,   0,   0,    0,    0xC3, 0x91,            // text, not ASCII: UTF-8
  };
  // Writing goes through FlujoDeObjeto, which must yield exactly this stream, the non-ASCII text
  // included.
  EXPECT_EQ(FlujoDeObjeto(g), esperado);

  // Reading the same bytes back must restore every field, and writing the result again must give
  // the identical stream, so the reader and the writer stay in step.
  TFlujoMemoria flujo{Bytes(esperado)};
  TGestorIdiomas leido;
  TLectorFlujo(flujo).LeeRaiz(leido);
  ASSERT_EQ(leido.Idiomas().size(), 1u);
  const auto& texto = *leido.Idiomas()[0]->Textos()[0];
  EXPECT_EQ(texto.Codigo(), "013");
  EXPECT_EQ(texto.SegundoTexto(), "n");
  EXPECT_EQ(texto.Texto(), "Ñ");
  EXPECT_EQ(FlujoDeObjeto(leido), esperado);
}

// LeeRaiz adds the languages it reads to those already held instead of replacing them: 2 held plus
// 2 read gives 4, even though the codes repeat.
TEST(GestorIdiomas, LeerAnadeALoQueYaHay) {
  const Bytes datos = FlujoDeObjeto(GestorDePrueba());
  TGestorIdiomas g = GestorDePrueba();
  TFlujoMemoria flujo{Bytes(datos)};
  TLectorFlujo(flujo).LeeRaiz(g);
  EXPECT_EQ(g.Idiomas().size(), 4u);
}

TEST(GestorIdiomas, LeeDeArchivo) {
  prueba::CarpetaTemporal carpeta;
  const auto ruta = carpeta / "idiomas.dat";

  // A file that does not exist makes LeeDeArchivo return false, with a failure reason that names
  // the path.
  TGestorIdiomas ausente;
  EXPECT_FALSE(ausente.LeeDeArchivo(ruta));
  EXPECT_NE(ausente.DameMotivoFallo().find(ruta.string()), std::string::npos)
      << ausente.DameMotivoFallo();

  prueba::guardaBytes(ruta, FlujoDeObjeto(GestorDePrueba()));
  TGestorIdiomas g;
  ASSERT_TRUE(g.LeeDeArchivo(ruta));
  EXPECT_EQ(g.DameTextoIdioma("EN", "V01"), "Style");
  EXPECT_EQ(g.DameMotivoFallo(), "");

  // A damaged file (cut, or not a table at all) is a failure naming the file, and adds no
  // language, not even those read before the damage.
  Bytes cortado = FlujoDeObjeto(GestorDePrueba());
  // Dropping the last 3 bytes cuts the stream inside its final object; the second case fails at
  // its first bytes, which are not the expected signature.
  cortado.resize(cortado.size() - 3);
  for (const Bytes& danado : {cortado, Bytes{'X', 'P', 'F', '0'}}) {
    prueba::guardaBytes(ruta, danado);
    TGestorIdiomas roto = GestorDePrueba();
    // The count taken before reading shows that a failed read leaves the languages already held
    // untouched.
    const std::size_t antes = roto.Idiomas().size();
    EXPECT_FALSE(roto.LeeDeArchivo(ruta));
    EXPECT_EQ(roto.Idiomas().size(), antes);
    EXPECT_NE(roto.DameMotivoFallo().find(ruta.string() + ": the file is damaged"), std::string::npos)
        << roto.DameMotivoFallo();
  }
}

}  // namespace
