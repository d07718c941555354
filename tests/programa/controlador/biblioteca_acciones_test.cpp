// The library actions of the controller with their preconditions, and the rule that no
// reference to a freed entry survives a delete, a removal from favourites or a rebuild; going
// to a song by name or number; the number entry's Enter; the manual, the pages and folders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cerrno>
#include <cstring>
#include <functional>
#include <set>
#include <stdexcept>

#include "ListasBiblioteca.h"
#include "TArchivoInst.h"
#include "TArchivoKar.h"
#include "TClasificacion.h"
#include "TDebug.h"
#include "UnitBusqueda.h"
#include "UnitDirectX.h"
#include "UnitIdioma.h"
#include "UnitKar.h"
#include "UnitListado.h"
#include "UnitRepositorio.h"
#include "instalacion_comun.h"

namespace {

using namespace instalacion_prueba;

// Test fixture for the controller's library actions. Its helpers reach the controller through f()
// and the fakes (view, dialogs, player, desktop) through e. The fakes record every message box in
// e.dialogos.mensajes and answer from queued replies, so each test checks both disk state and what
// the user was told.
class Acciones : public ConControlador {
 protected:
  // A song installed into a classification's folder and the library, as an import does.
  int Instala(const std::string& clasificacion, const std::string& nombre, const prueba::Bytes& datos) {
    // Looks up the target classification by folder name. EXPECT rather than ASSERT records a wrong
    // name but lets the import go ahead.
    TClasificacion* c = Clasificacion(clasificacion);
    EXPECT_NE(c, nullptr) << clasificacion;
    std::string visible;
    int codigo = 0;
    // Goes through the repository's own import, so the file is copied into the classification's
    // folder and gets a number, as a user import would.
    const TArchivoInst* a =
        f().Repositorio()->ImportaCancion(c, Usuario(nombre, datos), visible, codigo);
    // The tests treat a result code of 1 as a successful import. The helper returns 0 when no
    // entry came back, so a caller sees a failed install as number 0.
    EXPECT_EQ(codigo, 1) << nombre;
    return a != nullptr ? a->Numero : 0;
  }
  // Finds the classification by its folder Nombre, not by the text shown for it. The first match
  // wins, and nullptr means there is none. Tests rely on nullptr to check that a folder is
  // missing.
  TClasificacion* Clasificacion(const std::string& carpeta) {
    for (const auto& c : f().Repositorio()->Clasificaciones)
      if (c->Nombre == carpeta) return c.get();
    return nullptr;
  }
  // Holds every directory entry name, including subfolders, in a set. Two listings then compare
  // equal whatever order the directory returns them in.
  std::set<std::string> Nombres(const fs::path& carpeta) {
    std::set<std::string> nombres;
    for (const auto& entrada : fs::directory_iterator(carpeta)) nombres.insert(entrada.path().filename().string());
    return nombres;
  }
  // Counts regular files only, so a subfolder or a folder placed where a file was expected does
  // not count as a song.
  std::size_t Archivos(const fs::path& carpeta) {
    std::size_t n = 0;
    for (const auto& entrada : fs::directory_iterator(carpeta)) n += entrada.is_regular_file() ? 1 : 0;
    return n;
  }
  // Counts the classification's in-memory entries, not its files. The -1 result tells "no such
  // classification" apart from an empty one (0).
  int Cuantas(const std::string& carpeta) {
    const TClasificacion* c = Clasificacion(carpeta);
    return c != nullptr ? static_cast<int>(c->Archivos.size()) : -1;
  }
  // Chooses a title of the list, as the user would.
  void EligeTitulo(const std::string& titulo) {
    // The title must already be in the current list; choosing a title from another classification
    // fails the ASSERT. That ASSERT returns only from this helper.
    QComboBox& titulos = *e.vista.cboTitulos();
    const int i = titulos.findText(QString::fromStdString(titulo));
    ASSERT_GE(i, 0) << titulo;
    // Setting the index alone does not load the song, so the controller's own title-selection step
    // is called after it, as the combo's handler would.
    titulos.setCurrentIndex(i);
    f().SeleccionaTitulo();
  }
  // The regeneration dialog made, run and confirmed as the user would.
  bool Regenera(TfrmRepositorio& dialogo) {
    // The controller keeps a copy of its dialog set. The copy is changed and handed back so that
    // the next regeneration uses the dialog the test owns.
    TDialogosControlador d = f().Dialogos();
    d.frmRepositorio = &dialogo;
    f().PonDialogos(d);
    // This queued Yes answers the confirmation box that the regeneration shows.
    e.dialogos.respuestasMensaje.push_back(plataforma::kIdYes);
    // The guard clicks the dialog's regenerate button as soon as the dialog is shown. The modal
    // run inside RegeneraRepositorio then proceeds without a user.
    AlMostrarse<TfrmRepositorio> pulsa(
        [](TfrmRepositorio& r) { r.findChild<QPushButton*>(QStringLiteral("btnRegenerar"))->click(); });
    f().RegeneraRepositorio();
    // Reports whether the dialog itself says it regenerated, so a cancel or a failure gives false.
    return dialogo.Regenerado();
  }
};

// "DE" holds a single song, so after the delete the title list is empty and every selected or
// loaded reference must be cleared, not left pointing at the freed entry.
TEST_F(Acciones, DeletingTheOnlySongOfAClassificationLeavesNothingSelectedOrLoaded) {
  EligeClasificacion("DE");
  ASSERT_EQ(Titulos().size(), 1u);
  ASSERT_NE(f().Cancion(), nullptr);
  // Yes answers the delete's confirmation. The delete asks exactly once, with the texts numbered
  // 22 and 23.
  e.dialogos.respuestasMensaje.push_back(plataforma::kIdYes);
  f().EliminaCancion();
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto, f().DameTextoNumero(22));
  EXPECT_EQ(e.dialogos.mensajes[0].titulo, f().DameTextoNumero(23));
  // The box's flags are compared as a raw value, the same value the favourites-only delete
  // question uses further down.
  EXPECT_EQ(e.dialogos.mensajes[0].banderas, 0x14u);
  EXPECT_EQ(Archivos(Canciones("DE")), 0u);
  EXPECT_TRUE(Titulos().empty());
  // Checks numbers, entries and the open song separately, because each is held apart by the
  // controller and each could outlive the delete.
  EXPECT_EQ(f().NumeroSeleccionado(), 0);
  EXPECT_EQ(f().NumeroCargado(), 0);
  EXPECT_EQ(f().ArchivoSeleccionado(), nullptr);
  EXPECT_EQ(f().ArchivoCargado(), nullptr);
  EXPECT_EQ(f().Cancion(), nullptr);
}

// The song is playing first, so the test shows that even a declined delete stops playback and
// closes the song, while the library entry and its file stay.
TEST_F(Acciones, AnsweringNoKeepsTheSongButClosesIt) {
  f().PlayCancion();
  ASSERT_EQ(f().EstadoReproduccion(), kEstadoPlay);
  e.dialogos.respuestasMensaje.push_back(plataforma::kIdNo);
  const int numero = f().NumeroSeleccionado();
  const std::size_t antes = Archivos(Canciones("EN"));
  f().EliminaCancion();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
  EXPECT_EQ(f().Cancion(), nullptr);
  EXPECT_NE(f().DameArchivo(numero), nullptr);
  EXPECT_EQ(Archivos(Canciones("EN")), antes);
}

