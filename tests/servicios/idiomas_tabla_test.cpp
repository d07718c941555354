// The texts that come with the program: the readable table, the "idiomas.dat" the build made
// from it, and the rules the program relies on (folder names, the format of "025", ...).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EscritorSmf.h"
#include "FlujoComponentes.h"
#include "GestorIdiomas.h"
#include "TablaIdiomas.h"

namespace {

// Copies the file's bytes unchanged into a string, so UTF-8 texts reach the table reader exactly
// as they are stored.
std::string LeeTexto(const std::filesystem::path& ruta) {
  const Bytes datos = prueba::leeBytes(ruta);
  return std::string(datos.begin(), datos.end());
}

// ---- the reader of the table ----

struct TablaErronea {
  const char* nombre;
  const char* tabla;
  const char* motivo;  // part of the message
};

void PrintTo(const TablaErronea& caso, std::ostream* os) { *os << caso.nombre; }

class TablaIdiomasErronea : public testing::TestWithParam<TablaErronea> {};

// A malformed table must make LeeTablaIdiomas throw EErrorTablaIdiomas, with a message containing
// the expected part (often the line number); if the table is accepted, the test fails.
TEST_P(TablaIdiomasErronea, SeRechazaNombrandoLaLinea) {
  try {
    LeeTablaIdiomas(GetParam().tabla);
    FAIL() << "accepted";
  } catch (const EErrorTablaIdiomas& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().motivo), std::string::npos) << e.what();
  }
}

