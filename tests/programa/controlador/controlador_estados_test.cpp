// The controller's playback states: start-up selection, the transition table, the tick, the
// take that cannot start or be saved, and handlers run inside play start.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QToolButton>

#include <cerrno>
#include <functional>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>

#include "EscritorSmf.h"
#include "MidiTimeTable.h"
#include "TArchivoInst.h"
#include "TArchivoKar.h"
#include "instalacion_comun.h"

namespace {

using falsos::EntornoControlador;

class Estados : public ::testing::Test {
 protected:
  // Start-up has to succeed before any body runs, so a failed start stops the test here rather
  // than driving a form that never started.
  void SetUp() override { ASSERT_TRUE(e.Arranca()); }

  TForm1& f() { return *e.form; }
  falsos::FalsoPlayer& p() { return e.player(); }
  // The record toggle is read for both its checked state (armed or not) and its enabled state
  // (whether the user may press it now).
  QToolButton& grabar() { return *e.vista.sbSaveWAV(); }
  QToolButton& reproducirToma() { return *e.vista.sbPlayWAV(); }

  // The record button clicked: it changes its down state, then the controller reacts.
  void PulsaGrabar(std::optional<std::string> archivo = std::nullopt) {
    // An answer for the save dialog is queued only when the press will check the button; a release
    // asks nothing. PulsaGrabar(Toma()) on an unchecked button queues the take's path,
    // PulsaGrabar() with no argument queues std::nullopt, which stands for a cancelled dialog.
    if (!grabar().isChecked()) e.dialogos.archivosGuardar.push_back(std::move(archivo));
    // The down state flips before SaveWAV runs, so the controller sees the button as a real click
    // leaves it; RecordWithoutASongSpringsBack relies on this to watch the controller undo a press
    // it cannot honour.
    grabar().setChecked(!grabar().isChecked());
    f().SaveWAV();
  }
  // Selects the title item `i` as the user would.
  void EligeTitulo(int i) {
    // Moving the combo's index alone loads nothing; SeleccionaTitulo is the reaction to the user's
    // choice, so both steps are needed to reproduce it.
    e.vista.cboTitulos()->setCurrentIndex(i);
    f().SeleccionaTitulo();
  }
  // The take lives in the environment's folder; the same string answers the save dialog and is
  // matched inside the player's call log.
  std::string Toma() const { return e.Carpeta() + "toma.wav"; }
  // What the information line shows over one round of its turns, wherever the round stood.
  std::set<std::string> TurnosDeLaLineaDeInformacion() {
    // The line rotates through three texts, one per tmrInfoTimer call; the current text is
    // recorded before each turn, so the set holds all three whichever turn the line was on when
    // this started.
    std::set<std::string> vistos;
    for (int turno = 0; turno < 3; ++turno) {
      vistos.insert(e.vista.info);
      f().tmrInfoTimer();
    }
    return vistos;
  }

  EntornoControlador e;
};

// A fresh start chooses the languages classification, letter 'A' and its first song, loads that
// same entry, and stays stopped.
TEST_F(Estados, StartUpLoadsTheFirstSongOfTheLanguagesClassificationWithoutPlaying) {
  EXPECT_EQ(e.vista.cboClasificacion()->currentText().toStdString(), e.idiomas.DameTexto("EN"));
  ASSERT_NE(f().Cancion(), nullptr);
  EXPECT_EQ(f().LetraActual(), 'A');
  EXPECT_NE(f().ArchivoCargado(), nullptr);
  EXPECT_EQ(f().ArchivoCargado(), f().ArchivoSeleccionado());
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
  EXPECT_EQ(e.vista.estado, "STOP");
  // No Reproduce(true) call on the fake player proves that start-up never began playback.
  EXPECT_EQ(p().Cuenta("Reproduce(true)"), 0);
  // The 5 ms tick runs only while a song plays, while the information line's timer runs from
  // start-up to rotate its texts.
  EXPECT_FALSE(f().Timer1.isActive());
  EXPECT_TRUE(f().tmrInfo.isActive());
  // Intervals: information line every 3000 ms, playback tick every 5 ms with a precise timer,
  // channel mute refresh every 50 ms.
  EXPECT_EQ(f().tmrInfo.interval(), 3000);
  EXPECT_EQ(f().Timer1.interval(), 5);
  EXPECT_EQ(f().Timer1.timerType(), Qt::PreciseTimer);
  EXPECT_EQ(f().tmrCanales.interval(), 50);
  EXPECT_EQ(e.vista.numeroCancion, std::to_string(f().NumeroSeleccionado()));
  EXPECT_EQ(e.vista.titulo, "Vocalindorex : " + e.vista.cboTitulos()->currentText().toStdString());
  EXPECT_EQ(e.vista.tono, 0);
  EXPECT_EQ(e.vista.tempo, 100);
  EXPECT_EQ(e.vista.volumenVoz, 1000);
  // Replay of a take stays disabled at start-up because no take exists yet.
  EXPECT_FALSE(reproducirToma().isEnabled());
}

TEST_F(Estados, PlayStopAndStopTwice) {
  f().PlayCancion();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoPlay);
  EXPECT_EQ(e.vista.estado, "PLAY");
  EXPECT_EQ(e.vista.colorEstado, kColorEstadoVerde);
  // Recording cannot be armed during a plain play, so the record button is disabled until the
  // stop.
  EXPECT_FALSE(grabar().isEnabled());
  EXPECT_TRUE(f().tmrCanales.isActive());
  EXPECT_TRUE(f().Timer1.isActive());
  // The view's play preparation must run exactly once per play; the matching stop preparation is
  // checked after StopCancion.
  EXPECT_EQ(e.vista.preparaPlay, 1);
  EXPECT_EQ(p().cancion, f().Cancion());