// A copy into the favourites would have no number to be chosen by once every number is in use.
TEST_F(Acciones, AFullLibraryCopiesNoFavouriteAndSaysWhy) {
  // Hands out free numbers to a filler entry until AsignaNumeroLibre returns 0, which means no
  // number is left. That stands for a library at NumeroMaximo songs.
  auto& numeros = f().Repositorio()->Contexto().Numeros;
  TArchivoInst relleno(f().Repositorio()->Contexto());
  while (numeros.AsignaNumeroLibre(&relleno) != 0) {
  }
  // With no free number the favourites copy cannot be registered. The action must leave no file
  // behind and show one explanatory message.
  f().AnadeFavoritos();
  // Gives every number held by the filler back after the action, so the shared number table is
  // left as it was for the rest of the test.
  for (int n = 1; n <= TablaNumerosCancion::NumeroMaximo; ++n) numeros.LiberaNumero(n, &relleno);
  EXPECT_EQ(Archivos(Canciones("Favoritos")), 0u);
  EXPECT_EQ(Cuantas("Favoritos"), 0);
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto,
            "The song cannot be added to the favourites: the library is full (65,534 songs).");
}

// Two classifications often hold songs of the same file name: the second is not copied over
// the first one's copy, and the user is told.
TEST_F(Acciones, AFavouriteWhoseFileNameIsTakenIsNotCopiedAndSaysWhy) {
  ASSERT_NE(f().ArchivoSeleccionado(), nullptr);
  // This is the exact path the favourites copy would take: the selected song's file name inside
  // the favourites folder.
  const fs::path ocupado = Canciones("Favoritos") / f().ArchivoSeleccionado()->RutaArchivo().filename();
  const auto otra = CancionKar("Otra");
  // Puts a different song's bytes there first. Reading the same bytes back afterwards proves the
  // copy did not overwrite them.
  prueba::guardaBytes(ocupado, otra);
  f().AnadeFavoritos();
  EXPECT_EQ(Cuantas("Favoritos"), 0);
  EXPECT_EQ(prueba::leeBytes(ocupado), otra);
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto,
            "The song cannot be added to the favourites: another file of that name is already in "
            "this classification.");
}

TEST_F(Acciones, DeletingWithoutAClassificationOnlyClosesTheSong) {
  // An empty classification combo means no classification is selected. The delete then only closes
  // the song, with no question and no file removed.
  e.vista.cboClasificacion()->clear();
  f().EliminaCancion();
  EXPECT_TRUE(e.dialogos.mensajes.empty());
  EXPECT_EQ(f().Cancion(), nullptr);
}

TEST_F(Acciones, AddingAFavouriteTwiceKeepsOneCopyAndRemovingItDeletesOnlyTheCopy) {
  const std::size_t originales = Archivos(Canciones("EN"));
  const int entradas = Cuantas("EN");
  // Done twice: the second add must find the existing copy and neither add a file nor show a
  // message.
  f().AnadeFavoritos();
  f().AnadeFavoritos();
  EXPECT_EQ(Archivos(Canciones("Favoritos")), 1u);
  EXPECT_EQ(Cuantas("Favoritos"), 1);
  EXPECT_TRUE(e.dialogos.mensajes.empty());

  // Selecting the favourites classification sets the view's favourites flag, which makes
  // EliminaFavoritos act on the selected entry.
  EligeClasificacion("Favoritos");
  EXPECT_TRUE(e.vista.favoritos);
  ASSERT_EQ(Titulos().size(), 1u);
  const int copia = f().NumeroSeleccionado();
  ASSERT_NE(f().Cancion(), nullptr);
  f().EliminaFavoritos();
  EXPECT_TRUE(e.dialogos.mensajes.empty());
  EXPECT_EQ(Archivos(Canciones("Favoritos")), 0u);
  // Removing the copy must not touch the original in "EN", either on disk or in the index.
  EXPECT_EQ(Archivos(Canciones("EN")), originales);
  EXPECT_EQ(Cuantas("EN"), entradas);
  // The copy's number no longer resolves to an entry, and every reference to it is cleared.
  EXPECT_EQ(f().DameArchivo(copia), nullptr);
  EXPECT_EQ(f().NumeroSeleccionado(), 0);
  EXPECT_EQ(f().ArchivoSeleccionado(), nullptr);
  EXPECT_EQ(f().ArchivoCargado(), nullptr);
  EXPECT_EQ(f().Cancion(), nullptr);
  EXPECT_TRUE(Titulos().empty());
}

// A song dropped while the favourites are shown is installed there only: removing it deletes
// the song, which is asked as a delete is; a favourite with its original goes without a word.
TEST_F(Acciones, RemovingAFavouriteThatIsTheSongsOnlyCopyAsksFirst) {
  f().AnadeFavoritos();
  ASSERT_EQ(Cuantas("Favoritos"), 1);
  // The only favourites entry so far is the copy of an "EN" song, so it has an original elsewhere.
  const int conOriginal = Clasificacion("Favoritos")->Archivos[0]->Numero;
  // Installed straight into the favourites, this song exists nowhere else. Removing it is
  // therefore a real delete.
  const int sola = Instala("Favoritos", "sola.kar", CancionKar("Sola"));
  // Selects by number and checks that the favourites view is active. The ASSERTs inside return
  // from the lambda only, not from the test.
  const auto elige = [&](int numero) {
    f().SeleccionaNumero(numero);
    ASSERT_NE(f().ArchivoSeleccionado(), nullptr);
    ASSERT_EQ(f().ArchivoSeleccionado()->Numero, numero);
    ASSERT_TRUE(e.vista.favoritos);
  };

  elige(sola);
  // No to the delete question: the file, the entry and the loaded song must all remain.
  e.dialogos.respuestasMensaje.push_back(plataforma::kIdNo);
  f().EliminaFavoritos();
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto,
            "This song is only in the favourites. Delete it from the library? Its file will be deleted too.");
  EXPECT_EQ(e.dialogos.mensajes[0].titulo, f().DameTextoNumero(23));
  EXPECT_EQ(e.dialogos.mensajes[0].banderas, 0x14u);
  EXPECT_TRUE(fs::exists(Canciones("Favoritos") / "sola.kar"));
  EXPECT_NE(f().DameArchivo(sola), nullptr);
  // "No" leaves the song as it was: still loaded, so its title can be changed.
  ASSERT_NE(f().ArchivoCargado(), nullptr);
  EXPECT_EQ(f().ArchivoCargado()->Numero, sola);

  // Selected again because the first attempt may change the selection. This time Yes deletes the
  // file and frees the number.
  elige(sola);
  e.dialogos.respuestasMensaje.push_back(plataforma::kIdYes);
  f().EliminaFavoritos();
  // Two messages in all so far: the Yes answer came from a second question of the same kind.
  EXPECT_EQ(e.dialogos.mensajes.size(), 2u);
  EXPECT_FALSE(fs::exists(Canciones("Favoritos") / "sola.kar"));
  EXPECT_EQ(f().DameArchivo(sola), nullptr);

  // The copy that has an original is removed without a question, so the message count stays at 2.
  elige(conOriginal);
  f().EliminaFavoritos();
  EXPECT_EQ(e.dialogos.mensajes.size(), 2u);
  EXPECT_EQ(f().DameArchivo(conOriginal), nullptr);
  EXPECT_EQ(Archivos(Canciones("Favoritos")), 0u);
}

