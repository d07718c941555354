// The index "repositorio.dat": its bytes, the save rotation with the kept copy, the count of
// changes, and loading with its fallback, with each file missing, damaged or failing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <functional>
#include <future>

#include <gtest/gtest.h>

#include "OperacionesArchivo.h"
#include "Texto.h"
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
  EXPECT_EQ(a->RutaArchivo().string(), (b.datos() / "canciones/ES/Canción.kar").string());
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
  // Nothing takes the index's place before the library brought up to its folders is written.
  EXPECT_EQ(prueba::leeBytes(indice()), danado);
  EXPECT_FALSE(b.repositorio().RegeneraTrasCarga());
  EXPECT_EQ(prueba::leeBytes(indice()), prueba::leeBytes(copia()));
  EXPECT_EQ(prueba::leeBytes(apartados[0]), danado);
}

TEST_F(RepositorioTest, LoadingFallsBackOrStartsEmptyForEveryStateOfTheTwoFiles) {
  Anade("Pop", "Uno");
  ASSERT_TRUE(b.repositorio().Guarda(true));
  const auto bueno = prueba::leeBytes(indice());
  const prueba::Bytes cortado(bueno.begin(), bueno.begin() + 30);
  const prueba::Bytes ajeno = {'X', 'Y', 'Z', '0', 1, 2};
  enum Estado { Falta, Bueno, Cortado, Ajeno };
  using H = TRepositorio::Hallazgo;
  struct Caso {
    Estado indice, copia;
    bool resultado;
    std::size_t canciones;
    H hallado;
  } casos[] = {
      {Bueno, Falta, true, 1, H::Indice},      {Falta, Bueno, true, 1, H::CopiaSinIndice},
      {Cortado, Bueno, true, 1, H::Copia},     {Ajeno, Bueno, true, 1, H::Copia},
      {Falta, Falta, false, 0, H::SinIndice},  {Cortado, Falta, false, 0, H::Danado},
      {Cortado, Cortado, false, 0, H::Danado}, {Ajeno, Ajeno, false, 0, H::Danado},
      {Falta, Cortado, false, 0, H::Danado},
  };
  const auto copiasApartadas = [this] {
    std::vector<fs::path> r;
    for (const auto& e : fs::directory_iterator(b.canciones()))
      if (e.path().filename().string().starts_with("repositorio.bak.danado-")) r.push_back(e.path());
    return r;
  };
  for (const auto& c : casos) {
    for (const auto& p : copiasApartadas()) fs::remove(p);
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
    EXPECT_EQ(b.repositorio().Hallado(), c.hallado) << c.indice << c.copia;
    // The kept copy is never consumed by a restore; a damaged one also gets a name that no save
    // replaces. Nothing is put in the index's place by the load.
    EXPECT_EQ(fs::exists(copia()), c.copia != Falta);
    EXPECT_EQ(fs::exists(indice()), c.indice != Falta) << c.indice << c.copia;
    if (c.indice == Cortado) {
      EXPECT_EQ(prueba::leeBytes(indice()), cortado);
    }
    const auto copias = copiasApartadas();
    const bool copiaDanada = !c.resultado && (c.copia == Cortado || c.copia == Ajeno);
    ASSERT_EQ(copias.size(), copiaDanada ? 1u : 0u) << c.indice << c.copia;
    if (copiaDanada) {
      EXPECT_EQ(prueba::leeBytes(copias[0]), prueba::leeBytes(copia()));
    }
    EXPECT_EQ(b.repositorio().Apartados().size(), Apartados().size() + copias.size());
  }
}

