// Installation batches: the open dialog and drops, result lines for every import answer, the
// closing lines, archives unpacked by unzip, pictures, warnings, and batches that other
// events reach while they run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <ostream>

#include "TArchivoInst.h"
#include "TArchivoKar.h"
#include "Texto.h"
#include "TextosExtraccion.h"
#include "UnitKar.h"
#include "UnitRepositorio.h"
#include "instalacion_comun.h"
#include "qt/ExtractorZip.h"
#include "qt/LocaleIdioma.h"

namespace {

using namespace instalacion_prueba;

// Flags every warning box in these tests is expected to carry: task-modal and the warning icon,
// joined with OR, so a message matches only when it has both bits and no others.
constexpr unsigned kAviso = plataforma::kMbTaskModal | plataforma::kMbIconWarning;

// Fixture for batch tests: each test drives the form f() through the environment e (its dialogs,
// view and player doubles) and reads the results windows from captura, so one batch is checked
// from the choice of files to the closing lines.
class Lotes : public ConControlador {
 protected:
  // The closing lines the results window ends with.
  std::vector<std::string> Cierre() {
    const std::string cabecera = Texto("045");
    // An empty line, the header, its underline of '=' sized by plataforma::CuentaCaracteres of the
    // header rather than by its byte count, then three fixed texts.
    return {"", cabecera, std::string(plataforma::CuentaCaracteres(cabecera), '='), Texto("046"),
            Texto("047"), Texto("048")};
  }
  // Appends the closing lines to a test's expected result lines, so the whole results window is
  // compared in one EXPECT_EQ.
  std::vector<std::string> ConCierre(std::vector<std::string> lineas) {
    for (auto& l : Cierre()) lineas.push_back(l);
    return lineas;
  }
  // Walks every classification and each of its files and returns the number of the first file
  // whose visible name equals the title; 0 when none does, which the tests use to show a song was
  // not installed.
  int NumeroDe(const std::string& titulo) {
    for (const auto& c : f().Repositorio()->Clasificaciones)
      for (const auto& a : c->Archivos)
        if (a->DameNombreVisible() == titulo) return a->Numero;
    return 0;
  }
  // No work folder of an archive is left in the data folder.
  void SinCarpetasDeTrabajo() { EXPECT_TRUE(EntradasQueEmpiezan(Datos(), ".vocalindorex-temp").empty()); }
  // Queues one answer for the open dialog and runs AnadeCanciones, which consumes it; an empty
  // list plays the part of a cancelled dialog, as the cancelling test shows.
  void Anade(std::vector<std::string> archivos) {
    e.dialogos.archivosAbrir.push_back(std::move(archivos));
    f().AnadeCanciones();
  }

  // Records each results window shown during the test, with its title and lines; tests clear it
  // between batches to look at one window alone.
  CapturaResultados captura;
};

TEST_F(Lotes, ResultLinesForEveryImportAnswerThenTheClosingLinesAndTheLastNewSongIsSelected) {
  const auto uno = CancionKar("Uno", 4);
  // One file per import answer: a new song, the same bytes under another name, bytes that are no
  // song, a different song whose file name the classification already holds, and a last new song.
  const std::vector<std::string> elegidos = {
      Usuario("uno.kar", uno),                          // added
      Usuario("UNO-OTRA.KAR", uno),                     // the same song already there
      Usuario("roto.kar", {'n', 'o', ' ', 's', 'o', 'n', 'g'}),  // not a song
      Usuario("otra/uno.kar", CancionKar("Distinta", 7)),  // the folder holds a file of that name
      Usuario("dos.mid", CancionKar("Dos", 5)),          // added, last
  };
  Anade(elegidos);
  // The whole batch produces exactly one results window, however many files it holds.
  ASSERT_EQ(captura.mostradas.size(), 1u);
  const int n1 = NumeroDe("Uno");
  const int n2 = NumeroDe("Dos");
  EXPECT_GT(n1, 0);
  // Numbers follow the batch order: Dos, added after Uno, gets the larger one.
  EXPECT_GT(n2, n1);
  EXPECT_EQ(captura.mostradas[0].titulo, Texto("049"));
  // Lines keep the batch order, with "[+]" for added, "[=]" for already there and "[!]" for
  // refused; the name in parentheses is lower-cased, so UNO-OTRA.KAR appears as uno-otra.kar, and
  // "otra/uno.kar" shows only its file name.
  EXPECT_EQ(captura.mostradas[0].lineas,
            ConCierre({"[+] " + std::to_string(n1) + " - Uno   ( uno.kar )  ",
                       "[=] " + std::to_string(n1) + " - Uno   ( uno-otra.kar )  ",
                       "[!] " + Texto("VZ2") + "   ( roto.kar )  ", "[!] " + Texto("VRA") + "   ( uno.kar )  ",
                       "[+] " + std::to_string(n2) + " - Dos   ( dos.mid )  "}));
  // The last line is an added song, so its number becomes both the selected and the loaded song,
  // and its title shows in the titles box.
  EXPECT_EQ(f().NumeroSeleccionado(), n2);
  EXPECT_EQ(f().NumeroCargado(), n2);
  EXPECT_EQ(e.vista.cboTitulos()->currentText().toStdString(), "Dos");
  // The user's files stay where they were.
  for (const auto& r : elegidos) EXPECT_TRUE(fs::exists(r)) << r;
  // Every chosen file had a song extension, so no warning box was raised.
  EXPECT_TRUE(e.dialogos.mensajes.empty());
}

TEST_F(Lotes, NothingIsSelectedWhenTheLastLineWasNotAnAddedSong) {
  const int antes = f().NumeroSeleccionado();
  // Same title and bytes twice in one batch: the second file finds the first one already installed
  // and gets "[=]".
  Anade({Usuario("nueva.kar", CancionKar("Nueva", 3)), Usuario("otra.kar", CancionKar("Nueva", 3))});
  ASSERT_EQ(captura.mostradas.size(), 1u);
  const int n = NumeroDe("Nueva");
  EXPECT_EQ(captura.mostradas[0].lineas[0], "[+] " + std::to_string(n) + " - Nueva   ( nueva.kar )  ");
  EXPECT_EQ(captura.mostradas[0].lineas[1], "[=] " + std::to_string(n) + " - Nueva   ( otra.kar )  ");
  // The last line is "[=]", not "[+]", so the selection made before the batch stays.
  EXPECT_EQ(f().NumeroSeleccionado(), antes);
}

// A song without a title of its own is titled from its file name: a file of that name in
// another letter case is the installed song only with its bytes, another one a taken name.
TEST_F(Lotes, AFileTitledByItsNameIsTheInstalledSongOnlyWithItsBytes) {
  // An empty title makes the song's title come from its file name, so the installed song is
  // "Clementi".
  const auto sinTitulo = CancionKar("", 4);
  Anade({Usuario("Clementi.kar", sinTitulo)});
  const int n = NumeroDe("Clementi");
  ASSERT_GT(n, 0);
  // Drops the first batch's window so the assertions below see only the second batch.
  captura.mostradas.clear();
  // Both files are CLEMENTI.KAR in other folders: the first holds different bytes, the second the
  // same bytes as the installed song.
  Anade({Usuario("otra/CLEMENTI.KAR", CancionKar("", 6)), Usuario("misma/CLEMENTI.KAR", sinTitulo)});
  ASSERT_EQ(captura.mostradas.size(), 1u);
  // Different bytes under the taken name are refused with VRA, while identical bytes give "[=]"
  // with the installed number.
  EXPECT_EQ(captura.mostradas[0].lineas.at(0), "[!] " + Texto("VRA") + "   ( clementi.kar )  ");
  EXPECT_EQ(captura.mostradas[0].lineas.at(1), "[=] " + std::to_string(n) + " - Clementi   ( clementi.kar )  ");
}

TEST_F(Lotes, AMissingClassificationFolderGivesAFailedLine) {
  // With the EN classification's folder gone the copy has nowhere to land, and the refusal fills
  // that folder's path into the slot of VR5.
  fs::remove_all(Canciones("EN"));
  Anade({Usuario("x.kar", CancionKar("Equis"))});
  ASSERT_EQ(captura.mostradas.size(), 1u);
  EXPECT_EQ(captura.mostradas[0].lineas[0],
            "[!] " + plataforma::RellenaHuecos(Texto("VR5"), {Canciones("EN").string()}) + "   ( x.kar )  ");
}

TEST_F(Lotes, TheOpenDialogOffersSongsAndArchivesAndWarnsOnceForEachOtherFile) {
  // Two files with no song or archive extension, and one song whose extension is upper case.
  Anade({Usuario("notas.txt", {'x'}), Usuario("sin_extension", {'x'}), Usuario("a.KAR", CancionKar("Ae"))});
  ASSERT_EQ(e.dialogos.peticionesAbrir.size(), 1u);
  const auto& peticion = e.dialogos.peticionesAbrir[0];
  EXPECT_EQ(peticion.titulo, Texto("V45"));
  // The filter has the "label (patterns)|patterns" form, the song and archive patterns joined by
  // ';'.
  EXPECT_EQ(peticion.filtro, Texto("V55") + " (*.kar;*.mid;*.zip)|*.kar;*.mid;*.zip");
  EXPECT_TRUE(peticion.varios);
  // The two other files share a single warning here, which lists the accepted extensions after V27
  // and V34.
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto, Texto("V27") + "\n\n" + Texto("V34") + " *.kar ; *.mid ; *.zip");
  EXPECT_EQ(e.dialogos.mensajes[0].titulo, Texto("023"));
  EXPECT_EQ(e.dialogos.mensajes[0].banderas, kAviso);
  ASSERT_EQ(captura.mostradas.size(), 1u);
  // Only a.KAR reaches the results: one line plus the closing lines.
  EXPECT_EQ(captura.mostradas[0].lineas.size(), 1u + Cierre().size());
}

