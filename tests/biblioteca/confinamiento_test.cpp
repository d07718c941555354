// A crafted index whose entries point out of the "canciones" tree (absolute paths, "..",
// folder links) and whose classification names are not plain folder names: such entries may
// be listed and played, but delete, removal from the favourites, rename, import and rebuild
// never change anything outside the tree.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "RutaGuardada.h"
#include "TArchivoKar.h"
#include "apoyo_biblioteca.h"

namespace fs = std::filesystem;

namespace {

class ConfinamientoTest : public ::testing::Test {
 protected:
  ConfinamientoTest() {
    // Songs outside the data folder, one inside it but outside "canciones", and links from
    // the tree to the outside folder.
    for (const char* n : {"abs.kar", "abs2.kar", "sube.kar", "enlazada.kar", "clas.kar", "destino.kar"})
      prueba::guardaBytes(fuera / n, prueba::CancionKaraoke(n, "X"));
    prueba::guardaBytes(b.datos() / "propio.kar", prueba::CancionKaraoke("propio", "X"));
    fs::create_directory_symlink(fuera.ruta(), b.canciones() / "Pop/enlace");
    fs::create_directory_symlink(fuera.ruta(), b.canciones() / "Fuera");
    fs::create_symlink(fuera / "destino.kar", b.canciones() / "Pop/archivo.kar");
    fs::permissions(fuera / "destino.kar", fs::perms::owner_read | fs::perms::group_read);
    b.contexto().Avisos.PreguntaSiNo = [](const std::string&, const std::string&) { return true; };
  }

  // What must never change: the outside folder and the data folder's own song.
  std::map<std::string, std::string> Protegido() const {
    auto r = prueba::Instantanea(fuera.ruta());
    const auto propio = prueba::leeBytes(b.datos() / "propio.kar");
    r["propio.kar"] = std::string(propio.begin(), propio.end());
    return r;
  }

  // An index with one classification per name, each holding the entries given, written and
  // read back as at start-up.
  void EscribeIndice(const std::vector<std::pair<std::string, std::vector<std::string>>>& contenido) {
    auto& r = b.repositorio();
    r.Libera();
    for (const auto& [nombre, rutas] : contenido) {
      auto c = std::make_unique<TClasificacion>(b.contexto(), &b.biblioteca().Catalogo);
      c->Nombre = nombre;
      for (const auto& ruta : rutas) {
        auto a = std::make_unique<TArchivoInst>(b.contexto());
        a->Ruta = ruta;
        a->Extension = "KAR";
        a->Titulo = ruta;
        c->AnadeArchivo(std::move(a));
      }
      r.Clasificaciones.push_back(std::move(c));
    }
    ASSERT_TRUE(r.Guarda(true));
  }