// Each action is requested from inside the player's play start and must be held back until the
// start has finished. The regeneration case counts as done once the regeneration dialog has been
// opened once.
TEST_F(Acciones, ADeleteAFavouritesRemovalOrARegenerationAskedWhileAPlayStartsRunsOnceItIsOver) {
  f().AnadeFavoritos();
  const RegeneracionCerrada regeneracion(e);
  // Each case names the classification to select, how to request the action and how to tell that
  // it has run.
  const struct {
    const char* accion;
    const char* clasificacion;
    std::function<void()> pide;
    std::function<bool()> hecha;
  } casos[] = {
      {"delete", "DE",
       [&] {
         e.dialogos.respuestasMensaje.push_back(plataforma::kIdYes);
         f().EliminaCancion();
       },
       [&] { return Archivos(Canciones("DE")) == 0; }},
      {"favourites removal", "Favoritos", [&] { f().EliminaFavoritos(); },
       [&] { return Archivos(Canciones("Favoritos")) == 0; }},
      {"regeneration", "EN", [&] { f().RegeneraRepositorio(); },
       [&] { return regeneracion.aperturas == 1; }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.accion);
    EligeClasificacion(c.clasificacion);
    ASSERT_NE(f().Cancion(), nullptr);
    bool probado = false;
    // This hook runs inside the play start. The request made here must not act yet, and the song
    // must still be open. The flag proves the hook ran at all.
    e.player().dentroDeReproduce = [&] {
      probado = true;
      c.pide();
      EXPECT_FALSE(c.hecha());
      EXPECT_NE(f().Cancion(), nullptr);
    };
    f().PlayCancion();
    EXPECT_TRUE(probado);
    // Not at the start's end either: from the event loop, with the play under way.
    EXPECT_FALSE(c.hecha());
    EXPECT_EQ(f().EstadoReproduccion(), kEstadoPlay);
    // Once the held-back work runs, it stops the play before acting, so both the state and the
    // fake player show stopped.
    EXPECT_TRUE(EsperaHasta(c.hecha));
    EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
    EXPECT_FALSE(e.player().reproduciendo);
  }
}