TEST_F(Lotes, CancellingTheOpenDialogOrChoosingOnlyOtherFilesShowsNoResults) {
  // An empty answer is a cancelled dialog and does nothing.
  Anade({});
  // A choice holding only another file gives its warning but no results window, since no song was
  // tried.
  Anade({Usuario("a.txt", {'x'})});
  EXPECT_TRUE(captura.mostradas.empty());
  EXPECT_EQ(e.dialogos.mensajes.size(), 1u);
}

TEST_F(Lotes, NamesAreNeverCut) {
  std::string carpeta;
  // Six folder levels of 60 letters each; with the 204-character file name and the user folder in
  // front, the path passes 600 characters.
  for (int i = 0; i < 6; ++i) carpeta += std::string(60, static_cast<char>('a' + i)) + "/";
  const std::string nombre = std::string(200, 'n') + ".kar";
  const std::string ruta = Usuario(carpeta + nombre, CancionKar("Larga"));
  ASSERT_GT(ruta.size(), 600u);
  Anade({ruta});
  ASSERT_EQ(captura.mostradas.size(), 1u);
  // The whole 200-letter name appears in the line, and the file is installed under that same name.
  EXPECT_EQ(captura.mostradas[0].lineas[0],
            "[+] " + std::to_string(NumeroDe("Larga")) + " - Larga   ( " + nombre + " )  ");
  EXPECT_TRUE(fs::exists(Canciones("EN") / nombre));
}

TEST_F(Lotes, AMixedDropInstallsSongsArchivesAndPicturesAndWarnsForEachOtherFile) {
  ASSERT_TRUE(fs::create_directories(usuario.ruta() / "zip" / "sub"));
  prueba::guardaBytes(usuario.ruta() / "zip" / "a.kar", CancionKar("Cuatro", 4));
  prueba::guardaBytes(usuario.ruta() / "zip" / "B.MID", CancionKar("Cinco", 5));
  prueba::guardaBytes(usuario.ruta() / "zip" / "sub" / "c.kar", CancionKar("Seis", 6));
  prueba::guardaBytes(usuario.ruta() / "zip" / "leeme.txt", {'h', 'i'});
  // Run inside the "zip" folder, so members are stored as a.kar, B.MID, sub/c.kar and leeme.txt,
  // and the archive lands one level up, in the user folder.
  ASSERT_TRUE(Zip(usuario.ruta() / "zip", {"-r", "../pack.zip", "a.kar", "B.MID", "sub", "leeme.txt"}));
  // A song, the archive, two pictures and three files of other kinds, dropped together.
  const std::vector<std::string> soltados = {
      Usuario("cancion.kar", CancionKar("Tres", 3)), (usuario.ruta() / "pack.zip").string(),
      Usuario("foto.jpg", {'j', 'p', 'g'}),          Usuario("doc.txt", {'t'}),
      Usuario("otra.bmp", {'b', 'm', 'p'}),          Usuario("hoja.pdf", {'p'}),
      Usuario("sinext", {'s'})};

  SueltaEnLaMostrada(f(), soltados);

  // Two warning boxes are expected for this drop, each listing the song and archive extensions
  // and, for drops, the picture extensions as well.
  ASSERT_EQ(e.dialogos.mensajes.size(), 2u);
  for (const auto& m : e.dialogos.mensajes) {
    EXPECT_EQ(m.texto, Texto("V27") + "\n\n" + Texto("V34") + " *.kar ; *.mid ; *.zip\n" + Texto("V28") +
                           " *.jpg ; *.jpeg ; *.bmp ; *.emf ; *.wmf");
    EXPECT_EQ(m.banderas, kAviso);
  }
  ASSERT_EQ(captura.mostradas.size(), 1u);
  // The loose song's line comes first; inside the archive the sub-folder song is told before the
  // top songs, B.MID shows lower-cased, and leeme.txt gets no line.
  EXPECT_EQ(captura.mostradas[0].lineas,
            ConCierre({"[+] " + std::to_string(NumeroDe("Tres")) + " - Tres   ( cancion.kar )  ",
                       "[!] " + Texto("WZ2") + "   ( c.kar )  ",
                       "[+] " + std::to_string(NumeroDe("Cuatro")) + " - Cuatro   ( a.kar )  ",
                       "[+] " + std::to_string(NumeroDe("Cinco")) + " - Cinco   ( b.mid )  "}));
  // Only the top of the archive is installed; the song below it has its line.
  EXPECT_EQ(NumeroDe("Seis"), 0);
  // Pictures are copied into Fondos under the data folder; the image list is refilled once for the
  // whole drop, and the background becomes the last picture, named without its extension.
  EXPECT_TRUE(fs::exists(Datos() / "Fondos" / "foto.jpg"));
  EXPECT_TRUE(fs::exists(Datos() / "Fondos" / "otra.bmp"));
  EXPECT_EQ(e.vista.rellenaImagenes, 1);
  EXPECT_EQ(e.vista.fondo, "otra");
  // Cinco is the last added song, so it is the one selected.
  EXPECT_EQ(f().NumeroSeleccionado(), NumeroDe("Cinco"));
  SinCarpetasDeTrabajo();
}

TEST_F(Lotes, ADropWithoutAClassificationDoesNothing) {
  // With no classification in its box the drop has nowhere to go: neither the song, the picture
  // nor the other file does anything, not even a warning.
  e.vista.cboClasificacion()->clear();
  SueltaEnLaMostrada(f(), {Usuario("a.kar", CancionKar("Ae")), Usuario("f.jpg", {'j'}),
                           Usuario("x.txt", {'x'})});
  EXPECT_TRUE(e.dialogos.mensajes.empty());
  EXPECT_TRUE(captura.mostradas.empty());
  EXPECT_FALSE(fs::exists(Datos() / "Fondos" / "f.jpg"));
  EXPECT_EQ(e.vista.rellenaImagenes, 0);
}

TEST_F(Lotes, DroppedPicturesAreCopiedIntoAFoldersMadeWhenMissingAndTheLastIsShown) {
  // Fondos is removed first, so the drop must create it.
  fs::remove_all(Datos() / "Fondos");
  const std::string b = Usuario("b.jpg", {'1', '2', '3'});
  // A read-only source shows the copy needs only read access and leaves the user's file as it was.
  ASSERT_EQ(::chmod(b.c_str(), 0444), 0);
  SueltaEnLaMostrada(f(), {b, Usuario("mi.foto.JPEG", {'4'})});
  EXPECT_TRUE(captura.mostradas.empty());
  EXPECT_TRUE(e.dialogos.mensajes.empty());
  // Pictures raise no results window and no warning; the copy holds the source's bytes.
  EXPECT_EQ(prueba::leeBytes(Datos() / "Fondos" / "b.jpg"), (prueba::Bytes{'1', '2', '3'}));
  EXPECT_TRUE(fs::exists(Datos() / "Fondos" / "mi.foto.JPEG"));
  // Only the last extension is dropped from the background name: "mi.foto.JPEG" becomes "mi.foto".
  EXPECT_EQ(e.vista.fondo, "mi.foto");
  // The user's own file is never changed.
  struct stat st {};
  ASSERT_EQ(::stat(b.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  // No entry starting with "." remains in Fondos, so no temporary file of the copy is left.
  EXPECT_TRUE(EntradasQueEmpiezan(Datos() / "Fondos", ".").empty());
}

TEST_F(Lotes, AFailedPictureCopyIsReportedAndKeepsTheOldPicture) {
  prueba::guardaBytes(Datos() / "Fondos" / "f.jpg", {'o', 'k'});
  // A FIFO stands where a picture file is expected, and its copy is expected to fail.
  ASSERT_EQ(::mkfifo((usuario.ruta() / "f.jpg").c_str(), 0644), 0);
  SueltaEnLaMostrada(f(), {(usuario.ruta() / "f.jpg").string()});
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  // The warning names the file, Fondos keeps the old f.jpg bytes, and the image list is not
  // refilled.
  EXPECT_NE(e.dialogos.mensajes[0].texto.find("f.jpg"), std::string::npos);
  EXPECT_EQ(prueba::leeBytes(Datos() / "Fondos" / "f.jpg"), (prueba::Bytes{'o', 'k'}));
  EXPECT_EQ(e.vista.rellenaImagenes, 0);

  // A backgrounds folder that cannot be made.
  fs::remove_all(Datos() / "Fondos");
  // A regular file named Fondos blocks creating the folder, so InsertaFondos warns once, titled
  // 023.
  prueba::guardaBytes(Datos() / "Fondos", {'x'});
  e.dialogos.mensajes.clear();
  e.dialogos.archivosAbrir.push_back({Usuario("g.jpg", {'g'})});
  f().InsertaFondos();
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].titulo, Texto("023"));
  EXPECT_EQ(e.vista.rellenaImagenes, 0);
}