  prueba::BibliotecaDePrueba b{{"Pop", "Favoritos"}};
  prueba::CarpetaTemporal fuera;
};

TEST_F(ConfinamientoTest, EntriesOutsideTheTreeArePlayedButNeverChanged) {
  const std::string nombreFuera = fuera.ruta().filename().string();
  const struct {
    std::string ruta;
    bool borra;     // delete and removal take the entry (the file is in the tree, or gone)
    bool renombra;  // the file is in the tree: a link to an outside file is renamed itself
  } entradas[] = {
      {(fuera / "abs.kar").string(), false, false},
      {RutaGuardada(fuera / "abs2.kar"), false, false},
      {"canciones\\Pop\\..\\..\\..\\" + nombreFuera + "\\sube.kar", false, false},
      {"canciones\\..\\propio.kar", false, false},
      {"canciones\\Pop\\enlace\\enlazada.kar", false, false},
      {"canciones\\Fuera\\clas.kar", false, false},
      {"canciones\\Pop\\archivo.kar", true, true},
      {(fuera / "falta.kar").string(), true, false},
      {"canciones\\Pop\\Borrada\\falta.kar", true, false},
  };
  enum Operacion { Elimina, QuitaFavorito, Renombra };
  for (const auto& e : entradas) {
    for (const Operacion op : {Elimina, QuitaFavorito, Renombra}) {
      SCOPED_TRACE(e.ruta + " op " + std::to_string(op));
      fs::remove(b.canciones() / "Pop/nuevo.kar");
      if (!fs::exists(fs::symlink_status(b.canciones() / "Pop/archivo.kar")))
        fs::create_symlink(fuera / "destino.kar", b.canciones() / "Pop/archivo.kar");
      EscribeIndice({{"Favoritos", {e.ruta}}});
      b.Reinicia();
      b.contexto().Avisos.PreguntaSiNo = [](const std::string&, const std::string&) { return true; };
      ASSERT_TRUE(b.repositorio().Carga());
      const auto antes = Protegido();
      TClasificacion* c = b.Clasificacion("Favoritos");
      ASSERT_EQ(c->Archivos.size(), 1u);
      TArchivoInst* a = c->Archivos[0].get();
      // Listed and played.
      EXPECT_EQ(a->AbreArchivoKar() != nullptr, e.ruta.find("falta") == std::string::npos);

      bool hecho = false;
      if (op == Elimina) hecho = b.repositorio().EliminaCancion(c, a);
      if (op == QuitaFavorito) hecho = b.repositorio().QuitaCancion(c, a);
      if (op == Renombra) {
        b.contexto().UsaNombresArchivo = true;
        hecho = a->CambiaTitulo("nuevo");
      }
      const bool esperado = op == Renombra ? e.renombra : e.borra;
      EXPECT_EQ(hecho, esperado);
      EXPECT_EQ(c->Archivos.size(), op != Renombra && esperado ? 0u : 1u);
      if (op == Renombra && !esperado) {
        EXPECT_EQ(a->Ruta, e.ruta);
      }
      EXPECT_EQ(Protegido(), antes);
    }
  }
}

TEST_F(ConfinamientoTest, AClassificationNameThatIsNoPlainFolderNameRefusesTheIndex) {
  const std::string nombreFuera = fuera.ruta().filename().string();
  // A good index first, which becomes the kept copy.
  EscribeIndice({{"Pop", {"canciones\\Pop\\a.kar"}}});
  const struct {
    std::string nombre;
    bool valido;
  } casos[] = {
      {"Pop", true},
      {"a:b", true},
      {"Música", true},
      {"", false},
      {".", false},
      {"..", false},
      {"..\\..\\" + nombreFuera, false},
      {"../" + nombreFuera, false},
      {fuera.ruta().string(), false},
      {"C:\\Música", false},
      {std::string("Pop\0..", 6), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EscribeIndice({{"Pop", {"canciones\\Pop\\a.kar"}}});
    EscribeIndice({{c.nombre, {"canciones\\" + c.nombre + "\\b.kar"}}});
    b.Reinicia();
    ASSERT_TRUE(b.repositorio().Carga());
    ASSERT_EQ(b.repositorio().Clasificaciones.size(), 1u);
    // A refused index is set aside and the kept copy is read instead.
    EXPECT_EQ(b.repositorio().Clasificaciones[0]->Nombre, c.valido ? c.nombre : "Pop");
    for (const auto& e : fs::directory_iterator(b.datos()))
      if (e.path().filename().string().starts_with("repositorio.dat.danado-")) fs::remove(e.path());
  }
}

TEST_F(ConfinamientoTest, ImportAndCopyWriteOnlyIntoClassificationFoldersOfTheTree) {
  const std::string nombreFuera = fuera.ruta().filename().string();
  const auto origen = b.datos() / "origen/nueva.kar";
  fs::create_directories(origen.parent_path());
  prueba::guardaBytes(origen, prueba::CancionKaraoke("Nueva", "X"));
  b.PonCancion("Pop/instalada.kar", prueba::CancionKaraoke("Instalada", "X"));
  ASSERT_TRUE(b.repositorio().Regenera());
  const TArchivoInst* instalada = nullptr;
  for (const auto& a : b.Clasificacion("Pop")->Archivos)
    if (a->Ruta == "canciones\\Pop\\instalada.kar") instalada = a.get();
  ASSERT_NE(instalada, nullptr);
  const auto cancionesAntes = prueba::Instantanea(b.canciones());
  // Classifications made in code, as no index may hold them; "Fuera" is a link out of the tree.
  for (const std::string& nombre :
       {std::string(".."), "..\\..\\" + nombreFuera, "../" + nombreFuera, fuera.ruta().string(),
        std::string("Fuera"), std::string("Pop\\enlace")}) {
    SCOPED_TRACE(nombre);
    TClasificacion c(b.contexto(), &b.biblioteca().Catalogo);
    c.Nombre = nombre;
    const auto antes = Protegido();
    std::string texto;
    int codigo = 0;
    EXPECT_EQ(b.repositorio().ImportaCancion(&c, origen.string(), texto, codigo), nullptr);
    EXPECT_EQ(codigo, -4);
    EXPECT_EQ(c.CopiaArchivo(*instalada), nullptr);
    EXPECT_TRUE(c.Archivos.empty());
    EXPECT_EQ(Protegido(), antes);
    EXPECT_EQ(prueba::Instantanea(b.canciones()), cancionesAntes);
  }
}

TEST_F(ConfinamientoTest, ARebuildLeavesTheTargetOfALinkedSongAsItWas) {
  // A hard link in the tree to a read-only song outside: the same file, so it stays read-only.
  fs::permissions(fuera / "clas.kar", fs::perms::owner_read | fs::perms::group_read);
  fs::create_hard_link(fuera / "clas.kar", b.canciones() / "Favoritos/duro.kar");
  const auto antes = Protegido();
  ASSERT_TRUE(b.repositorio().Regenera());
  // The link is listed as a song of its folder; the read-only file it leads to stays so.
  ASSERT_NE(b.Clasificacion("Pop"), nullptr);
  ASSERT_EQ(b.Clasificacion("Pop")->Archivos.size(), 1u);
  EXPECT_EQ(b.Clasificacion("Pop")->Archivos[0]->Ruta, "canciones\\Pop\\archivo.kar");
  ASSERT_NE(b.Clasificacion("Favoritos"), nullptr);
  EXPECT_EQ(b.Clasificacion("Favoritos")->Archivos.size(), 1u);
  EXPECT_EQ(Protegido(), antes);
  for (const char* n : {"destino.kar", "clas.kar"}) {
    struct stat st {};
    ASSERT_EQ(::stat((fuera / n).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IWUSR, 0u) << n;
  }

  // A read-only song inside the tree is made writable, as before.
  const auto propia = b.PonCancion("Pop/propia.kar", prueba::CancionKaraoke("Propia", "X"));
  fs::permissions(propia, fs::perms::owner_read);
  ASSERT_TRUE(b.repositorio().Regenera());
  EXPECT_NE(fs::status(propia).permissions() & fs::perms::owner_write, fs::perms::none);
}

}  // namespace