  f().StopCancion();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
  EXPECT_TRUE(grabar().isEnabled());
  EXPECT_FALSE(f().tmrCanales.isActive());
  EXPECT_FALSE(f().Timer1.isActive());
  EXPECT_EQ(e.vista.preparaStop, 1);
  // A second stop must be a no-op: the player's Detiene count and the view's stop preparation
  // count both stay where the first stop left them.
  const int detiene = p().Cuenta("Detiene");
  f().StopCancion();
  EXPECT_EQ(p().Cuenta("Detiene"), detiene);
  EXPECT_EQ(e.vista.preparaStop, 1);
}

// Play during play restarts the song: the player is asked to open and start it a second time, and
// the state stays PLAY.
TEST_F(Estados, PlayWhilePlayingRestartsFromTheBeginning) {
  f().PlayCancion();
  f().PlayCancion();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoPlay);
  EXPECT_EQ(p().Cuenta("AbreCancion"), 2);
  EXPECT_EQ(p().Cuenta("Reproduce(true)"), 2);
}

TEST_F(Estados, TheRecordingsSaveDialogNamesItsFileTypeInTheLanguage) {
  for (const char* idioma : {"EN", "DE", "HU", "ES"}) {
    e.idiomas.PonIdiomaActual(idioma);
    // Each press here is cancelled, so only the dialog's request is recorded and the button must
    // come back up.
    PulsaGrabar();  // cancelled
    ASSERT_FALSE(e.dialogos.peticionesGuardar.empty());
    EXPECT_EQ(e.dialogos.peticionesGuardar.back().filtro, e.idiomas.DameTexto("VT1") + " (*.wav)|*.wav") << idioma;
    EXPECT_FALSE(grabar().isChecked());
  }
  // Entry 1 is the German pass; the literal pins the translated file type independently of the
  // text table lookup above.
  EXPECT_EQ(e.dialogos.peticionesGuardar[1].filtro, "WAV-Dateien (*.wav)|*.wav");
}

TEST_F(Estados, RecordPlayStopReplayAndTheEndOfTheReplay) {
  // Arming with an answered dialog moves from STOP to STOP REC, shown in red, and hands the chosen
  // path to the player once.
  PulsaGrabar(Toma());
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStopRec);
  EXPECT_EQ(e.vista.estado, "STOP REC");
  EXPECT_EQ(e.vista.colorEstado, kColorEstadoRojo);
  ASSERT_EQ(e.dialogos.peticionesGuardar.size(), 1u);
  const auto& peticion = e.dialogos.peticionesGuardar[0];
  EXPECT_EQ(peticion.extension, "wav");
  // The dialog must ask before overwriting, and it proposes the song's WAV name in the user's song
  // folder.
  EXPECT_TRUE(peticion.preguntaSobrescribe);
  EXPECT_EQ(peticion.nombre, f().DameNombreWAV());
  EXPECT_EQ(peticion.carpeta, f().DameCarpetaMisCanciones());
  EXPECT_EQ(p().Cuenta("ActivaGrabacionWAV(true," + Toma() + ")"), 1);

  // Play while armed records: the state becomes REC, and the record button stays enabled so it can
  // be released mid-take.
  f().PlayCancion();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoRec);
  EXPECT_EQ(e.vista.estado, "REC");
  EXPECT_TRUE(grabar().isEnabled());

  // Stopping a recording saves exactly one take and enables its replay while staying armed.
  f().StopCancion();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStopRec);
  EXPECT_TRUE(reproducirToma().isEnabled());
  EXPECT_EQ(p().tomasGuardadas.size(), 1u);

  f().PlayWAV();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoPlayRec);
  EXPECT_EQ(e.vista.estado, "PLAY REC");
  // The replay's end, reported by the tick, returns to STOP REC rather than STOP, so the take
  // remains armed and replayable.
  p().terminada = true;
  f().Timer1Timer();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStopRec);
}

// Releasing record during REC saves the take and disarms; the following Play is plain and saves no
// further take.
TEST_F(Estados, ReleasingRecordDuringRecSavesTheTakeAndTheNextPlayDoesNotRecord) {
  PulsaGrabar(Toma());
  f().PlayCancion();
  PulsaGrabar();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
  EXPECT_FALSE(grabar().isChecked());
  EXPECT_EQ(p().tomasGuardadas.size(), 1u);
  EXPECT_FALSE(p().grabacionActiva);
  f().PlayCancion();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoPlay);
  f().StopCancion();
  EXPECT_EQ(p().tomasGuardadas.size(), 1u);
}

TEST_F(Estados, ReleasingRecordWhileArmedOrReplayingSwitchesRecordingOff) {
  // Both armed states are covered: armed only, and replaying a take already recorded; in each the
  // release must disarm and disable replay.
  for (bool replay : {false, true}) {
    SCOPED_TRACE(replay);
    PulsaGrabar(Toma());
    if (replay) {
      f().PlayCancion();
      f().StopCancion();
      f().PlayWAV();
      ASSERT_EQ(f().EstadoReproduccion(), kEstadoPlayRec);
    }
    PulsaGrabar();
    EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
    EXPECT_FALSE(p().grabacionActiva);
    EXPECT_FALSE(reproducirToma().isEnabled());
  }
}

// A cancelled save dialog leaves the state, the button and the player's recording all off.
TEST_F(Estados, CancelledSaveDialogLeavesRecordingOff) {
  PulsaGrabar(std::nullopt);
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
  EXPECT_FALSE(grabar().isChecked());
  EXPECT_FALSE(p().grabacionActiva);
}