// The user may choose another title while a play starts: what was asked meanwhile still acts on
// the song it was asked for, and on nothing else once that song has gone.
TEST_F(Acciones, WorkAskedWhileAPlayStartsActsOnTheSongItWasAskedFor) {
  // Two songs under "A", in "DE" and in the favourites.
  const auto prepara = [&] {
    EligeClasificacion("DE");
    if (Titulos().size() == 1u) {
      Instala("DE", "zweite.kar", CancionKar("Aaa zweite"));
      EligeClasificacion("DE");
    }
    for (const char* titulo : {"Aaa zweite", "Alle meine Entchen"}) {
      EligeTitulo(titulo);
      f().AnadeFavoritos();
    }
  };
  // quedan is the title list expected afterwards; preguntas is how many boxes the work may show.
  const struct {
    const char* caso;
    const char* clasificacion;
    std::function<void()> pide;  // inside the play start, with "Aaa zweite" selected
    std::vector<std::string> quedan;
    std::size_t preguntas;
  } casos[] = {
      {"a delete", "DE", [&] { f().EliminaCancion(); }, {"Alle meine Entchen"}, 1},
      {"a removal from the favourites", "Favoritos", [&] { f().EliminaFavoritos(); }, {"Alle meine Entchen"}, 0},
      {"a removal, then a delete of the song removed", "Favoritos",
       [&] {
         f().EliminaFavoritos();
         f().EliminaCancion();
       },
       {"Alle meine Entchen"}, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    prepara();
    EligeClasificacion(c.clasificacion);
    EligeTitulo("Aaa zweite");
    e.dialogos.mensajes.clear();
    // Yes answers every question of this round. It is reset to kIdOk at the end so the next round
    // starts from the default.
    e.dialogos.respuestaMensaje = plataforma::kIdYes;
    // The work is requested for "Aaa zweite", and then the user moves to "Alle meine Entchen"
    // before the start ends. The held work must still act on "Aaa zweite".
    e.player().dentroDeReproduce = [&] {
      c.pide();
      EligeTitulo("Alle meine Entchen");
    };
    f().PlayCancion();
    const std::size_t archivos = c.quedan.size();
    // Waits until the folder has the expected number of files: one song is gone and "Alle meine
    // Entchen" stays.
    ASSERT_TRUE(EsperaHasta([&] { return Archivos(Canciones(c.clasificacion)) == archivos; }));
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(Archivos(Canciones(c.clasificacion)), archivos);
    EXPECT_EQ(Titulos(), c.quedan);
    // Removing a favourite that has its original asks nothing. In the third case the delete finds
    // its song gone and asks nothing either, hence 0.
    EXPECT_EQ(e.dialogos.mensajes.size(), c.preguntas);
    ASSERT_NE(f().ArchivoSeleccionado(), nullptr);
    // The user's later choice survives the held work.
    EXPECT_EQ(f().ArchivoSeleccionado()->DameNombreVisible(), "Alle meine Entchen");
    e.dialogos.respuestaMensaje = plataforma::kIdOk;
  }
}

// A box lets events run. Work held back by a play start waits while a box of the start's own
// end (a take that could not be saved) or of the work before it (a delete's question) is open:
// a rebuild inside the delete's question would free the entry the delete holds.
TEST_F(Acciones, HeldBackWorkNeverRunsInsideABoxOfWhatCameBefore) {
  // In both cases the first box opens while held-back work is pending. The check inside the box
  // shows that nothing else ran during it.
  RegeneracionCerrada regeneracion(e);
  const struct {
    const char* caso;
    bool toma;                   // a take is armed that cannot be saved
    std::function<void()> pide;  // inside the play start
    std::string primeraCaja;
    int regeneraciones;
  } casos[] = {
      {"a stop whose take cannot be saved, then a delete", true,
       [&] {
         f().StopCancion();
         f().EliminaCancion();
       },
       "cannot write toma.wav", 0},
      {"a delete, then a rebuild", false,
       [&] {
         f().EliminaCancion();
         f().RegeneraRepositorio();
       },
       f().DameTextoNumero(22), 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // A previous round deleted the only "DE" song, so it is installed again before each round.
    if (Archivos(Canciones("DE")) == 0) Instala("DE", "alle.kar", CancionKar("Alle"));
    EligeClasificacion("DE");
    e.dialogos.mensajes.clear();
    // Arms a take the player cannot save: the save fails, and the stop at the start's end shows a
    // box mentioning the chosen file name.
    if (c.toma) {
      e.player().guardaBien = false;
      e.dialogos.archivosGuardar.push_back("toma.wav");
      e.vista.sbSaveWAV()->setChecked(true);
      f().SaveWAV();
    }
    e.player().dentroDeReproduce = c.pide;
    std::size_t cajasDentro = 0;
    int regeneracionesDentro = -1;
    // Runs inside the first box. It spins the event loop for 300 ms and records how many boxes
    // exist and how many regenerations opened meanwhile. Exactly one box and no regeneration means
    // the held work waited.
    e.dialogos.dentroDeMensaje = [&] {
      QElapsedTimer reloj;
      reloj.start();
      while (reloj.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      cajasDentro = e.dialogos.mensajes.size();
      regeneracionesDentro = regeneracion.aperturas;
    };
    e.dialogos.respuestaMensaje = plataforma::kIdYes;
    f().PlayCancion();
    // The delete eventually runs in both cases, leaving "DE" empty. Only the second case then
    // regenerates.
    ASSERT_TRUE(EsperaHasta([&] { return Archivos(Canciones("DE")) == 0; }));
    EXPECT_TRUE(EsperaHasta([&] { return regeneracion.aperturas == c.regeneraciones; }));
    ASSERT_FALSE(e.dialogos.mensajes.empty());
    // The first box must be the one that came first: the failed save in one case, the delete's
    // question in the other.
    EXPECT_NE(e.dialogos.mensajes[0].texto.find(c.primeraCaja), std::string::npos) << e.dialogos.mensajes[0].texto;
    EXPECT_EQ(cajasDentro, 1u);
    EXPECT_EQ(regeneracionesDentro, 0);
    e.dialogos.respuestaMensaje = plataforma::kIdOk;
  }
}

// What waits for a play start is dropped when the program closes meanwhile.
TEST_F(Acciones, HeldBackWorkIsDroppedWhenTheProgramCloses) {
  // Finaliza is called inside the play start, with a delete, a regeneration and a drop still held
  // back.
  const RegeneracionCerrada regeneracion(e);
  EligeClasificacion("DE");
  const std::string soltada = Usuario("soltada.kar", CancionKar("Soltada"));
  e.player().dentroDeReproduce = [&] {
    f().EliminaCancion();
    f().RegeneraRepositorio();
    SueltaEnLaMostrada(f(), {soltada});
    f().Finaliza();
    // The close cannot complete while the start is running; it completes once PlayCancion returns.
    EXPECT_FALSE(f().Finalizado());
  };
  e.dialogos.respuestaMensaje = plataforma::kIdYes;
  f().PlayCancion();
  EXPECT_TRUE(f().Finalizado());
  QElapsedTimer reloj;
  reloj.start();
  while (reloj.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(e.dialogos.mensajes.empty());
  EXPECT_EQ(regeneracion.aperturas, 0);
  // Nothing held back ran: no message, no regeneration, the "DE" song still there, and the dropped
  // file never installed.
  EXPECT_EQ(Archivos(Canciones("DE")), 1u);
  EXPECT_FALSE(fs::exists(Canciones("DE") / "soltada.kar"));
}

// Two identical delete requests inside the start must become one queued delete.
TEST_F(Acciones, WorkThatWaitedForAPlayStartRunsOnceAndItsFailureIsShown) {
  EligeClasificacion("DE");
  ASSERT_NE(f().Cancion(), nullptr);
  e.player().dentroDeReproduce = [&] {
    f().EliminaCancion();
    f().EliminaCancion();
  };
  // The delete's question fails.
  e.dialogos.dentroDeMensaje = [] { throw std::runtime_error("disco roto"); };
  // During the start nothing runs, so no box is shown yet.
  f().PlayCancion();
  EXPECT_TRUE(e.dialogos.mensajes.empty());
  // The question's text is recorded before the hook throws. The exception is then shown as a
  // second box with OK and error flags.
  ASSERT_TRUE(EsperaHasta([&] { return e.dialogos.mensajes.size() >= 2; }));
  EXPECT_EQ(e.dialogos.mensajes[0].texto, f().DameTextoNumero(22));
  EXPECT_EQ(e.dialogos.mensajes[1].texto, "disco roto");
  EXPECT_EQ(e.dialogos.mensajes[1].banderas, plataforma::kMbOk | plataforma::kMbIconError);
  // Asked twice, it was queued once.
  QElapsedTimer reloj;
  reloj.start();
  while (reloj.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(e.dialogos.mensajes.size(), 2u);
  EXPECT_EQ(Archivos(Canciones("DE")), 1u);
}

// The favourites classification is found by its folder name, so a user folder whose name equals
// the text shown for the favourites gets no favourites behaviour.
TEST_F(Acciones, AFolderThatShowsTheFavouritesNameIsNeverTreatedAsFavourites) {
  // A user folder named like the favourites classification's text in this language.
  const std::string mismoNombre = Texto("013");
  fs::create_directories(Canciones(mismoNombre));
  prueba::guardaBytes(Canciones(mismoNombre) / "autentica.kar", CancionKar("Autentica"));
  // Rebuilds the index so the new folder and its song are known, then refills the classification
  // combo from it.
  ASSERT_TRUE(f().Repositorio()->Regenera());
  RellenaComboClasificaciones(*e.vista.cboClasificacion(), *f().Repositorio(), "EN");
  EligeClasificacion(mismoNombre);
  ASSERT_EQ(Titulos(), std::vector<std::string>{"Autentica"});
  EXPECT_FALSE(e.vista.favoritos);

  // Removing from a folder that is not the favourites does nothing, even though the name matches.
  f().EliminaFavoritos();
  EXPECT_TRUE(fs::exists(Canciones(mismoNombre) / "autentica.kar"));
  EXPECT_EQ(Cuantas(mismoNombre), 1);

  // Adding goes to the real favourites folder.
  f().SeleccionaTitulo();
  f().AnadeFavoritos();
  // The copy lands in the real "Favoritos" folder; the look-alike folder keeps only its own song.
  EXPECT_EQ(Cuantas("Favoritos"), 1);
  EXPECT_EQ(Cuantas(mismoNombre), 1);
}

TEST_F(Acciones, NoFavouritesFolderMeansNoFavouritesAction) {
  // Renaming the entry in memory leaves no classification named "Favoritos", so neither favourites
  // action finds a target and nothing on disk changes.
  Clasificacion("Favoritos")->Nombre = "Antiguos";
  const std::size_t originales = Archivos(Canciones("EN"));
  f().AnadeFavoritos();
  f().EliminaFavoritos();
  EXPECT_EQ(Archivos(Canciones("Favoritos")), 0u);
  EXPECT_EQ(Archivos(Canciones("EN")), originales);
}

TEST_F(Acciones, RenamingWithTheSameNameOrCancellingChangesNothing) {
  const std::string antes = f().ArchivoCargado()->DameNombreVisible();
  const int cambios = f().Repositorio()->Cambios;
  // Three inputs that change nothing: a cancel (nullopt), the same title, and the same title with
  // trailing blanks, which are trimmed before comparing.
  e.dialogos.textos.push_back(std::nullopt);
  f().CambiaTitulo();
  e.dialogos.textos.push_back(antes);
  f().CambiaTitulo();
  e.dialogos.textos.push_back(antes + "  ");
  f().CambiaTitulo();
  ASSERT_EQ(e.dialogos.preguntas.size(), 3u);
  // The question is recorded as its two texts joined by "|".
  EXPECT_EQ(e.dialogos.preguntas[0], Texto("030") + "|" + Texto("075"));
  EXPECT_EQ(f().ArchivoCargado()->DameNombreVisible(), antes);
  // Cambios counts unsaved changes; none of the three attempts may add one.
  EXPECT_EQ(f().Repositorio()->Cambios, cambios);
  EXPECT_TRUE(e.dialogos.mensajes.empty());

  e.dialogos.textos.push_back("Zeta nueva");
  const int numero = f().NumeroCargado();
  f().CambiaTitulo();
  // A real rename adds one change and keeps the song's number. LetraActual follows the new first
  // letter, 'Z' for "Zeta nueva".
  EXPECT_EQ(f().Repositorio()->Cambios, cambios + 1);
  EXPECT_EQ(f().NumeroCargado(), numero);
  EXPECT_EQ(f().ArchivoCargado()->DameNombreVisible(), "Zeta nueva");
  EXPECT_EQ(f().LetraActual(), 'Z');
  EXPECT_EQ(e.vista.cboTitulos()->currentText().toStdString(), "Zeta nueva");
}

// A refused title is told with why. The two modes part only where what keeps the title forces
// it: a file name holds no separator, cannot be empty, hidden or taken; the index's tag text
// holds no '<' or '>'.
TEST_F(Acciones, ARefusedRenameSaysWhy) {
  // "otra.kar" makes " otra ", once trimmed, a name already taken in "EN".
  Instala("EN", "otra.kar", CancionKar("Otra"));
  EligeClasificacion("EN");
  ASSERT_NE(f().ArchivoCargado(), nullptr);
  const int numero = f().NumeroCargado();
  const auto antes = Nombres(Canciones("EN"));
  // porNombre chooses file-name mode; porque is the text code of the reason filled into the
  // general refusal text WN2.
  const struct {
    const char* caso;
    bool porNombre;
    std::string titulo;
    const char* porque;
  } casos[] = {
      {"a slash in file-name mode", true, "AC/DC", "WN4"},
      {"a backslash in file-name mode", true, "a\\b", "WN4"},
      {"a name taken in the classification", true, " otra ", "VRA"},
      {"a blank name", true, "   ", "WN3"},
      {"a name that would hide the file", true, ".oculta", "WN5"},
      {"a control character in file-name mode", true, "a\tb", "WN6"},
      {"a control character in title mode", false, "a\tb", "WN6"},
      {"a tag mark in title mode", false, "Love <3", "WN7"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Switches between file-name mode and title mode for each case. A control character is refused
    // in both modes; separators, blanks, hidden and taken names only in file-name mode.
    f().Repositorio()->PonUsaNombresArchivo(c.porNombre);
    const std::string nombre = f().ArchivoCargado()->DameNombreVisible();
    e.dialogos.mensajes.clear();
    e.dialogos.textos.push_back(c.titulo);
    f().CambiaTitulo();
    ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
    EXPECT_EQ(e.dialogos.mensajes[0].texto, plataforma::RellenaHuecos(Texto("WN2"), {Texto(c.porque)}));
    EXPECT_EQ(e.dialogos.mensajes[0].banderas, plataforma::kMbIconWarning);
    EXPECT_EQ(f().NumeroCargado(), numero);
    EXPECT_EQ(f().ArchivoCargado()->DameNombreVisible(), nombre);
    // Every refusal leaves the folder's file names exactly as they were.
    EXPECT_EQ(Nombres(Canciones("EN")), antes);
  }
}

// Blanks at the ends of a new title are no part of it, in either mode.
TEST_F(Acciones, ARenameTrimsTheEndsOfTheTitle) {
  EligeClasificacion("EN");
  e.dialogos.textos.push_back("  Zeta nueva ");
  f().CambiaTitulo();
  EXPECT_EQ(f().ArchivoCargado()->DameNombreVisible(), "Zeta nueva");
  // In file-name mode the title becomes the file name, so '<' and '>' are allowed here although
  // title mode refuses them.
  f().Repositorio()->PonUsaNombresArchivo(true);
  // A file name may hold what a title of its own may not.
  e.dialogos.textos.push_back(" Canci\xC3\xB3n de cuna <3 ");
  f().CambiaTitulo();
  EXPECT_TRUE(e.dialogos.mensajes.empty());
  EXPECT_EQ(f().ArchivoCargado()->DameNombreVisible(), "Canci\xC3\xB3n de cuna <3");
  EXPECT_TRUE(fs::exists(Canciones("EN") / "Canci\xC3\xB3n de cuna <3.kar"));
  EXPECT_EQ(e.vista.cboTitulos()->currentText().toStdString(), "Canci\xC3\xB3n de cuna <3");
}

// In file-name mode a rename moves the file at once: the index on disk (what a kill would leave)
// already names the new file, with the song's values.
TEST_F(Acciones, ARenamedFileIsInTheIndexOnDiskAtOnce) {
  // The transposition is saved into the index first, so the rewritten index must keep the value
  // and not only the new path.
  f().Repositorio()->PonUsaNombresArchivo(true);
  EligeClasificacion("EN");
  TArchivoInst* a = f().ArchivoCargado();
  ASSERT_NE(a, nullptr);
  const int numero = a->Numero;
  a->Transposicion = 2;
  a->ComponeEtiquetas();
  ASSERT_TRUE(f().Repositorio()->Guarda(true));
  e.dialogos.textos.push_back("Renombrada");
  f().CambiaTitulo();
  ASSERT_TRUE(fs::exists(Canciones("EN") / "Renombrada.kar"));

  // A second library read from the data folder on disk shows what a restart would see, independent
  // of the controller's memory.
  TBiblioteca enDisco(Datos().string() + "/");
  ASSERT_TRUE(enDisco.Repositorio.LeeIndice());
  const TArchivoInst* guardada = enDisco.Contexto.Numeros.DameCancion(numero);
  ASSERT_NE(guardada, nullptr);
  // The stored path is relative to the data folder and uses backslashes as separators.
  EXPECT_EQ(guardada->Ruta, "canciones\\EN\\Renombrada.kar");
  EXPECT_EQ(guardada->Transposicion, 2);
}

// A rename the index cannot be written for is undone and told: the file keeps the name the
// index on disk knows, so nothing is left for the close to ask about.
TEST_F(Acciones, ARenameTheIndexCannotBeWrittenForIsUndoneAndTold) {
  f().Repositorio()->PonUsaNombresArchivo(true);
  EligeClasificacion("EN");
  const TArchivoInst* a = f().ArchivoCargado();
  ASSERT_NE(a, nullptr);
  const std::string antes = a->DameNombreVisible();
  const fs::path archivo = a->RutaArchivo();
  ASSERT_TRUE(f().Repositorio()->Guarda(true));
  // The index cannot be replaced: a folder stands in its place.
  const fs::path indice = Datos() / "repositorio.dat";
  fs::remove(indice);
  fs::create_directories(indice / "x");
  e.dialogos.textos.push_back("Renombrada");
  f().CambiaTitulo();
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto, plataforma::RellenaHuecos(Texto("WE9"), {indice.string(), std::strerror(EISDIR)}));
  EXPECT_EQ(e.dialogos.mensajes[0].banderas, plataforma::kMbIconWarning);
  // The rename is rolled back: the old file stays, the new name does not exist, and the entry and
  // the combo keep the old title.
  EXPECT_TRUE(fs::exists(archivo));
  EXPECT_FALSE(fs::exists(Canciones("EN") / "Renombrada.kar"));
  ASSERT_NE(f().ArchivoCargado(), nullptr);
  EXPECT_EQ(f().ArchivoCargado()->DameNombreVisible(), antes);
  EXPECT_EQ(e.vista.cboTitulos()->currentText().toStdString(), antes);
  // Closing asks nothing and nothing is left unsaved, because the undone rename left nothing
  // changed.
  f().Finaliza();
  EXPECT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_FALSE(f().SinGuardar());
}

TEST_F(Acciones, RenamingWithoutAnOpenSongAsksNothing) {
  // With no song open, renaming returns before showing the title prompt.
  f().CierraCancion();
  f().CambiaTitulo();
  EXPECT_TRUE(e.dialogos.preguntas.empty());
}

TEST_F(Acciones, ARegenerationReselectsTheClassificationAndLoadsItsFirstSong) {
  EligeClasificacion("DE");
  // "aaa.kar" sorts before the existing title, so after the rebuild it must be the first title and
  // the one loaded.
  prueba::guardaBytes(Canciones("DE") / "aaa.kar", CancionKar("Aaa primera"));
  // An empty new folder still counts as a classification, which the search dialog's combo must
  // pick up, one entry more.
  fs::create_directories(Canciones("Nuevos"));
  TfrmBusqueda busqueda(e.idiomas, *f().Repositorio(), [](int) {}, [] {}, &e.vista.ventana);
  TDialogosControlador d = f().Dialogos();
  d.frmBusqueda = &busqueda;
  f().PonDialogos(d);
  auto* clasificaciones = busqueda.findChild<QComboBox*>(QStringLiteral("cboClasifica"));
  const int antes = clasificaciones->count();
  // Tracing is on before the rebuild. It must be off while the rebuild's box is shown and back on
  // afterwards.
  Traza().Activo = true;
  bool trazaDurante = true;
  TfrmRepositorio dialogo(e.idiomas, *f().Repositorio(), e.dialogos, &e.vista.ventana);
  e.dialogos.dentroDeMensaje = [&] { trazaDurante = Traza().Activo; };
  ASSERT_TRUE(Regenera(dialogo));
  EXPECT_FALSE(trazaDurante);
  EXPECT_TRUE(Traza().Activo);
  Traza().Activo = false;
  // The previously selected classification is selected again, found by the combo item's data
  // ("DE"), not by its position.
  EXPECT_EQ(e.vista.cboClasificacion()->currentData(TForm1::kRolDato).toString().toStdString(), "DE");
  ASSERT_EQ(Titulos().size(), 2u);
  EXPECT_EQ(Titulos()[0], "Aaa primera");
  ASSERT_NE(f().ArchivoCargado(), nullptr);
  EXPECT_EQ(f().ArchivoCargado()->DameNombreVisible(), "Aaa primera");
  EXPECT_NE(f().Cancion(), nullptr);
  EXPECT_EQ(clasificaciones->count(), antes + 1);
}

TEST_F(Acciones, ARegenerationWithoutTheOldClassificationSelectsTheFirstAndCancellingChangesNothing) {
  EligeClasificacion("DE");
  const int cargado = f().NumeroCargado();
  TfrmRepositorio dialogo(e.idiomas, *f().Repositorio(), e.dialogos, &e.vista.ventana);
  {
    TDialogosControlador d = f().Dialogos();
    d.frmRepositorio = &dialogo;
    f().PonDialogos(d);
    // The guard rejects the dialog: a cancelled regeneration leaves the loaded song unchanged.
    AlMostrarse<TfrmRepositorio> cierra([](TfrmRepositorio& r) { r.reject(); });
    f().RegeneraRepositorio();
  }
  EXPECT_EQ(f().NumeroCargado(), cargado);
  // With "DE" gone from disk, the rebuild cannot reselect it, so the first classification is
  // selected and the old number is freed.
  fs::remove_all(Canciones("DE"));
  ASSERT_TRUE(Regenera(dialogo));
  EXPECT_EQ(e.vista.cboClasificacion()->currentIndex(), 0);
  EXPECT_EQ(f().DameArchivo(cargado), nullptr);
}

// The information line turns through the loaded song's artist and titles; a rebuild that leaves
// no title selected leaves none of them, nor the name of the last song it found.
TEST_F(Acciones, ARegenerationThatLeavesNoTitleSelectedLeavesNoSongInTheInformationLine) {
  EligeClasificacion("DE");
  ASSERT_NE(f().Cancion(), nullptr);
  // Removing the only "DE" file leaves the reselected classification empty after the rebuild, with
  // no title selected.
  fs::remove(Canciones("DE") / "Alle meine Entchen.kar");
  TfrmRepositorio dialogo(e.idiomas, *f().Repositorio(), e.dialogos, &e.vista.ventana);
  ASSERT_TRUE(Regenera(dialogo));
  ASSERT_TRUE(Titulos().empty());
  EXPECT_EQ(f().NumeroSeleccionado(), 0);
  // Three timer ticks step through the information line's parts; each must be blank, and so must
  // every stored line.
  for (int i = 0; i < 3; ++i) {
    f().tmrInfoTimer();
    EXPECT_EQ(e.vista.info, "");
  }
  for (const std::string& linea : f().LineasInformacion()) EXPECT_EQ(linea, "");
}

TEST_F(Acciones, ADoubleClickOnASearchRowAfterItsSongWasDeletedDoesNothing) {
  const int unica = Instala("DE", "unica.kar", CancionKar("Unica cancion"));
  int seleccionados = 0;
  // The search dialog's callbacks go to the controller; the counter shows whether a row ever
  // selected a song.
  TfrmBusqueda busqueda(
      e.idiomas, *f().Repositorio(),
      [&](int n) {
        ++seleccionados;
        f().SeleccionaNumero(n);
      },
      [&] { f().PlayCancion(); }, &e.vista.ventana);
  auto* texto = busqueda.findChild<QLineEdit*>(QStringLiteral("txtCadenaBuscar"));
  auto* filas = busqueda.findChild<QListWidget*>(QStringLiteral("lbResultado"));
  // The search uses upper case and still finds the one title.
  texto->setText(QStringLiteral("UNICA"));
  busqueda.Button1Click();
  ASSERT_EQ(filas->count(), 1);

  // The row stays in the search results while its song is deleted. The double-click that follows
  // finds no song for the row.
  f().SeleccionaNumero(unica);
  ASSERT_EQ(f().NumeroSeleccionado(), unica);
  e.dialogos.respuestasMensaje.push_back(plataforma::kIdYes);
  f().EliminaCancion();
  ASSERT_EQ(f().DameArchivo(unica), nullptr);
  EligeClasificacion("EN");
  const int cargado = f().NumeroCargado();
  filas->setCurrentRow(0);
  busqueda.lbResultadoDblClick();
  // Nothing is loaded or played, and the selection callback was never called.
  EXPECT_EQ(f().NumeroCargado(), cargado);
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);

  // A number that nobody carries any more selects nothing either.
  f().SeleccionaNumero(60000);
  EXPECT_EQ(f().NumeroCargado(), cargado);
  EXPECT_EQ(seleccionados, 0);
}

TEST_F(Acciones, GoingToASongByNumberAmongTwoOfOneName) {
  // One title by two artists: two songs that show under one name.
  const int primera = Instala("EN", "g1.kar", CancionKar("Gemela", 3, "Una"));
  const int segunda = Instala("EN", "g2.kar", CancionKar("Gemela", 6, "Otra"));
  EligeClasificacion("DE");
  // Going to a number switches the classification combo to the song's own classification and
  // selects the combo item whose data is that number, not the first item with the same text.
  f().SeleccionaNumero(segunda);
  EXPECT_EQ(e.vista.cboClasificacion()->currentData(TForm1::kRolDato).toString().toStdString(), "EN");
  EXPECT_EQ(f().NumeroCargado(), segunda);
  EXPECT_EQ(e.vista.cboTitulos()->currentData(TForm1::kRolDato).toInt(), segunda);
  EXPECT_EQ(e.vista.cboTitulos()->currentText().toStdString(), "Gemela");
  EXPECT_EQ(f().LetraActual(), 'G');
  f().SeleccionaNumero(primera);
  EXPECT_EQ(f().NumeroCargado(), primera);
  EXPECT_EQ(e.vista.cboTitulos()->currentData(TForm1::kRolDato).toInt(), primera);
}

TEST_F(Acciones, GoingToANameOutsideTheLettersUsesTheStarGroup) {
  const int elan = Instala("EN", "e.kar", CancionKar("\xC3\x89lan", 3));
  const int uno = Instala("EN", "u.kar", CancionKar("1 uno", 5));
  // A title starting with a letter outside the plain letters is grouped under the group the
  // controller reports as '9'.
  f().SeleccionaCancion("\xC3\x89lan", -1);
  EXPECT_EQ(f().LetraActual(), '9');
  EXPECT_EQ(f().NumeroCargado(), elan);
  // The name is matched without regard to case.
  f().SeleccionaCancion("1 UNO", -1);
  EXPECT_EQ(f().NumeroCargado(), uno);
  // An unknown name leaves no title selected; an empty name then changes nothing at all.
  f().SeleccionaCancion("Nadie", -1);
  EXPECT_EQ(e.vista.cboTitulos()->currentIndex(), -1);
  const int antes = f().NumeroSeleccionado();
  f().SeleccionaCancion("", -1);
  EXPECT_EQ(f().NumeroSeleccionado(), antes);
}

TEST_F(Acciones, EnterNeverReachesTheNumberEntry) {
  const int otra = Instala("DE", "o.kar", CancionKar("Otra", 3));
  const int cargado = f().NumeroCargado();
  struct Caso {
    char tecla;
    int numero;
    char queda;
    int cargadoDespues;
  };
  // Enter (character 13) is always consumed, the key being set to 0. With the current number, 0,
  // 65535 or the unused 60000 the same song object stays loaded. A digit passes through unchanged.
  // Only Enter with a number that has a song loads it.
  const Caso casos[] = {
      {13, cargado, 0, cargado}, {13, 0, 0, cargado},      {13, 65535, 0, cargado},
      {13, 60000, 0, cargado},   {'5', otra, '5', cargado}, {13, otra, 0, otra},
  };
  for (const auto& c : casos) {
    char tecla = c.tecla;
    TArchivoKar* cancion = f().Cancion();
    f().editUIDCancionKeyPress(tecla, c.numero);
    EXPECT_EQ(tecla, c.queda) << c.numero;
    EXPECT_EQ(f().NumeroCargado(), c.cargadoDespues) << c.numero;
    // Where nothing should load, the open song must be the very same object, not a reload of it.
    if (c.cargadoDespues == cargado) {
      EXPECT_EQ(f().Cancion(), cancion) << c.numero;
    }
  }
}

TEST_F(Acciones, TheManualInTheCurrentLanguageElseEnglishElseTheUserIsTold) {
  const fs::path web = Datos() / "web";
  fs::create_directories(web);
  prueba::guardaBytes(web / "manual_de.html", {'d'});
  prueba::guardaBytes(web / "manual_en.html", {'e'});
  struct Caso {
    const char* idioma;
    const char* abre;
  };
  // Language codes in either case select the matching manual. "PT" has no manual and falls back to
  // English; "../x" does too, so the code is never used as a path.
  for (const Caso c : {Caso{"DE", "manual_de.html"}, Caso{"de", "manual_de.html"},
                       Caso{"PT", "manual_en.html"}, Caso{"../x", "manual_en.html"}}) {
    e.idiomas.PonIdiomaActual(c.idioma);
    e.escritorio.peticiones.clear();
    f().MuestraAyuda();
    ASSERT_EQ(e.escritorio.peticiones.size(), 1u) << c.idioma;
    EXPECT_EQ(e.escritorio.peticiones[0], "documento:" + (web / c.abre).string()) << c.idioma;
  }
  EXPECT_TRUE(e.dialogos.mensajes.empty());

  e.idiomas.PonIdiomaActual("EN");
  // The fake desktop fails here, and its error text "no opener" is shown as given.
  e.escritorio.correcto = false;
  f().MuestraAyuda();
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto, "no opener");

  e.escritorio.peticiones.clear();
  // Without even the English manual nothing is opened, and the message names the manual.
  fs::remove(web / "manual_en.html");
  f().MuestraAyuda();
  EXPECT_TRUE(e.escritorio.peticiones.empty());
  ASSERT_EQ(e.dialogos.mensajes.size(), 2u);
  EXPECT_NE(e.dialogos.mensajes[1].texto.find("manual"), std::string::npos);
}

TEST_F(Acciones, FolderShortcutsOpenTheFoldersAndReportAFailure) {
  // Clears the requests, runs the action and returns the requested path with the kind prefix up to
  // ':' removed.
  const auto abierta = [&](std::function<void()> accion) {
    e.escritorio.peticiones.clear();
    accion();
    EXPECT_EQ(e.escritorio.peticiones.size(), 1u);
    const std::string p = e.escritorio.peticiones.empty() ? "" : e.escritorio.peticiones[0];
    return fs::path(p.substr(p.find(':') + 1));
  };
  ASSERT_NE(f().Cancion(), nullptr);
  // fs::equivalent compares the actual folders, so the way a path is spelled does not matter.
  EXPECT_TRUE(fs::equivalent(abierta([&] { f().LocalizaCanciones(); }), Canciones("EN")));
  EXPECT_TRUE(fs::equivalent(abierta([&] { f().AbreCarpetaFondos(); }), Datos() / "Fondos"));
  EXPECT_TRUE(fs::equivalent(abierta([&] { f().AbreCarpetaVoces(); }), f().DameCarpetaVoces()));
  EXPECT_TRUE(fs::equivalent(abierta([&] { f().AbreMisCanciones(); }), f().DameCarpetaMisCanciones()));
  f().CierraCancion();
  // With no song open, the songs shortcut opens the root songs folder instead of a
  // classification's folder.
  EXPECT_TRUE(fs::equivalent(abierta([&] { f().LocalizaCanciones(); }), Datos() / "canciones"));
  EXPECT_TRUE(e.dialogos.mensajes.empty());
  e.escritorio.correcto = false;
  f().AbreCarpetaFondos();
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto, "no opener");
}

// What the desktop could not open is told in the interface language, naming the item.
TEST_F(Acciones, DesktopFailuresAreToldInTheLanguage) {
  using plataforma::FalloEscritorio;
  struct Caso {
    std::function<void()> accion;
    FalloEscritorio fallo;
    const char* codigo;
  };
  // Each action is paired with the desktop failure it is made to meet and the text code expected
  // for that failure.
  const Caso casos[] = {
      {[&] { f().AbreCarpetaFondos(); }, FalloEscritorio::NoExisteCarpeta, "VT9"},
      {[&] { f().LetraCancion(); }, FalloEscritorio::SinPrograma, "VT7"},
      {[&] { f().AbreMezclador(false); }, FalloEscritorio::SinMezclador, "VT5"},
      {[&] { f().AbreMezclador(true); }, FalloEscritorio::MezcladorNoArranca, "VT6"},
  };
  e.escritorio.correcto = false;
  for (const char* idioma : {"DE", "HU"}) {
    e.idiomas.PonIdiomaActual(idioma);
    for (const auto& c : casos) {
      e.escritorio.fallo = c.fallo;
      e.dialogos.mensajes.clear();
      e.escritorio.peticiones.clear();
      c.accion();
      ASSERT_EQ(e.dialogos.mensajes.size(), 1u) << c.codigo;
      ASSERT_EQ(e.escritorio.peticiones.size(), 1u) << c.codigo;
      const std::string& pedido = e.escritorio.peticiones[0];
      // The expected text is the language's text with its "%s" replaced by the requested item, so
      // both the language and the named item are checked.
      std::string esperado = e.idiomas.DameTextoIdioma(idioma, c.codigo);
      esperado.replace(esperado.find("%s"), 2, pedido.substr(pedido.find(':') + 1));
      EXPECT_EQ(e.dialogos.mensajes[0].texto, esperado) << idioma << " " << c.codigo;
    }
  }
  // The last box is the Hungarian text for the last case, a mixer that would not start.
  EXPECT_EQ(e.dialogos.mensajes[0].texto, "A(z) grabacion hangerőkeverőt nem sikerült elindítani.");
}

TEST_F(Acciones, TheLyricsPageIsWrittenToTheDataFolderAndOpenedAndFailuresAreReported) {
  f().LetraCancion();
  ASSERT_EQ(e.escritorio.peticiones.size(), 1u);
  // The page is written into the data folder under a fixed name and opened as a document.
  EXPECT_EQ(e.escritorio.peticiones[0], "documento:" + (Datos() / "letra.html").string());
  EXPECT_TRUE(fs::exists(Datos() / "letra.html"));

  e.escritorio.correcto = false;
  f().LetraCancion();
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto, "no opener");
  e.escritorio.correcto = true;

  fs::remove(Datos() / "letra.html");
  // A folder where the page goes makes writing fail: nothing is opened, and the message names the
  // file.
  fs::create_directory(Datos() / "letra.html");
  e.escritorio.peticiones.clear();
  f().LetraCancion();
  EXPECT_TRUE(e.escritorio.peticiones.empty());
  ASSERT_EQ(e.dialogos.mensajes.size(), 2u);
  EXPECT_NE(e.dialogos.mensajes[1].texto.find("letra.html"), std::string::npos);

  // A song without lyrics gives no page and no message; no open song, nothing at all.
  const int sinLetra = Instala("EN", "muda.mid", CancionSinLetra());
  f().SeleccionaNumero(sinLetra);
  ASSERT_NE(f().Cancion(), nullptr);
  f().LetraCancion();
  f().CierraCancion();
  f().LetraCancion();
  EXPECT_TRUE(e.escritorio.peticiones.empty());
  EXPECT_EQ(e.dialogos.mensajes.size(), 2u);
}

TEST_F(Acciones, ChoosingALanguageTranslatesEveryWindowAndChoosingTheSameOneChangesNothing) {
  TForm3 idioma;
  TfrmDirectX puertos(e.idiomas, e.dialogos, {}, {}, Datos(), &e.vista.ventana);
  TfrmListado listado(e.idiomas, *f().Repositorio(), e.dialogos, {}, &e.vista.ventana);
  TfrmRepositorio regeneracion(e.idiomas, *f().Repositorio(), e.dialogos, &e.vista.ventana);
  TfrmBusqueda busqueda(e.idiomas, *f().Repositorio(), [](int) {}, [] {}, &e.vista.ventana);
  // Every dialog is handed to the controller, so a language change can reach each of them.
  TDialogosControlador d = f().Dialogos();
  d.Form3 = &idioma;
  d.frmDirectX = &puertos;
  d.frmListado = &listado;
  d.frmRepositorio = &regeneracion;
  d.frmBusqueda = &busqueda;
  f().PonDialogos(d);
  // Each dialog with the code of its title.
  const std::pair<const QWidget*, const char*> dialogos[] = {
      {&puertos, "063"}, {&listado, "L01"}, {&regeneracion, "011"}, {&busqueda, "DB3"}};
  // Checks each dialog's title against the language's text, and that the other language's text
  // differs, so a match means the title was really translated.
  const auto titulados = [&](const std::string& codigo) {
    for (const auto& [dialogo, texto] : dialogos) {
      const std::string titulo = e.idiomas.DameTextoIdioma(codigo, texto);
      EXPECT_EQ(dialogo->windowTitle().toStdString(), titulo) << codigo << " " << texto;
      EXPECT_NE(e.idiomas.DameTextoIdioma(codigo == "DE" ? "EN" : "DE", texto), titulo) << texto;
    }
  };
  const std::string inicial = e.idiomas.DameIdiomaActual();
  ASSERT_NE(inicial, "DE");
  titulados(inicial);
  {
    // Accepting the language dialog without a change must not tell the view anything, so its
    // language stays empty.
    AlMostrarse<TForm3> mismo([](TForm3& t) { t.accept(); });
    f().SeleccionaIdioma();
  }
  EXPECT_TRUE(e.vista.idioma.empty());
  titulados(inicial);
  {
    // Clicks German and accepts; the controller, the view and every dialog title switch to "DE".
    AlMostrarse<TForm3> aleman([](TForm3& t) {
      t.LDEpClick();
      t.accept();
    });
    f().SeleccionaIdioma();
  }
  EXPECT_EQ(e.idiomas.DameIdiomaActual(), "DE");
  EXPECT_EQ(e.vista.idioma, "DE");
  titulados("DE");
  auto* todas = busqueda.findChild<QComboBox*>(QStringLiteral("cboClasifica"));
  ASSERT_NE(todas, nullptr);
  // The search dialog's first item, the one for all classifications, is rebuilt in German between
  // "<<" and ">>".
  EXPECT_EQ(todas->itemText(0).toStdString(), "<<" + e.idiomas.DameTextoIdioma("DE", "V39") + ">>");
  EXPECT_EQ(e.vista.cboClasificacion()->currentIndex(), 0);
  // The classification combo is refilled: the first item is selected, and the favourites item
  // shows the German text.
  EXPECT_GE(e.vista.cboClasificacion()->findText(QString::fromStdString(e.idiomas.DameTexto("013"))), 0);
  EXPECT_TRUE(fs::is_directory(f().DameCarpetaMisCanciones()));
}

}  // namespace