// When neither the index nor its kept copy can be read, the library is made again from its
// folders and its index written, so that the next start reads it and meets no damage again.
TEST(RepositorioSinIndice, IsRebuiltFromItsFoldersAndWrittenForTheNextStart) {
  using H = TRepositorio::Hallazgo;
  const prueba::Bytes ajeno = {'X', 'Y', 'Z', '0', 1, 2};
  const struct Caso {
    const char* caso;
    bool indice, copia;  // damaged bytes in their place, else nothing
    bool carpetas;       // two songs in two classification folders, else none
    H hallado;
    bool escrito;        // the index is written
  } casos[] = {
      {"a damaged index without a kept copy", true, false, true, H::Danado, true},
      {"a damaged index and kept copy", true, true, true, H::Danado, true},
      {"a damaged kept copy without an index", false, true, true, H::Danado, true},
      {"no index and no kept copy", false, false, true, H::SinIndice, true},
      {"a damaged index and no folder", true, false, false, H::Danado, true},
      {"nothing at all", false, false, false, H::SinIndice, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    prueba::BibliotecaDePrueba b;
    if (c.carpetas) {
      b.PonCancion("Pop/a.kar", prueba::CancionKaraoke("A", "X"));
      b.PonCancion("Rock/b.kar", prueba::CancionKaraoke("B", "X"));
    }
    if (c.indice) prueba::guardaBytes(b.datos() / "repositorio.dat", ajeno);
    if (c.copia) prueba::guardaBytes(b.canciones() / "repositorio.bak", ajeno);
    b.Reinicia();
    EXPECT_FALSE(b.repositorio().Carga());
    EXPECT_EQ(b.repositorio().Hallado(), c.hallado);
    EXPECT_EQ(b.repositorio().Apartados().size(), static_cast<std::size_t>(c.indice + c.copia));
    for (const auto& p : b.repositorio().Apartados()) EXPECT_EQ(prueba::leeBytes(p), ajeno) << p;
    EXPECT_EQ(b.repositorio().RegeneraTrasCarga(), c.carpetas);
    EXPECT_EQ(b.repositorio().CuentaCanciones(), c.carpetas ? 2u : 0u);
    EXPECT_EQ(fs::exists(b.datos() / "repositorio.dat"), c.escrito);

    b.Reinicia();
    EXPECT_EQ(b.repositorio().Carga(), c.escrito);
    EXPECT_EQ(b.repositorio().Hallado(), c.escrito ? H::Indice : H::SinIndice);
    EXPECT_EQ(b.repositorio().CuentaCanciones(), c.carpetas ? 2u : 0u);
  }
}

// The kept copy is one save older: a song installed or renamed by the last save is in its
// folder only, and one deleted then is in the copy only. Read in place of an index that is
// damaged or gone, the copy is brought up to its folders as a rebuild brings a library: its
// songs keep their numbers and values, the songs it does not name are taken in and named, the
// entries whose files went leave, and the index written then is what the next start reads.
// Without any folder the copy stays as it was read.
TEST(RepositorioConCopia, IsBroughtUpToItsFoldersKeepingWhatItHolds) {
  using H = TRepositorio::Hallazgo;
  const struct Caso {
    const char* caso;
    bool danado;  // random bytes over the index, else the index deleted
    bool carpetas;
    H hallado;
  } casos[] = {
      {"a damaged index", true, true, H::Copia},
      {"the index deleted", false, true, H::CopiaSinIndice},
      {"a damaged index and no folder", true, false, H::Copia},
  };
  const auto rutas = [](prueba::BibliotecaDePrueba& b) {
    std::vector<std::string> r;
    for (const auto& c : b.repositorio().Clasificaciones)
      for (const auto& a : c->Archivos) r.push_back(a->Ruta + "#" + std::to_string(a->Numero));
    return r;
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    prueba::BibliotecaDePrueba b({"Pop", "Rock"});
    b.PonCancion("Pop/a.kar", prueba::CancionKaraoke("A", "X"));
    b.PonCancion("Pop/b.kar", prueba::CancionKaraoke("B", "X"));
    ASSERT_TRUE(b.repositorio().Regenera());
    TArchivoInst* a = b.Clasificacion("Pop")->Archivos[0].get();
    a->Transposicion = 3;
    a->ComponeEtiquetas();
    ASSERT_TRUE(b.repositorio().Guarda(true));
    // The last save: b deleted, c and d installed.
    ASSERT_TRUE(b.repositorio().Guarda(true));
    fs::remove(b.canciones() / "Pop/b.kar");
    b.PonCancion("Rock/c.kar", prueba::CancionKaraoke("C", "X"));
    b.PonCancion("Pop/d.kar", prueba::CancionKaraoke("D", "X"));
    if (!c.carpetas) {
      fs::remove_all(b.canciones() / "Pop");
      fs::remove_all(b.canciones() / "Rock");
    }
    fs::remove(b.datos() / "repositorio.dat");
    if (c.danado) prueba::guardaBytes(b.datos() / "repositorio.dat", {0x9C, 0x01, 0xF3, 'T', 'P', 0x00});

    b.Reinicia();
    EXPECT_TRUE(b.repositorio().Carga());
    EXPECT_EQ(b.repositorio().Hallado(), c.hallado);
    EXPECT_EQ(b.repositorio().RegeneraTrasCarga(), c.carpetas);
    const std::vector<std::string> esperadas =
        c.carpetas ? std::vector<std::string>{"canciones\\Pop\\a.kar#1", "canciones\\Pop\\d.kar#3",
                                              "canciones\\Rock\\c.kar#4"}
                   : std::vector<std::string>{"canciones\\Pop\\a.kar#1", "canciones\\Pop\\b.kar#2"};
    EXPECT_EQ(rutas(b), esperadas);
    EXPECT_EQ(b.Clasificacion("Pop")->Archivos[0]->Transposicion, 3);
    EXPECT_EQ(b.repositorio().Incorporadas, (c.carpetas ? std::vector<std::int32_t>{3, 4} : std::vector<std::int32_t>{}));
    EXPECT_EQ(b.contexto().Numeros.DameCancion(2) != nullptr, !c.carpetas);

    b.Reinicia();
    EXPECT_TRUE(b.repositorio().Carga());
    EXPECT_EQ(b.repositorio().Hallado(), H::Indice);
    EXPECT_EQ(rutas(b), esperadas);
    EXPECT_FALSE(b.repositorio().RegeneraTrasCarga());
  }
}

// A disk without room for one byte more cannot take a copy of the kept copy: the copy is read
// where it lies, the write of the library brought up to its folders fails with its cause, and
// the songs' values wait for the next save; nothing without them is written meanwhile.
TEST(RepositorioConCopia, OnAFullDiskIsReadWhereItLiesAndItsValuesWaitForTheNextSave) {
  prueba::BibliotecaDePrueba b({"Pop"});
  const fs::path indice = b.datos() / "repositorio.dat";
  b.PonCancion("Pop/a.kar", prueba::CancionKaraoke("A", "X"));
  ASSERT_TRUE(b.repositorio().Regenera());
  const auto valores = [&b] {
    const TArchivoInst& a = *b.Clasificacion("Pop")->Archivos.at(0);
    return std::to_string(a.Numero) + " " + std::to_string(a.Transposicion) + " " + a.TituloUsuario;
  };
  TArchivoInst& a = *b.Clasificacion("Pop")->Archivos[0];
  a.Transposicion = 3;
  a.TituloUsuario = "Mía";
  a.ComponeEtiquetas();
  ASSERT_TRUE(b.repositorio().Guarda(true));
  ASSERT_TRUE(b.repositorio().Guarda(true));
  const std::string guardados = valores();
  const prueba::Bytes danado = {0x9C, 0x01, 0xF3, 'T', 'P', 0x00};
  prueba::guardaBytes(indice, danado);

  b.Reinicia();
  b.archivos().capacidad = b.archivos().Ocupado();
  EXPECT_TRUE(b.repositorio().Carga());
  EXPECT_EQ(b.repositorio().Hallado(), TRepositorio::Hallazgo::Copia);
  EXPECT_TRUE(b.repositorio().RegeneraTrasCarga());
  EXPECT_EQ(b.repositorio().FalloIndice().error, ENOSPC);
  EXPECT_GT(b.repositorio().Cambios, 0);
  EXPECT_EQ(valores(), guardados);
  EXPECT_EQ(prueba::leeBytes(indice), danado);

  // Room again: the save at shutdown writes them.
  b.archivos().capacidad.reset();
  EXPECT_TRUE(b.repositorio().Guarda(false));
  b.Reinicia();
  EXPECT_TRUE(b.repositorio().Carga());
  EXPECT_EQ(b.repositorio().Hallado(), TRepositorio::Hallazgo::Indice);
  EXPECT_EQ(valores(), guardados);
}

// The kept copy carries the time its index was saved, which a restore tells as what it could
// not bring back: the changes made after it.
TEST_F(RepositorioTest, TheKeptCopyTellsWhenWhatItHoldsWasSaved) {
  const auto fecha = [](const fs::path& ruta) {
    struct stat estado {};
    EXPECT_EQ(::stat(ruta.c_str(), &estado), 0) << ruta;
    return estado.st_mtime;
  };
  Anade("Pop", "Uno");
  ASSERT_TRUE(b.repositorio().Guarda(true));
  fs::last_write_time(indice(), fs::last_write_time(indice()) - std::chrono::hours(50));
  const std::time_t guardado = fecha(indice());
  Anade("Pop", "Dos");
  ASSERT_TRUE(b.repositorio().Guarda(true));
  EXPECT_EQ(fecha(copia()), guardado);
  EXPECT_EQ(b.repositorio().FechaCopia(), std::nullopt);

  fs::remove(indice());
  b.Reinicia();
  ASSERT_TRUE(b.repositorio().Carga());
  EXPECT_EQ(b.repositorio().Hallado(), TRepositorio::Hallazgo::CopiaSinIndice);
  EXPECT_EQ(b.repositorio().FechaCopia(), std::optional<std::time_t>(guardado));
}

// A damaged index that cannot be set aside stays in its place until the first write replaces
// it; that write never keeps it as the kept copy in place of the good one.
TEST_F(RepositorioTest, ADamagedIndexThatCannotBeSetAsideIsNeverKeptAsTheCopy) {
  const auto copiaBuena = DosGuardados().second;
  prueba::guardaBytes(indice(), {'X', 'Y', 'Z'});
  b.Reinicia();
  b.archivos().fallaEnlaza = [](const fs::path&, const fs::path&) { return true; };
  b.archivos().fallaRenombra = [this](const fs::path& origen, const fs::path&) { return origen == indice(); };
  EXPECT_TRUE(b.repositorio().Carga());
  EXPECT_EQ(b.repositorio().Hallado(), TRepositorio::Hallazgo::Copia);
  EXPECT_TRUE(b.repositorio().Apartados().empty());
  EXPECT_FALSE(b.repositorio().RegeneraTrasCarga());
  EXPECT_EQ(prueba::leeBytes(copia()), copiaBuena);
  EXPECT_EQ(prueba::leeBytes(indice()), copiaBuena);
}

TEST_F(RepositorioTest, AKeptCopyThatIsNoFileIsNotRestoredAndTheLoadEnds) {
  const struct Caso {
    const char* nombre;
    std::function<void(const fs::path&)> pon;
  } casos[] = {
      {"a named pipe", [](const fs::path& r) { ASSERT_EQ(::mkfifo(r.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& r) { fs::create_directory(r); }},
      {"a link to a named pipe", [this](const fs::path& r) {
         ASSERT_EQ(::mkfifo((b.datos() / "tuberia").c_str(), 0600), 0);
         fs::create_symlink(b.datos() / "tuberia", r);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    prueba::guardaBytes(indice(), {'X', 'Y', 'Z'});
    fs::remove(b.datos() / "tuberia");
    c.pon(copia());
    b.Reinicia();
    auto carga = std::async(std::launch::async, [this] { return b.repositorio().Carga(); });
    if (carga.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // A reader stuck on the pipe gets its end of file, so that the test itself ends.
      const int d = ::open(copia().c_str(), O_WRONLY | O_NONBLOCK);
      if (d >= 0) ::close(d);
      ADD_FAILURE() << "the load waits on the kept copy";
    }
    EXPECT_FALSE(carga.get());
    EXPECT_TRUE(Titulos().empty());
    EXPECT_EQ(prueba::leeBytes(indice()), (prueba::Bytes{'X', 'Y', 'Z'}));
    // What stood there is left as it was.
    EXPECT_TRUE(fs::exists(fs::symlink_status(copia())));
    fs::remove(copia());
    for (const auto& p : Apartados()) fs::remove(p);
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

TEST_F(RepositorioTest, LeftoversOfACutSaveGoAtTheNextSaveAndThoseOfAnyKillAtStart) {
  Anade("Pop", "Uno");
  ASSERT_TRUE(b.repositorio().Guarda(true));
  enum Tipo { kArchivo, kCarpeta, kEnlaceArchivo, kEnlaceCarpeta };
  const struct {
    fs::path ruta;
    Tipo tipo;
    bool alGuardar;  // gone after a save
    bool alIniciar;  // gone after a start
  } restos[] = {
      {b.datos() / ".repositorio.bak.vx-a1B2c3", kArchivo, true, true},
      {b.datos() / ".repositorio.bak.vx-ZZZZZZ", kArchivo, true, true},
      {b.datos() / ".vx-copia123456.tmp", kArchivo, true, true},
      {b.canciones() / ".vx-copia4294967295.tmp", kArchivo, true, true},
      {b.canciones() / ".vx-copia7.tmp", kArchivo, true, true},
      // A save may come while a configuration write or an unpacking runs: these go at start.
      {b.datos() / ".config.dat.vx-a1B2c3", kArchivo, false, true},
      {b.datos() / ".vocalindorex-temp-Ab12Z9", kCarpeta, false, true},
      {b.canciones() / "Pop/.vx-copia123.tmp", kArchivo, false, true},
      {b.canciones() / "Pop/Sub/.vx-copia9.tmp", kArchivo, false, true},
      // The user's own files beside them, whatever their names look like, stay; so do the
      // leftovers of earlier versions, whose names a user could have chosen.
      {b.datos() / "config.dat.backup", kArchivo, false, false},
      {b.datos() / "config.dat.before", kArchivo, false, false},
      {b.datos() / "config.dat.2024ab", kArchivo, false, false},
      {b.datos() / "config.dat.a1B2c3", kArchivo, false, false},
      {b.datos() / "repositorio.bak.backup", kArchivo, false, false},
      {b.datos() / "repositorio.bak.a1B2c3", kArchivo, false, false},
      {b.datos() / ".config.dat.backup", kArchivo, false, false},
      {b.datos() / ".copia123456.tmp", kArchivo, false, false},
      {b.canciones() / ".copia7.tmp", kArchivo, false, false},
      {b.canciones() / "Pop/.copia123.tmp", kArchivo, false, false},
      {b.canciones() / "Pop/.kar12.tmp", kArchivo, false, false},
      {b.canciones() / "Pop/kar12.kar.backup", kArchivo, false, false},
      {b.datos() / "vocalindorex-temp-Ab12Z9", kCarpeta, false, false},
      {b.datos() / ".vocalindorex.lock", kArchivo, false, false},
      // Near misses, other folders, and links or folders under a temporary's name stay.
      {b.datos() / ".repositorio.bak.vx-a1B2c", kArchivo, false, false},
      {b.datos() / ".repositorio.bak.vx-a1B2c3d", kArchivo, false, false},
      {b.datos() / ".repositorio.bak.vx-a1-2c3", kArchivo, false, false},
      {b.datos() / ".repositorio.dat.vx-a1B2c3", kArchivo, false, false},
      {b.datos() / "repositorio.bak.vx-a1B2c3", kArchivo, false, false},
      {b.datos() / ".config.dat.vx-a1B2c", kArchivo, false, false},
      {b.datos() / "config.dat.vx-a1B2c3", kArchivo, false, false},
      {b.datos() / ".config.datXvx-a1B2c3", kArchivo, false, false},
      {b.datos() / ".Config.dat.vx-a1B2c3", kArchivo, false, false},
      {b.datos() / ".vx-copia.tmp", kArchivo, false, false},
      {b.datos() / ".vx-copia12x.tmp", kArchivo, false, false},
      {b.datos() / "vx-copia12.tmp", kArchivo, false, false},
      {b.datos() / ".vocalindorex-temp-Ab12Z", kCarpeta, false, false},
      {b.datos() / ".vocalindorex-temp-Ab1-Z9", kCarpeta, false, false},
      {b.datos() / ".vocalindorex-temp-Ab12Z8", kArchivo, false, false},
      {b.datos() / ".vocalindorex-temp-Ab12Z7", kEnlaceCarpeta, false, false},
      {b.datos() / ".config.dat.vx-b1B2c3", kCarpeta, false, false},
      {b.datos() / ".config.dat.vx-c1B2c3", kEnlaceArchivo, false, false},
      {b.datos() / ".repositorio.bak.vx-d1B2c3", kEnlaceArchivo, false, false},
      {b.canciones() / ".vx-copia8.tmp", kEnlaceArchivo, false, false},
      {b.canciones() / "Pop/.vx-copia55.tmp", kCarpeta, false, false},
      {b.canciones() / "Pop/.vx-copia56.tmp", kEnlaceArchivo, false, false},
      {b.canciones() / ".repositorio.bak.vx-a1B2c3", kArchivo, false, false},
      {b.canciones() / ".config.dat.vx-a1B2c3", kArchivo, false, false},
      {b.canciones() / ".vocalindorex-temp-Ab12Z9", kCarpeta, false, false},
      {b.canciones() / ".Oculta/.vx-copia1.tmp", kArchivo, false, false},
      {b.canciones() / "Enlace", kEnlaceCarpeta, false, false},
      {b.datos() / "Fondos/.vx-copia123.tmp", kArchivo, false, false},
  };
  // What the links lead to, outside the data folder; a work folder holds a link to it too.
  const prueba::CarpetaTemporal fuera;
  prueba::guardaBytes(fuera / ".copia3.tmp", prueba::Bytes(10, 1));
  const auto antesFuera = prueba::Instantanea(fuera.ruta());
  const auto crea = [&](const fs::path& ruta, Tipo tipo) {
    fs::create_directories(ruta.parent_path());
    switch (tipo) {
      case kArchivo: prueba::guardaBytes(ruta, prueba::Bytes(100, 7)); break;
      case kCarpeta:
        fs::create_directories(ruta / "sub");
        prueba::guardaBytes(ruta / "sub/.copia4.tmp", prueba::Bytes(5, 2));
        fs::create_symlink(fuera / ".copia3.tmp", ruta / "enlace");
        fs::create_directory_symlink(fuera.ruta(), ruta / "sub/afuera");
        fs::permissions(ruta / "sub", fs::perms::owner_read | fs::perms::owner_exec);
        break;
      case kEnlaceArchivo: fs::create_symlink(fuera / ".copia3.tmp", ruta); break;
      case kEnlaceCarpeta: fs::create_directory_symlink(fuera.ruta(), ruta); break;
    }
  };
  for (const bool alIniciar : {false, true}) {
    SCOPED_TRACE(alIniciar ? "start" : "save");
    for (const auto& r : restos)
      if (!fs::exists(fs::symlink_status(r.ruta))) crea(r.ruta, r.tipo);
    if (alIniciar) {
      b.Reinicia();
      EXPECT_TRUE(b.repositorio().Carga());
    } else {
      EXPECT_TRUE(b.repositorio().Guarda(true));
    }
    for (const auto& r : restos)
      EXPECT_EQ(fs::exists(fs::symlink_status(r.ruta)), !(alIniciar ? r.alIniciar : r.alGuardar))
          << r.ruta;
    EXPECT_EQ(prueba::Instantanea(fuera.ruta()), antesFuera);
  }
  EXPECT_EQ(Titulos(), std::vector<std::string>{"Pop/Uno"});
  for (const auto& r : restos)
    if (r.tipo == kCarpeta && fs::exists(r.ruta / "sub"))
      fs::permissions(r.ruta / "sub", fs::perms::owner_all);
}

// A song whose rename was cut short between its two steps (on a file system that ignores
// letter case) lies under ".vx-karNNN.tmp": the next start gives it a name the rebuild sees.
class RenombreCortadoTest : public ::testing::Test {
 protected:
  // "Pop" with the songs given (name, bytes), rebuilt into the index.
  void Instala(const std::vector<std::pair<std::string, prueba::Bytes>>& canciones) {
    for (const auto& [nombre, datos] : canciones) b.PonCancion("Pop/" + nombre, datos);
    ASSERT_TRUE(b.repositorio().Regenera());
  }
  std::vector<std::string> Pop() const { return prueba::NombresEn(b.canciones() / "Pop"); }
  // A fresh library of one song "Pop/song.kar" in file-name mode, its key changed and saved.
  TArchivoInst& InstalaConTono(int tono) {
    for (const auto& n : Pop()) fs::remove(b.canciones() / "Pop" / n);
    fs::remove(b.datos() / "repositorio.dat");
    fs::remove(b.canciones() / "repositorio.bak");
    b.Reinicia();
    Instala({{"song.kar", prueba::CancionKaraoke("S", "A")}});
    b.repositorio().PonUsaNombresArchivo(true);
    TArchivoInst& a = *b.Clasificacion("Pop")->Archivos.at(0);
    a.Transposicion = tono;
    a.ComponeEtiquetas();
    EXPECT_TRUE(b.repositorio().Guarda(true));
    return a;
  }
  prueba::BibliotecaDePrueba b{{"Pop"}};
};

TEST_F(RenombreCortadoTest, AKillBetweenTheTwoStepsOfACaseOnlyRenameLosesNoSong) {
  const auto datos = prueba::CancionKaraoke("S", "A");
  Instala({{"song.kar", datos}});
  b.repositorio().PonUsaNombresArchivo(true);
  TArchivoInst* a = b.Clasificacion("Pop")->Archivos.at(0).get();
  // The file system finds the song itself under "Song.kar"; the kill comes once the song lies
  // under its hidden name, so nothing moves it from there.
  b.archivos().mismoArchivo = [](const fs::path& x, const fs::path& y) {
    return plataforma::IgualSinCaso(x.string(), y.string());
  };
  b.archivos().fallaRenombra = [](const fs::path& origen, const fs::path& destino) {
    return destino.filename() == "Song.kar" || origen.filename().string().starts_with(".vx-kar");
  };
  EXPECT_FALSE(a->CambiaTitulo("Song"));
  ASSERT_EQ(Pop().size(), 1u);
  ASSERT_TRUE(EsNombreTemporalJunto(Pop()[0], "kar")) << Pop()[0];

  b.Reinicia();
  EXPECT_TRUE(b.repositorio().Carga());
  EXPECT_EQ(Pop(), std::vector<std::string>{"song.kar"});
  EXPECT_EQ(prueba::leeBytes(b.canciones() / "Pop/song.kar"), datos);
  ASSERT_NE(b.Clasificacion("Pop"), nullptr);
  EXPECT_EQ(b.Clasificacion("Pop")->Archivos.at(0)->Ruta, "canciones\\Pop\\song.kar");
}

// A rename in file-name mode moves the file at once; a kill right after must not leave an index
// that names the old file, or the next rebuild takes the song in anew without its values.
TEST_F(RenombreCortadoTest, ARenameIsInTheIndexAtOnceSoAKillAfterItKeepsTheSongAndItsValues) {
  Instala({{"song.kar", prueba::CancionKaraoke("S", "A")}});
  b.repositorio().PonUsaNombresArchivo(true);
  TArchivoInst* a = b.Clasificacion("Pop")->Archivos.at(0).get();
  const int numero = a->Numero;
  a->Transposicion = 3;
  a->Velocidad = 90;
  a->CanalesSilenciados = 5;
  auto voz = std::make_unique<TRegistroVoz>();
  voz->Titulo = "Voz";
  voz->ArchivoAudio = "voz.mp3";
  voz->ComponeEtiquetas();
  a->AnadeRegistroVoz(std::move(voz));
  a->ComponeEtiquetas();
  ASSERT_TRUE(b.repositorio().Guarda(true));

  ASSERT_TRUE(b.repositorio().CambiaTitulo(*a, "Nuevo"));
  EXPECT_EQ(b.repositorio().Cambios, 0);
  // The kill: the library goes without its shutdown save, and the next start rebuilds.
  b.Reinicia();
  b.repositorio().PonUsaNombresArchivo(true);
  ASSERT_TRUE(b.repositorio().Carga());
  ASSERT_TRUE(b.repositorio().Regenera());
  ASSERT_EQ(b.Clasificacion("Pop")->Archivos.size(), 1u);
  const TArchivoInst& r = *b.Clasificacion("Pop")->Archivos.at(0);
  EXPECT_EQ(r.Ruta, "canciones\\Pop\\Nuevo.kar");
  EXPECT_EQ(r.DameNombreVisible(), "Nuevo");
  EXPECT_EQ(r.Numero, numero);
  EXPECT_EQ(r.Transposicion, 3);
  EXPECT_EQ(r.Velocidad, 90);
  EXPECT_EQ(r.CanalesSilenciados, 5);
  ASSERT_TRUE(r.RegistrosVoz.has_value());
  ASSERT_EQ(r.RegistrosVoz->size(), 1u);
  EXPECT_EQ(r.RegistrosVoz->front()->ArchivoAudio, "voz.mp3");
}

// A kill at any step of a rename in file-name mode leaves the song found at the next start,
// under the name its file has then, with its values; the record of the rename is gone after it.
// A file of the record's name that holds no record is the user's: a start reads it and leaves it.
TEST_F(RenombreCortadoTest, AFileOfTheRecordsNameThatHoldsNoRecordIsLeftAsItIs) {
  InstalaConTono(0);
  const std::string suyo = "notes of mine";
  prueba::guardaBytes(b.datos() / "repositorio.ren", prueba::Bytes(suyo.begin(), suyo.end()));
  b.Reinicia();
  ASSERT_TRUE(b.repositorio().Carga());
  EXPECT_EQ(b.Clasificacion("Pop")->Archivos.at(0)->Ruta, "canciones\\Pop\\song.kar");
  EXPECT_TRUE(fs::exists(b.datos() / "repositorio.ren"));
}

TEST_F(RenombreCortadoTest, AKillAtAnyStepOfARenameLeavesTheSongFoundAtTheNextStart) {
  struct Muerte {};
  // The step that meets the kill: that of the file system on this name.
  enum Paso { Renombra, Escribe, Elimina };
  const struct Caso {
    const char* paso;
    Paso en;
    const char* nombre;
    const char* archivo;  // the song's file after the kill
  } casos[] = {
      {"before the file moves", Renombra, "Nuevo.kar", "song.kar"},
      {"after the move, before the index is written", Escribe, "repositorio.bak", "Nuevo.kar"},
      {"after the index is written", Elimina, "repositorio.ren", "Nuevo.kar"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.paso);
    TArchivoInst* a = &InstalaConTono(3);
    const int numero = a->Numero;

    const auto muere = [nombre = std::string(c.nombre)](const fs::path& ruta) -> bool {
      if (ruta.filename() == nombre) throw Muerte{};
      return false;
    };
    if (c.en == Renombra) b.archivos().fallaRenombra = [muere](const fs::path&, const fs::path& a) { return muere(a); };
    if (c.en == Escribe) b.archivos().fallaEscribe = muere;
    if (c.en == Elimina) b.archivos().fallaElimina = muere;
    EXPECT_THROW(b.repositorio().CambiaTitulo(*a, "Nuevo"), Muerte);
    ASSERT_EQ(Pop(), std::vector<std::string>{c.archivo});

    // Two starts: the first makes the index whole, the second only reads it.
    for (int inicio = 0; inicio < 2; ++inicio) {
      SCOPED_TRACE(inicio);
      b.Reinicia();
      b.repositorio().PonUsaNombresArchivo(true);
      ASSERT_TRUE(b.repositorio().Carga());
      EXPECT_EQ(b.repositorio().Hallado(), TRepositorio::Hallazgo::Indice);
      ASSERT_EQ(b.Clasificacion("Pop")->Archivos.size(), 1u);
      const TArchivoInst& r = *b.Clasificacion("Pop")->Archivos.at(0);
      EXPECT_EQ(r.Ruta, std::string("canciones\\Pop\\") + c.archivo);
      EXPECT_TRUE(fs::exists(r.RutaArchivo()));
      EXPECT_EQ(r.Numero, numero);
      EXPECT_EQ(r.Transposicion, 3);
      EXPECT_FALSE(fs::exists(b.datos() / "repositorio.ren"));
    }
    EXPECT_EQ(Pop(), std::vector<std::string>{c.archivo});
  }
}

// A rename whose index cannot be written puts the file back under the name the index on disk
// knows, so that a user who gives up on writing it at shutdown still has a playable song;
// when even that move fails, the new name stays a pending change, told as such.
TEST_F(RenombreCortadoTest, AFileWhoseIndexCannotBeWrittenAfterItsRenameGoesBackToItsName) {
  const struct Caso {
    const char* caso;
    bool vuelve;  // the file can be moved back
  } casos[] = {{"moved back", true}, {"not even moved back", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TArchivoInst* a = &InstalaConTono(4);
    const int numero = a->Numero;
    int avisos = 0;
    b.contexto().Avisos.IndiceNoEscrito = [&](const fs::path&, int) { ++avisos; };
    b.archivos().fallaEscribe = [](const fs::path&) { return true; };
    if (!c.vuelve)
      b.archivos().fallaRenombra = [](const fs::path& origen, const fs::path&) { return origen.filename() == "Nuevo.kar"; };

    bool deshecho = false;
    EXPECT_EQ(b.repositorio().CambiaTitulo(*a, "Nuevo", &deshecho), !c.vuelve);
    EXPECT_EQ(deshecho, c.vuelve);
    EXPECT_EQ(avisos, c.vuelve ? 0 : 1);
    EXPECT_EQ(Pop(), std::vector<std::string>{c.vuelve ? "song.kar" : "Nuevo.kar"});
    EXPECT_EQ(a->Ruta, c.vuelve ? "canciones\\Pop\\song.kar" : "canciones\\Pop\\Nuevo.kar");
    EXPECT_EQ(b.repositorio().Cambios > 0, !c.vuelve);

    // The index is written at last, or the user gives up and the program ends without it.
    b.archivos().fallaEscribe = nullptr;
    b.archivos().fallaRenombra = nullptr;
    if (!c.vuelve) {
      EXPECT_TRUE(b.repositorio().Guarda(false));
    }
    b.Reinicia();
    b.repositorio().PonUsaNombresArchivo(true);
    ASSERT_TRUE(b.repositorio().Carga());
    const TArchivoInst* r = b.contexto().Numeros.DameCancion(numero);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(fs::exists(r->RutaArchivo())) << r->Ruta;
    EXPECT_EQ(r->Transposicion, 4);
  }
}

TEST_F(RenombreCortadoTest, TheHiddenSongTakesTheNameTheIndexKnowsElseAVisibleOneAndIsNeverDeleted) {
  const auto corta = prueba::CancionKaraoke("Corta", "A");
  const auto larga = prueba::CancionKaraoke("Larga", "A", 40);
  const struct {
    const char* caso;
    std::vector<std::string> faltan;  // installed, then gone from the folder
    prueba::Bytes oculta;
    std::vector<std::string> ocupados;  // other files in the folder
    std::vector<std::string> despues;
  } casos[] = {
      {"the entry whose file is missing", {"a.kar"}, larga, {"b.kar"},
       {"a.kar", "b.kar"}},
      {"of two missing entries, the one of its size", {"a.kar", "b.kar"}, larga, {}, {"b.kar"}},
      {"no entry misses its file", {}, larga, {"b.kar"}, {"b.kar", "kar77.kar"}},
      {"the visible name is taken", {}, larga, {"kar77.kar"}, {".vx-kar77.tmp", "kar77.kar"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    std::vector<std::pair<std::string, prueba::Bytes>> instaladas;
    for (const auto& n : c.faltan) instaladas.emplace_back(n, n == "b.kar" ? larga : corta);
    for (const auto& n : c.ocupados) instaladas.emplace_back(n, prueba::CancionKaraoke(n, "B"));
    Instala(instaladas);
    for (const auto& n : c.faltan) fs::remove(b.canciones() / "Pop" / n);
    prueba::guardaBytes(b.canciones() / "Pop/.vx-kar77.tmp", c.oculta);

    b.Reinicia();
    EXPECT_TRUE(b.repositorio().Carga());
    EXPECT_EQ(Pop(), c.despues);
    std::size_t conSusBytes = 0;
    for (const auto& n : Pop()) conSusBytes += prueba::leeBytes(b.canciones() / "Pop" / n) == larga;
    EXPECT_EQ(conSusBytes, 1u);
    for (const auto& n : Pop()) fs::remove(b.canciones() / "Pop" / n);
  }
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