TEST_F(Estados, LoadingAnotherSongStopsAndDisarms) {
  PulsaGrabar(Toma());
  // Counting titles before and after CambiaLetra('T', ...) makes sure the letter change really
  // loads another song rather than emptying the list.
  ASSERT_GT(e.vista.cboTitulos()->count(), 0);
  f().CambiaLetra('T', false);
  ASSERT_GT(e.vista.cboTitulos()->count(), 0);
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
  EXPECT_FALSE(grabar().isChecked());
  EXPECT_FALSE(p().grabacionActiva);
  EXPECT_FALSE(reproducirToma().isEnabled());
}

// A song end seen by the tick stops playback and stops the tick timer itself.
TEST_F(Estados, EndOfTheSongReportedByTheTickStops) {
  f().PlayCancion();
  p().terminada = true;
  f().Timer1Timer();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
  EXPECT_FALSE(f().Timer1.isActive());
}

// Choosing a title while playing only moves the selection: the playing song, its window title and
// the state stay. The next Play then loads the selection and plays it.
TEST_F(Estados, ChoosingATitleWhilePlayingChangesTheSelectionOnlyAndPlayThenSwitches) {
  f().PlayCancion();
  const std::string titulo = e.vista.titulo;
  TArchivoKar* sonando = f().Cancion();
  f().CambiaLetra('T', false);
  ASSERT_NE(f().ArchivoSeleccionado(), f().ArchivoCargado());
  EXPECT_EQ(f().Cancion(), sonando);
  EXPECT_EQ(e.vista.titulo, titulo);
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoPlay);
  f().PlayCancion();
  EXPECT_EQ(f().ArchivoSeleccionado(), f().ArchivoCargado());
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoPlay);
  EXPECT_EQ(p().cancion, f().Cancion());
}

// With no song loaded, a checked record button is unchecked again and no save dialog is opened.
TEST_F(Estados, RecordWithoutASongSpringsBack) {
  f().CierraCancion();
  ASSERT_EQ(f().Cancion(), nullptr);
  grabar().setChecked(true);
  f().SaveWAV();
  EXPECT_FALSE(grabar().isChecked());
  EXPECT_TRUE(e.dialogos.peticionesGuardar.empty());
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
}

// Built with false, the environment leaves Cancion null; Play then shows one message made of text
// table entries 26 and 23 and stays stopped.
TEST(EstadosSinCanciones, PlayWithoutASongSaysSo) {
  EntornoControlador e(false);
  ASSERT_TRUE(e.Arranca());
  e.form->PlayCancion();
  EXPECT_EQ(e.form->Cancion(), nullptr);
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto, e.form->DameTextoNumero(26));
  EXPECT_EQ(e.dialogos.mensajes[0].titulo, e.form->DameTextoNumero(23));
  EXPECT_EQ(e.dialogos.mensajes[0].banderas, 0x30u);
  EXPECT_EQ(e.form->EstadoReproduccion(), kEstadoStop);
}

// A chosen song whose file is gone is named, with the file, in the information line's tip and
// at Play (the line itself, too narrow for the sentence, gives in turns that the song cannot be
// played, why and its title); once the file is back, Play plays it without choosing it again.
TEST_F(Estados, ASongWhoseFileIsGoneIsNamedWhenChosenAndAtPlayAndPlaysOnceItIsBack) {
  const TArchivoInst* archivo = f().ArchivoSeleccionado();
  const auto ruta = archivo->RutaArchivo();
  // The file's bytes are kept so the same file can be written back later in this test.
  const auto datos = prueba::leeBytes(ruta);
  const std::string texto = "The file of song " + std::to_string(archivo->Numero) + " \"" +
                            archivo->DameNombreVisible() + "\" is missing: " + ruta.string();
  std::filesystem::remove(ruta);
  // Re-choosing the current index forces a load of the now missing file, which must leave no song
  // loaded and show no box yet.
  EligeTitulo(e.vista.cboTitulos()->currentIndex());
  EXPECT_EQ(f().Cancion(), nullptr);
  // The information line splits the report into three short turns, while the tooltip (vista.ruta)
  // carries the full sentence with the path.
  EXPECT_EQ(TurnosDeLaLineaDeInformacion(),
            (std::set<std::string>{"Song " + std::to_string(archivo->Numero) + " cannot be played:",
                                   "the file no longer exists", archivo->DameNombreVisible()}));
  EXPECT_EQ(e.vista.ruta, texto);
  EXPECT_TRUE(e.dialogos.mensajes.empty());

  // The box appears only at Play, with the same sentence as the tooltip; nothing starts playing.
  f().PlayCancion();
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto, texto);
  EXPECT_EQ(e.dialogos.mensajes[0].titulo, f().DameTextoNumero(23));
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
  EXPECT_EQ(p().Cuenta("Reproduce(true)"), 0);

  // Once the file is restored, Play loads the still selected entry without a new choice, and no
  // box appears.
  prueba::guardaBytes(ruta, datos);
  e.dialogos.mensajes.clear();
  f().PlayCancion();
  EXPECT_TRUE(e.dialogos.mensajes.empty());
  EXPECT_NE(f().Cancion(), nullptr);
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoPlay);
}

// A file system whose reads run out of memory while the test says so.
class ArchivosSinMemoria final : public plataforma::ArchivosSistemaReal {
 public:
  std::optional<std::vector<std::uint8_t>> Lee(const std::filesystem::path& ruta) override {
    // Throwing std::bad_alloc from Lee lets a read fail for memory exactly while sinMemoria is
    // set; otherwise reads pass to the real file system.
    if (sinMemoria) throw std::bad_alloc();
    return ArchivosSistemaReal::Lee(ruta);
  }
  bool sinMemoria = false;
};

