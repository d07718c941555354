// Library maintenance: rebuilding from the folders, importing with its result codes, copying
// into the favourites and deleting, with failing file operations.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "apoyo_biblioteca.h"

namespace fs = std::filesystem;

namespace {

// Fixture over a test library that has the classifications "Pop" and "ES"; "Favoritos" is not
// among them, so the tests that need it create its folder before rebuilding.
class MantenimientoTest : public ::testing::Test {
 protected:
  // Each entry as its stored path, "#" and its song number, classification by classification in
  // the repository's order, so a single comparison checks paths, numbering and order together.
  std::vector<std::string> Rutas() {
    std::vector<std::string> r;
    for (const auto& c : b.repositorio().Clasificaciones)
      for (const auto& a : c->Archivos) r.push_back(a->Ruta + "#" + std::to_string(a->Numero));
    return r;
  }
  // Sorted, so the result does not depend on the order in which the directory is iterated.
  std::vector<fs::path> ArchivosEn(const fs::path& carpeta) {
    std::vector<fs::path> r;
    for (const auto& e : fs::directory_iterator(carpeta)) r.push_back(e.path().filename());
    std::sort(r.begin(), r.end());
    return r;
  }
  fs::path indice() const { return b.datos() / "repositorio.dat"; }
  // Each test builds its own library, so no state passes from one test to the next.
  prueba::BibliotecaDePrueba b{{"Pop", "ES"}};
};

TEST_F(MantenimientoTest, RebuildFindsSongFilesInEveryClassificationFolder) {
  // Only the four songs named in the expected list at the end are taken; every other file below
  // shows a case the rebuild must skip.
  b.PonCancion("Pop/b.kar", prueba::CancionKaraoke("B", "X"));
  b.PonCancion("Pop/a.KAR", prueba::CancionKaraoke("A", "X"));
  b.PonCancion("Pop/Sub/c.mid", prueba::CancionSinLetra());
  // A second extension after ".kar", and a hidden file name, are both left out.
  b.PonCancion("Pop/d.kar.bak", prueba::CancionKaraoke("D", "X"));
  b.PonCancion("Pop/.e.kar", prueba::CancionKaraoke("E", "X"));
  // A ".kar" without lyrics is left out, while the ".mid" without lyrics above is taken and
  // reported as "c (MIDI)".
  b.PonCancion("Pop/sinletra.kar", prueba::CancionSinLetra());
  // A hidden classification folder, and a song lying loose in the songs folder outside any
  // classification, are both left out.
  b.PonCancion(".oculta/f.kar", prueba::CancionKaraoke("F", "X"));
  b.PonCancion("suelta.kar", prueba::CancionKaraoke("G", "X"));
  b.PonCancion("ES/h.mid", prueba::CancionKaraoke("H", "X"));
  fs::create_directories(b.datos() / "fuera");
  // This song lies outside the songs folder, reachable only through the two folder links below;
  // the rebuild follows neither link.
  b.PonCancion("../fuera/i.kar", prueba::CancionKaraoke("I", "X"));
  fs::create_directory_symlink(b.datos() / "fuera", b.canciones() / "Pop/Enlace");
  fs::create_directory_symlink(b.datos() / "fuera", b.canciones() / "Enlace");
  std::vector<std::string> informados;
  // Collects the information line the rebuild reports for each song it takes, in the order the
  // songs are numbered.
  b.contexto().Avisos.Informacion = [&](const std::string& l) { informados.push_back(l); };

  ASSERT_TRUE(b.repositorio().Regenera());
  // "ES" comes before "Pop" although the fixture names them the other way round; numbers 1 to 4
  // follow the listed order, and the ".KAR" extension matches regardless of letter case.
  EXPECT_EQ(Rutas(), (std::vector<std::string>{"canciones\\ES\\h.mid#1", "canciones\\Pop\\a.KAR#2",
                                               "canciones\\Pop\\b.kar#3",
                                               "canciones\\Pop\\Sub\\c.mid#4"}));
  // A song with lyrics is reported by its title, and one without by its file stem plus " (MIDI)".
  EXPECT_EQ(informados, (std::vector<std::string>{"H", "A", "B", "c (MIDI)"}));
  EXPECT_TRUE(fs::exists(indice()));
  // Each entry points back to the classification that holds it.
  EXPECT_EQ(b.Clasificacion("Pop")->Archivos[0]->Clasificacion, b.Clasificacion("Pop"));
}

TEST_F(MantenimientoTest, RebuildKeepsTheValuesOfUnchangedFilesOnly) {
  b.PonCancion("Pop/a.kar", prueba::CancionKaraoke("A", "X"));
  b.PonCancion("Pop/b.kar", prueba::CancionKaraoke("B", "X"));
  b.PonCancion("ES/c.kar", prueba::CancionKaraoke("C", "X"));
  ASSERT_TRUE(b.repositorio().Regenera());
  for (const auto& c : b.repositorio().Clasificaciones)
    for (const auto& a : c->Archivos) {
      // Gives every entry user values and a voice record, so the test can tell a kept entry from a
      // new one.
      a->Transposicion = 3;
      a->TituloUsuario = "U" + a->Titulo;
      a->FechaAlta = 100;
      a->AnadeRegistroVoz(std::make_unique<TRegistroVoz>());
      a->ComponeEtiquetas();
    }
  // The save, reset and load make the rebuild below start from the index on disk rather than from
  // the objects changed above.
  b.repositorio().Guarda(true);
  b.Reinicia();
  b.repositorio().Carga();

  // b.kar is edited (its size changes), the folder "ES" is now "es".
  b.PonCancion("Pop/b.kar", prueba::CancionKaraoke("B2", "X", 30));
  fs::rename(b.canciones() / "ES", b.canciones() / "es");
  ASSERT_TRUE(b.repositorio().Regenera());
  // Before the changes the numbering was ES/c.kar #1, Pop/a.kar #2 and Pop/b.kar #3. The new
  // entries get 4 and 5 rather than the 1 and 3 of the entries they replace, so fresh numbers are
  // handed out while the old entries still hold theirs.
  EXPECT_EQ(Rutas(), (std::vector<std::string>{"canciones\\es\\c.kar#4", "canciones\\Pop\\a.kar#2",
                                               "canciones\\Pop\\b.kar#5"}));
  // Taken in anew: the file whose folder was renamed and the edited one.
  EXPECT_EQ(b.repositorio().Incorporadas, (std::vector<std::int32_t>{4, 5}));
  // a.kar kept its path and size, so its entry keeps every value set above.
  const TArchivoInst* a = b.Clasificacion("Pop")->Archivos[0].get();
  EXPECT_EQ(a->Transposicion, 3);
  EXPECT_EQ(a->TituloUsuario, "UA");
  EXPECT_EQ(a->FechaAlta, 100);
  EXPECT_TRUE(a->RegistrosVoz);
  // The edited file starts over with default values and today's date.
  const TArchivoInst* editado = b.Clasificacion("Pop")->Archivos[1].get();
  EXPECT_EQ(editado->Transposicion, 0);
  EXPECT_EQ(editado->TituloUsuario, "");
  EXPECT_FALSE(editado->RegistrosVoz);
  EXPECT_EQ(editado->FechaAlta, prueba::BibliotecaDePrueba::kHoy);
  // The numbers of the dropped entries are free again.
  auto& numeros = b.contexto().Numeros;
  EXPECT_EQ(numeros.DameCancion(1), nullptr);
  EXPECT_EQ(numeros.DameCancion(3), nullptr);
  EXPECT_EQ(numeros.DameCancion(2), a);
}

// Song numbers end at 65,534: a rebuild over more songs than free numbers keeps out the songs
// it cannot number and names them, and a song without a number is never offered to be chosen.
TEST_F(MantenimientoTest, ARebuildLeavesOutAndNamesTheSongsNoNumberIsLeftFor) {
  for (int i = 0; i < 5; ++i)
    b.PonCancion("Pop/s" + std::to_string(i) + ".kar", prueba::CancionKaraoke("S" + std::to_string(i), "X", 20, i + 1));
  auto& numeros = b.contexto().Numeros;
  // A filler entry that takes every number, so only the numbers freed below are left for the
  // songs.
  TArchivoInst relleno(b.contexto());
  // AsignaNumeroLibre returns 0 once no number is free, which ends the loop.
  while (numeros.AsignaNumeroLibre(&relleno) != 0) {
  }
  // Only 7 and 9 are free now.
  numeros.LiberaNumero(7, &relleno);
  numeros.LiberaNumero(9, &relleno);
  ASSERT_TRUE(b.repositorio().Regenera());
  // In file order, s0 takes 7 and s1 takes 9. The other three are listed relative to the songs
  // folder, with "/" separators.
  EXPECT_EQ(Rutas(), (std::vector<std::string>{"canciones\\Pop\\s0.kar#7", "canciones\\Pop\\s1.kar#9"}));
  EXPECT_EQ(b.repositorio().FueraPorNumeros, (std::vector<fs::path>{"Pop/s2.kar", "Pop/s3.kar", "Pop/s4.kar"}));

  // An edited song is found while its old entry still holds the last number: it takes that
  // number once the old entry has gone.
  b.PonCancion("Pop/s0.kar", prueba::CancionKaraoke("S0 bis", "X", 30));
  // With s2 to s4 gone, no song is left without a number.
  fs::remove(b.canciones() / "Pop/s2.kar");
  fs::remove(b.canciones() / "Pop/s3.kar");
  fs::remove(b.canciones() / "Pop/s4.kar");
  ASSERT_TRUE(b.repositorio().Regenera());
  EXPECT_EQ(Rutas(), (std::vector<std::string>{"canciones\\Pop\\s0.kar#7", "canciones\\Pop\\s1.kar#9"}));
  EXPECT_TRUE(b.repositorio().FueraPorNumeros.empty());

  // An entry without a number (a damaged index's) is not listed to be chosen.
  TClasificacion* pop = b.Clasificacion("Pop");
  b.PonCancion("Pop/s5.kar", prueba::CancionKaraoke("S5", "X"));
  // Every number is now held by the filler, s0 or s1, so the new entry can only get 0.
  TArchivoInst* sin = pop->CreaArchivo("canciones\\Pop\\s5.kar");
  ASSERT_NE(sin, nullptr);
  EXPECT_EQ(sin->Numero, 0);
  ListaTextos<TArchivoInst> lista;
  // Lists only s0 and s1: the numberless s5 is skipped, here and in the search below.
  pop->RellenaPorInicial(lista, 'S');
  EXPECT_EQ(lista.Cuenta(), 2u);
  b.repositorio().Busca(nullptr, "s", lista, 0, true);
  EXPECT_EQ(lista.Cuenta(), 2u);

  // Freeing with the filler as holder gives back only the numbers the filler holds; 7 and 9 stay
  // with s0 and s1.
  for (int n = 1; n <= TablaNumerosCancion::NumeroMaximo; ++n) numeros.LiberaNumero(n, &relleno);
  ASSERT_TRUE(b.repositorio().Regenera());
  // s0, s1 and s5, each with a number.
  EXPECT_EQ(Rutas().size(), 3u);
  EXPECT_TRUE(b.repositorio().FueraPorNumeros.empty());
}

TEST_F(MantenimientoTest, PaintsDuringTheRebuildSeeTheOldLibrary) {
  b.PonCancion("Pop/a.kar", prueba::CancionKaraoke("A", "X"));
  ASSERT_TRUE(b.repositorio().Regenera());
  b.PonCancion("Pop/b.kar", prueba::CancionKaraoke("B", "X"));
  b.PonCancion("ES/c.kar", prueba::CancionKaraoke("C", "X"));
  const TClasificacion* vieja = b.Clasificacion("Pop");
  const TArchivoInst* a = vieja->Archivos[0].get();
  int pintados = 0;
  // Runs while the rebuild is in progress. A nested Regenera must refuse, and the library must
  // still show the old classification object with its single entry.
  b.contexto().Avisos.ProcesaPintado = [&] {
    ++pintados;
    EXPECT_FALSE(b.repositorio().Regenera());
    ASSERT_EQ(b.repositorio().Clasificaciones.size(), 2u);
    EXPECT_EQ(b.Clasificacion("Pop"), vieja);
    ASSERT_EQ(vieja->Archivos.size(), 1u);
    EXPECT_EQ(vieja->Archivos[0].get(), a);
  };
  ASSERT_TRUE(b.repositorio().Regenera());
  // The rebuild paints twice with these folders.
  EXPECT_EQ(pintados, 2);
  // The unchanged a.kar keeps the same entry object across the rebuild.
  EXPECT_EQ(b.Clasificacion("Pop")->Archivos[0].get(), a);
  EXPECT_EQ(Rutas().size(), 3u);
}

TEST_F(MantenimientoTest, ARebuildThatFindsNoFolderEmptiesTheLibraryAndWritesNothing) {
  b.PonCancion("Pop/a.kar", prueba::CancionKaraoke("A", "X"));
  ASSERT_TRUE(b.repositorio().Regenera());
  // Byte snapshot, used to prove the index is never rewritten.
  const auto indiceAntes = prueba::leeBytes(indice());
  b.repositorio().AnotaCambio();  // a change of song values, still pending
  fs::remove_all(b.canciones() / "Pop");
  fs::remove_all(b.canciones() / "ES");
  // With no classification folder found, the rebuild fails, empties the library and frees every
  // number, but leaves the index on disk untouched.
  EXPECT_FALSE(b.repositorio().Regenera());
  EXPECT_TRUE(Rutas().empty());
  EXPECT_EQ(prueba::leeBytes(indice()), indiceAntes);
  EXPECT_EQ(b.contexto().Numeros.DameCancion(1), nullptr);
  // Nor does the save at shutdown write the empty library over the index.
  EXPECT_TRUE(b.repositorio().Guarda(false));
  EXPECT_EQ(prueba::leeBytes(indice()), indiceAntes);
}

TEST_F(MantenimientoTest, ImportReportsEachOutcome) {
  const auto fuera = b.datos() / "fuera";
  fs::create_directories(fuera);
  // The files to import: a song; the same title and artist in other letter case, with other
  // parameters; a wrong extension; a song without lyrics; and a different song.
  prueba::guardaBytes(fuera / "blue.kar", prueba::CancionKaraoke("Blue", "Trio"));
  prueba::guardaBytes(fuera / "BLUE2.kar", prueba::CancionKaraoke("blue", "TRIO", 20, 9));
  prueba::guardaBytes(fuera / "nota.txt", prueba::CancionKaraoke("N", "N"));
  prueba::guardaBytes(fuera / "sin.kar", prueba::CancionSinLetra());
  const auto otro = prueba::CancionKaraoke("Other", "Band");
  prueba::guardaBytes(fuera / "otro.kar", otro);
  auto& r = b.repositorio();
  // Rebuilds over empty folders; the result is not checked.
  b.repositorio().Regenera();
  TClasificacion* pop = b.Clasificacion("Pop");

  std::string nombre;
  // Set to a value no outcome uses, so the call is seen to overwrite it.
  int codigo = 99;
  TArchivoInst* nueva = r.ImportaCancion(pop, (fuera / "blue.kar").string(), nombre, codigo);
  // Code 1 means imported: the file is copied into "Pop" and gets number 1, the first free one.
  EXPECT_EQ(codigo, 1);
  ASSERT_NE(nueva, nullptr);
  EXPECT_EQ(nombre, "Blue");
  EXPECT_EQ(nueva->Ruta, "canciones\\Pop\\blue.kar");
  EXPECT_EQ(nueva->Numero, 1);
  EXPECT_EQ(nueva->FechaAlta, prueba::BibliotecaDePrueba::kHoy);
  EXPECT_TRUE(fs::exists(b.canciones() / "Pop/blue.kar"));

  nombre.clear();
  // Importing the same song again returns the existing entry, with -2, and fills in the name
  // again.
  EXPECT_EQ(r.ImportaCancion(pop, (fuera / "blue.kar").string(), nombre, codigo), nueva);
  EXPECT_EQ(codigo, -2);
  EXPECT_EQ(nombre, "Blue");
  // Still -2: title, artist and file name differ only in letter case.
  EXPECT_EQ(r.ImportaCancion(pop, (fuera / "BLUE2.kar").string(), nombre, codigo), nueva);
  EXPECT_EQ(codigo, -2);

  // Code -1 with no entry for a wrong extension, a song without lyrics and a missing file.
  for (const char* archivo : {"nota.txt", "sin.kar", "falta.kar"}) {
    EXPECT_EQ(r.ImportaCancion(pop, (fuera / archivo).string(), nombre, codigo), nullptr);
    EXPECT_EQ(codigo, -1) << archivo;
  }

  // Another song under an installed file's name leaves the installed file alone.
  const auto instalado = prueba::leeBytes(b.canciones() / "Pop/blue.kar");
  fs::create_directories(fuera / "otra");
  prueba::guardaBytes(fuera / "otra/blue.kar", otro);
  // Code -3: the name is taken by different bytes, and the installed file is not overwritten.
  EXPECT_EQ(r.ImportaCancion(pop, (fuera / "otra/blue.kar").string(), nombre, codigo), nullptr);
  EXPECT_EQ(codigo, -3);
  EXPECT_EQ(prueba::leeBytes(b.canciones() / "Pop/blue.kar"), instalado);

  fs::remove_all(b.canciones() / "ES");
  // Code -4 when the classification's folder is gone; the import does not recreate the folder.
  EXPECT_EQ(r.ImportaCancion(b.Clasificacion("ES"), (fuera / "otro.kar").string(), nombre, codigo),
            nullptr);
  EXPECT_EQ(codigo, -4);
  EXPECT_FALSE(fs::exists(b.canciones() / "ES"));

  // After reloading, the index holds only the one successful import.
  b.Reinicia();
  b.repositorio().Carga();
  EXPECT_EQ(Rutas(), std::vector<std::string>{"canciones\\Pop\\blue.kar#1"});
}

TEST_F(MantenimientoTest, ACopyThatFailsHalfWayLeavesNoHalfSong) {
  const auto fuera = b.datos() / "fuera";
  fs::create_directories(fuera);
  prueba::guardaBytes(fuera / "a.kar", prueba::CancionKaraoke("A", "X"));
  b.repositorio().Regenera();
  TClasificacion* pop = b.Clasificacion("Pop");
  // Every copy fails.
  b.archivos().fallaCopia = [](const fs::path&, const fs::path&) { return true; };
  std::string nombre;
  int codigo = 0;
  EXPECT_EQ(b.repositorio().ImportaCancion(pop, (fuera / "a.kar").string(), nombre, codigo), nullptr);
  EXPECT_EQ(codigo, -3);
  // The failed copy leaves no temporary or partial file behind.
  EXPECT_TRUE(ArchivosEn(b.canciones() / "Pop").empty());
  EXPECT_TRUE(pop->Archivos.empty());

  // A failing rename into place leaves nothing either.
  b.archivos().fallaCopia = nullptr;
  // The copy succeeds but the move onto "a.kar" fails; whatever the copy wrote must still be
  // removed.
  b.archivos().fallaRenombra = [](const fs::path&, const fs::path& d) { return d.filename() == "a.kar"; };
  EXPECT_EQ(b.repositorio().ImportaCancion(pop, (fuera / "a.kar").string(), nombre, codigo), nullptr);
  EXPECT_EQ(codigo, -3);
  EXPECT_TRUE(ArchivosEn(b.canciones() / "Pop").empty());
}

TEST_F(MantenimientoTest, CopyingIntoTheFavouritesTakesTheUserValuesOnce) {
  // Created before the rebuild, so "Favoritos" is a classification.
  fs::create_directories(b.canciones() / "Favoritos");
  b.PonCancion("Pop/Sub/a.kar", prueba::CancionKaraoke("A", "X"));
  b.repositorio().Regenera();
  TArchivoInst* a = b.Clasificacion("Pop")->Archivos[0].get();
  a->Transposicion = 2;
  a->TituloUsuario = "Mía";
  a->AnadeRegistroVoz(std::make_unique<TRegistroVoz>());
  a->ComponeEtiquetas();
  TClasificacion* favoritos = b.Clasificacion("Favoritos");
  // With the index removed, its reappearance proves that the copy wrote it.
  fs::remove(indice());
  EXPECT_TRUE(b.repositorio().CopiaCancion(favoritos, a));
  ASSERT_EQ(favoritos->Archivos.size(), 1u);
  const TArchivoInst* copia = favoritos->Archivos[0].get();
  EXPECT_EQ(copia->Ruta, "canciones\\Favoritos\\a.kar");
  EXPECT_EQ(copia->Transposicion, 2);
  EXPECT_EQ(copia->TituloUsuario, "Mía");
  // Voice records are not copied. The copy takes number 2, the next free one.
  EXPECT_FALSE(copia->RegistrosVoz);
  EXPECT_EQ(copia->Numero, 2);
  EXPECT_TRUE(fs::exists(indice()));
  fs::remove(indice());
  // Copying the same song again adds no second entry but writes the index again.
  EXPECT_TRUE(b.repositorio().CopiaCancion(favoritos, a));
  EXPECT_EQ(favoritos->Archivos.size(), 1u);
  EXPECT_TRUE(fs::exists(indice()));

  // Removing it from the favourites deletes the copy only.
  EXPECT_TRUE(b.repositorio().QuitaCancion(favoritos, favoritos->Archivos[0].get()));
  EXPECT_TRUE(favoritos->Archivos.empty());
  EXPECT_FALSE(fs::exists(b.canciones() / "Favoritos/a.kar"));
  // Only the copy goes; the original under "Pop/Sub" stays.
  EXPECT_TRUE(fs::exists(b.canciones() / "Pop/Sub/a.kar"));
}

TEST_F(MantenimientoTest, AFavouriteThatCannotBeCopiedSaysWhyAndLeavesNothing) {
  fs::create_directories(b.canciones() / "Favoritos");
  b.PonCancion("Pop/a.kar", prueba::CancionKaraoke("A", "X"));
  b.repositorio().Regenera();
  const TArchivoInst* a = b.Clasificacion("Pop")->Archivos[0].get();
  TClasificacion* favoritos = b.Clasificacion("Favoritos");
  const auto indiceAntes = prueba::leeBytes(indice());
  // Each case sets up a failure, the reason it must report, and the files that must remain in
  // "Favoritos".
  const struct Caso {
    const char* nombre;
    std::function<void()> prepara;
    MotivoRechazo motivo;
    std::vector<fs::path> quedan;
  } casos[] = {
      {"a full disk", [&] { b.archivos().fallaCopia = [](const fs::path&, const fs::path&) { return true; }; },
       MotivoRechazo::CopiaFallida, {}},
      {"a favourites folder the user may not write in",
       [&] {
         b.archivos().fallaCopia = [](const fs::path&, const fs::path&) { return true; };
         // The same EACCES maps to CarpetaSinPermiso on the destination side, and to SinPermiso
         // when falloEnOrigen puts it on the source.
         b.archivos().errorFallo = EACCES;
       },
       MotivoRechazo::CarpetaSinPermiso, {}},
      {"a song the user may no longer read",
       [&] {
         b.archivos().fallaCopia = [](const fs::path&, const fs::path&) { return true; };
         b.archivos().errorFallo = EACCES;
         b.archivos().falloEnOrigen = true;
       },
       MotivoRechazo::SinPermiso, {}},
      {"another song of that name",
       [&] { prueba::guardaBytes(b.canciones() / "Favoritos/a.kar", prueba::CancionKaraoke("B", "Y")); },
       MotivoRechazo::NombreOcupado, {"a.kar"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.prepara();
    MotivoRechazo motivo = MotivoRechazo::Ninguno;
    EXPECT_FALSE(b.repositorio().CopiaCancion(favoritos, a, &motivo));
    EXPECT_EQ(motivo, c.motivo);
    // The recorded error is the one injected, and 0 for the taken name.
    EXPECT_EQ(b.repositorio().FalloCopia().error, b.archivos().errorFallo);
    EXPECT_TRUE(favoritos->Archivos.empty());
    EXPECT_EQ(ArchivosEn(b.canciones() / "Favoritos"), c.quedan);
    EXPECT_EQ(prueba::leeBytes(indice()), indiceAntes);
    // Clears the hooks, because the cases run in order on one library.
    b.archivos().fallaCopia = nullptr;
    b.archivos().errorFallo = 0;
    b.archivos().falloEnOrigen = false;
  }
}

TEST_F(MantenimientoTest, DeletingAsksFirstAndKeepsAnEntryWhoseFileStays) {
  b.PonCancion("Pop/a.kar", prueba::CancionKaraoke("A", "X"));
  b.repositorio().Regenera();
  TClasificacion* pop = b.Clasificacion("Pop");
  TArchivoInst* a = pop->Archivos[0].get();
  std::vector<std::string> preguntas;
  bool respuesta = false;
  auto& avisos = b.contexto().Avisos;
  // Turns each text number into "T<n>", so the question's text and title can be checked without
  // real texts.
  avisos.TextoNumero = [](int n) { return "T" + std::to_string(n); };
  avisos.PreguntaSiNo = [&](const std::string& texto, const std::string& titulo) {
    preguntas.push_back(texto + "|" + titulo);
    return respuesta;
  };
  // With the index removed, its absence after a "no" shows that declining writes nothing.
  fs::remove(indice());
  EXPECT_FALSE(b.repositorio().EliminaCancion(pop, a));
  EXPECT_EQ(preguntas, std::vector<std::string>{"T22|T23"});
  EXPECT_EQ(pop->Archivos.size(), 1u);
  EXPECT_FALSE(fs::exists(indice()));

  respuesta = true;
  b.archivos().fallaElimina = [](const fs::path&) { return true; };
  // The user agrees but the file cannot be deleted, so the entry and the file both stay.
  EXPECT_FALSE(b.repositorio().EliminaCancion(pop, a));
  EXPECT_EQ(pop->Archivos.size(), 1u);
  EXPECT_TRUE(fs::exists(b.canciones() / "Pop/a.kar"));

  b.archivos().fallaElimina = nullptr;
  // Success removes the entry and the file, writes the index and frees number 1.
  EXPECT_TRUE(b.repositorio().EliminaCancion(pop, a));
  EXPECT_TRUE(pop->Archivos.empty());
  EXPECT_FALSE(fs::exists(b.canciones() / "Pop/a.kar"));
  EXPECT_TRUE(fs::exists(indice()));
  EXPECT_EQ(b.contexto().Numeros.DameCancion(1), nullptr);
}

}  // namespace