TEST_F(Lotes, AddBackgroundsOffersPicturesSkipsOtherFilesAndShowsTheLastCopied) {
  e.dialogos.archivosAbrir.push_back(
      {Usuario("a.jpg", {'a'}), Usuario("b.bmp", {'b'}), Usuario("c.txt", {'c'}), Usuario("d.WMF", {'d'})});
  // c.txt is skipped without a warning, unlike other files in a songs batch.
  f().InsertaFondos();
  ASSERT_EQ(e.dialogos.peticionesAbrir.size(), 1u);
  EXPECT_EQ(e.dialogos.peticionesAbrir[0].titulo, Texto("V45"));
  EXPECT_EQ(e.dialogos.peticionesAbrir[0].filtro,
            Texto("V56") + " (*.jpg;*.bmp;*.emf;*.wmf)|*.jpg;*.bmp;*.emf;*.wmf");
  EXPECT_TRUE(e.dialogos.peticionesAbrir[0].varios);
  EXPECT_TRUE(e.dialogos.mensajes.empty());
  EXPECT_FALSE(fs::exists(Datos() / "Fondos" / "c.txt"));
  // The last copied picture, d.WMF, becomes the background without its extension, and the image
  // list is refilled once.
  EXPECT_EQ(e.vista.fondo, "d");
  EXPECT_EQ(e.vista.rellenaImagenes, 1);

  // Cancelling leaves the list alone.
  f().InsertaFondos();
  // With no answer queued the dialog counts as cancelled, so the refill count stays at one.
  EXPECT_EQ(e.vista.rellenaImagenes, 1);
}

// Chosen names are Linux names: "\\" is part of a name, and wildcards in an archive's name
// never reach another archive.
TEST_F(Lotes, OddNamesAreInstalledUnderTheirOwnNames) {
  // The user folder, where each file and archive below is made.
  const fs::path u = usuario.ruta();
  Usuario("m1.kar", CancionKar("Eme uno", 1));
  Usuario("m2.kar", CancionKar("Eme dos", 2));
  Usuario("h1.kar", CancionKar("Hache uno", 3));
  Usuario("h2.kar", CancionKar("Hache dos", 4));
  // mixA.zip and "Hits 1.zip" have names that "mix?.zip" and "Hits [1].zip" would match if read as
  // wildcards; each holds a song the test expects to stay uninstalled.
  ZipLlamado(u, "mixA.zip", {"m2.kar"});
  ZipLlamado(u, "Hits 1.zip", {"h2.kar"});
  // One chosen file and where its song is expected to show up.
  struct Caso {
    std::string elegido;
    std::string titulo;       // of the song installed
    std::string enLinea;      // the name in its line
    std::string enBiblioteca; // the file in the classification
  } casos[] = {
      {Usuario("AC\\DC Song.kar", CancionKar("Ace", 5)), "Ace", "ac\\dc song.kar", "AC_DC Song.kar"},
      {Usuario("[a]*?.mid", CancionKar("Rara", 6)), "Rara", "[a]*?.mid", "[a]*?.mid"},
      {ZipLlamado(u, "mix?.zip", {"m1.kar"}).string(), "Eme uno", "m1.kar", "m1.kar"},
      {ZipLlamado(u, "Hits [1].zip", {"h1.kar"}).string(), "Hache uno", "h1.kar", "h1.kar"},
  };
  // Chosen in the order of casos, so line i of the window belongs to casos[i].
  std::vector<std::string> elegidos;
  for (const auto& c : casos) elegidos.push_back(c.elegido);
  Anade(elegidos);
  ASSERT_EQ(captura.mostradas.size(), 1u);
  const auto& lineas = captura.mostradas[0].lineas;
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    const Caso& c = casos[i];
    SCOPED_TRACE(c.elegido);
    // The backslash case keeps its backslash, lower-cased, in the line, while its file in the
    // classification has "_" in its place; the other names stay as given.
    EXPECT_EQ(lineas.at(i), "[+] " + std::to_string(NumeroDe(c.titulo)) + " - " + c.titulo + "   ( " + c.enLinea + " )  ");
    EXPECT_TRUE(fs::exists(Canciones("EN") / c.enBiblioteca));
  }
  // The decoy archives' songs were not installed, so each wildcard name reached only its own
  // archive.
  EXPECT_EQ(NumeroDe("Eme dos"), 0);
  EXPECT_EQ(NumeroDe("Hache dos"), 0);
  SinCarpetasDeTrabajo();

  // A picture keeps its backslash in Fondos: it is copied under the name AC\DC.jpg, not as DC.jpg
  // below a folder.
  SueltaEnLaMostrada(f(), {Usuario("AC\\DC.jpg", {'j'})});
  EXPECT_TRUE(fs::exists(Datos() / "Fondos" / "AC\\DC.jpg"));
  EXPECT_FALSE(fs::exists(Datos() / "Fondos" / "DC.jpg"));
}

// Sizes around the limit, for files and for archive members; what is refused says why.
TEST_F(Lotes, FilesAndMembersLargerThanAnySongAreRefusedWithTheReason) {
  // One file exactly at kTamanoMaximoCancion, one a byte over, and one of 4 GiB (4 << 30 bytes),
  // each brought to that size by Alarga.
  const std::string justa = Usuario("justa.kar", CancionKar("Justa", 1));
  Alarga(justa, kTamanoMaximoCancion);
  const std::string grande = Usuario("grande.kar", CancionKar("Grande", 2));
  Alarga(grande, kTamanoMaximoCancion + 1);
  const std::string enorme = Usuario("enorme.mid", CancionKar("Enorme", 3));
  Alarga(enorme, std::uintmax_t{4} << 30);
  Usuario("dentro.kar", CancionKar("Dentro", 4));
  // The archive holds the oversized file beside a song that fits.
  const fs::path zip = ZipLlamado(usuario.ruta(), "pack.zip", {"grande.kar", "dentro.kar"});
  Anade({justa, grande, enorme, zip.string()});
  ASSERT_EQ(captura.mostradas.size(), 1u);
  // The refusal reason fills "64 MB" into VZ1; every oversized line shares this start.
  const std::string motivo = "[!] " + plataforma::RellenaHuecos(Texto("VZ1"), {"64 MB"}) + "   ( ";
  // Only the first five lines are compared: the three loose files in batch order, then the
  // archive's refused member before its installed one.
  EXPECT_EQ(std::vector<std::string>(captura.mostradas[0].lineas.begin(), captura.mostradas[0].lineas.begin() + 5),
            (std::vector<std::string>{"[+] " + std::to_string(NumeroDe("Justa")) + " - Justa   ( justa.kar )  ",
                                      motivo + "grande.kar )  ", motivo + "enorme.mid )  ",
                                      motivo + "grande.kar )  ",
                                      "[+] " + std::to_string(NumeroDe("Dentro")) + " - Dentro   ( dentro.kar )  "}));
  EXPECT_EQ(NumeroDe("Grande"), 0);
  EXPECT_EQ(NumeroDe("Enorme"), 0);
  // The file at the limit is installed whole.
  EXPECT_EQ(fs::file_size(Canciones("EN") / "justa.kar"), kTamanoMaximoCancion);
  // An archive of oversized songs alone says so of each, not that it holds nothing.
  captura.mostradas.clear();
  // An archive whose only song is too big gives that song's size line, not the line for an archive
  // without songs.
  Anade({ZipLlamado(usuario.ruta(), "grandes.zip", {"grande.kar"}).string()});
  ASSERT_EQ(captura.mostradas.size(), 1u);
  EXPECT_EQ(captura.mostradas[0].lineas.at(0), motivo + "grande.kar )  ");
  SinCarpetasDeTrabajo();
}