class EstadosConArchivos : public Estados {
 protected:
  void SetUp() override {
    // The file system must be swapped in before the base SetUp, because start-up already reads
    // songs through it.
    auto archivos = std::make_unique<ArchivosSinMemoria>();
    // A raw pointer is kept because ownership of the object moves into the environment on the next
    // line.
    archivos_ = archivos.get();
    e.archivos = std::move(archivos);
    Estados::SetUp();
  }
  ArchivosSinMemoria* archivos_ = nullptr;
};

// A song the reader refuses for what it holds or for the memory is named at Play, with why, as
// one whose file is damaged, by the path the system uses; the information line gives the
// reason in its own shorter words, which fit it.
TEST_F(EstadosConArchivos, PlayOfASongTheReaderRefusesNamesItAndSaysWhy) {
  prueba::PistaSmf larga;
  // The second note waits 0x0FFFFFFF ticks, the largest delta a MIDI variable-length quantity
  // holds. At 96 ticks per quarter and the MIDI default of 500000 µs per quarter, that is
  // 268435455 / 96 × 0.5 s ≈ 1,398,101 s, far past four hours.
  larga.notaOn(0, 0, 60).notaOn(0x0FFFFFFF, 0, 62).fin();
  struct Caso {
    const char* nombre;
    std::optional<prueba::Bytes> datos;  // none: the same file, read without memory
    std::string motivo;
    std::string enLinea;
  } casos[] = {
      {"longer than any song", prueba::EscritorSmf().cabecera(0, 1, 96).pista(larga).datos(),
       "longer than 4 hours: no song lasts that long", "longer than 4 hours"},
      {"out of memory", std::nullopt, "there was not enough memory to read it", "not enough memory"},
      {"damaged", prueba::Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, "its MIDI data is damaged or cut short",
       "damaged MIDI data"},
      {"no header where the reader looks", prueba::Bytes(kInicioCabeceraCancion + 1, 'x'),
       "not a MIDI file (no MIDI header at its start)", "not a MIDI file"},
  };
  // The original bytes are reused for the memory case and keep the entry a real song between
  // cases.
  const auto ruta = f().ArchivoSeleccionado()->RutaArchivo();
  const auto original = prueba::leeBytes(ruta);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Closing first makes each Play read the file anew instead of reusing a song loaded by the
    // previous case.
    f().CierraCancion();
    prueba::guardaBytes(ruta, c.datos.value_or(original));
    // The read fails for memory only in the case without bytes, and the flag is cleared right
    // after Play so later reads in the loop succeed.
    archivos_->sinMemoria = !c.datos;
    e.dialogos.mensajes.clear();
    f().PlayCancion();
    archivos_->sinMemoria = false;
    EXPECT_EQ(f().Cancion(), nullptr);
    // The box names the file by its system path and gives the long reason in parentheses; the
    // information line gives the short reason instead.
    const std::string sentencia = "The song " + ruta.string() + " cannot be played (" + c.motivo + ").";
    ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
    EXPECT_EQ(e.dialogos.mensajes[0].texto, sentencia);
    EXPECT_EQ(e.dialogos.mensajes[0].titulo, f().DameTextoNumero(23));
    EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
    EXPECT_EQ(p().Cuenta("Reproduce(true)"), 0);
    EXPECT_EQ(TurnosDeLaLineaDeInformacion(),
              (std::set<std::string>{"Song " + std::to_string(f().ArchivoCargado()->Numero) + " cannot be played:",
                                     c.enLinea, f().ArchivoCargado()->DameNombreVisible()}));
    EXPECT_EQ(e.vista.ruta, sentencia);
  }
}

// "025" holds "%s": the path replaces it as text, so a path with format characters is shown
// as it is.
TEST_F(Estados, AFileThePlayerCannotOpenIsNamedInTheMessage) {
  // With the player refusing to open the song, Play must name the file in the box and never start
  // playback.
  p().abreBien = false;
  f().PlayCancion();
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  const std::string& texto = e.dialogos.mensajes[0].texto;
  const std::string plantilla = f().DameTextoNumero(25);
  // The expected text is built by cutting the template at "%s" and concatenating the shown path,
  // so a path containing '%' compares literally.
  const auto hueco = plantilla.find("%s");
  ASSERT_NE(hueco, std::string::npos);
  EXPECT_EQ(texto, plantilla.substr(0, hueco) + f().ArchivoCargado()->RutaMostrada() +
                       plantilla.substr(hueco + 2));
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoPlay);
  EXPECT_EQ(p().Cuenta("Reproduce(true)"), 0);
}

// Without a microphone, an armed take cannot start: the play goes on as a plain PLAY, record comes
// unchecked and disabled, one warning from the player is shown, and after the stop there is no
// take to replay.
TEST_F(Estados, ATakeThatCannotStartPlaysAsAPlainPlay) {
  p().hayMicrofono = false;
  PulsaGrabar(Toma());
  f().PlayCancion();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoPlay);
  EXPECT_EQ(e.vista.estado, "PLAY");
  EXPECT_FALSE(grabar().isChecked());
  EXPECT_FALSE(grabar().isEnabled());
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);  // the player's warning
  EXPECT_EQ(e.dialogos.mensajes[0].texto, "The recording could not start: no capture device");
  EXPECT_EQ(e.dialogos.mensajes[0].titulo, "Voice recording");
  f().StopCancion();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
  EXPECT_FALSE(reproducirToma().isEnabled());
}

