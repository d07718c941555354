// Installed songs: the tag text, what is read from a song file, display names and renaming.
#include <gtest/gtest.h>

#include <utility>

#include "TArchivoKar.h"
#include "apoyo_biblioteca.h"

namespace fs = std::filesystem;

namespace {

// Test base: a test library with one classification folder, Pop, and an installed-song entry `e`
// tied to that library's context.
class ArchivoInstTest : public ::testing::Test {
 protected:
  prueba::BibliotecaDePrueba b{{"Pop"}};
  // Members are initialised in declaration order, so `e` must stay below `b`, because its
  // constructor takes `b`'s context.
  TArchivoInst e{b.contexto()};
};

// Values left at their defaults add no tag, so a fresh entry composes to an empty text. Set values
// come out in the order i, t, v, m, s, tc, f, whatever order they were assigned in.
TEST_F(ArchivoInstTest, ComposesOnlyTheValuesOffTheirDefaultsInTheFixedOrder) {
  EXPECT_EQ(e.Etiquetas, "");
  e.ComponeEtiquetas();
  EXPECT_EQ(e.Etiquetas, "");
  e.Numero = 12;
  e.Transposicion = -3;
  e.Velocidad = 90;
  e.CanalesSilenciados = 513;
  e.Tamano = 4000;
  e.TituloUsuario = "Mía";
  e.FechaAlta = 45000;
  e.ComponeEtiquetas();
  EXPECT_EQ(e.Etiquetas,
            "<i>12</i><t>-3</t><v>90</v><m>513</m><s>4000</s><tc>Mía</tc><f>45000</f>");
}

// Each row gives a tag text and the fields expected after parsing it. A field whose tag is absent
// keeps its default (0, speed 100, empty title). The title ends at its first closing tag, and 0,
// 65535 and -4 are not taken as song numbers.
TEST_F(ArchivoInstTest, ParsesTagsInAnyOrderAndKeepsValuesWhoseTagIsMissing) {
  struct Caso {
    const char* texto;
    std::int32_t numero, transposicion, velocidad, silenciados, tamano, fecha;
    const char* titulo;
  } casos[] = {
      {"", 0, 0, 100, 0, 0, 0, ""},
      {"<f>3</f><i>7</i><t>2</t>", 7, 2, 100, 0, 0, 3, ""},
      {"<t>5</t><tc>2</tc>", 0, 5, 100, 0, 0, 0, "2"},
      {"<v>-1</v><s>10</s><m>3</m>", 0, 0, -1, 3, 10, 0, ""},
      {"<tc>a</tc>b</tc>", 0, 0, 100, 0, 0, 0, "a"},
      {"<i>0</i>", 0, 0, 100, 0, 0, 0, ""},
      {"<i>65535</i>", 0, 0, 100, 0, 0, 0, ""},
      {"<i>-4</i>", 0, 0, 100, 0, 0, 0, ""},
  };
  for (const auto& c : casos) {
    TArchivoInst a(b.contexto());
    a.InterpretaEtiquetas(c.texto);
    // The raw text is kept as given, even when a value in it was not taken.
    EXPECT_EQ(a.Etiquetas, c.texto);
    EXPECT_EQ(a.Numero, c.numero) << c.texto;
    EXPECT_EQ(a.Transposicion, c.transposicion) << c.texto;
    EXPECT_EQ(a.Velocidad, c.velocidad) << c.texto;
    EXPECT_EQ(a.CanalesSilenciados, c.silenciados) << c.texto;
    EXPECT_EQ(a.Tamano, c.tamano) << c.texto;
    EXPECT_EQ(a.FechaAlta, c.fecha) << c.texto;
    EXPECT_EQ(a.TituloUsuario, c.titulo) << c.texto;
    // A number that is taken is also registered in the context's number table, pointing at this
    // entry.
    if (c.numero) {
      EXPECT_EQ(b.contexto().Numeros.DameCancion(c.numero), &a);
    }
  }
  // The loop runs for n = 0 and n = 65535 only; neither number is ever registered.
  for (int n = 0; n <= 65535; n += 65535) EXPECT_EQ(b.contexto().Numeros.DameCancion(n), nullptr);
}

// A numeric tag holding letters, nothing or a decimal makes the parse throw instead of falling
// back to a default.
TEST_F(ArchivoInstTest, ATagNumberThatIsNotANumberFailsTheRead) {
  for (const char* texto : {"<v>x</v>", "<t></t>", "<i>1.5</i>"}) {
    TArchivoInst a(b.contexto());
    EXPECT_ANY_THROW(a.InterpretaEtiquetas(texto)) << texto;
  }
}

// CambiaTitulo refuses a title that holds tag markup and keeps the previous one.
TEST_F(ArchivoInstTest, AUserTitleCannotForgeOrCutTags) {
  EXPECT_TRUE(e.CambiaTitulo("Buena"));
  EXPECT_FALSE(e.CambiaTitulo("a</tc><i>3</i>"));
  EXPECT_FALSE(e.CambiaTitulo("<rv>"));
  EXPECT_EQ(e.TituloUsuario, "Buena");
  // A title set directly is still made safe when the tags are composed.
  e.TituloUsuario = "x</tc><i>9</i>";
  // Composing strips the angle brackets from the title itself, so "x</tc><i>9</i>" becomes
  // "x/tci9/i". The reread entry then finds no number and the same title.
  e.ComponeEtiquetas();
  TArchivoInst leido(b.contexto());
  leido.InterpretaEtiquetas(e.Etiquetas);
  EXPECT_EQ(leido.Numero, 0);
  EXPECT_EQ(leido.TituloUsuario, e.TituloUsuario);
  EXPECT_EQ(e.TituloUsuario, "x/tci9/i");
}

// The extension comes out in upper case, the artist is trimmed, and the size is taken from the
// file on disk. Since only the size is off its default, the tags are just its <s> tag. The
// signature counts the fixture song's two tracks, division 96 and four note-ons.
TEST_F(ArchivoInstTest, ReadsAKaraokeFile) {
  b.PonCancion("Pop/Blue.kar", prueba::CancionKaraoke("Blue Night", "  Night Trio ", 20));
  ASSERT_TRUE(e.IniciaDesdeArchivo("canciones\\Pop\\Blue.kar"));
  EXPECT_EQ(e.Extension, "KAR");
  EXPECT_EQ(e.Titulo, "Blue Night");
  EXPECT_EQ(e.Artista, "Night Trio");
  EXPECT_EQ(e.NumSilabas, 20);
  EXPECT_EQ(e.Tamano, static_cast<std::int32_t>(fs::file_size(b.canciones() / "Pop/Blue.kar")));
  EXPECT_EQ(e.Etiquetas, "<s>" + std::to_string(e.Tamano) + "</s>");
  EXPECT_EQ(e.Firma.NumPistas, 2);
  EXPECT_EQ(e.Firma.Division, 96);
  EXPECT_EQ(e.Firma.NumNotas, 4);
}

// The song model is read from the file the stored path names, and shows the path the system
// uses for it, whatever the separators of the stored form.
TEST_F(ArchivoInstTest, OpensTheFileOfItsStoredPathAndShowsTheSystemsPath) {
  b.PonCancion("Pop/Canci\xC3\xB3n.kar", prueba::CancionKaraoke("Blue Night", "X"));
  // The stored form is relative to the data folder, with backslashes and a UTF-8 name. The opened
  // model, RutaArchivo and RutaMostrada all give the system path under the data folder.
  e.Ruta = "canciones\\Pop\\Canci\xC3\xB3n.kar";
  const auto kar = e.AbreArchivoKar();
  ASSERT_NE(kar, nullptr);
  const std::string sistema = (b.canciones() / "Pop/Canci\xC3\xB3n.kar").string();
  EXPECT_EQ(kar->Archivo.string(), sistema);
  EXPECT_EQ(e.RutaArchivo(), kar->Archivo);
  EXPECT_EQ(kar->NombreArchivo, sistema);
  EXPECT_EQ(e.RutaMostrada(), sistema);
  EXPECT_EQ(kar->Pistas.size(), 2u);
  // Absolute stored paths are shown as they are, except that backslashes become slashes.
  for (const auto& [guardada, mostrada] : {std::pair{"/musica/a.kar", "/musica/a.kar"},
                                           std::pair{"C:\\Music\\a.kar", "C:/Music/a.kar"}}) {
    e.Ruta = guardada;
    EXPECT_EQ(e.RutaMostrada(), mostrada) << guardada;
  }
}

// A Central European file in Windows-1250 reads right once the library follows a Hungarian
// interface; the same bytes read as Windows-1252 otherwise.
TEST_F(ArchivoInstTest, ReadsEightBitTextsInTheCodePageOfTheLanguage) {
  // The song texts hold single bytes of an 8-bit code page, which the default reading turns into
  // "õ".
  b.PonCancion("Pop/Erdo.kar", prueba::CancionKaraoke("Erd\xF5 \xF5szi", "F\xFBzfa", 20));
  ASSERT_TRUE(e.IniciaDesdeArchivo("canciones\\Pop\\Erdo.kar"));
  EXPECT_EQ(e.Titulo, "Erdõ õszi");
  // The code page is taken from the context when a file is read, so an entry read after the change
  // decodes the same bytes as "ő" and "ű".
  b.contexto().CodigoTextosCanciones = plataforma::CodigoPagina::Windows1250;
  TArchivoInst hu{b.contexto()};
  ASSERT_TRUE(hu.IniciaDesdeArchivo("canciones\\Pop\\Erdo.kar"));
  EXPECT_EQ(hu.Titulo, "Erdő őszi");
  EXPECT_EQ(hu.Artista, "Fűzfa");
}

TEST_F(ArchivoInstTest, AcceptsAMidWithoutLyricsButRefusesTheSameFileAsKar) {
  b.PonCancion("Pop/Tune.mid", prueba::CancionSinLetra());
  b.PonCancion("Pop/Tune.kar", prueba::CancionSinLetra());
  b.PonCancion("Pop/Tune.txt", prueba::CancionSinLetra());
  b.PonCancion("Pop/Roto.kar", {'M', 'T', 'h', 'x'});
  ASSERT_TRUE(e.IniciaDesdeArchivo("canciones\\Pop\\Tune.mid"));
  EXPECT_EQ(e.Artista, "MIDI");
  EXPECT_EQ(e.NumSilabas, 0);
  for (const char* ruta : {"canciones\\Pop\\Tune.kar", "canciones\\Pop\\Tune.txt",
                           "canciones\\Pop\\Roto.kar", "canciones\\Pop\\Falta.kar"}) {
    TArchivoInst a(b.contexto());
    EXPECT_FALSE(a.IniciaDesdeArchivo(ruta)) << ruta;
  }
  // An absolute path names a file outside the library.
  const auto fuera = b.datos() / "fuera.mid";
  prueba::guardaBytes(fuera, prueba::CancionSinLetra());
  TArchivoInst a(b.contexto());
  // The absolute path lies outside the "canciones" tree and is still read.
  EXPECT_TRUE(a.IniciaDesdeArchivo(fuera.string()));
}

// In file-name mode the name is the stored path below the classification folder, without its last
// extension and with subfolders kept. Otherwise the song title is shown, and a user title takes
// its place.
TEST_F(ArchivoInstTest, DisplayNamesInBothTitleModes) {
  e.Ruta = "canciones\\Pop\\Abba\\Waterloo.kar";
  e.Titulo = "Waterloo (live)";
  b.contexto().UsaNombresArchivo = true;
  EXPECT_EQ(e.DameNombreVisible(), "Abba\\Waterloo");
  e.Ruta = "canciones\\Pop\\v1.0 song.mid";
  // Only the last extension is cut, so the dot inside "v1.0" stays.
  EXPECT_EQ(e.DameNombreVisible(), "v1.0 song");
  b.contexto().UsaNombresArchivo = false;
  EXPECT_EQ(e.DameNombreVisible(), "Waterloo (live)");
  e.TituloUsuario = "Mine";
  EXPECT_EQ(e.DameNombreVisible(), "Mine");
}

// With file names as titles, a title change renames the file; a change of case alone still renames
// it, and only the new name is left.
TEST_F(ArchivoInstTest, RenamesInFileNameModeEvenWhenOnlyTheCaseChanges) {
  b.contexto().UsaNombresArchivo = true;
  b.PonCancion("Pop/song.kar", prueba::CancionKaraoke("S", "A"));
  e.Ruta = "canciones\\Pop\\song.kar";
  ASSERT_TRUE(e.CambiaTitulo("Song"));
  EXPECT_EQ(e.Ruta, "canciones\\Pop\\Song.kar");
  EXPECT_TRUE(fs::exists(b.canciones() / "Pop/Song.kar"));
  EXPECT_FALSE(fs::exists(b.canciones() / "Pop/song.kar"));
  EXPECT_EQ(std::distance(fs::directory_iterator(b.canciones() / "Pop"), fs::directory_iterator()), 1);
}

TEST_F(ArchivoInstTest, RenamingNeverTouchesAnotherFileAndTakesOnlyOneFileName) {
  b.contexto().UsaNombresArchivo = true;
  const auto datosA = prueba::CancionKaraoke("A", "A");
  const auto datosB = prueba::CancionKaraoke("B", "B");
  b.PonCancion("Pop/a.kar", datosA);
  b.PonCancion("Pop/b.kar", datosB);
  e.Ruta = "canciones\\Pop\\a.kar";
  // Refused names: a clash with the other song, empty or blank names, dot names, separators of
  // either kind, climbs out of the folder and control characters. After each one, the path and
  // both files are unchanged.
  for (const char* nombre : {"b", "", "   ", "..", ".oculto", "x/y", "x\\y", "..\\..\\fuera",
                             "con\ncontrol", "sub\\b"}) {
    EXPECT_FALSE(e.CambiaTitulo(nombre)) << nombre;
    EXPECT_EQ(e.Ruta, "canciones\\Pop\\a.kar");
  }
  EXPECT_EQ(prueba::leeBytes(b.canciones() / "Pop/a.kar"), datosA);
  EXPECT_EQ(prueba::leeBytes(b.canciones() / "Pop/b.kar"), datosB);
  EXPECT_EQ(std::distance(fs::directory_iterator(b.canciones() / "Pop"), fs::directory_iterator()), 2);
}

TEST_F(ArchivoInstTest, AFailedMoveLeavesTheFileUnderItsOldName) {
  b.contexto().UsaNombresArchivo = true;
  b.PonCancion("Pop/a.kar", prueba::CancionKaraoke("A", "A"));
  e.Ruta = "canciones\\Pop\\a.kar";
  // The hook fails only the rename to nuevo.kar.
  b.archivos().fallaRenombra = [](const fs::path&, const fs::path& destino) {
    return destino.filename() == "nuevo.kar";
  };
  EXPECT_FALSE(e.CambiaTitulo("nuevo"));
  EXPECT_EQ(e.Ruta, "canciones\\Pop\\a.kar");
  EXPECT_TRUE(fs::exists(b.canciones() / "Pop/a.kar"));
  // One entry remains in the folder, so the failed rename left no extra file.
  EXPECT_EQ(std::distance(fs::directory_iterator(b.canciones() / "Pop"), fs::directory_iterator()), 1);
}

TEST_F(ArchivoInstTest, ARenameIsOneStepStraightToTheNewNameEvenWhenOnlyTheCaseChanges) {
  b.contexto().UsaNombresArchivo = true;
  b.PonCancion("Pop/song.kar", prueba::CancionKaraoke("S", "A"));
  e.Ruta = "canciones\\Pop\\song.kar";
  std::vector<std::pair<std::string, std::string>> pasos;
  // The hook records each rename and lets it go ahead. The list therefore shows one rename per
  // title change, straight to the new name with no temporary name between.
  b.archivos().fallaRenombra = [&](const fs::path& origen, const fs::path& destino) {
    pasos.emplace_back(origen.filename().string(), destino.filename().string());
    return false;
  };
  ASSERT_TRUE(e.CambiaTitulo("Song"));
  ASSERT_TRUE(e.CambiaTitulo("other"));
  EXPECT_EQ(pasos, (std::vector<std::pair<std::string, std::string>>{{"song.kar", "Song.kar"},
                                                                    {"Song.kar", "other.kar"}}));
  EXPECT_EQ(prueba::NombresEn(b.canciones() / "Pop"), std::vector<std::string>{"other.kar"});
}

// CopiaDatosUsuario takes the version id, transposition, speed, muted channels and user title, and
// recomposes the tags. The number, the date and the voice records stay behind, so no <i> or <f>
// tag appears.
TEST_F(ArchivoInstTest, CopiesTheUserValuesButNotNumberDateOrVoices) {
  TArchivoInst otro(b.contexto());
  otro.IdVersion = 4;
  otro.Transposicion = 2;
  otro.Velocidad = 80;
  otro.CanalesSilenciados = 1;
  otro.TituloUsuario = "T";
  otro.Numero = 9;
  otro.FechaAlta = 5;
  otro.AnadeRegistroVoz(std::make_unique<TRegistroVoz>());
  e.CopiaDatosUsuario(otro);
  EXPECT_EQ(e.Etiquetas, "<t>2</t><v>80</v><m>1</m><tc>T</tc>");
  EXPECT_EQ(e.IdVersion, 4);
  EXPECT_FALSE(e.RegistrosVoz);
}

// The entry is written as a stream component and read into a fresh one; its path, texts, version
// id, number, voice records and tags survive.
TEST_F(ArchivoInstTest, TheIndexRecordRoundTrips) {
  e.Ruta = "canciones\\Pop\\x.kar";
  e.Extension = "KAR";
  e.Titulo = "Título";
  e.Artista = "Art";
  e.Info1 = "i1";
  e.Info2 = "i2";
  e.IdVersion = 300;
  e.Numero = 3;
  e.AnadeRegistroVoz(std::make_unique<TRegistroVoz>());
  e.ComponeEtiquetas();
  TFlujoMemoria m;
  TEscritorFlujo(m).EscribeComponente(e);
  // Rewind before reading, or the reader would start at the end of what was written.
  m.PonPosicion(0);
  TArchivoInst leido(b.contexto());
  TLectorFlujo(m).LeeComponente(leido);
  EXPECT_EQ(leido.Ruta, e.Ruta);
  EXPECT_EQ(leido.Titulo, "Título");
  EXPECT_EQ(leido.IdVersion, 300);
  EXPECT_EQ(leido.Numero, 3);
  EXPECT_TRUE(leido.RegistrosVoz);
  EXPECT_EQ(leido.Etiquetas, e.Etiquetas);
  EXPECT_EQ(leido.NumSilabas, 0);
}

}  // namespace