// A member of an archive that cannot be taken has its own line with its reason, and the other
// songs of the archive are installed.
TEST_F(Lotes, AMemberThatCannotBeTakenIsRefusedAloneAndTheOtherSongsAreInstalled) {
  Usuario("buena.kar", CancionKar("Buena", 1));
  const prueba::Bytes mala = CancionKar("Mala", 2);
  Usuario("mala.kar", mala);
  // A link inside the user folder, stored as a link by zip's -y.
  fs::create_symlink(usuario.ruta() / "buena.kar", usuario.ruta() / "enlace.kar");
  // -0 stores members uncompressed, so the song's bytes appear in the archive as they are and can
  // be found below.
  const fs::path zip = ZipLlamado(usuario.ruta(), "pack.zip", {"-0", "-y", "buena.kar", "mala.kar", "enlace.kar"});
  // A byte of the stored song changed after its check sum was taken.
  auto bytes = prueba::leeBytes(zip);
  const auto dato = std::search(bytes.begin(), bytes.end(), mala.begin(), mala.end());
  ASSERT_NE(dato, bytes.end());
  // XOR with 0x55 always changes the byte, so the stored check sum no longer matches the song.
  dato[mala.size() / 2] ^= 0x55;
  prueba::guardaBytes(zip, bytes);
  Anade({zip.string()});
  ASSERT_EQ(captura.mostradas.size(), 1u);
  // The bad check sum gives WA2 and the link WA6; refused members are told before the installed
  // one.
  EXPECT_EQ(captura.mostradas[0].lineas,
            ConCierre({"[!] " + Texto("WA2") + "   ( mala.kar )  ", "[!] " + Texto("WA6") + "   ( enlace.kar )  ",
                       "[+] " + std::to_string(NumeroDe("Buena")) + " - Buena   ( buena.kar )  "}));
  EXPECT_NE(NumeroDe("Buena"), 0);
  EXPECT_EQ(NumeroDe("Mala"), 0);
  SinCarpetasDeTrabajo();

  // A link, then a song of the link's name, and an encrypted member among good songs: the link
  // and the encrypted member take no name; the song after the link is installed under it. The
  // zip tool stores no two members of one name, so the song's name is set in the bytes after.
  Usuario("otra.kar", CancionKar("Otra", 3));
  // enlacf.kar is one letter off enlace.kar, so zip stores it as a member of its own; its name is
  // changed afterwards.
  Usuario("enlacf.kar", CancionKar("Tras el enlace", 4));
  Usuario("secreta.kar", CancionKar("Secreta", 5));
  const fs::path segundo = usuario.ruta() / "segundo.zip";
  // Three zip runs: the link and enlacf.kar, then secreta.kar encrypted with -P, then otra.kar in
  // the clear.
  ASSERT_TRUE(Zip(usuario.ruta(), {"-q", "-y", "segundo.zip", "enlace.kar", "enlacf.kar"}));
  ASSERT_TRUE(Zip(usuario.ruta(), {"-q", "-P", "clave", "segundo.zip", "secreta.kar"}));
  ASSERT_TRUE(Zip(usuario.ruta(), {"-q", "segundo.zip", "otra.kar"}));
  bytes = prueba::leeBytes(segundo);
  const std::string falso = "enlacf.kar";
  // Each occurrence of the name, in local and central headers alike, gets index 5 ('f') turned
  // into 'e'; the next search starts at the changed spot, which no longer matches, so the loop
  // ends after the last occurrence.
  for (auto p = std::search(bytes.begin(), bytes.end(), falso.begin(), falso.end()); p != bytes.end();
       p = std::search(p, bytes.end(), falso.begin(), falso.end()))
    p[5] = 'e';
  prueba::guardaBytes(segundo, bytes);
  captura.mostradas.clear();
  Anade({segundo.string()});
  ASSERT_EQ(captura.mostradas.size(), 1u);
  // The link and the encrypted member are refused first; the song now named enlace.kar is
  // installed under that name, then otra.kar.
  EXPECT_EQ(captura.mostradas[0].lineas,
            ConCierre({"[!] " + Texto("WA6") + "   ( enlace.kar )  ", "[!] " + Texto("WZ1") + "   ( secreta.kar )  ",
                       "[+] " + std::to_string(NumeroDe("Tras el enlace")) + " - Tras el enlace   ( enlace.kar )  ",
                       "[+] " + std::to_string(NumeroDe("Otra")) + " - Otra   ( otra.kar )  "}));
  EXPECT_NE(NumeroDe("Tras el enlace"), 0);
  EXPECT_EQ(NumeroDe("Secreta"), 0);
  SinCarpetasDeTrabajo();
}