TEST_F(Estados, AVoiceTrackThatCannotPlayIsNamedInTheLanguageAndTheSongPlays) {
  using T = GrabadorWav::TipoAviso;
  struct Caso {
    const char* idioma;
    T tipo;
    const char* detalle;  // what the player gives
    const char* texto;
  };
  // The decoder's own words follow the file as they are; this system's reasons are worded.
  for (const auto& [idioma, tipo, detalle, texto] :
       {Caso{"EN", T::PistaVoz, "toma.mp3: Invalid data found", "Voice track: toma.mp3: Invalid data found"},
        Caso{"DE", T::PistaVoz, "toma.mp3: Invalid data found", "Stimmspur: toma.mp3: Invalid data found"},
        Caso{"ES", T::PistaVoz, "toma.mp3: Invalid data found", "Pista de voz: toma.mp3: Invalid data found"},
        Caso{"EN", T::PistaVozSinSonido, "toma.mp3", "Voice track: toma.mp3: it holds no sound that can be played"},
        Caso{"HU", T::PistaVozSinSonido, "toma.mp3", "Hangsáv: toma.mp3: nem tartalmaz lejátszható hangot"},
        Caso{"FR", T::PistaVozNoEsArchivo, "/dev/zero",
             "Piste vocale : /dev/zero : ce n'est pas un fichier son mais un tube ou un périphérique"}}) {
    SCOPED_TRACE(idioma);
    // The fake player reports the voice track failure with this detail and kind during Play; the
    // song still plays, and the box is always captioned "Voz".
    p().errorVoz = detalle;
    p().tipoVoz = tipo;
    e.idiomas.PonIdiomaActual(idioma);
    e.dialogos.mensajes.clear();
    f().PlayCancion();
    ASSERT_EQ(e.dialogos.mensajes.size(), 1u) << idioma;
    EXPECT_EQ(e.dialogos.mensajes[0].texto, texto);
    EXPECT_EQ(e.dialogos.mensajes[0].titulo, "Voz");
    EXPECT_EQ(f().EstadoReproduccion(), kEstadoPlay);
    f().StopCancion();
  }
}

// The recorder's boxes say what failed (a take that did not start, one not saved, a quality not
// changed) under a caption of their own, whatever device command the player names; the output
// device's boxes bear the synthesizer's, as the start-up question does. This system's own
// reasons are worded, the system's words are shown as they are.
TEST_F(Estados, RecorderAndOutputDeviceWarningsAreToldInTheLanguage) {
  using G = GrabadorWav;
  using T = G::TipoAviso;
  struct Caso {
    const char* idioma;
    T tipo;
    const char* titulo;   // what the player gives
    const char* detalle;  // what the player gives
    const char* texto;
    const char* caption;  // of the box
    // The error number defaults to 0, so only the cases of a take not written need to give one.
    int error = 0;        // what the player gives: the system's error number of a take not written
  };
  for (const auto& [idioma, tipo, titulo, detalle, texto, caption, error] :
       {Caso{"EN", T::DispositivoAudio, "", "Device busy", "The sound device could not be opened again: Device busy",
             "MIDI synthesizer"},
        Caso{"DE", T::DispositivoAudio, "", "Device busy",
             "Das Audiogerät konnte nicht wieder geöffnet werden: Device busy", "MIDI-Synthesizer"},
        Caso{"HU", T::DispositivoAudio, "", "Device busy", "A hangeszközt nem sikerült újra megnyitni: Device busy",
             "MIDI-szintetizátor"},
        Caso{"EN", T::DispositivoSinRespuesta, "", "5",
             "The sound device could not be opened again: the sound server did not answer within 5 seconds",
             "MIDI synthesizer"},
        Caso{"FR", T::DispositivoSinRespuesta, "", "5",
             "Le périphérique audio n'a pas pu être rouvert : le serveur de son n'a pas répondu en 5 secondes",
             "Synthétiseur MIDI"},
        Caso{"EN", T::Grabacion, G::kOrdenAbre, "Device busy", "The recording could not start: Device busy",
             "Voice recording"},
        Caso{"EN", T::GrabacionSinRespuesta, G::kOrdenAbre, "5",
             "The recording could not start: the sound server did not answer within 5 seconds", "Voice recording"},
        Caso{"DE", T::GrabacionSinRespuesta, G::kOrdenAbre, "5",
             "Die Aufnahme konnte nicht gestartet werden: der Tonserver hat nicht innerhalb von 5 Sekunden "
             "geantwortet",
             "Stimmaufnahme"},
        Caso{"EN", T::GrabacionSinDispositivo, G::kOrdenAbre, "", "The recording could not start: there is no recording device",
             "Voice recording"},
        Caso{"DE", T::GrabacionSinDispositivo, G::kOrdenFormato, "",
             "Die Aufnahmequalität konnte nicht geändert werden: kein Aufnahmegerät vorhanden", "Stimmaufnahme"},
        Caso{"FR", T::GrabacionSinMemoria, G::kOrdenGraba, "",
             "L'enregistrement n'a pas pu démarrer : mémoire insuffisante pour l'enregistrement",
             "Enregistrement de la voix"},
        Caso{"EN", T::Grabacion, G::kOrdenGuarda, "/tmp/toma.wav: No space left on device",
             "The recording could not be saved: /tmp/toma.wav: No space left on device", "Voice recording"},
        Caso{"DE", T::GrabacionNoEscrita, G::kOrdenGuarda, "/mnt/toma.wav",
             "Die Aufnahme konnte nicht gespeichert werden: /mnt/toma.wav: es liegt auf einem schreibgeschützten "
             "Datenträger",
             "Stimmaufnahme", EROFS},
        Caso{"EN", T::GrabacionNoEscrita, G::kOrdenGuarda, "/tmp/toma.wav",
             "The recording could not be saved: /tmp/toma.wav: you have no permission to write that file or its "
             "folder",
             "Voice recording", EACCES},
        Caso{"HU", T::GrabacionNoEscrita, G::kOrdenGuarda, "/tmp/toma.wav",
             "A felvételt nem sikerült menteni: /tmp/toma.wav: a lemez megtelt", "Hangfelvétel", ENOSPC},
        Caso{"DE", T::GrabacionNoEscrita, G::kOrdenGuarda, "/tmp/toma.wav",
             "Die Aufnahme konnte nicht gespeichert werden: /tmp/toma.wav: der Datenträger meldete einen "
             "Ein-/Ausgabefehler",
             "Stimmaufnahme", EIO},
        Caso{"HU", T::GrabacionNoEscrita, G::kOrdenGuarda, "/tmp/toma.wav",
             "A felvételt nem sikerült menteni: /tmp/toma.wav: a lemez be- és kimeneti hibát jelzett", "Hangfelvétel",
             EIO},
        Caso{"EN", T::GrabacionSinNombre, G::kOrdenGuarda, "",
             "The recording could not be saved: there is no file name for the recording", "Voice recording"},
        Caso{"NL", T::GrabacionSinNombre, G::kOrdenGuarda, "",
             "De opname kon niet worden opgeslagen: er is geen bestandsnaam voor de opname", "Stemopname"},
        Caso{"EN", T::GrabacionDemasiadoLarga, G::kOrdenGuarda, "/tmp/toma.wav",
             "The recording could not be saved: /tmp/toma.wav: the recording is too long for a WAV file",
             "Voice recording"},
        Caso{"IT", T::GrabacionDemasiadoLarga, G::kOrdenGuarda, "/tmp/toma.wav",
             "Non è stato possibile salvare la registrazione: /tmp/toma.wav: la registrazione è troppo lunga per "
             "un file WAV",
             "Registrazione della voce"}}) {
    SCOPED_TRACE(std::string(idioma) + " " + titulo + " " + texto);
    e.idiomas.PonIdiomaActual(idioma);
    e.dialogos.mensajes.clear();
    // The warning callback must have been installed on the player at start-up; it is called
    // directly, as the player would call it.
    ASSERT_TRUE(p().aviso);
    p().aviso(tipo, titulo, detalle, error);
    ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
    EXPECT_EQ(e.dialogos.mensajes[0].texto, texto);
    EXPECT_EQ(e.dialogos.mensajes[0].titulo, caption);
    // Every warning box here must carry the same flags, whatever the kind of warning.
    EXPECT_EQ(e.dialogos.mensajes[0].banderas, 0x30u);
  }
}

