// The index "repositorio.dat": its bytes, the save rotation with the kept copy, the count of
// changes, and loading with its fallback, with each file missing, damaged or failing.
#include <gtest/gtest.h>

#include "apoyo_biblioteca.h"

namespace fs = std::filesystem;

namespace {

class RepositorioTest : public ::testing::Test {
 protected:
  fs::path indice() const { return b.datos() / "repositorio.dat"; }
  fs::path nuevo() const { return b.datos() / "repositorio.bak"; }
  fs::path copia() const { return b.canciones() / "repositorio.bak"; }
  TArchivoInst* Anade(const std::string& clasificacion, const std::string& titulo) {
    TClasificacion* c = b.Clasificacion(clasificacion);
    if (!c) {
      auto nueva = std::make_unique<TClasificacion>(b.contexto(), &b.biblioteca().Catalogo);
      nueva->Nombre = clasificacion;
      c = nueva.get();
      b.repositorio().Clasificaciones.push_back(std::move(nueva));
    }
    auto a = std::make_unique<TArchivoInst>(b.contexto());
    a->Ruta = "canciones\\" + clasificacion + "\\" + titulo + ".kar";
    a->Extension = "KAR";
    a->Titulo = titulo;
    return c->AnadeArchivo(std::move(a));
  }
  std::vector<std::string> Titulos() {
    std::vector<std::string> r;
    for (const auto& c : b.repositorio().Clasificaciones)
      for (const auto& a : c->Archivos) r.push_back(c->Nombre + "/" + a->Titulo);
    return r;
  }
  // Two saves: the index holds "Uno" and "Dos", its kept copy "Uno". Their bytes.
  std::pair<prueba::Bytes, prueba::Bytes> DosGuardados() {
    Anade("Pop", "Uno");
    EXPECT_TRUE(b.repositorio().Guarda(true));
    Anade("Pop", "Dos");
    EXPECT_TRUE(b.repositorio().Guarda(true));
    return {prueba::leeBytes(indice()), prueba::leeBytes(copia())};
  }
  std::vector<fs::path> Apartados() const {
    std::vector<fs::path> r;
    for (const auto& e : fs::directory_iterator(b.datos()))
      if (e.path().filename().string().starts_with("repositorio.dat.danado-")) r.push_back(e.path());
    return r;
  }
  prueba::BibliotecaDePrueba b;
};

TEST_F(RepositorioTest, AnEmptyLibraryIs22BytesAndTheFirstSaveMakesNoKeptCopy) {
  ASSERT_TRUE(b.repositorio().Guarda(true));
  EXPECT_EQ(prueba::Hex(prueba::leeBytes(indice())),
            "54504630" "0C" "545265706F7369746F72696F" "00" "0000" "0200");
  EXPECT_FALSE(fs::exists(copia()));
  EXPECT_FALSE(fs::exists(nuevo()));
}

TEST_F(RepositorioTest, EachSaveKeepsThePreviousIndexAsTheKeptCopy) {
  Anade("Pop", "Uno");
  ASSERT_TRUE(b.repositorio().Guarda(true));
  const auto primero = prueba::leeBytes(indice());
  Anade("Pop", "Dos");
  ASSERT_TRUE(b.repositorio().Guarda(true));
  EXPECT_EQ(prueba::leeBytes(copia()), primero);
  EXPECT_NE(prueba::leeBytes(indice()), primero);
}

TEST_F(RepositorioTest, TheSeventhChangeSaves) {
  auto& r = b.repositorio();
  EXPECT_TRUE(r.Guarda(false));
  EXPECT_FALSE(fs::exists(indice()));
  for (int i = 0; i < 6; ++i) r.AnotaCambio();
  EXPECT_EQ(r.Cambios, 6);
  EXPECT_FALSE(fs::exists(indice()));
  r.AnotaCambio();
  EXPECT_EQ(r.Cambios, 0);
  EXPECT_TRUE(fs::exists(indice()));
  fs::remove(indice());
  r.AnotaCambio();
  ASSERT_TRUE(r.Guarda(false));
  EXPECT_TRUE(fs::exists(indice()));
  EXPECT_EQ(r.Cambios, 0);
}

TEST_F(RepositorioTest, ALibraryRoundTripsThroughItsIndex) {
  auto* a = Anade("Pop", "Uno");
  a->Transposicion = -2;
  a->TituloUsuario = "Mi título";
  auto voz = std::make_unique<TRegistroVoz>();
  voz->Titulo = "Voz";
  voz->ArchivoAudio = "/home/u/v.mp3";
  voz->ComponeEtiquetas();
  a->AnadeRegistroVoz(std::move(voz));
  a->ComponeEtiquetas();
  Anade("ES", "Dos");
  ASSERT_TRUE(b.repositorio().Guarda(true));
  const auto bytes = prueba::leeBytes(indice());

  b.Reinicia();
  ASSERT_TRUE(b.repositorio().Carga());
  EXPECT_EQ(Titulos(), (std::vector<std::string>{"Pop/Uno", "ES/Dos"}));
  const TArchivoInst* leido = b.Clasificacion("Pop")->Archivos[0].get();
  EXPECT_EQ(leido->Numero, 1);
  EXPECT_EQ(leido->Transposicion, -2);
  EXPECT_EQ(leido->TituloUsuario, "Mi título");
  EXPECT_EQ((*leido->RegistrosVoz)[0]->ArchivoAudio, "/home/u/v.mp3");
  EXPECT_EQ(leido->Ruta, "canciones\\Pop\\Uno.kar");
  EXPECT_EQ(b.contexto().Numeros.DameCancion(2), b.Clasificacion("ES")->Archivos[0].get());
  ASSERT_TRUE(b.repositorio().Guarda(true));
  EXPECT_EQ(prueba::leeBytes(indice()), bytes);
}

TEST_F(RepositorioTest, AnIndexWithEightBitTextFromTheWindowsBuildLoads) {
  // The bytes as an older build writes them: 8-bit strings, "\" paths, Windows-1252 text.
  prueba::Bytes datos = {'T', 'P', 'F', '0', 12};
  const auto texto = [&datos](std::string_view t) {
    datos.push_back(0x06);
    datos.push_back(static_cast<std::uint8_t>(t.size()));
    datos.insert(datos.end(), t.begin(), t.end());
  };
  const auto cabecera = [&datos](std::string_view clase) {
    datos.push_back(static_cast<std::uint8_t>(clase.size()));
    datos.insert(datos.end(), clase.begin(), clase.end());
    datos.insert(datos.end(), {0, 0, 0});
  };
  datos.pop_back();
  cabecera("TRepositorio");
  datos.insert(datos.end(), {0x02, 0x01});
  cabecera("TClasificacion");
  texto("ES");
  datos.insert(datos.end(), {0x02, 0x01});
  cabecera("TArchivoInst");
  texto("canciones\\ES\\Canci\xF3n.kar");
  texto("KAR");
  texto("Canci\xF3n");
  texto("Art");
  texto("");
  texto("");
  datos.insert(datos.end(), {0x02, 0x00});
  texto("<i>12</i><s>100</s>");
  prueba::guardaBytes(indice(), datos);

  ASSERT_TRUE(b.repositorio().Carga());
  const TArchivoInst* a = b.Clasificacion("ES")->Archivos.at(0).get();
  EXPECT_EQ(a->Ruta, "canciones\\ES\\Canción.kar");
  EXPECT_EQ(a->Titulo, "Canción");
  EXPECT_EQ(a->Numero, 12);
  EXPECT_EQ(a->Tamano, 100);
  b.contexto().UsaNombresArchivo = true;
  EXPECT_EQ(a->DameNombreVisible(), "Canción");
  EXPECT_EQ(a->RutaCompleta(), (b.datos() / "canciones/ES/Canción.kar").string());
}

TEST_F(RepositorioTest, ADamagedIndexIsSetAsideAndTheKeptCopyIsRead) {
  Anade("Pop", "Uno");
  ASSERT_TRUE(b.repositorio().Guarda(true));
  auto* dos = Anade("Pop", "Dos");
  dos->Etiquetas += "<v>x</v>";
  ASSERT_TRUE(b.repositorio().Guarda(true));
  const auto danado = prueba::leeBytes(indice());

  b.Reinicia();
  EXPECT_TRUE(b.repositorio().Carga());
  EXPECT_EQ(Titulos(), std::vector<std::string>{"Pop/Uno"});
  EXPECT_EQ(b.contexto().Numeros.DameCancion(2), nullptr);
  const auto apartados = Apartados();
  ASSERT_EQ(apartados.size(), 1u);
  EXPECT_EQ(prueba::leeBytes(apartados[0]), danado);
  EXPECT_EQ(prueba::leeBytes(indice()), prueba::leeBytes(copia()));
}

TEST_F(RepositorioTest, LoadingFallsBackOrStartsEmptyForEveryStateOfTheTwoFiles) {
  Anade("Pop", "Uno");
  ASSERT_TRUE(b.repositorio().Guarda(true));
  const auto bueno = prueba::leeBytes(indice());
  const prueba::Bytes cortado(bueno.begin(), bueno.begin() + 30);
  const prueba::Bytes ajeno = {'X', 'Y', 'Z', '0', 1, 2};
  enum Estado { Falta, Bueno, Cortado, Ajeno };
  struct Caso {
    Estado indice, copia;
    bool resultado;
    std::size_t canciones;
  } casos[] = {
      {Bueno, Falta, true, 1},    {Falta, Bueno, true, 1},   {Cortado, Bueno, true, 1},
      {Ajeno, Bueno, true, 1},    {Falta, Falta, false, 0},  {Cortado, Falta, false, 0},
      {Cortado, Cortado, false, 0}, {Ajeno, Ajeno, false, 0},
  };
  for (const auto& c : casos) {
    for (const auto& [ruta, estado] : {std::pair{indice(), c.indice}, std::pair{copia(), c.copia}}) {
      fs::remove(ruta);
      if (estado == Bueno) prueba::guardaBytes(ruta, bueno);
      if (estado == Cortado) prueba::guardaBytes(ruta, cortado);
      if (estado == Ajeno) prueba::guardaBytes(ruta, ajeno);
    }
    for (const auto& p : Apartados()) fs::remove(p);
    b.Reinicia();
    EXPECT_EQ(b.repositorio().Carga(), c.resultado) << c.indice << c.copia;
    EXPECT_EQ(Titulos().size(), c.canciones) << c.indice << c.copia;
    EXPECT_EQ(Apartados().size(), c.indice == Cortado || c.indice == Ajeno ? 1u : 0u);
    // The kept copy is never consumed by a restore.
    EXPECT_EQ(fs::exists(copia()), c.copia != Falta);
  }
}

TEST_F(RepositorioTest, AFailedSaveKeepsTheIndexAndThePendingChanges) {
  Anade("Pop", "Uno");
  ASSERT_TRUE(b.repositorio().Guarda(true));
  const auto antes = prueba::leeBytes(indice());
  Anade("Pop", "Dos");
  b.repositorio().Cambios = 3;

  b.archivos().fallaEscribe = [](const fs::path&) { return true; };
  EXPECT_FALSE(b.repositorio().Guarda(true));
  EXPECT_EQ(b.repositorio().Cambios, 3);
  EXPECT_EQ(prueba::leeBytes(indice()), antes);

  b.archivos().fallaEscribe = nullptr;
  b.archivos().fallaRenombra = [this](const fs::path&, const fs::path& d) { return d == indice(); };
  EXPECT_FALSE(b.repositorio().Guarda(true));
  EXPECT_EQ(b.repositorio().Cambios, 3);
  EXPECT_EQ(prueba::leeBytes(indice()), antes);

  b.archivos().fallaRenombra = nullptr;
  EXPECT_TRUE(b.repositorio().Guarda(false));
  EXPECT_EQ(b.repositorio().Cambios, 0);
  b.Reinicia();
  b.repositorio().Carga();
  EXPECT_EQ(Titulos().size(), 2u);
}

TEST_F(RepositorioTest, AFailedForcedSaveLeavesAChangePendingForTheSaveAtShutdown) {
  b.archivos().fallaEscribe = [](const fs::path&) { return true; };
  EXPECT_FALSE(b.repositorio().Guarda(true));
  EXPECT_EQ(b.repositorio().Cambios, 1);
  b.archivos().fallaEscribe = nullptr;
  EXPECT_TRUE(b.repositorio().Guarda(false));
  EXPECT_TRUE(fs::exists(indice()));
}

TEST_F(RepositorioTest, OnASmallDiskASaveEndsWithTheOldStateOrTheWholeNewOne) {
  const auto [viejoIndice, viejaCopia] = DosGuardados();
  auto* tres = Anade("Pop", "Tres");
  tres->TituloUsuario = std::string(300, 'x');
  tres->ComponeEtiquetas();
  const auto nuevoIndice = FlujoDeObjeto(b.repositorio());
  const std::uintmax_t usado = b.archivos().Ocupado();
  const std::uintmax_t n = nuevoIndice.size(), v = viejoIndice.size();
  const std::vector<std::string> soloDatos = {"canciones", "repositorio.dat"};
  const std::vector<std::string> soloCopia = {"repositorio.bak"};
  // Free space: none, not enough for the new index, enough for it but not for the kept copy
  // of the index it replaces, and enough for both.
  const struct {
    std::uintmax_t libre;
    bool guarda;
  } casos[] = {{0, false}, {n - 1, false}, {n, false}, {n + v - 1, false},
               {n + v, true},  {n + v + 4096, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.libre);
    prueba::guardaBytes(indice(), viejoIndice);
    prueba::guardaBytes(copia(), viejaCopia);
    ASSERT_EQ(b.archivos().Ocupado(), usado);
    b.repositorio().Cambios = 3;
    b.archivos().capacidad = usado + c.libre;
    EXPECT_EQ(b.repositorio().Guarda(true), c.guarda);
    b.archivos().capacidad.reset();
    EXPECT_EQ(prueba::leeBytes(indice()), c.guarda ? nuevoIndice : viejoIndice);
    EXPECT_EQ(prueba::leeBytes(copia()), c.guarda ? viejoIndice : viejaCopia);
    EXPECT_EQ(b.repositorio().Cambios, c.guarda ? 0 : 3);
    EXPECT_EQ(prueba::NombresEn(b.datos()), soloDatos);
    EXPECT_EQ(prueba::NombresEn(b.canciones()), soloCopia);
  }

  // The disk is full at the save, then space is freed: the replaced index is the kept copy.
  prueba::guardaBytes(indice(), viejoIndice);
  prueba::guardaBytes(copia(), viejaCopia);
  b.archivos().capacidad = usado + n;
  EXPECT_FALSE(b.repositorio().Guarda(true));
  b.archivos().capacidad.reset();
  EXPECT_TRUE(b.repositorio().Guarda(false));
  EXPECT_EQ(prueba::leeBytes(indice()), nuevoIndice);
  EXPECT_EQ(prueba::leeBytes(copia()), viejoIndice);

  // The first save, with no index yet: the whole index or nothing.
  fs::remove(indice());
  fs::remove(copia());
  const std::uintmax_t vacio = b.archivos().Ocupado();
  b.archivos().capacidad = vacio + n - 1;
  EXPECT_FALSE(b.repositorio().Guarda(true));
  EXPECT_EQ(prueba::NombresEn(b.datos()), std::vector<std::string>{"canciones"});
  b.archivos().capacidad = vacio + n;
  EXPECT_TRUE(b.repositorio().Guarda(true));
  EXPECT_EQ(prueba::leeBytes(indice()), nuevoIndice);
  EXPECT_FALSE(fs::exists(copia()));
}

TEST_F(RepositorioTest, AFailedRenameOfTheKeptCopyPutsThePreviousIndexBack) {
  const auto [viejoIndice, viejaCopia] = DosGuardados();
  Anade("Pop", "Tres");
  b.archivos().fallaRenombra = [this](const fs::path&, const fs::path& d) { return d == copia(); };
  EXPECT_FALSE(b.repositorio().Guarda(true));
  EXPECT_EQ(prueba::leeBytes(indice()), viejoIndice);
  EXPECT_EQ(prueba::leeBytes(copia()), viejaCopia);
  EXPECT_EQ(prueba::NombresEn(b.canciones()), std::vector<std::string>{"repositorio.bak"});
  EXPECT_GT(b.repositorio().Cambios, 0);
}

TEST_F(RepositorioTest, StaleTemporariesOfACutSaveGoAtTheNextSaveOrStart) {
  Anade("Pop", "Uno");
  ASSERT_TRUE(b.repositorio().Guarda(true));
  const struct {
    fs::path ruta;
    bool temporal;
  } archivos[] = {
      {b.datos() / "repositorio.bak.a1B2c3", true},
      {b.datos() / "repositorio.bak.ZZZZZZ", true},
      {b.datos() / ".copia123456.tmp", true},
      {b.canciones() / ".copia4294967295.tmp", true},
      {b.canciones() / ".copia7.tmp", true},
      // Other names, or the same names in other folders, are not the library's leftovers.
      {b.datos() / "repositorio.bak.a1B2c", false},
      {b.datos() / "repositorio.bak.a1B2c3d", false},
      {b.datos() / "repositorio.bak.a1-2c3", false},
      {b.datos() / "repositorio.dat.a1B2c3", false},
      {b.datos() / "config.dat.a1B2c3", false},
      {b.datos() / ".copia.tmp", false},
      {b.datos() / ".copia12x.tmp", false},
      {b.datos() / "copia12.tmp", false},
      {b.canciones() / "repositorio.bak.a1B2c3", false},
      {b.canciones() / "Pop/.copia123.tmp", false},
      {b.canciones() / "Pop/.kar123.tmp", false},
      {b.datos() / "Fondos/.copia123.tmp", false},
  };
  const fs::path carpetaConNombre = b.canciones() / ".copia55.tmp";
  for (const bool alIniciar : {false, true}) {
    SCOPED_TRACE(alIniciar ? "start" : "save");
    for (const auto& a : archivos) {
      fs::create_directories(a.ruta.parent_path());
      prueba::guardaBytes(a.ruta, prueba::Bytes(100, 7));
    }
    fs::create_directories(carpetaConNombre);
    if (alIniciar) {
      b.Reinicia();
      EXPECT_TRUE(b.repositorio().Carga());
    } else {
      EXPECT_TRUE(b.repositorio().Guarda(true));
    }
    for (const auto& a : archivos) EXPECT_EQ(fs::exists(a.ruta), !a.temporal) << a.ruta;
    EXPECT_TRUE(fs::is_directory(carpetaConNombre));
  }
  EXPECT_EQ(Titulos(), std::vector<std::string>{"Pop/Uno"});
}

TEST_F(RepositorioTest, DuplicateNumbersInADamagedIndexAreNeverHandedOutAgain) {
  auto* a = Anade("Pop", "Uno");
  auto* c = Anade("Pop", "Dos");
  c->Numero = 0;
  c->InterpretaEtiquetas("<i>1</i>");
  ASSERT_TRUE(b.repositorio().Guarda(true));
  b.Reinicia();
  ASSERT_TRUE(b.repositorio().Carga());
  auto* pop = b.Clasificacion("Pop");
  auto* uno = pop->Archivos[0].get();
  auto* otro = pop->Archivos[1].get();
  EXPECT_EQ(uno->Numero, 1);
  EXPECT_EQ(otro->Numero, 1);
  pop->QuitaArchivo(otro);
  EXPECT_EQ(b.contexto().Numeros.DameCancion(1), uno);
  auto nueva = std::make_unique<TArchivoInst>(b.contexto());
  EXPECT_EQ(pop->AnadeArchivo(std::move(nueva))->Numero, 2);
  (void)a;
}

TEST_F(RepositorioTest, ClassificationNamesAndSearchOverAllOfThem) {
  Anade("Pop", "Amor mío");
  Anade("favoritos", "Mi amor");
  Anade("Rock", "Otra");
  ListaTextos<TClasificacion> nombres;
  nombres.Anade("viejo", nullptr);
  EXPECT_TRUE(b.repositorio().RellenaClasificaciones(nombres));
  ASSERT_EQ(nombres.Cuenta(), 3u);
  EXPECT_EQ(nombres[1].Texto, "[013]");
  EXPECT_EQ(nombres[1].Objeto, b.Clasificacion("favoritos"));
  ListaTextos<TArchivoInst> filas;
  b.repositorio().Busca(nullptr, "amor", filas, 2, true);
  ASSERT_EQ(filas.Cuenta(), 2u);
  EXPECT_EQ(filas[0].Texto, "  Amor mío  (1)");
  EXPECT_EQ(filas[1].Texto, "  Mi amor  (2)");
  b.repositorio().Busca(b.Clasificacion("Pop"), "amor", filas, 0, false);
  ASSERT_EQ(filas.Cuenta(), 1u);
  EXPECT_EQ(filas[0].Texto, "Amor mío");
}

}  // namespace