// Only the songs at an archive's top are installed, but no song below it goes by without a line
// of its own (an archive without songs is among the Archivos cases).
TEST_F(Lotes, SongsInSubFoldersOfAnArchiveAreEachTold) {
  Usuario("arriba.kar", CancionKar("Arriba", 1));
  Usuario("sub/abajo.kar", CancionKar("Abajo", 2));
  Usuario("sub/mas/hondo.MID", CancionKar("Hondo", 3));
  // A link in the sub-folder pointing to the top song, and a picture for which no case expects a
  // line.
  fs::create_symlink(usuario.ruta() / "arriba.kar", usuario.ruta() / "sub" / "enlace.kar");
  Usuario("sub/foto.jpg", {'j'});
  // The start of the line for a song found below the archive's top.
  const std::string enCarpeta = "[!] " + Texto("WZ2") + "   ( ";
  // Each case: a label, the archive name, zip arguments with member paths, and the expected lines.
  const struct {
    const char* caso;
    const char* archivo;
    QStringList miembros;
    std::vector<std::string> lineas;  // before the closing lines; "Arriba" is added when it is installed
  } casos[] = {
      {"songs and a link only in sub-folders",
       "abajo.zip",
       {"-y", "sub/abajo.kar", "sub/mas/hondo.MID", "sub/enlace.kar", "sub/foto.jpg"},
       {enCarpeta + "abajo.kar )  ", enCarpeta + "hondo.mid )  ", enCarpeta + "enlace.kar )  "}},
      {"a song at the top and one in a sub-folder",
       "ambos.zip",
       {"arriba.kar", "sub/abajo.kar"},
       {enCarpeta + "abajo.kar )  "}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    captura.mostradas.clear();
    // Each archive is built fresh from the user folder and installed in a batch of its own.
    Anade({ZipLlamado(usuario.ruta(), c.archivo, c.miembros).string()});
    std::vector<std::string> lineas = c.lineas;
    // Only the case holding arriba.kar installs it, so its "[+]" line is added after the
    // sub-folder lines.
    if (c.miembros.contains("arriba.kar"))
      lineas.push_back("[+] " + std::to_string(NumeroDe("Arriba")) + " - Arriba   ( arriba.kar )  ");
    ASSERT_EQ(captura.mostradas.size(), 1u);
    EXPECT_EQ(captura.mostradas[0].lineas, ConCierre(lineas));
    SinCarpetasDeTrabajo();
  }
  // Arriba was installed by the second case, while neither Abajo nor Hondo was installed by any.
  EXPECT_NE(NumeroDe("Arriba"), 0);
  EXPECT_EQ(NumeroDe("Abajo"), 0);
  EXPECT_EQ(NumeroDe("Hondo"), 0);
}

// A song the player cannot open is refused with its reason; one timed in frames is installed.
TEST_F(Lotes, SongsThePlayerCannotOpenAreRefusedWithTheReason) {
  prueba::Bytes corta = CancionKar("Corta", 5);
  // Byte 7 is the low byte of the header chunk's length in a standard MIDI file; this makes that
  // length 5.
  corta[7] = 5;
  // Each file differs from a playable song only in the header values prueba::conCabecera writes,
  // or in that one byte.
  Anade({Usuario("ffff.kar", prueba::conCabecera(CancionKar("Ffff", 1), 0xFFFF, 96)),
         Usuario("cero.mid", prueba::conCabecera(CancionKar("Cero", 2), 1, 0)),
         Usuario("veinte.kar", prueba::conCabecera(CancionKar("Veinte", 3), 1, 0xEC28)),
         Usuario("corta.kar", corta),
         Usuario("smpte.kar", prueba::conCabecera(CancionKar("Smpte", 4), 1, 0xE728))});
  ASSERT_EQ(captura.mostradas.size(), 1u);
  // Each flaw has its own reason, VZ3 to VZ6 in batch order, and smpte.kar is installed.
  EXPECT_EQ(captura.mostradas[0].lineas,
            ConCierre({"[!] " + Texto("VZ3") + "   ( ffff.kar )  ", "[!] " + Texto("VZ4") + "   ( cero.mid )  ",
                       "[!] " + Texto("VZ5") + "   ( veinte.kar )  ", "[!] " + Texto("VZ6") + "   ( corta.kar )  ",
                       "[+] " + std::to_string(NumeroDe("Smpte")) + " - Smpte   ( smpte.kar )  "}));
  for (const char* titulo : {"Ffff", "Cero", "Veinte", "Corta"}) EXPECT_EQ(NumeroDe(titulo), 0) << titulo;
}

// Sets an environment variable until the guard goes.
class VariableEntorno {
 public:
  // Keeps the variable's earlier value, if any, before overwriting it; setenv's last argument 1
  // replaces an existing value.
  VariableEntorno(const char* nombre, const std::string& valor) : nombre_(nombre) {
    if (const char* v = std::getenv(nombre)) anterior_ = v;
    setenv(nombre, valor.c_str(), 1);
  }
  // Puts back the earlier value, or removes the variable when it had none, so an empty earlier
  // value is told apart from an unset one.
  ~VariableEntorno() {
    if (anterior_) setenv(nombre_, anterior_->c_str(), 1);
    else unsetenv(nombre_);
  }
  // Copying is removed so the restore runs only once per guard.
  VariableEntorno(const VariableEntorno&) = delete;
  VariableEntorno& operator=(const VariableEntorno&) = delete;

 private:
  // Kept as a pointer, so the name must outlive the guard; the test passes string literals.
  const char* nombre_;
  std::optional<std::string> anterior_;
};

// The open dialogs never start in the program's own folder: first the desktop's music or
// pictures folder (the home folder when there is none), then the folder last chosen from,
// each kind its own.
TEST_F(Lotes, OpenDialogsStartInTheUsersFoldersThenWhereTheLastChoiceWas) {
  prueba::CarpetaTemporal casa;
  // HOME and XDG_CONFIG_HOME both point into a temporary folder, so the folders looked up are the
  // ones this test makes.
  const VariableEntorno home("HOME", casa.ruta().string());
  const VariableEntorno config("XDG_CONFIG_HOME", (casa.ruta() / ".config").string());
  // A Music folder exists, but no Pictures folder.
  fs::create_directory(casa.ruta() / "Music");
  // The folder the last open request started in.
  const auto carpetaPedida = [&] { return e.dialogos.peticionesAbrir.back().carpeta; };

  f().AnadeCanciones();  // cancelled
  // The songs dialog opens in the Music folder.
  EXPECT_EQ(carpetaPedida(), (casa.ruta() / "Music").string());
  f().InsertaFondos();  // no Pictures folder
  // The pictures dialog falls back to the home folder.
  EXPECT_EQ(carpetaPedida(), casa.ruta().string());

  // Choosing from discos and from fotos sets each dialog's remembered folder.
  Anade({Usuario("discos/uno.kar", CancionKar("Uno"))});
  e.dialogos.archivosAbrir.push_back({Usuario("fotos/a.jpg", {'a'})});
  f().InsertaFondos();
  // No answer is queued, so the dialog is cancelled, but the request still shows where it began.
  f().AnadeCanciones();
  EXPECT_EQ(carpetaPedida(), (usuario.ruta() / "discos").string());
  f().InsertaFondos();
  // Pictures remember their own folder, not the songs' one.
  EXPECT_EQ(carpetaPedida(), (usuario.ruta() / "fotos").string());
  // A cancelled dialog keeps the folder.
  f().AnadeCanciones();
  EXPECT_EQ(carpetaPedida(), (usuario.ruta() / "discos").string());
}

TEST(Extensiones, SongsAndPicturesInAnyLetterCase) {
  // Extensions are given with their dot, and any letter case matches.
  for (const char* s : {".kar", ".KAR", ".Mid", ".MID"}) EXPECT_TRUE(TForm1::EsCancion(s)) << s;
  for (const char* s : {".zip", ".karx", "kar", "", ".mp3"}) EXPECT_FALSE(TForm1::EsCancion(s)) << s;
  for (const char* s : {".jpg", ".JPEG", ".Bmp", ".emf", ".WMF"}) EXPECT_TRUE(TForm1::EsImagen(s)) << s;
  // png, gif and .jpe are not pictures here, and neither is jpg without its dot.
  for (const char* s : {".png", ".gif", "jpg", "", ".jpe"}) EXPECT_FALSE(TForm1::EsImagen(s)) << s;
}

// Archives that give no songs, or cannot be unpacked: never silent, nothing left behind, the
// archive itself untouched.
struct CasoArchivo {
  // Name used for the test instance.
  const char* nombre;
  // Makes the archive in the user's folder; returns its path.
  std::function<std::string(Lotes&, const fs::path&)> crea;
  const char* motivo;  // the start of the line and a part of it, when there is one
  // When true, the form uses an extractor whose program does not exist.
  bool sinExtractor = false;
  const char* enLinea = nullptr;  // the name in the line, when not the archive's
  // How the first line must start; "[+] " for the case whose song is installed.
  const char* marca = "[!] ";
};

// Makes gtest print a case by its name rather than by its bytes.
void PrintTo(const CasoArchivo& caso, std::ostream* salida) { *salida << caso.nombre; }

// Runs the same test body over each CasoArchivo.
class Archivos : public Lotes, public ::testing::WithParamInterface<CasoArchivo> {};

TEST_P(Archivos, AreReportedAndLeaveNothingBehind) {
  const CasoArchivo& caso = GetParam();
  // crea gets the fixture, so a case can look at its data folder.
  const std::string archivo = caso.crea(*this, usuario.ruta());
  ASSERT_TRUE(fs::exists(archivo));
  // The archive's bytes before the drop, to show it is not modified.
  const auto antes = prueba::leeBytes(archivo);
  plataforma::ExtractorZip sinPrograma("vocalindorex-unzip-que-no-existe");
  // The local sinPrograma is set only for the case that asks for it.
  if (caso.sinExtractor) f().PonExtractor(&sinPrograma);
  SueltaEnLaMostrada(f(), {archivo});
  // Reset right after the drop, before any ASSERT can leave the test while the form holds a
  // pointer to the local extractor.
  f().PonExtractor(nullptr);
  // Archives give no warning box: every outcome is a line.
  EXPECT_TRUE(e.dialogos.mensajes.empty());
  ASSERT_EQ(captura.mostradas.size(), 1u);
  const std::string& linea = captura.mostradas[0].lineas.at(0);
  EXPECT_TRUE(linea.starts_with(caso.marca)) << linea;
  EXPECT_NE(linea.find(caso.motivo), std::string::npos) << linea;
  // Without enLinea the line names the archive, lower-cased as every name in these lines is.
  const std::string nombre =
      caso.enLinea ? caso.enLinea : plataforma::MinusculasTexto(fs::path(archivo).filename().string());
  EXPECT_TRUE(linea.ends_with("( " + nombre + " )  ")) << linea;
  EXPECT_EQ(prueba::leeBytes(archivo), antes);
  SinCarpetasDeTrabajo();
  // Nothing outside the work folder was written or taken.
  EXPECT_FALSE(fs::exists(Datos() / "fuera.kar"));
  EXPECT_EQ(NumeroDe("Ajena"), 0);
  // ajena.kar exists only in EnlaceAfuera; its bytes must still be the song written there.
  if (fs::exists(usuario.ruta() / "ajena.kar")) {
    EXPECT_EQ(prueba::leeBytes(usuario.ruta() / "ajena.kar"), CancionKar("Ajena"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Archivos,
    ::testing::Values(
        CasoArchivo{"SinCanciones",
                    [](Lotes&, const fs::path& d) {
                      // A text file and a picture, but no song.
                      prueba::guardaBytes(d / "leeme.txt", {'h'});
                      prueba::guardaBytes(d / "foto.jpg", {'j'});
                      EXPECT_TRUE(Zip(d, {"vacio.zip", "leeme.txt", "foto.jpg"}));
                      return (d / "vacio.zip").string();
                    },
                    "the archive holds no song file"},
        CasoArchivo{"Danado",
                    [](Lotes&, const fs::path& d) {
                      // The local-header signature followed by junk: it looks like a ZIP but
                      // cannot be read.
                      prueba::guardaBytes(d / "roto.zip", {'P', 'K', 3, 4, 'r', 'o', 't', 'o'});
                      return (d / "roto.zip").string();
                    },
                    "Cannot unpack"},
        // A size only a ZIP64 record can hold, with no such record: its sizes cannot be known.
        CasoArchivo{"ListadoIlegible",
                    [](Lotes&, const fs::path& d) {
                      prueba::guardaBytes(d / "x.kar", CancionKar("Equis"));
                      EXPECT_TRUE(Zip(d, {"ilegible.zip", "x.kar"}));
                      auto bytes = prueba::leeBytes(d / "ilegible.zip");
                      // The signature of a central directory header.
                      const std::string firma = "PK\x01\x02";
                      const auto central = std::search(bytes.begin(), bytes.end(), firma.begin(), firma.end());
                      EXPECT_NE(central, bytes.end());
                      // In the ZIP format, offset 24 of a central directory header holds the
                      // uncompressed size; all 0xFF there means the real size sits in a ZIP64
                      // extra field, which this archive lacks.
                      std::fill_n(central + 24, 4, static_cast<decltype(bytes)::value_type>(0xFF));
                      prueba::guardaBytes(d / "ilegible.zip", bytes);
                      return (d / "ilegible.zip").string();
                    },
                    "list of files cannot be read"},
        CasoArchivo{"Cifrado",
                    [](Lotes&, const fs::path& d) {
                      prueba::guardaBytes(d / "x.kar", CancionKar("Secreta"));
                      // Encrypted with a password; the upper-case .ZIP extension is still taken as
                      // an archive.
                      EXPECT_TRUE(Zip(d, {"-P", "secreto", "cifrado.ZIP", "x.kar"}));
                      return (d / "cifrado.ZIP").string();
                    },
                    // Its one song is refused for that.
                    "encrypted", false, "x.kar"},
        CasoArchivo{"SinExtractor",
                    [](Lotes&, const fs::path& d) {
                      prueba::guardaBytes(d / "x.kar", CancionKar("Equis"));
                      // A sound archive, so only the missing program can make it fail.
                      EXPECT_TRUE(Zip(d, {"bueno.zip", "x.kar"}));
                      return (d / "bueno.zip").string();
                    },
                    "not installed", true},
        // Entries that reach out of the work folder are unpacked inside it, or not at all.
        CasoArchivo{"FueraDeLaCarpeta",
                    [](Lotes& l, const fs::path& d) {
                      prueba::guardaBytes(d / "fuera.kar", CancionKar("Fuera"));
                      fs::create_directories(d / "dentro");
                      // Run from "dentro", the member is stored as "../fuera.kar"; the case
                      // expects it unpacked inside the work folder and installed as Fuera.
                      EXPECT_TRUE(Zip(d / "dentro", {"../subida.zip", "../fuera.kar"}));
                      // Where "../fuera.kar" would land from the work folder.
                      EXPECT_FALSE(fs::exists(l.Datos() / "fuera.kar"));
                      return (d / "subida.zip").string();
                    },
                    "Fuera", false, "fuera.kar", "[+] "},
        // A link is no song: it is named, and what it points to is not taken.
        CasoArchivo{"EnlaceAfuera",
                    [](Lotes&, const fs::path& d) {
                      prueba::guardaBytes(d / "ajena.kar", CancionKar("Ajena"));
                      fs::create_directories(d / "z");
                      // A link pointing outside the folder being archived; -y stores it as a link.
                      fs::create_symlink(d / "ajena.kar", d / "z" / "enlace.kar");
                      EXPECT_TRUE(Zip(d / "z", {"-y", "../enlace.zip", "enlace.kar"}));
                      return (d / "enlace.zip").string();
                    },
                    "the archive holds it as a link, not as a song file", false, "enlace.kar"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// An extractor that fails with a reason given, for the reasons no real archive can bring.
class ExtractorQueFalla final : public plataforma::Extractor {
 public:
  // Keeps the reason the extractor will report.
  explicit ExtractorQueFalla(plataforma::MotivoExtraccion motivo) : motivo_(std::move(motivo)) {}
  // Ignores the archive, destination and limits and extracts nothing; it returns a failed result
  // whose error is the English wording and whose motivo is the reason.
  plataforma::ExtraccionArchivo Extrae(const fs::path&, const fs::path&,
                                       const plataforma::LimitesExtraccion&) override {
    plataforma::ExtraccionArchivo r;
    r.error = plataforma::EnIngles(motivo_);
    r.motivo = motivo_;
    return r;
  }

 private:
  plataforma::MotivoExtraccion motivo_;
};

TEST_F(Lotes, WhyAnArchiveCannotBeUnpackedIsWordedInTheLanguageWithItsValuesAsTheyAre) {
  prueba::guardaBytes(usuario.ruta() / "x.kar", CancionKar("Secreta"));
  // The first zip run makes cifrado.zip with x.kar encrypted; the second adds y.kar in the clear
  // to the same archive.
  ASSERT_TRUE(Zip(usuario.ruta(), {"-P", "secreto", "cifrado.zip", "x.kar"}));
  prueba::guardaBytes(usuario.ruta() / "y.kar", CancionKar("Clara"));
  ASSERT_TRUE(Zip(usuario.ruta(), {"cifrado.zip", "y.kar"}));
  const std::string archivo = (usuario.ruta() / "cifrado.zip").string();
  // An extractor whose program does not exist, for the not-installed wording.
  plataforma::ExtractorZip sinPrograma("vocalindorex-unzip-que-no-existe");
  using T = plataforma::MotivoExtraccion::Tipo;
  // Each fake reason carries its values as given, so the line must show them unchanged, such as
  // /datos or "Process crashed".
  ExtractorQueFalla sinDatos({T::CarpetaNoExiste, {"/datos"}});
  ExtractorQueFalla detenido({T::Detenido, {"unzip"}});
  ExtractorQueFalla anormal({T::TerminoAnormal, {"unzip", "Process crashed"}});
  ExtractorQueFalla cifrado({T::Cifrado, {}});
  ExtractorQueFalla sinPermiso({T::SinPermiso, {}});
  // The system's causes are named as a refused write's are; one nothing names in its own words.
  ExtractorQueFalla discoRoto(plataforma::MotivoExtraccion::PorError(T::Sistema, EIO));
  ExtractorQueFalla sinCarpeta(plataforma::MotivoExtraccion::PorError(T::SinCarpeta, EROFS));
  ExtractorQueFalla sinNombre(plataforma::MotivoExtraccion::PorError(T::Sistema, ELOOP));
  struct Caso {
    const char* idioma;
    plataforma::Extractor* extractor;
    std::string linea;
  };
  // Cases with a null extractor use the real unzip, whose line for the encrypted x.kar comes
  // first; the ELOOP line is built from std::strerror at run time, so it follows the C library's
  // own text.
  for (const auto& caso :
       {Caso{"DE", &cifrado,
             "[!] cifrado.zip kann nicht entpackt werden: das Archiv ist verschlüsselt (Archive mit Passwort werden "
             "nicht unterstützt)   ( cifrado.zip )  "},
        Caso{"HU", &cifrado,
             "[!] cifrado.zip nem bontható ki: az archívum titkosított (a jelszóval védett archívumok nem "
             "támogatottak)   ( cifrado.zip )  "},
        // The archive's encrypted song: its line says why, before the other song's.
        Caso{"DE", nullptr,
             "[!] die Datei ist im Archiv verschlüsselt (Dateien mit Passwort werden nicht unterstützt)   ( x.kar )  "},
        Caso{"HU", nullptr,
             "[!] a fájl titkosított az archívumban (a jelszóval védett fájlok nem támogatottak)   ( x.kar )  "},
        // Worded as a song file the user may not read is.
        Caso{"EN", &sinPermiso,
             "[!] Cannot unpack cifrado.zip: the file cannot be read: you have no permission to read it or to open "
             "its folder   ( cifrado.zip )  "},
        Caso{"HU", &sinPermiso,
             "[!] cifrado.zip nem bontható ki: a fájl nem olvasható: nincs jogosultsága az olvasásához vagy a "
             "mappája megnyitásához   ( cifrado.zip )  "},
        Caso{"ES", &sinPrograma,
             "[!] No se puede descomprimir cifrado.zip: el programa vocalindorex-unzip-que-no-existe no está instalado "
             "(instale el paquete unzip)   ( cifrado.zip )  "},
        Caso{"PT", &sinDatos, "[!] Não é possível descomprimir cifrado.zip: a pasta /datos não existe   ( cifrado.zip )  "},
        Caso{"EN", &sinDatos, "[!] Cannot unpack cifrado.zip: the folder /datos does not exist   ( cifrado.zip )  "},
        Caso{"FR", &detenido, "[!] Impossible de décompresser cifrado.zip : unzip a été arrêté   ( cifrado.zip )  "},
        Caso{"NL", &detenido, "[!] cifrado.zip kan niet worden uitgepakt: unzip werd gestopt   ( cifrado.zip )  "},
        Caso{"IT", &anormal,
             "[!] Impossibile decomprimere cifrado.zip: unzip è terminato in modo anomalo: Process crashed   "
             "( cifrado.zip )  "},
        Caso{"DE", &discoRoto,
             "[!] cifrado.zip kann nicht entpackt werden: der Datenträger meldete einen Ein-/Ausgabefehler   "
             "( cifrado.zip )  "},
        Caso{"HU", &discoRoto,
             "[!] cifrado.zip nem bontható ki: a lemez be- és kimeneti hibát jelzett   ( cifrado.zip )  "},
        Caso{"EN", &discoRoto,
             "[!] Cannot unpack cifrado.zip: the disk reported an input/output error   ( cifrado.zip )  "},
        Caso{"DE", &sinCarpeta,
             "[!] cifrado.zip kann nicht entpackt werden: es kann kein Arbeitsordner angelegt werden: es liegt auf "
             "einem schreibgeschützten Datenträger   ( cifrado.zip )  "},
        Caso{"HU", &sinNombre,
             "[!] cifrado.zip nem bontható ki: " + std::string(std::strerror(ELOOP)) + "   ( cifrado.zip )  "}}) {
    // Only the first line is compared; the clear y.kar may add lines after it in each round.
    SCOPED_TRACE(caso.idioma);
    // The language is set before the drop, so the line is worded in it.
    e.idiomas.PonIdiomaActual(caso.idioma);
    captura.mostradas.clear();
    // Set for the drop only and reset at once, before the ASSERT can leave the loop.
    f().PonExtractor(caso.extractor);
    SueltaEnLaMostrada(f(), {archivo});
    f().PonExtractor(nullptr);
    ASSERT_EQ(captura.mostradas.size(), 1u);
    EXPECT_EQ(captura.mostradas[0].lineas.at(0), caso.linea);
  }
}

TEST_F(Lotes, NothingStartsInsideABatchAndADropThatArrivesMeanwhileRunsAfterIt) {
  const std::string c = Usuario("c.kar", CancionKar("Ce"));
  // The number of classifications, to show later that no regeneration replaced them.
  const std::size_t canciones = f().Repositorio()->Clasificaciones.size();
  // A regeneration dialog that would be closed at once if it ever opened.
  const RegeneracionCerrada regeneracion(e);
  // Set inside the callback, to show the callback ran while the warning was open.
  bool probado = false;
  // Runs while the warning for x.txt is shown, inside the batch: each action below must be refused
  // or put off.
  e.dialogos.dentroDeMensaje = [&] {
    probado = true;
    EXPECT_TRUE(f().InstalandoLote());
    const std::size_t mensajes = e.dialogos.mensajes.size();
    const int seleccionado = f().NumeroSeleccionado();
    // This drop must wait until the batch ends.
    SueltaEnLaMostrada(f(), {c});
    f().EliminaCancion();
    f().EliminaFavoritos();
    f().RegeneraRepositorio();
    e.dialogos.archivosAbrir.push_back({c});
    f().AnadeCanciones();
    f().InsertaFondos();
    // None of the calls above installed, deleted, selected or opened anything.
    EXPECT_EQ(NumeroDe("Ce"), 0);
    EXPECT_EQ(e.dialogos.mensajes.size(), mensajes);  // no delete question
    EXPECT_EQ(f().NumeroSeleccionado(), seleccionado);
    EXPECT_TRUE(e.dialogos.peticionesAbrir.empty());
    // Events still run (the window paints).
    QCoreApplication::processEvents();
    // Processing events does not run the waiting drop.
    EXPECT_EQ(NumeroDe("Ce"), 0);
  };
  // x.txt raises the warning, and with it the callback, during this batch.
  SueltaEnLaMostrada(f(), {Usuario("a.kar", CancionKar("Ae")), Usuario("x.txt", {'x'})});
  EXPECT_TRUE(probado);
  EXPECT_FALSE(f().InstalandoLote());
  EXPECT_GT(NumeroDe("Ae"), 0);
  // The waiting drop runs after the batch, from the event loop, so the test polls for it; it
  // brings a second results window.
  ASSERT_TRUE(EsperaHasta([&] { return NumeroDe("Ce") > 0; }));
  EXPECT_TRUE(EsperaHasta([&] { return captura.mostradas.size() == 2; }));
  EXPECT_EQ(f().Repositorio()->Clasificaciones.size(), canciones);
  EXPECT_EQ(regeneracion.aperturas, 0);
  // The open answer queued inside the callback was never consumed, so it is removed before the
  // fixture ends.
  e.dialogos.archivosAbrir.clear();
}

// The drop waits, and goes into the classification it was dropped on, though another one is
// shown by the time it runs.
TEST_F(Lotes, ADropDuringPlayStartWaitsUntilThePlayHasStartedAndGoesWhereItWasDropped) {
  const std::string a = Usuario("a.kar", CancionKar("Ae"));
  // Runs while PlayCancion is opening the song: the drop lands on EN, then the view switches to
  // DE.
  e.player().dentroDeAbreCancion = [&] {
    SueltaEnLaMostrada(f(), {a});
    EligeClasificacion("DE");
    // Nothing is installed while play is starting.
    EXPECT_EQ(NumeroDe("Ae"), 0);
    EXPECT_TRUE(captura.mostradas.empty());
  };
  f().PlayCancion();
  // The drop runs later from the event loop, so the test polls for the song and its window.
  ASSERT_TRUE(EsperaHasta([&] { return NumeroDe("Ae") > 0; }));
  EXPECT_TRUE(EsperaHasta([&] { return captura.mostradas.size() == 1; }));
  // It went into EN, the classification it was dropped on, not DE.
  EXPECT_TRUE(fs::exists(Canciones("EN") / "a.kar"));
  EXPECT_FALSE(fs::exists(Canciones("DE") / "a.kar"));
  // The song is shown where it went.
  EXPECT_EQ(e.vista.cboClasificacion()->currentData(TForm1::kRolDato).toString().toStdString(), "EN");
  EXPECT_EQ(e.vista.cboTitulos()->currentText().toStdString(), "Ae");
  EXPECT_EQ(f().NumeroSeleccionado(), NumeroDe("Ae"));
  // Stops the song started above.
  f().StopCancion();
}

TEST_F(Lotes, AddingSongsOrPicturesDuringPlayStartDoesNothing) {
  e.player().dentroDeAbreCancion = [&] {
    // Both calls happen while the song is opening and must not open any dialog.
    f().AnadeCanciones();
    f().InsertaFondos();
  };
  f().PlayCancion();
  EXPECT_TRUE(e.dialogos.peticionesAbrir.empty());
  f().StopCancion();
}

TEST_F(Lotes, ShuttingDownInsideABatchEndsIt) {
  // Shuts the form down from inside the warning box that x.txt raises, before a.kar or f.jpg are
  // handled.
  e.dialogos.dentroDeMensaje = [&] { f().Finaliza(); };
  SueltaEnLaMostrada(f(),
                     {Usuario("x.txt", {'x'}), Usuario("a.kar", CancionKar("Ae")), Usuario("f.jpg", {'f'})});
  EXPECT_TRUE(f().Finalizado());
  // The ended batch shows no window, installs no song and copies no picture.
  EXPECT_TRUE(captura.mostradas.empty());
  EXPECT_FALSE(fs::exists(Canciones("EN") / "a.kar"));
  EXPECT_FALSE(fs::exists(Datos() / "Fondos" / "f.jpg"));
}

// A file system that cannot read "ilegible.kar" nor copy "sin-sitio.kar", without saying why;
// that may not let the user read "sin-permiso.kar"; that runs out of memory reading
// "sin-memoria.kar"; and whose copies of the songs named below fail in the classification's
// folder for the system's reason given.
class ArchivosQueFallan final : public plataforma::ArchivosSistemaReal {
 public:
  // Fails by file name: no reason recorded for ilegible.kar, EACCES recorded for sin-permiso.kar,
  // std::bad_alloc thrown for sin-memoria.kar, and the real read for any other file.
  std::optional<std::vector<std::uint8_t>> Lee(const fs::path& ruta) override {
    if (ruta.filename() == "ilegible.kar") return std::nullopt;
    if (ruta.filename() == "sin-permiso.kar") {
      AnotaFallo(EACCES, ruta);
      return std::nullopt;
    }
    if (ruta.filename() == "sin-memoria.kar") throw std::bad_alloc();
    return ArchivosSistemaReal::Lee(ruta);
  }
  // Fails for sin-sitio.kar without a recorded reason; for four names it records an errno with the
  // destination, so the line can name the classification folder and the cause.
  bool Copia(const fs::path& origen, const fs::path& destino) override {
    if (origen.filename() == "sin-sitio.kar") return false;
    // Each pair maps a source file name to the errno its copy fails with.
    for (const auto& [nombre, error] : {std::pair{"disco-lleno.kar", ENOSPC}, std::pair{"protegida.kar", EACCES},
                                        std::pair{"solo-lectura.kar", EROFS}, std::pair{"rota.kar", EIO}}) {
      if (origen.filename() == nombre) {
        AnotaFallo(error, destino);
        return false;
      }
    }
    return ArchivosSistemaReal::Copia(origen, destino);
  }
};

class Rechazos : public Lotes {
 protected:
  // The file system is replaced before Lotes::SetUp, so the form starts with it.
  void SetUp() override {
    e.archivos = std::make_unique<ArchivosQueFallan>();
    Lotes::SetUp();
  }
};

// Every "[!]" line says why in the user's language: songs that are no karaoke songs, files gone
// or unreadable, a copy without room, a full library. Nothing of the song is left behind.
TEST_F(Rechazos, EveryRefusedSongSaysWhyInTheUsersLanguage) {
  // EN is the shown classification, whose folder the copy reasons name.
  EligeClasificacion("EN");
  const std::string carpeta = Canciones("EN").string();
  // Past the bound every song is held to.
  prueba::PistaSmf muchos;
  // One note, then 3 × EventosMaximos zero bytes of track data, to pass the events bound.
  muchos.notaOn(0, 0, 60).bytes(prueba::Bytes(3 * TArchivoKar::EventosMaximos(), 0x00));
  const prueba::Bytes demasiados = prueba::EscritorSmf().cabecera(0, 1, 96).pista(muchos.fin()).datos();
  // One note after a delta of 0x0FFFFFFF, the largest a MIDI variable-length value holds, so the
  // song runs past the length bound.
  const prueba::Bytes larga =
      prueba::EscritorSmf().cabecera(0, 1, 96).pista(prueba::PistaSmf().notaOn(0x0FFFFFFF, 0, 60).fin()).datos();
  // One refused song: file name, bytes, language and expected reason.
  struct Caso {
    const char* archivo;
    std::optional<prueba::Bytes> datos;  // none: the file is gone
    const char* idioma;
    std::string motivo;
    bool lleno = false;  // every song number is in use
  } casos[] = {
      {"corta.kar", CancionKar("Corta", 4, "Someone", 16), "EN",
       "too few syllables for a karaoke file (the words need more than 16); named .mid it is installed without "
       "words"},
      {"ida.kar", std::nullopt, "ES", "el archivo ya no existe"},
      {"ilegible.kar", CancionKar("Ilegible"), "DE", "die Datei kann nicht gelesen werden"},
      {"cortada.kar", prueba::Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96}, "FR",
       "ses données MIDI sont endommagées ou tronquées"},
      {"sin-sitio.kar", CancionKar("Sin sitio"), "EN", "it could not be copied into " + carpeta + " (the system did not say why)"},
      {"sin-sitio.kar", CancionKar("Sin sitio"), "HU",
       "nem sikerült a(z) " + carpeta + " mappába másolni (a rendszer nem adta meg az okát)"},
      {"rota.kar", CancionKar("Rota"), "DE",
       "sie konnte nicht nach " + carpeta + " kopiert werden (der Datenträger meldete einen Ein-/Ausgabefehler)"},
      {"sin-permiso.kar", CancionKar("Sin permiso"), "EN",
       "the file cannot be read: you have no permission to read it or to open its folder"},
      {"sin-permiso.kar", CancionKar("Sin permiso"), "IT",
       "il file non può essere letto: non hai il permesso di leggerlo o di aprire la sua cartella"},
      {"disco-lleno.kar", CancionKar("Disco lleno"), "EN", "it could not be copied into " + carpeta + ": the disk is full"},
      {"protegida.kar", CancionKar("Protegida"), "EN",
       "it could not be copied into " + carpeta + ": you have no permission to write in that folder"},
      {"protegida.kar", CancionKar("Protegida"), "FR",
       "il n'a pas pu être copié dans " + carpeta + " : vous n'avez pas l'autorisation d'écrire dans ce dossier"},
      {"solo-lectura.kar", CancionKar("Solo lectura"), "DE",
       "sie konnte nicht nach " + carpeta + " kopiert werden: dieser Ordner liegt auf einem schreibgeschützten Datenträger"},
      {"llena.kar", CancionKar("Llena"), "EN", "the library is full: 65,534 songs", true},
      {"llena.kar", CancionKar("Llena"), "DE", "die Bibliothek ist voll: 65.534 Lieder", true},
      {"demasiados.kar", demasiados, "EN", "more than 1,000,000 events: no song holds that many"},
      {"demasiados.kar", demasiados, "DE", "mehr als 1.000.000 Ereignisse: kein Lied enthält so viele"},
      {"larga.kar", larga, "ES", "más larga de 4 horas: ninguna canción dura tanto"},
      {"sin-memoria.kar", CancionKar("Sin memoria"), "IT", "la memoria non è bastata per leggerla"},
  };
  // Sorted names in the EN folder, to compare before and after each drop.
  const auto enCarpeta = [&] {
    auto nombres = EntradasQueEmpiezan(Canciones("EN"), "");
    std::sort(nombres.begin(), nombres.end());
    return nombres;
  };
  const auto antes = enCarpeta();
  // The owner that takes every free song number in the full-library cases.
  TArchivoInst relleno(f().Repositorio()->Contexto());
  auto& numeros = f().Repositorio()->Contexto().Numeros;
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.archivo) + " " + c.idioma);
    e.idiomas.PonIdiomaActual(c.idioma);
    const fs::path ruta = usuario.ruta() / c.archivo;
    // Each case starts from a freshly written file, or from none for the file that is gone.
    fs::remove(ruta);
    if (c.datos) prueba::guardaBytes(ruta, *c.datos);
    // Takes numbers until AsignaNumeroLibre returns 0, meaning none is free.
    if (c.lleno)
      while (numeros.AsignaNumeroLibre(&relleno) != 0) {
      }
    captura.mostradas.clear();
    SueltaEnLaMostrada(f(), {ruta.string()});
    ASSERT_EQ(captura.mostradas.size(), 1u);
    // The reason is worded in the case's language, numbers included, such as 65,534 in English and
    // 65.534 in German.
    EXPECT_EQ(captura.mostradas[0].lineas.at(0), "[!] " + c.motivo + "   ( " + c.archivo + " )  ");
    // The EN folder is unchanged after every refusal.
    EXPECT_EQ(enCarpeta(), antes);
    // Frees every number from 1 to NumeroMaximo, so the later cases can install again.
    if (c.lleno)
      for (int n = 1; n <= TablaNumerosCancion::NumeroMaximo; ++n) numeros.LiberaNumero(n, &relleno);
  }
  // Back to English for the checks that follow.
  e.idiomas.PonIdiomaActual("EN");
  // Refusals are only lines; none raised a warning box.
  EXPECT_TRUE(e.dialogos.mensajes.empty());
}

// The entry unzip refused goes into the translated line by its name (the extractor takes unzip's
// own English off it).
TEST_F(Lotes, AnEntryUnzipRefusedIsNamedWithoutUnzipsWords) {
  using T = plataforma::MotivoExtraccion::Tipo;
  // A reason for an entry unzip refused, with "d" as the entry's name.
  ExtractorQueFalla rechaza({T::EntradaRechazada, {"d"}});
  e.idiomas.PonIdiomaActual("DE");
  f().PonExtractor(&rechaza);
  // The archive's two bytes are never read, since the extractor fails at once.
  SueltaEnLaMostrada(f(), {Usuario("lied.zip", {'P', 'K'})});
  f().PonExtractor(nullptr);
  e.idiomas.PonIdiomaActual("EN");
  ASSERT_EQ(captura.mostradas.size(), 1u);
  // The German line names the entry "d" in parentheses inside the text and carries no words of
  // unzip's own.
  EXPECT_EQ(captura.mostradas[0].lineas.at(0),
            "[!] lied.zip kann nicht entpackt werden: unzip hat einen Eintrag abgelehnt (d): ein Eintrag führt über "
            "einen Link oder eine Datei des Archivs   ( lied.zip )  ");
}

// Every reason that carries a value (a folder, a bound, a count) says it in every language, in
// the results window and in the information line: a row that lost its "%s" would drop it.
TEST(RazonesConValores, EveryReasonNamesItsValueInEveryLanguage) {
  // An environment of its own, started in English, outside the fixture.
  falsos::EntornoControlador e(true, "EN");
  ASSERT_TRUE(e.Arranca());
  ASSERT_FALSE(e.form->Repositorio()->Clasificaciones.empty());
  // The first classification gives the folder that the folder reasons must name.
  const TClasificacion& clasificacion = *e.form->Repositorio()->Clasificaciones.front();
  const std::string carpeta = clasificacion.DameRuta().string();
  const fs::path archivo = fs::path(carpeta) / "a.kar";
  // Every language the environment offers is checked, each set as current before its texts are
  // built.
  for (const auto& idioma : e.idiomas.Idiomas()) {
    SCOPED_TRACE(idioma->Codigo());
    e.idiomas.PonIdiomaActual(idioma->Codigo());
    // The events bound formatted as that language writes numbers.
    const std::string eventos = plataforma::NumeroEnIdioma(
        static_cast<long long>(TArchivoKar::EventosMaximos()), idioma->Codigo());
    const std::string horas = std::to_string(TArchivoKar::HorasMaximas());
    // Each text with the value it must hold: a folder, a bound, a count, or " MB" for the size
    // limit.
    const struct {
      std::string texto;
      std::string valor;
    } casos[] = {
        {e.form->TextoRechazo(MotivoRechazo::SinCarpeta, archivo, clasificacion), carpeta},
        {e.form->TextoRechazo(MotivoRechazo::DiscoLleno, archivo, clasificacion), carpeta},
        {e.form->TextoRechazo(MotivoRechazo::CarpetaSinPermiso, archivo, clasificacion), carpeta},
        {e.form->TextoRechazo(MotivoRechazo::CarpetaSoloLectura, archivo, clasificacion), carpeta},
        {e.form->TextoRechazo(MotivoRechazo::CopiaFallida, archivo, clasificacion), carpeta},
        {e.form->TextoRechazo(MotivoRechazo::DemasiadosEventos, archivo, clasificacion), eventos},
        {e.form->TextoRechazo(MotivoRechazo::DemasiadoLarga, archivo, clasificacion), horas},
        {e.form->TextoRechazo(MotivoRechazo::PocasSilabas, archivo, clasificacion), std::to_string(kSilabasMinimasLetra)},
        {e.form->TextoRechazo(MotivoRechazo::BibliotecaLlena, archivo, clasificacion), e.form->CancionesMaximas()},
        {e.form->TextoTamanoMaximo(), " MB"},
        {e.form->TextoRechazoEnLinea(MotivoRechazo::DemasiadosEventos, RechazoCancion::Ninguno), eventos},
        {e.form->TextoRechazoEnLinea(MotivoRechazo::DemasiadoLarga, RechazoCancion::Ninguno), horas},
        {e.form->TextoRechazoEnLinea(MotivoRechazo::Examinada, RechazoCancion::DemasiadoGrande), " MB"},
    };
    // A missing value means that language's text lost the slot the value is filled into.
    for (const auto& c : casos) EXPECT_NE(c.texto.find(c.valor), std::string::npos) << c.texto << " / " << c.valor;
  }
}

}  // namespace
