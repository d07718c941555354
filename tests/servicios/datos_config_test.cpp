// The first "config.dat" made by the build from datos/config.tsv, its source table, and the
// script that seeds a new user data folder with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Conversion.h"
#include "EscritorSmf.h"
#include "GestorConfig.h"
#include "SistemaCarpetas.h"
#include "TablaConfig.h"

namespace {

// The table has tab-separated section, name, key and value columns; '#' lines and blank lines are
// skipped, and the trailing \r of a CRLF line is not part of the value.
TEST(TablaConfig, FilasEnOrdenDePrimeraAparicion) {
  const TGestorConfig g = LeeTablaConfig(
      "# comment\n\nGEN\tKAR\tSTR\t0\r\nVEN\tA\tCF\t1\nGEN\tKAR\tCOM\tA\nVEN\tA\tNI\t\n");
  // Four rows make two records: GEN/KAR collects STR and COM although a VEN row lies between them,
  // and records keep the order in which they first appear.
  ASSERT_EQ(g.Registros().size(), 2u);
  const auto& gen = *g.Registros()[0];
  EXPECT_EQ(gen.Seccion(), "GEN");
  ASSERT_EQ(gen.Propiedades().size(), 2u);
  EXPECT_EQ(gen.Propiedades()[0]->Clave(), "STR");
  EXPECT_EQ(gen.Propiedades()[0]->Valor(), "0");
  EXPECT_EQ(gen.Propiedades()[1]->Valor(), "A");
  const auto& ven = *g.Registros()[1];
  ASSERT_EQ(ven.Propiedades().size(), 2u);
  EXPECT_EQ(ven.Propiedades()[1]->Clave(), "NI");
  // A row ending in a tab gives an empty value rather than a malformed row.
  EXPECT_EQ(ven.Propiedades()[1]->Valor(), "");
}

TEST(TablaConfig, FilasMalFormadas) {
  // Three columns, five columns, and a key repeated in one record that differs only in case ("str"
  // after "STR") are all rejected.
  for (const char* tabla : {"GEN\tKAR\tSTR\n", "GEN\tKAR\tSTR\t0\textra\n", "GEN\tKAR\tSTR\t0\nGEN\tKAR\tstr\t1\n"})
    EXPECT_THROW(LeeTablaConfig(tabla), std::runtime_error) << tabla;
}

#ifdef VOCALINDOREX_CONFIG_DAT
// The read is checked with EXPECT rather than ASSERT so that a failed read still returns a store,
// and the tests that follow report what is missing.
TGestorConfig ConfigConstruida() {
  TGestorConfig g(VOCALINDOREX_CONFIG_DAT);
  EXPECT_TRUE(g.LeeDeArchivo()) << g.DameMotivoFallo();
  return g;
}

TEST(DatosConfig, LaCombinacionIncorporadaTieneTodasSusClaves) {
  TGestorConfig g = ConfigConstruida();
  const TConfig* ven = g.BuscaConfig("VEN", "Vocalindorex");
  ASSERT_NE(ven, nullptr);
  // The built combination must hold exactly these 22 keys in this order; the size is checked first
  // so that the loop below never indexes past the end.
  const std::vector<std::string> orden = {"CF", "CL", "CS", "TL", "EB", "EI", "EU", "ES",
                                          "TAL", "NL", "AA", "MA", "AY", "MC", "PX", "PY",
                                          "DX", "DY", "IA", "NI", "AC", "AT"};
  ASSERT_EQ(ven->Propiedades().size(), orden.size());
  for (std::size_t i = 0; i < orden.size(); ++i) {
    const std::string& clave = ven->Propiedades()[i]->Clave();
    EXPECT_EQ(clave, orden[i]);
    // Every key but the font and picture names is read with the strict conversion.
    if (clave != "TL" && clave != "NI") {
      EXPECT_NO_THROW(StrToInt(ven->Propiedades()[i]->Valor())) << clave;
    }
  }
  EXPECT_NE(ven->DameValor("CL"), ven->DameValor("CS"));
  EXPECT_NE(ven->DameValor("CF"), ven->DameValor("CL"));
  EXPECT_FALSE(ven->DameValor("TL").empty());
  // StrToInt throws on text that is not an integer, so a bad NL fails here before the range check
  // of 0 to 8 lines.
  const int lineas = StrToInt(ven->DameValor("NL"));
  EXPECT_TRUE(lineas >= 0 && lineas <= 8);

  const TConfig* gen = g.BuscaConfig("GEN", "KAR");
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ(gen->DameValor("COM"), "Vocalindorex");
  EXPECT_NO_THROW(StrToInt(gen->DameValor("STR")));
  // The shipped GEN/KAR record carries no IDI key at all.
  EXPECT_EQ(gen->BuscaPropiedad("IDI"), nullptr);
}

TEST(DatosConfig, LeidoYEscritoDaLosMismosBytes) {
  const auto original = prueba::leeBytes(VOCALINDOREX_CONFIG_DAT);
  // Reading the built file and writing it back must give the same bytes, so nothing in it is lost
  // or put in another order.
  EXPECT_EQ(FlujoDeObjeto(ConfigConstruida()), original);
}
#endif

#if defined(VOCALINDOREX_SEMBRAR) && defined(VOCALINDOREX_CONFIG_DAT) && defined(VOCALINDOREX_DATOS_FUENTE)
int Siembra(const std::filesystem::path& home, const std::filesystem::path& semilla,
            const std::filesystem::path& aplicacion) {
  // HOME points at the test folder and XDG_CONFIG_HOME is unset, so the script looks for
  // user-dirs.dirs under the test's own home/.config; std::system returns 0 when the script
  // succeeds.
  const std::string orden = "env -u XDG_CONFIG_HOME HOME='" + home.string() + "' bash '" +
                            std::string(VOCALINDOREX_SEMBRAR) + "' '" + semilla.string() + "' '" +
                            aplicacion.string() + "' > /dev/null";
  return std::system(orden.c_str());
}

// A seed folder as installed, without its library index.
void PreparaSemilla(const std::filesystem::path& semilla) {
  // The seed holds the built config.dat and the source song folders but no repositorio.dat, as
  // after an install.
  std::filesystem::create_directories(semilla);
  std::filesystem::copy_file(VOCALINDOREX_CONFIG_DAT, semilla / "config.dat");
  std::filesystem::copy(std::filesystem::path(VOCALINDOREX_DATOS_FUENTE) / "canciones", semilla / "canciones",
                        std::filesystem::copy_options::recursive);
}

TEST(SembrarDatos, HaceLaCarpetaQueFaltaYNoTocaLaQueExiste) {
  prueba::CarpetaTemporal tmp;
  const auto semilla = tmp / "semilla";
  const auto aplicacion = tmp / "app";
  const auto home = tmp / "home";
  PreparaSemilla(semilla);
  std::filesystem::create_directories(aplicacion);
  std::filesystem::create_directories(home / ".config");
  // The documents folder named here has a space in it, so the script has to keep the whole quoted
  // value.
  std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Mis documentos\"\n";

  ASSERT_EQ(Siembra(home, semilla, aplicacion), 0);
  const auto datos = home / "Mis documentos" / "Vocalindorex";
  EXPECT_EQ(prueba::leeBytes(datos / "config.dat"), prueba::leeBytes(VOCALINDOREX_CONFIG_DAT));
  // All nine classification folders, Favoritos among them, must exist in the new data folder.
  for (const char* c : {"ES", "EN", "NL", "FR", "IT", "DE", "PT", "HU", "Favoritos"})
    EXPECT_TRUE(std::filesystem::is_directory(datos / "canciones" / c)) << c;
  EXPECT_TRUE(std::filesystem::is_directory(datos / "Fondos"));
  EXPECT_TRUE(std::filesystem::exists(datos / "canciones" / "EN" / "Twinkle Twinkle Little Star.kar"));
  int entradas = 0;
  // Only the Vocalindorex folder may be left in the documents folder.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(home / "Mis documentos")) ++entradas;
  EXPECT_EQ(entradas, 1);  // nothing left over beside it

  // An existing data folder stays as it is.
  prueba::guardaBytes(datos / "config.dat", {1, 2, 3});
  // Damaging config.dat and removing Fondos shows that a second run repairs nothing: an existing
  // data folder is left exactly as it is.
  std::filesystem::remove(datos / "Fondos");
  ASSERT_EQ(Siembra(home, semilla, aplicacion), 0);
  EXPECT_EQ(prueba::leeBytes(datos / "config.dat"), (prueba::Bytes{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(datos / "Fondos"));

  // A program folder that holds the library index is the data folder: nothing is made.
  const auto otroHome = tmp / "otro";
  std::filesystem::create_directories(otroHome);
  // Even an empty repositorio.dat in the program folder is enough to make it count as the data
  // folder.
  prueba::guardaBytes(aplicacion / "repositorio.dat", {});
  ASSERT_EQ(Siembra(otroHome, semilla, aplicacion), 0);
  EXPECT_FALSE(std::filesystem::exists(otroHome / "Documents"));

  // Without user-dirs.dirs the documents folder is ~/Documents.
  std::filesystem::remove(aplicacion / "repositorio.dat");
  ASSERT_EQ(Siembra(otroHome, semilla, aplicacion), 0);
  EXPECT_TRUE(std::filesystem::exists(otroHome / "Documents" / "Vocalindorex" / "config.dat"));
}

// The script finds the documents folder by the program's own reading of user-dirs.dirs, so the
// program finds the data folder that installing made.
TEST(SembrarDatos, LaCarpetaDeDocumentosEsLaQueElProgramaLee) {
  prueba::CarpetaTemporal tmp;
  const auto semilla = tmp / "semilla";
  PreparaSemilla(semilla);
  // The lines cover leading blanks, a trailing comment, an escaped quote, a bare $HOME, a key
  // given twice and an unquoted value; the test does not fix the expected folder but asks the
  // program's own parser.
  const char* lineas[] = {
      "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n",
      "  XDG_DOCUMENTS_DIR=\"$HOME/Mis documentos\"\n",
      "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"  # de xdg-user-dirs\n",
      "XDG_DOCUMENTS_DIR=\"$HOME/a\\\"b\" \n",
      "XDG_DOCUMENTS_DIR=\"$HOME\"\n",
      "XDG_DOCUMENTS_DIR=\"$HOME/uno\"\nXDG_DOCUMENTS_DIR=\"otro\"\n",
      "XDG_DOCUMENTS_DIR=Docs\n",
  };
  int n = 0;
  for (const char* linea : lineas) {
    // Each line gets its own home, so a folder made for one line cannot satisfy the check for
    // another.
    const auto home = tmp / ("home" + std::to_string(n++));
    std::filesystem::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs") << linea;
    ASSERT_EQ(Siembra(home, semilla, tmp / "app"), 0) << linea;
    // When the parser finds no usable folder, the expected place is home/Documents.
    const auto documentos = plataforma::DocumentosDeUserDirs(linea, home).value_or(home / "Documents");
    EXPECT_TRUE(std::filesystem::exists(documentos / "Vocalindorex" / "config.dat")) << linea;
  }
}
#endif

#if defined(VOCALINDOREX_CMAKE) && defined(VOCALINDOREX_BINARIOS)
TEST(SembrarDatos, LaInstalacionDejaLasCancionesDeMuestraEnElIndice) {
  prueba::CarpetaTemporal tmp;
  const auto home = tmp / "home";
  std::filesystem::create_directories(home);
  // DESTDIR is unset so the install lands under the temporary prefix, and with no user-dirs.dirs
  // the install seeds home/Documents/Vocalindorex.
  const std::string orden = "env -u XDG_CONFIG_HOME -u DESTDIR HOME='" + home.string() + "' '" +
                            std::string(VOCALINDOREX_CMAKE) + "' --install '" +
                            std::string(VOCALINDOREX_BINARIOS) + "' --prefix '" +
                            (tmp / "prefijo").string() + "' > /dev/null";
  ASSERT_EQ(std::system(orden.c_str()), 0);
  const auto semilla = tmp / "prefijo" / "share" / "vocalindorex" / "semilla";
  const auto datos = home / "Documents" / "Vocalindorex";
  ASSERT_TRUE(std::filesystem::exists(semilla / "repositorio.dat"));
  ASSERT_TRUE(std::filesystem::exists(datos / "repositorio.dat"));
  EXPECT_EQ(prueba::leeBytes(datos / "repositorio.dat"), prueba::leeBytes(semilla / "repositorio.dat"));

  // Every classification folder of the new data folder is in the index, the empty ones too.
  const auto indice = prueba::leeBytes(datos / "repositorio.dat");
  int carpetas = 0;
  for (const auto& e : std::filesystem::directory_iterator(datos / "canciones")) {
    if (!e.is_directory()) continue;
    ++carpetas;
    const std::string nombre = e.path().filename().string();
    // The pattern is the stream's short string: tag 0x06, a one-byte length, then the name, so
    // "EN" is searched for as 06 02 'E' 'N'.
    prueba::Bytes cadena{0x06, static_cast<std::uint8_t>(nombre.size())};
    cadena.insert(cadena.end(), nombre.begin(), nombre.end());
    EXPECT_NE(std::search(indice.begin(), indice.end(), cadena.begin(), cadena.end()), indice.end()) << nombre;
  }
  EXPECT_EQ(carpetas, 9);
}
#endif

}  // namespace