// The cases: the header must be the first line that is not a comment; language codes repeat
// without regard to case ("ES" and "es"); each row needs as many cells as the header, so a 3-cell
// row under a 2-cell header fails; text codes repeat without regard to case as well.
INSTANTIATE_TEST_SUITE_P(
    Casos, TablaIdiomasErronea,
    testing::Values(TablaErronea{"Vacia", "# nothing\n", "no header"},
                    TablaErronea{"SinCabecera", "013\tFavoritos\n", "line 1: the header"},
                    TablaErronea{"SinIdiomas", "codigo\tuso\n", "names no language"},
                    TablaErronea{"IdiomaRepetido", "codigo\tES\tes\n", "language es appears twice"},
                    TablaErronea{"CeldasDeMas", "codigo\tES\n#\n013\tA\tB\n", "line 3: 3 cells"},
                    TablaErronea{"CeldasDeMenos", "codigo\tES\tEN\n013\tA\n", "line 2: 2 cells"},
                    TablaErronea{"CodigoVacio", "codigo\tES\n\tA\n", "empty text code"},
                    TablaErronea{"CodigoRepetido", "codigo\tES\nV01\tA\nv01\tB\n",
                                 "line 3: text code v01"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Comment lines and blank lines are skipped and "\r\n" endings are accepted; the last header
// column "uso" holds notes and makes no language, so only ES and EN are built, in header order.
TEST(TablaIdiomas, ComentariosNotaYFinesDeLineaDeWindows) {
  const TGestorIdiomas g = LeeTablaIdiomas(
      "# comment\r\ncodigo\tES\tEN\tuso\r\n\r\n013\tFavoritos\tFavourites\tnote\r\n");
  ASSERT_EQ(g.Idiomas().size(), 2u);
  EXPECT_EQ(g.Idiomas()[1]->Codigo(), "EN");
  EXPECT_EQ(g.DameTextoIdioma("EN", "013"), "Favourites");
  EXPECT_EQ(g.Idiomas()[0]->Textos().size(), 1u);
}

// ---- the table of the program ----

#if defined(VOCALINDOREX_TABLA_IDIOMAS) && defined(VOCALINDOREX_IDIOMAS_DAT)

class TextosDelPrograma : public testing::Test {
 protected:
  // Reads the table once for the whole suite from the path the build defines; every test below
  // shares this manager and only reads it.
  static void SetUpTestSuite() {
    tabla_ =
        std::make_unique<TGestorIdiomas>(LeeTablaIdiomas(LeeTexto(VOCALINDOREX_TABLA_IDIOMAS)));
  }
  static void TearDownTestSuite() { tabla_.reset(); }

  // Valid only between SetUpTestSuite and TearDownTestSuite, while tabla_ is set.
  static const TGestorIdiomas& Tabla() { return *tabla_; }
  // Every code of the table: the list of the codes the program uses.
  static std::vector<std::string> Codigos() {
    std::vector<std::string> codigos;
    // The codes are taken from the first language alone; CadaCodigoEnCadaIdiomaYNoVacio checks
    // that every other language holds that same set.
    for (const auto& t : Tabla().Idiomas().front()->Textos()) codigos.push_back(t->Codigo());
    return codigos;
  }

 private:
  static inline std::unique_ptr<TGestorIdiomas> tabla_;
};

TEST_F(TextosDelPrograma, LosOchoIdiomasEnSuOrden) {
  ASSERT_EQ(Tabla().Idiomas().size(), 8u);
  // The table's column order must match kCodigosIdioma one by one, so the two must be changed
  // together.
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(Tabla().Idiomas()[i]->Codigo(), kCodigosIdioma[i]);
}

TEST_F(TextosDelPrograma, CadaCodigoEnCadaIdiomaYNoVacio) {
  const auto codigos = Codigos();
  for (const auto& idioma : Tabla().Idiomas()) {
    EXPECT_EQ(idioma->Textos().size(), codigos.size()) << idioma->Codigo();
    for (const auto& codigo : codigos) {
      const TTextoIdioma* texto = idioma->BuscaTexto(codigo);
      ASSERT_NE(texto, nullptr) << idioma->Codigo() << " " << codigo;
      EXPECT_FALSE(texto->Texto().empty()) << idioma->Codigo() << " " << codigo;
    }
  }
}

TEST_F(TextosDelPrograma, CodigosPorFamilia) {
  // A code counts for a family when it is the prefix followed by exactly that many decimal digits:
  // with prefix "VT" and 1 digit, "VT3" counts, but "VTA" and "VT10" do not.
  auto cuenta = [](std::string_view prefijo, std::size_t cifras) {
    const auto codigos = Codigos();
    return std::count_if(codigos.begin(), codigos.end(), [&](const std::string& c) {
      return c.size() == prefijo.size() + cifras && c.starts_with(prefijo) &&
             std::all_of(c.begin() + static_cast<long>(prefijo.size()), c.end(),
                         [](char d) { return d >= '0' && d <= '9'; });
    });
  };
  EXPECT_EQ(cuenta("", 3), 61);
  EXPECT_EQ(cuenta("V", 2), 54);
  EXPECT_EQ(cuenta("F", 3), 3);
  EXPECT_EQ(cuenta("DX", 2), 5);
  EXPECT_EQ(cuenta("L", 2), 20);
  EXPECT_EQ(cuenta("DB", 1), 5);
  EXPECT_EQ(cuenta("DR", 1), 4);
  EXPECT_EQ(cuenta("VM", 1), 7);
  EXPECT_EQ(cuenta("VI", 1), 3);
  EXPECT_EQ(cuenta("VC", 1), 4);
  EXPECT_EQ(cuenta("VZ", 1), 6);
  EXPECT_EQ(cuenta("VP", 1), 1);
  EXPECT_EQ(cuenta("VT", 1), 9);  // VT1..VT9, then VTA and VTB
  EXPECT_EQ(cuenta("VD", 1), 9);  // VD1..VD9, then VDA..VDF
  EXPECT_EQ(cuenta("VV", 1), 5);
  EXPECT_EQ(cuenta("VE", 1), 10);  // VE0..VE9, then VEA..VEI
  EXPECT_EQ(cuenta("VF", 1), 5);
  EXPECT_EQ(cuenta("VA", 1), 1);
  EXPECT_EQ(cuenta("VG", 1), 4);
  EXPECT_EQ(cuenta("VX", 1), 1);
  EXPECT_EQ(cuenta("VY", 1), 2);
  EXPECT_EQ(cuenta("VR", 1), 6);  // VR4..VR9, then VRA..VRG
  EXPECT_EQ(cuenta("VS", 1), 2);
  EXPECT_EQ(cuenta("VQ", 1), 2);
  EXPECT_EQ(cuenta("WA", 1), 7);
  EXPECT_EQ(cuenta("WB", 1), 6);
  EXPECT_EQ(cuenta("WS", 1), 2);
  EXPECT_EQ(cuenta("WL", 1), 4);
  EXPECT_EQ(cuenta("WE", 1), 9);  // WE1..WE9, then WEA..WEG
  EXPECT_EQ(cuenta("WF", 1), 1);
  EXPECT_EQ(cuenta("WZ", 1), 3);
  EXPECT_EQ(cuenta("WR", 1), 4);
  EXPECT_EQ(cuenta("WG", 1), 4);
  EXPECT_EQ(cuenta("WC", 1), 1);
  EXPECT_EQ(cuenta("WT", 1), 9);
  EXPECT_EQ(cuenta("WN", 1), 9);
  EXPECT_EQ(cuenta("WK", 1), 2);
  // The total of 333 also covers codes that fit no family counted here, such as those ending in a
  // letter.
  EXPECT_EQ(Codigos().size(), 333u);
}

TEST_F(TextosDelPrograma, CadaIdiomaNombraLosOcho) {
  for (const auto& idioma : Tabla().Idiomas()) {
    std::vector<std::string> nombres;
    for (auto codigo : kCodigosIdioma)
      nombres.push_back(Tabla().DameTextoIdioma(idioma->Codigo(), codigo));
    // Sorting places equal names side by side, so adjacent_find finds any name shared by two of
    // the eight languages.
    std::sort(nombres.begin(), nombres.end());
    // The chooser and the classifications tell languages apart by these names.
    EXPECT_EQ(std::adjacent_find(nombres.begin(), nombres.end()), nombres.end())
        << idioma->Codigo();
  }
  EXPECT_EQ(Tabla().DameTextoIdioma("ES", "ES"), "Español");
  EXPECT_EQ(Tabla().DameTextoIdioma("HU", "HU"), "Magyar");
  EXPECT_EQ(Tabla().DameTextoIdioma("DE", "DE"), "Deutsch");
}

TEST_F(TextosDelPrograma, FavoritosNoEsNombreDeIdioma) {
  // The favourites classification is told apart by its shown name.
  for (const auto& idioma : Tabla().Idiomas()) {
    // The favourites name "013" of each language must differ from all eight language names in
    // every language, which makes 64 comparisons per language.
    const std::string& favoritos = Tabla().DameTextoIdioma(idioma->Codigo(), "013");
    for (const auto& otro : Tabla().Idiomas())
      for (auto codigo : kCodigosIdioma)
        EXPECT_NE(favoritos, Tabla().DameTextoIdioma(otro->Codigo(), codigo))
            << idioma->Codigo() << " / " << otro->Codigo() << " " << codigo;
  }
}

TEST_F(TextosDelPrograma, ElFormatoDe025TieneUnSoloArgumento) {
  for (const auto& idioma : Tabla().Idiomas()) {
    const std::string& texto = Tabla().DameTextoIdioma(idioma->Codigo(), "025");
    // Exactly one '%' and one "%s" in each language, so "025" takes a single string argument and
    // carries no other format sign.
    EXPECT_EQ(std::count(texto.begin(), texto.end(), '%'), 1) << idioma->Codigo();
    EXPECT_NE(texto.find("%s"), std::string::npos) << idioma->Codigo();
  }
}

// A text is filled with as many values as its Spanish wording has "%s": every language has as
// many, or a value would be lost or a hole left empty in that language.
TEST_F(TextosDelPrograma, CadaIdiomaTieneLosHuecosDelEspanol) {
  auto huecos = [](const std::string& texto) {
    std::size_t n = 0;
    // Searching again 2 past each hit counts non-overlapping "%s": "%s%s" gives 2.
    for (std::size_t i = texto.find("%s"); i != std::string::npos; i = texto.find("%s", i + 2)) ++n;
    return n;
  };
  for (const auto& codigo : Codigos()) {
    const std::size_t espanol = huecos(Tabla().DameTextoIdioma("ES", codigo));
    for (const auto& idioma : Tabla().Idiomas())
      EXPECT_EQ(huecos(Tabla().DameTextoIdioma(idioma->Codigo(), codigo)), espanol)
          << idioma->Codigo() << " " << codigo;
  }
}

TEST_F(TextosDelPrograma, NombresDeCarpetaValidos) {
  for (const auto& idioma : Tabla().Idiomas()) {
    // "054" and "V35" are used as folder names, so in each language they must be usable as one
    // path component on both builds' file systems.
    for (const char* codigo : {"054", "V35"}) {
      const std::string& nombre = Tabla().DameTextoIdioma(idioma->Codigo(), codigo);
      SCOPED_TRACE(idioma->Codigo() + " " + codigo + " \"" + nombre + "\"");
      EXPECT_FALSE(nombre.empty());
      EXPECT_NE(nombre, ".");
      EXPECT_NE(nombre, "..");
      // Neither separator, nor what the other build's file system refuses.
      EXPECT_EQ(nombre.find_first_of("/\\:*?\"<>|"), std::string::npos);
      EXPECT_TRUE(std::none_of(nombre.begin(), nombre.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
      EXPECT_NE(nombre.back(), ' ');
      EXPECT_NE(nombre.back(), '.');
    }
  }
}

// French sets a space before a colon, the other languages none; an address's "://" is no colon
// of the text.
TEST_F(TextosDelPrograma, ElFrancesPoneUnEspacioAntesDeLosDosPuntos) {
  for (const auto& idioma : Tabla().Idiomas()) {
    const bool frances = idioma->Codigo() == "FR";
    for (const auto& t : idioma->Textos()) {
      const std::string& texto = t->Texto();
      for (std::size_t i = texto.find(':'); i != std::string::npos; i = texto.find(':', i + 1)) {
        // A colon at position 0 has no character before it, and "://" belongs to an address; both
        // are skipped. "Nom : x" passes in FR, "Name: x" in the other languages.
        if (i == 0 || texto.compare(i, 3, "://") == 0) continue;
        EXPECT_EQ(texto[i - 1] == ' ', frances) << idioma->Codigo() << " " << t->Codigo() << " \"" << texto << "\"";
      }
    }
  }
}

TEST_F(TextosDelPrograma, ElNombreDelProgramaNoSeTraduce) {
  for (const auto& idioma : Tabla().Idiomas())
    EXPECT_EQ(Tabla().DameTextoIdioma(idioma->Codigo(), "030"), "Vocalindorex");
}

TEST_F(TextosDelPrograma, HungaroConSusLetras) {
  std::string todo;
  for (const auto& t : Tabla().BuscaIdioma("HU")->Textos()) todo += t->Texto();
  // Both the table and these needles are UTF-8, so a plain byte search finds the two Hungarian
  // letters.
  EXPECT_NE(todo.find("ő"), std::string::npos);
  EXPECT_NE(todo.find("ű"), std::string::npos);
}

TEST_F(TextosDelPrograma, ElArchivoGeneradoEsLaTabla) {
  TGestorIdiomas archivo;
  ASSERT_TRUE(archivo.LeeDeArchivo(VOCALINDOREX_IDIOMAS_DAT)) << archivo.DameMotivoFallo();
  // Read and written again, the file gives the same bytes, and those of the table.
  const Bytes bytes = prueba::leeBytes(VOCALINDOREX_IDIOMAS_DAT);
  // Reading the generated file and writing it again must give its own bytes, and writing the table
  // read from text must give them too, so the file matches the current table.
  EXPECT_EQ(FlujoDeObjeto(archivo), bytes);
  EXPECT_EQ(FlujoDeObjeto(Tabla()), bytes);
  // The file read in holds working texts: with PT current, the favourites and the language name
  // come back in Portuguese.
  archivo.PonIdiomaActual("PT");
  EXPECT_EQ(archivo.DameTexto("013"), "Favoritos");
  EXPECT_EQ(archivo.DameTexto("PT"), "Português");
}

#endif

}  // namespace
