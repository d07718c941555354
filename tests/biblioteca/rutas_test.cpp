// Which stored paths are absolute, and songs and pages whose names hold ':', which is an
// ordinary character of a file name: they stay in the data folder in both title modes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "RutaGuardada.h"
#include "TArchivoKar.h"
#include "TExtractorTexto.h"
#include "apoyo_biblioteca.h"

namespace fs = std::filesystem;

namespace {

// RutaGuardada writes stored paths with backslashes and RutaDeSistema turns them back into forward
// slashes, so "canciones\\Pop\\a.kar" and "canciones/Pop/a.kar" map onto each other.
TEST(RutaGuardada, StoredAndSystemForms) {
  EXPECT_EQ(RutaDeSistema("canciones\\Pop\\a.kar"), fs::path("canciones/Pop/a.kar"));
  EXPECT_EQ(RutaGuardada("canciones/Pop/a.kar"), "canciones\\Pop\\a.kar");
}

// A path counts as absolute only when it starts with a slash or backslash, or with one letter and
// a colon; "ab:c.kar", "1:2.kar", ":a.kar" and a drive letter deep inside the path stay relative.
TEST(RutaAbsoluta, OnlyASeparatorOrADriveLetterWithColonAtTheStart) {
  const struct {
    const char* ruta;
    bool absoluta;
  } casos[] = {
      {"/home/u/a.kar", true},        {"\\srv\\a.kar", true},
      {"C:\\Music\\a.kar", true},     {"c:/music/a.kar", true},
      {"Z:", true},                   {"canciones\\ES\\a:b.kar", false},
      {"Artist: Title.kar", false},   {"ab:c.kar", false},
      {"1:2.kar", false},             {":a.kar", false},
      {"", false},                    {"canciones\\ES\\C:\\x.kar", false},
  };
  // All cases share one assertion, so streaming c.ruta into its message names the case that
  // failed.
  for (const auto& c : casos) EXPECT_EQ(EsRutaAbsoluta(c.ruta), c.absoluta) << c.ruta;

  // RutaCompleta puts a relative stored path under the data folder and keeps the colon in "Artist:
  // Title" as part of the name, while the absolute "/m/a:b.kar" comes back unchanged.
  prueba::BibliotecaDePrueba b;
  EXPECT_EQ(b.contexto().RutaCompleta("canciones\\ES\\Artist: Title.kar"),
            b.datos() / "canciones/ES/Artist: Title.kar");
  EXPECT_EQ(b.contexto().RutaCompleta("/m/a:b.kar"), fs::path("/m/a:b.kar"));
}

// Each song goes through import, display, rename, copy into the favourites, a restart, playing
// and removal; the current folder must stay empty, as the songs never leave the data folder.
TEST(DosPuntos, SongsWithColonInTitleOrFileNameStayInTheLibraryInBothTitleModes) {
  const struct {
    const char* archivo;  // file name without ".kar"
    const char* titulo;   // title inside the song
    const char* nuevo;    // name or title given afterwards
  } casos[] = {
      {"Artist: Title", "Artist: Title", "Other: Name"},
      {"a:b", "x:y", "c:d"},
      {"C:x", "C: Dur", "D:"},
      {"12:30", "Noon", "Z:\\"},
  };
  // Every case runs in both modes, each time with a fresh library and a fresh temporary current
  // folder, so a file written relative to the current folder is caught by the check at the end.
  for (const bool porArchivo : {false, true}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.archivo) + (porArchivo ? " file-name mode" : " title mode"));
      prueba::BibliotecaDePrueba b{{"Pop", "Favoritos"}};
      const prueba::CarpetaTemporal actual;
      const prueba::CarpetaActual guarda(actual.ruta());
      b.contexto().UsaNombresArchivo = porArchivo;
      // The source lies under "fuera", outside the song folders, so the import has to copy it into
      // canciones\\Pop.
      const auto origen = b.datos() / "fuera" / (std::string(c.archivo) + ".kar");
      fs::create_directories(origen.parent_path());
      prueba::guardaBytes(origen, prueba::CancionKaraoke(c.titulo, "X"));
      auto& r = b.repositorio();
      ASSERT_TRUE(r.Regenera());

      std::string nombre;
      int codigo = 0;
      // A successful import reports codigo 1, and nombre gets the file name without ".kar" in
      // file-name mode and the title inside the song otherwise, for example "12:30" against
      // "Noon".
      TArchivoInst* a = r.ImportaCancion(b.Clasificacion("Pop"), origen.string(), nombre, codigo);
      ASSERT_EQ(codigo, 1);
      ASSERT_NE(a, nullptr);
      const std::string archivo = std::string(c.archivo) + ".kar";
      EXPECT_EQ(a->Ruta, "canciones\\Pop\\" + archivo);
      EXPECT_EQ(nombre, porArchivo ? c.archivo : c.titulo);
      EXPECT_EQ(prueba::NombresEn(b.canciones() / "Pop"), std::vector<std::string>{archivo});