// An output device found lost on a tick is told once that tick is over (it then stops the
// song), in the language, under the synthesizer's caption.
TEST_F(Estados, AnOutputDeviceLostDuringPlaybackIsToldAfterTheTick) {
  for (const char* idioma : {"EN", "PT"}) {
    SCOPED_TRACE(idioma);
    e.idiomas.PonIdiomaActual(idioma);
    e.dialogos.mensajes.clear();
    // A lost output device is not told inside the call; the box must come later from the event
    // loop.
    p().aviso(GrabadorWav::TipoAviso::DispositivoPerdido, "", "", 0);
    EXPECT_TRUE(e.dialogos.mensajes.empty());
    // The loop pumps events for at most 500 × 20 ms = 10 s, stopping as soon as a message arrives.
    for (int i = 0; i < 500 && e.dialogos.mensajes.empty(); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
    EXPECT_EQ(e.dialogos.mensajes[0].texto, e.idiomas.DameTexto("WS1"));
    EXPECT_EQ(e.dialogos.mensajes[0].titulo, e.idiomas.DameTexto("008"));
    EXPECT_EQ(e.dialogos.mensajes[0].banderas, 0x30u);
  }
}

TEST_F(Estados, ATakeThatCannotBeSavedIsNotOfferedForReplay) {
  // When the player fails to save, the stop leaves the controller stopped and disarmed with no
  // replay, and the last box is captioned by text WG1.
  p().guardaBien = false;
  PulsaGrabar(Toma());
  f().PlayCancion();
  f().StopCancion();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
  EXPECT_FALSE(grabar().isChecked());
  EXPECT_FALSE(reproducirToma().isEnabled());
  ASSERT_FALSE(e.dialogos.mensajes.empty());
  EXPECT_EQ(e.dialogos.mensajes.back().titulo, e.idiomas.DameTexto("WG1"));
}

TEST_F(Estados, WavNameBlanksEveryCharacterAFileNameCannotHold) {
  TArchivoInst* archivo = f().ArchivoCargado();
  ASSERT_NE(archivo, nullptr);
  archivo->TituloUsuario = "a\\b/c:d*e?f\"g<h>i|j.k";
  // With file names switched off, the expected result shows the WAV name taken from TituloUsuario.
  e.form->Repositorio()->PonUsaNombresArchivo(false);
  EXPECT_EQ(f().DameNombreWAV(), "a b c d e f g h i j k.wav");
}

TEST_F(Estados, QualityHints) {
  const char* pistas[] = {"44.100 Hz ; 16 bit ; 172 Kb/s.", "22.050 Hz ; 16 bit ;  86 Kb/s.",
                          "11.025 Hz ; 16 bit ;  43 Kb/s."};
  // Going 2, 1, 0 changes the index on every step; each hint halves the rate of the one before,
  // 172, 86 and 43 Kb/s, and the index is passed to the player.
  for (int i : {2, 1, 0}) {
    e.vista.cbCalidadWAV()->setCurrentIndex(i);
    f().CambiaCalidadWAV(i);
    EXPECT_EQ(e.vista.cbCalidadWAV()->toolTip().toStdString(), pistas[i]);
    EXPECT_EQ(p().calidad, i);
  }
}

// ---- The tick

TEST_F(Estados, TickWritesLabelsOnlyWhenTheirValuesChange) {
  f().PlayCancion();
  e.vista.compases.clear();
  e.vista.tiempos.clear();
  p().posicionMs = 1500;
  p().longitudMs = 185000;
  p().posicionBarra = 770;
  p().tempo = 120.0f;
  // At 50 % of the player's tempo of 120, the bar label shows 60; 1500 ms shows as 1 whole second
  // next to the 185000 ms length.
  f().CambiaTempo(50);
  f().Timer1Timer();
  // The second tick sees the same values, so both label logs must still hold a single entry.
  f().Timer1Timer();
  ASSERT_EQ(e.vista.compases.size(), 1u);
  EXPECT_EQ(e.vista.compases[0], (std::array<int, 4>{60, 1, 1, 4}));
  ASSERT_EQ(e.vista.tiempos.size(), 1u);
  EXPECT_EQ(e.vista.tiempos[0], (std::array<int, 2>{185000, 1}));
  EXPECT_EQ(e.vista.posicion, 77);
  // Only the beat changes, so the new entry carries 2 in its beat slot and -1 in every field left
  // unwritten.
  p().pulso = 2;
  f().Timer1Timer();
  ASSERT_EQ(e.vista.compases.size(), 2u);
  EXPECT_EQ(e.vista.compases[1], (std::array<int, 4>{-1, -1, 2, -1}));
  // Past the length, the elapsed time stays at the length.
  p().posicionMs = 200000;
  f().Timer1Timer();
  EXPECT_EQ(e.vista.tiempos.back(), (std::array<int, 2>{185000, 185}));
}

// At position zero, neither the bar labels nor the time label are written; only the progress bar
// moves, counted once by the view.
TEST_F(Estados, AtPositionZeroOnlyTheProgressBarMoves) {
  f().PlayCancion();
  e.vista.compases.clear();
  e.vista.tiempos.clear();
  const int posiciones = e.vista.posiciones;
  p().posicionMs = 0;
  f().Timer1Timer();
  EXPECT_TRUE(e.vista.compases.empty());
  EXPECT_TRUE(e.vista.tiempos.empty());
  EXPECT_EQ(e.vista.posiciones, posiciones + 1);
}

TEST_F(Estados, LoadingResetsTheMarkersSoTheFirstTickWritesThem) {
  // The first song's tick at 500 ms writes 0 elapsed seconds. After loading another song, the same
  // value at 500 ms must be written again, which only happens if loading resets the remembered
  // values.
  p().posicionMs = 500;
  f().PlayCancion();
  f().Timer1Timer();
  f().StopCancion();
  f().CambiaLetra('T', false);
  e.vista.tiempos.clear();
  f().PlayCancion();
  f().Timer1Timer();
  ASSERT_EQ(e.vista.tiempos.size(), 1u);
  EXPECT_EQ(e.vista.tiempos[0][1], 0);
}

// After a song ends, the time shows the length of the song chosen next (by its tempo map, as an
// independent reader has it), or none for one that cannot be played, not the time of the song
// before.
TEST_F(Estados, ASongChosenAfterOneEndedShowsItsOwnLength) {
  // Position equal to length shows 110000 ms and 110 s before the end is reported.
  p().posicionMs = p().longitudMs = 110000;
  f().PlayCancion();
  f().Timer1Timer();
  ASSERT_EQ(e.vista.tiempos.back(), (std::array<int, 2>{110000, 110}));
  p().terminada = true;
  f().Timer1Timer();
  ASSERT_EQ(f().EstadoReproduccion(), kEstadoStop);

  ASSERT_GE(e.vista.cboTitulos()->count(), 2);
  EligeTitulo(1);
  const auto ruta = f().ArchivoSeleccionado()->RutaArchivo();
  // MidiTimeTable reads the newly chosen file on its own; the length label must equal its maxms()
  // with 0 elapsed seconds.
  MidiTimeTable tabla(ruta.c_str());
  ASSERT_TRUE(tabla.read());
  // Requiring more than 1000 ms keeps a tiny or empty length from passing the comparison by
  // chance.
  ASSERT_GT(tabla.maxms(), 1000u);
  EXPECT_EQ(e.vista.tiempos.back(), (std::array<int, 2>{static_cast<int>(tabla.maxms()), 0}));

  std::filesystem::remove(f().ArchivoSeleccionado()->RutaArchivo());
  // Choosing title 0 and then 1 again forces a reload of the song whose file was just removed;
  // that song cannot load, so the time shows 0 and 0.
  EligeTitulo(0);
  EligeTitulo(1);
  ASSERT_EQ(f().Cancion(), nullptr);
  EXPECT_EQ(e.vista.tiempos.back(), (std::array<int, 2>{0, 0}));
}

TEST_F(Estados, TheTickDoesNotRunInsideItself) {
  f().PlayCancion();
  // The player's hook calls the tick from inside a tick; the player counts one tick, so the inner
  // call did nothing.
  p().dentroDeTick = [&] { f().Timer1Timer(); };
  f().Timer1Timer();
  EXPECT_EQ(p().ticks, 1);
}

// Preparing the largest songs within the bound takes a second or more.
TEST_F(Estados, ThePlayPreparesTheSongUnderTheBusyCursorWhetherItOpensOrNot) {
  for (bool abre : {true, false}) {
    SCOPED_TRACE(abre);
    bool ocupado = false;
    p().abreBien = abre;
    // The hook checks the cursor while the player opens the song; a wait cursor must be up in both
    // outcomes and removed once Play returns.
    p().dentroDeAbreCancion = [&] {
      const QCursor* cursor = QGuiApplication::overrideCursor();
      ocupado = cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    };
    f().PlayCancion();
    EXPECT_TRUE(ocupado);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

// ---- Handlers run inside play start

TEST_F(Estados, StopInsidePlayStartStopsOnceTheStartIsOver) {
  for (bool enReproduce : {false, true}) {
    SCOPED_TRACE(enReproduce);
    // A stop asked from inside the start is held back: the state is not yet stopped inside the
    // hook, but after Play returns it is, with both timers off.
    auto detener = [&] {
      f().StopCancion();
      EXPECT_NE(f().EstadoReproduccion(), kEstadoStop);  // not yet
    };
    (enReproduce ? p().dentroDeReproduce : p().dentroDeAbreCancion) = detener;
    f().PlayCancion();
    EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
    EXPECT_FALSE(p().reproduciendo);
    EXPECT_FALSE(f().Timer1.isActive());
    EXPECT_FALSE(f().tmrCanales.isActive());
  }
}

TEST_F(Estados, TitleChangeInsidePlayStartNeverClosesTheSongBeingStarted) {
  TArchivoKar* iniciada = f().Cancion();
  // A letter change during the start moves only the selection; the song being started stays
  // loaded, is the one handed to the player, and plays.
  p().dentroDeAbreCancion = [&] { f().CambiaLetra('T', false); };
  f().PlayCancion();
  EXPECT_EQ(f().Cancion(), iniciada);
  EXPECT_EQ(p().cancion, iniciada);
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoPlay);
  EXPECT_NE(f().ArchivoSeleccionado(), f().ArchivoCargado());
}

TEST_F(Estados, ClosingTheSongInsidePlayStartStopsAndClosesItAfterwards) {
  // Closing inside the start keeps the song until the start is over, then stops and closes it,
  // leaving no song on either side.
  p().dentroDeReproduce = [&] {
    f().CierraCancion();
    EXPECT_NE(f().Cancion(), nullptr);
  };
  f().PlayCancion();
  EXPECT_EQ(f().Cancion(), nullptr);
  EXPECT_EQ(p().cancion, nullptr);
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
  EXPECT_FALSE(p().reproduciendo);
}

TEST_F(Estados, ClosingTheWindowInsidePlayStartShutsDownAfterwards) {
  // Finaliza inside the start is carried out afterwards: the form is finalized, its player gone,
  // and config.dat written to the environment's folder.
  p().dentroDeAbreCancion = [&] { f().Finaliza(); };
  f().PlayCancion();
  EXPECT_TRUE(f().Finalizado());
  EXPECT_EQ(f().Player(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(e.carpeta / "config.dat"));
}

// A stop or a close left for the start's end that fails is told from the event loop, once the
// play has returned; the controller goes on.
TEST_F(Estados, AFailureOfAStopOrACloseLeftForTheStartsEndIsShownAfterIt) {
  // falla refers to the player's own hook member, so the hook installed during the start is the
  // one consumed by the deferred stop or close.
  const struct {
    const char* caso;
    std::function<void()> pide;
    std::function<void()>& falla;
  } casos[] = {
      {"stop", [&] { f().StopCancion(); }, p().dentroDeDetiene},
      {"close of the song", [&] { f().CierraCancion(); }, p().dentroDeCierraCancion},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    e.dialogos.mensajes.clear();
    f().SeleccionaTitulo();
    // The request is made first and only then is the failing hook set, so the failure strikes only
    // when the held-back stop or close runs after the start.
    p().dentroDeReproduce = [&] {
      c.pide();
      c.falla = [] { throw std::runtime_error("device gone"); };
    };
    // No exception may escape Play, and no box appears until the event loop runs; EsperaHasta then
    // waits for the error box.
    EXPECT_NO_THROW(f().PlayCancion());
    EXPECT_FALSE(c.falla);  // it was run
    EXPECT_TRUE(e.dialogos.mensajes.empty());
    ASSERT_TRUE(instalacion_prueba::EsperaHasta([&] { return !e.dialogos.mensajes.empty(); }));
    EXPECT_EQ(e.dialogos.mensajes[0].texto, "device gone");
    EXPECT_EQ(e.dialogos.mensajes[0].banderas, plataforma::kMbOk | plataforma::kMbIconError);
    // Stopping after each case, and reselecting at the start of the loop, gives the close case a
    // loaded song again; the final Play shows the controller still plays.
    f().StopCancion();
    EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
  }
  f().SeleccionaTitulo();
  f().PlayCancion();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoPlay);
}

// A tick, a replay and a second Play asked during the start are all ignored: no tick counted, no
// take replayed, one start only.
TEST_F(Estados, TicksAndReplaysWaitWhileAPlayStarts) {
  p().dentroDeReproduce = [&] {
    f().Timer1Timer();
    f().PlayWAV();
    f().PlayCancion();
  };
  f().PlayCancion();
  EXPECT_EQ(p().ticks, 0);
  EXPECT_EQ(p().Cuenta("ReproduceGrabacion"), 0);
  EXPECT_EQ(p().Cuenta("Reproduce(true)"), 1);
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoPlay);
}

TEST_F(Estados, StopInsideTheWarningOfATakeThatCannotStart) {
  p().hayMicrofono = false;
  PulsaGrabar(Toma());
  // A stop asked inside the warning box for the take that could not start must still leave the
  // controller stopped with the player not playing.
  e.dialogos.dentroDeMensaje = [&] { f().StopCancion(); };
  f().PlayCancion();
  EXPECT_EQ(f().EstadoReproduccion(), kEstadoStop);
  EXPECT_FALSE(p().reproduciendo);
}

}  // namespace
