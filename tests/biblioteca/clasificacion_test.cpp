// Classifications: display names, letter groups, numbering, deleting, the same-song test and
// the text search.
#include <gtest/gtest.h>

#include "Texto.h"

#include "apoyo_biblioteca.h"

namespace fs = std::filesystem;

namespace {

// Test base: a classification named Pop on the test library's catalogue, not held by the
// repository. Anade builds an entry whose path defaults to the title plus .kar, hands it over and
// returns the pointer the classification keeps.
class ClasificacionTest : public ::testing::Test {
 protected:
  TArchivoInst* Anade(const std::string& titulo, const std::string& artista = "X",
                      const std::string& archivo = "") {
    auto a = std::make_unique<TArchivoInst>(b.contexto());
    a->Titulo = titulo;
    a->Artista = artista;
    a->Ruta = "canciones\\Pop\\" + (archivo.empty() ? titulo + ".kar" : archivo);
    return pop.AnadeArchivo(std::move(a));
  }
  prueba::BibliotecaDePrueba b{{"Pop"}};
  TClasificacion pop{b.contexto(), &b.biblioteca().Catalogo};
  void SetUp() override { pop.Nombre = "Pop"; }
};

// ASCII letters group under their upper case. Digits, punctuation, accented or other first letters
// and the empty text all fall under '9', which is shown as '*'.
TEST(GrupoLetra, GroupsByTheFirstCharacter) {
  const std::pair<const char*, char> casos[] = {
      {"abc", 'A'}, {"Zeta", 'Z'}, {"m", 'M'},   {"Ñandú", '9'}, {"1999", '9'},
      {"¿Qué?", '9'}, {"", '9'},     {"\"x", '9'}, {"Águila", '9'},
  };
  for (const auto& [texto, grupo] : casos) EXPECT_EQ(GrupoLetra(texto), grupo) << texto;
  EXPECT_EQ(LetraVisible('9'), '*');
  EXPECT_EQ(LetraVisible('Q'), 'Q');
}

// "favoritos" in any case shows "[013]", and a two-letter name shows upper-cased in brackets. Any
// other name, even one of three letters, shows as it is.
TEST_F(ClasificacionTest, LanguageFoldersAndTheFavouritesShowTheirLanguageText) {
  const std::pair<const char*, const char*> casos[] = {
      {"favoritos", "[013]"}, {"Favoritos", "[013]"}, {"es", "[ES]"},
      {"HU", "[HU]"},         {"Rock", "Rock"},       {"ESP", "ESP"},
  };
  for (const auto& [nombre, visible] : casos) {
    pop.Nombre = nombre;
    EXPECT_EQ(pop.DameNombreVisible(), visible);
  }
}

TEST_F(ClasificacionTest, AddedSongsGetTheLowestFreeNumberAndToday) {
  auto* a = Anade("Uno");
  auto* c = Anade("Dos");
  EXPECT_EQ(a->Numero, 1);
  EXPECT_EQ(c->Numero, 2);
  EXPECT_EQ(a->FechaAlta, prueba::BibliotecaDePrueba::kHoy);
  EXPECT_EQ(a->Etiquetas, "<i>1</i><f>46000</f>");
  EXPECT_EQ(a->Clasificacion, &pop);
  // A numbered song without date only gets the date.
  auto con = std::make_unique<TArchivoInst>(b.contexto());
  con->Numero = 40;
  b.contexto().Numeros.RegistraNumero(40, con.get());
  auto* d = pop.AnadeArchivo(std::move(con));
  EXPECT_EQ(d->Numero, 40);
  EXPECT_EQ(d->FechaAlta, prueba::BibliotecaDePrueba::kHoy);
}

// With every number from 1 to NumeroMaximo taken, the song is still added, but it gets neither a
// number nor a date.
TEST_F(ClasificacionTest, WithEveryNumberInUseASongStaysWithoutNumberAndDate) {
  TArchivoInst ocupa(b.contexto());
  for (int n = 1; n <= TablaNumerosCancion::NumeroMaximo; ++n)
    b.contexto().Numeros.RegistraNumero(n, &ocupa);
  auto* a = Anade("Sin");
  EXPECT_EQ(a->Numero, 0);
  EXPECT_EQ(a->FechaAlta, 0);
  EXPECT_EQ(pop.Archivos.size(), 1u);
  // The table holds pointers to the local `ocupa`, so it is cleared before `ocupa` goes out of
  // scope.
  b.contexto().Numeros.Limpia();
}

// A delete that fails on disk keeps the entry and its number. A successful delete frees number 1,
// which the next added song takes.
TEST_F(ClasificacionTest, DeletingFreesTheNumberAndAFileThatStaysKeepsItsEntry) {
  b.PonCancion("Pop/Uno.kar", prueba::CancionKaraoke("Uno", "X"));
  b.PonCancion("Pop/Dos.kar", prueba::CancionKaraoke("Dos", "X"));
  auto* uno = Anade("Uno");
  auto* dos = Anade("Dos");
  b.archivos().fallaElimina = [](const fs::path& r) { return r.filename() == "Dos.kar"; };
  EXPECT_FALSE(pop.EliminaArchivo(dos));
  EXPECT_EQ(pop.Archivos.size(), 2u);
  EXPECT_EQ(b.contexto().Numeros.DameCancion(2), dos);
  EXPECT_TRUE(pop.EliminaArchivo(uno));
  EXPECT_FALSE(fs::exists(b.canciones() / "Pop/Uno.kar"));
  EXPECT_EQ(b.contexto().Numeros.DameCancion(1), nullptr);
  EXPECT_EQ(Anade("Tres")->Numero, 1);
  // A file already gone from the disk does not hold its entry back.
  b.archivos().fallaElimina = nullptr;
  fs::remove(b.canciones() / "Pop/Dos.kar");
  EXPECT_TRUE(pop.EliminaArchivo(dos));
}

// An empty classification returns false. Otherwise the list is cleared first and filled with the
// titles whose group matches the letter; a letter with no titles still returns true.
TEST_F(ClasificacionTest, TitlesOfOneLetter) {
  EXPECT_FALSE(pop.RellenaPorInicial(*std::make_unique<ListaTextos<TArchivoInst>>(), 'A'));
  Anade("beta");
  Anade("Alfa");
  Anade("1 más");
  Anade("alto");
  ListaTextos<TArchivoInst> lista;
  lista.Anade("viejo", nullptr);
  EXPECT_TRUE(pop.RellenaPorInicial(lista, 'A'));
  ASSERT_EQ(lista.Cuenta(), 2u);
  EXPECT_EQ(lista[0].Texto, "Alfa");
  EXPECT_EQ(lista[1].Texto, "alto");
  EXPECT_TRUE(pop.RellenaPorInicial(lista, 'Q'));
  EXPECT_EQ(lista.Cuenta(), 0u);
  pop.RellenaPorInicial(lista, '9');
  ASSERT_EQ(lista.Cuenta(), 1u);
  EXPECT_EQ(lista[0].Texto, "1 más");
}

// The query is matched against lower-cased names but is not lower-cased itself, so "Mucho" finds
// nothing. With the arguments 2 and true the text carries the song number, as in "  Bésame MUCHO
// (1)"; with 0 and false it is the plain title. Results are added without clearing the list.
TEST_F(ClasificacionTest, SearchLowerCasesTheNamesOnly) {
  auto* a = Anade("Bésame MUCHO");
  Anade("Otra");
  ListaTextos<TArchivoInst> lista;
  pop.Busca("mucho", lista, 2, true);
  ASSERT_EQ(lista.Cuenta(), 1u);
  EXPECT_EQ(lista[0].Texto, "  Bésame MUCHO  (1)");
  EXPECT_EQ(lista[0].Objeto, a);
  pop.Busca("bésame", lista, 0, false);
  EXPECT_EQ(lista[1].Texto, "Bésame MUCHO");
  lista.Limpia();
  pop.Busca("Mucho", lista, 2, true);
  EXPECT_EQ(lista.Cuenta(), 0u);
  // The names are case-folded in full, beyond Latin letters.
  auto* b = Anade("ПЕСНЯ О МОРЕ");
  Anade("Die Straße");
  // Queries are folded with PliegaCaso, so "strasse" finds "Die Straße" and "песня" finds the
  // Cyrillic title.
  for (const char* texto : {"песня", "strasse"}) {
    lista.Limpia();
    pop.Busca(plataforma::PliegaCaso(texto), lista, 0, false);
    ASSERT_EQ(lista.Cuenta(), 1u) << texto;
  }
  EXPECT_EQ(lista[0].Texto, "Die Straße");
  lista.Limpia();
  pop.Busca(plataforma::PliegaCaso("ПЕСНЯ"), lista, 0, false);
  ASSERT_EQ(lista.Cuenta(), 1u);
  EXPECT_EQ(lista[0].Objeto, b);
}

// A match on title and artist, ignoring case, finds the song. Once both entries carry version id
// 9, it is found again even though the artists differ.
TEST_F(ClasificacionTest, TheSameSongIsFoundByTitleAndArtistWithoutRegardToCase) {
  auto* a = Anade("Blue Night", "Night Trio");
  TArchivoInst otra(b.contexto());
  otra.Titulo = "BLUE night";
  otra.Artista = "night TRIO";
  EXPECT_EQ(pop.BuscaMismaCancion(otra), a);
  otra.Artista = "Other";
  EXPECT_EQ(pop.BuscaMismaCancion(otra), nullptr);
  a->IdVersion = 9;
  otra.IdVersion = 9;
  EXPECT_EQ(pop.BuscaMismaCancion(otra), a);
}

// A sorted list orders its texts without regard to case and refuses a text equal to one it already
// holds, keeping the first entry's object.
TEST(ListaTextos, ASortedListIgnoresCaseAndKeepsTheFirstOfEqualTexts) {
  int uno = 1, dos = 2;
  ListaTextos<int> lista(true);
  EXPECT_TRUE(lista.Anade("beta", &uno));
  EXPECT_TRUE(lista.Anade("Alfa", &uno));
  EXPECT_FALSE(lista.Anade("BETA", &dos));
  ASSERT_EQ(lista.Cuenta(), 2u);
  EXPECT_EQ(lista[0].Texto, "Alfa");
  EXPECT_EQ(lista[1].Objeto, &uno);
}

}  // namespace