      // "Z:\\" holds a separator: as a file name it is refused, as a title it is taken.
      const bool renombrable = !porArchivo || std::string_view(c.nuevo).find('\\') == std::string_view::npos;
      EXPECT_EQ(a->CambiaTitulo(c.nuevo), renombrable);
      // Only a rename in file-name mode changes the file on disk; for {"a:b", "x:y", "c:d"} in
      // title mode the file stays "a:b.kar" while the shown name becomes "c:d".
      const std::string actualArchivo =
          porArchivo && renombrable ? std::string(c.nuevo) + ".kar" : archivo;
      EXPECT_EQ(a->Ruta, "canciones\\Pop\\" + actualArchivo);
      EXPECT_EQ(a->DameNombreVisible(), renombrable ? c.nuevo : c.archivo);
      EXPECT_EQ(prueba::NombresEn(b.canciones() / "Pop"), std::vector<std::string>{actualArchivo});

      TClasificacion* favoritos = b.Clasificacion("Favoritos");
      // The copy keeps the same file name under canciones\\Favoritos, colon included.
      EXPECT_TRUE(r.CopiaCancion(favoritos, a));
      ASSERT_EQ(favoritos->Archivos.size(), 1u);
      EXPECT_EQ(favoritos->Archivos[0]->Ruta, "canciones\\Favoritos\\" + actualArchivo);
      EXPECT_EQ(prueba::NombresEn(b.canciones() / "Favoritos"),
                std::vector<std::string>{actualArchivo});

      // After Reinicia the mode is set again before Carga, and favoritos is looked up again rather
      // than reused.
      b.Reinicia();
      b.contexto().UsaNombresArchivo = porArchivo;
      ASSERT_TRUE(b.repositorio().Carga());
      TArchivoInst* leida = b.Clasificacion("Pop")->Archivos.at(0).get();
      EXPECT_EQ(leida->Ruta, "canciones\\Pop\\" + actualArchivo);
      // A non-null result shows that the stored relative path, colon and all, still reaches the
      // file in the data folder.
      EXPECT_NE(leida->AbreArchivoKar(), nullptr);
      favoritos = b.Clasificacion("Favoritos");
      EXPECT_TRUE(b.repositorio().QuitaCancion(favoritos, favoritos->Archivos.at(0).get()));
      EXPECT_TRUE(prueba::NombresEn(b.canciones() / "Favoritos").empty());

      // A rebuild finds the same files under the same paths.
      ASSERT_TRUE(b.repositorio().Regenera());
      EXPECT_EQ(b.Clasificacion("Pop")->Archivos.at(0)->Ruta, "canciones\\Pop\\" + actualArchivo);
      EXPECT_TRUE(prueba::NombresEn(actual.ruta()).empty());
    }
  }
}

// A page name with a colon stays a plain name in the data folder, and a name that holds a folder
// keeps only its last part. A name with no file part ("", "..", "sub/") makes GeneraListadoHtml
// throw std::runtime_error.
TEST(DosPuntos, PagesAlwaysGoToTheDataFolder) {
  prueba::BibliotecaDePrueba b{{"Pop"}};
  b.PonCancion("Pop/s.kar", prueba::CancionKaraoke("Time: 12:30", "X"));
  ASSERT_TRUE(b.repositorio().Regenera());
  const prueba::CarpetaTemporal actual;
  const prueba::CarpetaActual guarda(actual.ruta());
  const struct {
    const char* pedido;
    const char* escrito;  // none: the name is refused
  } casos[] = {
      {"canciones.html", "canciones.html"},
      {"a:b.html", "a:b.html"},
      {"C:lista.html", "C:lista.html"},
      {"Lista: todo.html", "Lista: todo.html"},
      {"C:\\lista.html", "lista.html"},
      {"/tmp/otra/otra.html", "otra.html"},
      {"", nullptr},
      {"..", nullptr},
      {"sub/", nullptr},
  };
  for (const auto& c : casos) {
    if (!c.escrito) {
      EXPECT_THROW(b.repositorio().GeneraListadoHtml(c.pedido, 1, nullptr, false, 0, 0, true,
                                                     false, false, false, false),
                   std::runtime_error)
          << c.pedido;
      continue;
    }
    const auto ruta = b.repositorio().GeneraListadoHtml(c.pedido, 1, nullptr, false, 0, 0, true,
                                                        false, false, false, false);
    EXPECT_EQ(ruta, b.datos() / c.escrito) << c.pedido;
    // The page must contain the title "Time: 12:30" of the song at Pop/s.kar, so the listing was
    // really written to that path.
    const auto bytes = prueba::leeBytes(ruta);
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("Time: 12:30"), std::string::npos);
  }
  // Even with UsaNombresArchivo on, the lyrics page goes to letra.html in the data folder.
  TExtractorTexto extractor;
  b.contexto().UsaNombresArchivo = true;
  EXPECT_EQ(extractor.GeneraPaginaLetra(b.Clasificacion("Pop")->Archivos.at(0).get()),
            b.datos() / "letra.html");
  EXPECT_TRUE(prueba::NombresEn(actual.ruta()).empty());
  // The data folder holds exactly the written pages beside canciones and repositorio.dat;
  // "lista.html" and "otra.html" come from the two names that carried folders.
  EXPECT_EQ(prueba::NombresEn(b.datos()),
            (std::vector<std::string>{"C:lista.html", "Lista: todo.html", "a:b.html",
                                      "canciones", "canciones.html", "letra.html", "lista.html",
                                      "otra.html", "repositorio.dat"}));
}

}  // namespace
