// The controller's configuration values, player creation with its port fallback and its five
// messages, the port change, and shutdown.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "ArchivosSistema.h"
#include "Config.h"
#include "GestorConfig.h"
#include "TArchivoInst.h"
#include "TRepositorio.h"
#include "TDebug.h"
#include "Texto.h"
#include "falsos_programa.h"

namespace {

using falsos::EntornoControlador;
using Sondeo = TFabricaPlayer::Sondeo;

// Looks up the GEN/KAR record that the tests edit in place. Callers dereference the result without
// a check, so they rely on a fresh environment's configuration holding that record.
TConfig* Kar(TGestorConfig& config) { return config.BuscaConfig("GEN", "KAR"); }

// The record as a fresh configuration file holds it, read back from the file written.
std::string ValorEscrito(const EntornoControlador& e, const std::string& clave) {
  // Reads config.dat back from disk, so the test sees only what shutdown wrote and not the live
  // configuration. The "<no file>" and "<no record>" markers make a missing write show up as a
  // plain mismatch in the assertion message.
  TGestorConfig leida(e.carpeta / "config.dat");
  if (!leida.LeeDeArchivo()) return "<no file>";
  const TConfig* kar = leida.BuscaConfig("GEN", "KAR");
  return kar != nullptr ? kar->DameValor(clave) : "<no record>";
}

// Only "0" turns file names off. A missing key, an empty value, other numbers (including
// negatives) and non-numeric text all keep file names on. In every case the player is still
// created.
TEST(ControladorConfiguracion, TitleModeFromStr) {
  struct Caso {
    const char* str;  // null: no key
    bool porNombre;
  };
  const Caso casos[] = {{nullptr, true}, {"", true}, {"0", false}, {"1", true}, {"7", true},
                        {"-3", true}, {"abc", true}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.str ? caso.str : "(missing)");
    EntornoControlador e;
    auto& kar = *Kar(e.config);
    // For the null case the record is replaced by one holding only PDX "Synth". STR is then absent
    // while the port is kept, so creation does not fall into the probe path.
    if (caso.str != nullptr) kar.PonValor("STR", caso.str);
    else e.config.EliminaConfig(&kar), e.config.AgregaConfig("GEN", "KAR").PonValor("PDX", "Synth");
    ASSERT_TRUE(e.CreaControlador());
    EXPECT_EQ(e.form->UsaNombresArchivo(), caso.porNombre);
    EXPECT_NE(e.form->Player(), nullptr);
  }
}

// Without the record, titles show and the port is probed exactly once. At shutdown Finaliza writes
// a new record holding STR "0", the probed port and the environment's language "EN".
TEST(ControladorConfiguracion, WithoutTheRecordTitlesShowAndTheDefaultPortIsProbedAndStored) {
  EntornoControlador e;
  e.config.EliminaConfig(Kar(e.config));
  ASSERT_TRUE(e.CreaControlador());
  EXPECT_FALSE(e.form->UsaNombresArchivo());
  EXPECT_EQ(e.fabrica.sondeos, 1);
  EXPECT_EQ(e.form->NombrePuertoMidi(), "Synth");
  e.form->Finaliza();
  EXPECT_EQ(ValorEscrito(e, "STR"), "0");
  EXPECT_EQ(ValorEscrito(e, "PDX"), "Synth");
  EXPECT_EQ(ValorEscrito(e, "IDI"), "EN");
}

// Numbers are padded to three digits before the lookup: 8 gives "008", 25 gives "025", and 123
// stays "123".
TEST(ControladorConfiguracion, NumberedTexts) {
  EntornoControlador e;
  ASSERT_TRUE(e.CreaControlador());
  EXPECT_EQ(e.form->DameTextoNumero(8), e.idiomas.DameTexto("008"));
  EXPECT_EQ(e.form->DameTextoNumero(25), e.idiomas.DameTexto("025"));
  EXPECT_EQ(e.form->DameTextoNumero(123), e.idiomas.DameTexto("123"));
}

// The trace list is set while the controller lives and is cleared by Finaliza, so nothing keeps
// pointing into a finished controller.
TEST(ControladorConfiguracion, FoldersOfTheLanguageAreMadeAndTheTraceListLent) {
  EntornoControlador e;
  ASSERT_TRUE(e.CreaControlador());
  EXPECT_TRUE(std::filesystem::is_directory(e.form->DameCarpetaMisCanciones()));
  EXPECT_TRUE(std::filesystem::is_directory(e.form->DameCarpetaVoces()));
  EXPECT_NE(Traza().Lista, nullptr);
  e.form->Finaliza();
  EXPECT_EQ(Traza().Lista, nullptr);
}

// ---- Player creation and the port

TEST(ControladorPuerto, AStoredPortThatIsGoneFallsBackToTheDefaultWithoutASecondEngine) {
  EntornoControlador e;
  // "Gone: 0" is not a port the fake factory knows. Creation falls back to the engine's default
  // "Synth" without probing (zero probes, one default request). Shutdown then stores the fallback
  // as PDX.
  Kar(e.config)->PonValor("PDX", "Gone: 0");
  ASSERT_TRUE(e.CreaControlador());
  EXPECT_EQ(e.form->NombrePuertoMidi(), "Synth");
  EXPECT_EQ(e.fabrica.sondeos, 0);
  EXPECT_EQ(e.fabrica.defectosDelMotor, 1);
  EXPECT_EQ(e.fabrica.puertoActual, "Synth");
  e.form->Finaliza();
  EXPECT_EQ(ValorEscrito(e, "PDX"), "Synth");
}

TEST(ControladorPuerto, TheStoredPortIsSelected) {
  EntornoControlador e;
  Kar(e.config)->PonValor("PDX", "Piano: 0");
  ASSERT_TRUE(e.CreaControlador());
  // Only the stored port is selected, and only once.
  EXPECT_EQ(e.fabrica.seleccionados, std::vector<std::string>{"Piano: 0"});
  EXPECT_EQ(e.form->NombrePuertoMidi(), "Piano: 0");
}

struct CasoFallo {
  const char* nombre;
  const char* pdx;  // stored port
  Sondeo sondeo;
  bool motorBien;
  std::string puertoDefectoMotor;
  // An empty text marks the DirectX question. Its text is DX05 and DX06 joined by a newline, and
  // its title is text "008".
  std::string texto;   // empty: the DirectX question
  std::string titulo;  // empty for the question: text "008"
  // The flags expected on the single message: 0x14 for the question cases, 16 for the error cases.
  unsigned banderas;
};

// Printed by its name: the bytewise default reads the padding, which valgrind reports.
void PrintTo(const CasoFallo& caso, std::ostream* salida) { *salida << caso.nombre; }

class ControladorFallos : public ::testing::TestWithParam<CasoFallo> {};

// Each case sets the stored port and the fake factory's probe and engine results. It then expects
// a failed start, no player, exactly one message and no configuration file after Finaliza.
TEST_P(ControladorFallos, EndTheStartUpWithTheirMessageAndNoPlayer) {
  const auto& caso = GetParam();
  EntornoControlador e;
  Kar(e.config)->PonValor("PDX", caso.pdx);
  e.fabrica.sondeo = caso.sondeo;
  e.fabrica.motorBien = caso.motorBien;
  e.fabrica.puertoDefectoMotor = caso.puertoDefectoMotor;
  // The question is answered No here; the Yes answer and its help page are covered by a separate
  // test.
  e.dialogos.respuestaMensaje = plataforma::kIdNo;
  // stderr is captured so the error texts can be checked and kept out of the test output.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(e.CreaControlador());
  const std::string errores = testing::internal::GetCapturedStderr();
  EXPECT_EQ(e.form->Player(), nullptr);
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  const auto& m = e.dialogos.mensajes[0];
  if (caso.texto.empty()) {
    EXPECT_EQ(m.texto, e.idiomas.DameTexto("DX05") + "\n" + e.idiomas.DameTexto("DX06"));
    EXPECT_EQ(m.titulo, e.idiomas.DameTexto("008"));
  } else {
    EXPECT_EQ(m.texto, caso.texto);
    EXPECT_EQ(m.titulo, caso.titulo);
    EXPECT_NE(errores.find(caso.texto), std::string::npos) << errores;
  }
  EXPECT_EQ(m.banderas, caso.banderas);
  // Nothing is written on this way out.
  e.form->Finaliza();
  // A start that failed must not write config.dat on shutdown.
  EXPECT_FALSE(std::filesystem::exists(e.carpeta / "config.dat"));
}

// The question comes two ways: from a probe with an empty stored port, or from an engine that
// fails on a stored port. Only the no-ports and no-default-port errors carry a title. A stored
// "Gone" port with an empty engine default gives the wrong-port error. The case's name becomes the
// test's name.
INSTANTIATE_TEST_SUITE_P(
    Mensajes, ControladorFallos,
    ::testing::Values(
        CasoFallo{"SinDirectXAlSondear", "", Sondeo::SinDirectX, true, "Synth", "", "", 0x14},
        CasoFallo{"Inicializando", "", Sondeo::ErrorInicio, true, "Synth",
                  "Error DirectX: Inicializando.", "", 16},
        CasoFallo{"SinPuertos", "", Sondeo::SinPuertos, true, "Synth",
                  "Error DirectX: No hay puertos.", "Vocalindorex", 16},
        CasoFallo{"SinPuertoPorDefecto", "", Sondeo::SinPuertoDefecto, true, "Synth",
                  "Error DirectX: No hay puerto por defecto", "Vocalindorex", 16},
        CasoFallo{"PuertoIncorrecto", "Gone", Sondeo::Bien, true, "",
                  "Error DirectX: Puerto incorrecto.", "", 16},
        CasoFallo{"SinDirectXConPuertoGuardado", "Synth", Sondeo::Bien, false, "Synth", "", "",
                  0x14}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ControladorPuerto, YesToTheDirectXQuestionOpensTheHelpPage) {
  EntornoControlador e;
  Kar(e.config)->PonValor("PDX", "");
  e.fabrica.sondeo = Sondeo::SinDirectX;
  e.dialogos.respuestaMensaje = plataforma::kIdYes;
  // The help page exists under web, so the single request the desktop fake receives can name the
  // file.
  std::filesystem::create_directories(e.carpeta / "web");
  std::ofstream(e.carpeta / "web" / "sintetizador_en.html") << "<html></html>";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(e.CreaControlador());
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(e.escritorio.peticiones.size(), 1u);
  EXPECT_NE(e.escritorio.peticiones[0].find("sintetizador_en.html"), std::string::npos);
}

// The synthesizer is there but cannot be heard because the sound output did not open: the
// question says so, with the reason and what to check, and keeps its choices, on both ways to it
// (the probe of a first start, the player's engine on a stored port). The library's words stay
// as they are; a sound server that did not answer is said in the language.
TEST(ControladorPuerto, ASilentSynthesizerIsBlamedOnTheSoundOutputThatDidNotOpen) {
  using E = plataforma::LineaDiagnostico::Etiqueta;
  // The same sound-output failure must reach the question both through the first-start probe and
  // through the player's engine on a stored port.
  const struct {
    const char* caso;
    const char* pdx;
    Sondeo sondeo;
    bool motorBien;
  } casos[] = {{"probe", "", Sondeo::SinDirectX, true}, {"player's engine", "Synth", Sondeo::Bien, false}};
  // An error label keeps the library's words unchanged in every language. A no-answer label with
  // "5" becomes a translated sentence that carries the seconds.
  const struct {
    plataforma::LineaDiagnostico fallo;
    const char* idioma;
    const char* motivo;
  } motivos[] = {
      {{E::Error, {"Connection refused"}}, "EN", "Connection refused"},
      {{E::Error, {"Connection refused"}}, "DE", "Connection refused"},
      {{E::SinRespuesta, {"5"}}, "EN", "the sound server did not answer within 5 seconds"},
      {{E::SinRespuesta, {"5"}}, "DE", "der Tonserver hat nicht innerhalb von 5 Sekunden geantwortet"},
  };
  for (const auto& c : casos) {
    for (const auto& [fallo, idioma, motivo] : motivos) {
      SCOPED_TRACE(std::string(c.caso) + " " + idioma + " " + motivo);
      EntornoControlador e(true, idioma);
      Kar(e.config)->PonValor("PDX", c.pdx);
      e.fabrica.sondeo = c.sondeo;
      e.fabrica.motorBien = c.motorBien;
      e.fabrica.falloSalida = fallo;
      e.dialogos.respuestaMensaje = plataforma::kIdYes;
      std::filesystem::create_directories(e.carpeta / "web");
      std::ofstream(e.carpeta / "web" / "sintetizador_en.html") << "<html></html>";
      testing::internal::CaptureStderr();
      EXPECT_FALSE(e.CreaControlador());
      const std::string errores = testing::internal::GetCapturedStderr();
      ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
      const auto& m = e.dialogos.mensajes[0];
      // The expected message is VS1 filled with the reason, then VS2, then DX06, one per line. The
      // DX05 line is replaced, which the next checks confirm.
      const std::string esperado = plataforma::RellenaHuecos(e.idiomas.DameTexto("VS1"), {motivo}) + "\n" +
                                   e.idiomas.DameTexto("VS2") + "\n" + e.idiomas.DameTexto("DX06");
      EXPECT_EQ(m.texto, esperado);
      EXPECT_NE(m.texto.find(motivo), std::string::npos);
      EXPECT_EQ(m.texto.find(e.idiomas.DameTexto("DX05")), std::string::npos);
      EXPECT_EQ(m.titulo, e.idiomas.DameTexto("008"));
      EXPECT_EQ(m.banderas, 0x14u);
      EXPECT_NE(errores.find(motivo), std::string::npos) << errores;
      EXPECT_EQ(e.escritorio.peticiones.size(), 1u);  // Yes still opens the help page
    }
  }
}

// A refused change puts "Synth" back silently. If the old port is refused too, one "Puerto
// incorrecto" message is shown, yet the name still reads "Synth". Once nothing is refused, the
// change succeeds.
TEST(ControladorPuerto, ARefusedPortChangePutsTheOldPortBack) {
  EntornoControlador e;
  ASSERT_TRUE(e.CreaControlador());
  e.fabrica.rechazaCambios = {"Piano: 0"};
  EXPECT_FALSE(e.form->CambiaPuertoMidi("Piano: 0"));
  EXPECT_EQ(e.form->NombrePuertoMidi(), "Synth");
  EXPECT_EQ(e.fabrica.puertoActual, "Synth");
  EXPECT_TRUE(e.dialogos.mensajes.empty());
  // When the old one is refused too, the user is told the player has no port.
  e.fabrica.rechazaCambios = {"Piano: 0", "Synth"};
  EXPECT_FALSE(e.form->CambiaPuertoMidi("Piano: 0"));
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto, "Error DirectX: Puerto incorrecto.");
  EXPECT_EQ(e.form->NombrePuertoMidi(), "Synth");
  e.fabrica.rechazaCambios.clear();
  EXPECT_TRUE(e.form->CambiaPuertoMidi("Piano: 0"));
  EXPECT_EQ(e.form->NombrePuertoMidi(), "Piano: 0");
}

// ---- The library at start

// A file system that notes, at each listing of the library's song folder, whether the busy
// cursor shows.
class CursorAlListar final : public plataforma::ArchivosSistemaReal {
 public:
  // Only listings of the folder named "canciones" are noted. The real listing is still returned so
  // the rebuild finds the songs.
  std::vector<plataforma::EntradaCarpeta> Lista(const std::filesystem::path& carpeta) override {
    if (carpeta.filename() == "canciones") {
      const QCursor* cursor = QGuiApplication::overrideCursor();
      ocupado.push_back(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
    }
    return ArchivosSistemaReal::Lista(carpeta);
  }
  // One entry per listing: true when the override cursor was the wait cursor at that moment.
  std::vector<bool> ocupado;
};

// A damaged index without a kept copy: the library is rebuilt from its folders under the busy
// cursor, and a box in the user's language says so, with the file set aside.
TEST(ControladorArranque, ADamagedIndexIsRebuiltUnderTheBusyCursorAndToldInTheUsersLanguage) {
  EntornoControlador e(true, "DE");
  // The bytes written here are only an unreadable index; the environment keeps no copy of it, so
  // the controller has to rebuild.
  prueba::guardaBytes(e.carpeta / "repositorio.dat", {'X', 'Y', 'Z', 0x01});
  auto archivos = std::make_unique<CursorAlListar>();
  // The reference is taken before ownership moves into the environment, and it stays valid while e
  // holds the file system.
  const CursorAlListar& vigilado = *archivos;
  e.archivos = std::move(archivos);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(e.CreaControlador());
  testing::internal::GetCapturedStderr();
  // At least one listing ran under the busy cursor, and afterwards no override cursor is left.
  EXPECT_NE(std::find(vigilado.ocupado.begin(), vigilado.ocupado.end(), true), vigilado.ocupado.end());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  const TRepositorio& repositorio = *e.form->Repositorio();
  const std::size_t canciones = repositorio.CuentaCanciones();
  EXPECT_GT(canciones, 0u);
  ASSERT_EQ(repositorio.Apartados().size(), 1u);
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  // The box joins WB1, filled with the song count, and WB2, filled with the set-aside file's path,
  // separated by a space.
  EXPECT_EQ(e.dialogos.mensajes[0].texto,
            plataforma::RellenaHuecos(e.idiomas.DameTexto("WB1"), {std::to_string(canciones)}) + " " +
                plataforma::RellenaHuecos(e.idiomas.DameTexto("WB2"), {repositorio.Apartados()[0].string()}));
  EXPECT_EQ(e.dialogos.mensajes[0].texto.rfind("Der Bibliotheksindex konnte nicht gelesen werden", 0), 0u);
  EXPECT_EQ(e.dialogos.mensajes[0].titulo, e.idiomas.DameTexto("023"));
}

// ---- Shutdown

TEST(ControladorCierre, ClosesTheSongBeforeWritingAndRunsOnce) {
  EntornoControlador e;
  ASSERT_TRUE(e.Arranca());
  e.form->PlayCancion();
  // The configuration file is removed first, so its reappearance marks the moment shutdown writes
  // it.
  const auto config = e.carpeta / "config.dat";
  std::filesystem::remove(config);
  bool cerradaAntes = false;
  // This runs inside the song's close and records whether config.dat was still absent at that
  // point.
  e.player().dentroDeCierraCancion = [&] { cerradaAntes = !std::filesystem::exists(config); };
  e.form->Finaliza();
  EXPECT_TRUE(cerradaAntes);  // config.dat was not written yet when the song was closed
  EXPECT_FALSE(e.form->Timer1.isActive());
  EXPECT_FALSE(e.form->tmrInfo.isActive());
  EXPECT_FALSE(e.form->tmrCanales.isActive());
  EXPECT_EQ(e.form->Player(), nullptr);
  EXPECT_EQ(e.form->Cancion(), nullptr);
  // The player's destruction is the last event recorded, and the song was closed somewhere before
  // it.
  const auto& h = *e.fabrica.historial;
  ASSERT_FALSE(h.empty());
  EXPECT_EQ(h.back(), "~FalsoPlayer");
  EXPECT_NE(std::find(h.begin(), h.end(), "CierraCancion"), h.end());
  ASSERT_TRUE(std::filesystem::exists(config));
  // A second Finaliza must not write again, so the file removed here stays absent.
  std::filesystem::remove(config);
  e.form->Finaliza();
  EXPECT_FALSE(std::filesystem::exists(config));
}

TEST(ControladorCierre, ClosingDuringARecordingKeepsTheTake) {
  EntornoControlador e;
  ASSERT_TRUE(e.Arranca());
  // The save dialog fake returns this name when SaveWAV asks, so starting playback enters the
  // recording state.
  e.dialogos.archivosGuardar.push_back(e.Carpeta() + "toma.wav");
  e.vista.sbSaveWAV()->setChecked(true);
  e.form->SaveWAV();
  e.form->PlayCancion();
  ASSERT_EQ(e.form->EstadoReproduccion(), kEstadoRec);
  e.form->Finaliza();
  const auto& h = *e.fabrica.historial;
  // Both iterators point into the same history, so the comparison shows the take was saved before
  // the player was destroyed.
  const auto toma = std::find(h.begin(), h.end(), "toma guardada");
  const auto fin = std::find(h.begin(), h.end(), "~FalsoPlayer");
  EXPECT_NE(toma, h.end());
  EXPECT_LT(toma, fin);
}

TEST(ControladorCierre, ClosingDuringARecordingThatCannotBeSavedSaysSo) {
  EntornoControlador e;
  ASSERT_TRUE(e.Arranca());
  e.dialogos.archivosGuardar.push_back(e.Carpeta() + "toma.wav");
  e.vista.sbSaveWAV()->setChecked(true);
  e.form->SaveWAV();
  e.form->PlayCancion();
  // Saving is set to fail only after the recording has started, so the failure is met at shutdown
  // and reported in a box titled "MCI_SAVE".
  e.player().guardaBien = false;
  e.form->Finaliza();
  ASSERT_FALSE(e.dialogos.mensajes.empty());
  EXPECT_EQ(e.dialogos.mensajes.back().titulo, "MCI_SAVE");
}

TEST(ControladorCierre, AFailedConfigurationWriteStillWritesTheLibrarysChanges) {
  EntornoControlador e;
  ASSERT_TRUE(e.Arranca());
  TArchivoInst* archivo = e.form->ArchivoCargado();
  ASSERT_NE(archivo, nullptr);
  e.form->CambiaTono(3);
  e.form->GuardaPropiedades();
  // The tone change saved as properties leaves pending library changes, which shutdown has to
  // write.
  ASSERT_GT(e.form->Repositorio()->Cambios, 0);
  const auto indice = e.carpeta / "repositorio.dat";
  std::filesystem::remove(indice);
  // config.dat cannot be written: a folder stands in its place.
  std::filesystem::create_directories(e.carpeta / "config.dat" / "x");
  // The failed configuration write is reported on stderr naming config.dat, and the index is still
  // written after it.
  testing::internal::CaptureStderr();
  e.form->Finaliza();
  const std::string errores = testing::internal::GetCapturedStderr();
  EXPECT_NE(errores.find("config.dat"), std::string::npos) << errores;
  EXPECT_TRUE(std::filesystem::is_regular_file(indice));
}

TEST(ControladorCierre, SettingsThatCannotBeWrittenAtShutdownAreAskedAboutUntilTheUserGivesUp) {
  EntornoControlador e;
  ASSERT_TRUE(e.Arranca());
  const auto config = e.carpeta / "config.dat";
  std::filesystem::remove(config);
  std::filesystem::create_directories(config / "x");
  // The second try finds room: the user freed it.
  e.dialogos.respuestasMensaje = {plataforma::kIdYes, plataforma::kIdYes};
  e.dialogos.dentroDeMensaje = [&] {
    e.dialogos.dentroDeMensaje = [&] { std::filesystem::remove_all(config); };
  };
  testing::internal::CaptureStderr();
  e.form->Finaliza();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(e.dialogos.mensajes.size(), 2u);
  for (const auto& m : e.dialogos.mensajes)
    EXPECT_EQ(m.texto, plataforma::RellenaHuecos(e.idiomas.DameTexto("WE8"), {config.string(), std::strerror(EISDIR)}));
  EXPECT_TRUE(std::filesystem::is_regular_file(config));
  // Once the retry succeeds, nothing is left unsaved.
  EXPECT_FALSE(e.form->SinGuardar());
}

TEST(ControladorCierre, AFailedLibraryWriteStillWritesTheConfiguration) {
  EntornoControlador e;
  ASSERT_TRUE(e.Arranca());
  e.form->GuardaPropiedades();
  ASSERT_GT(e.form->Repositorio()->Cambios, 0);
  // The library's index cannot be written: a folder stands in its place.
  std::filesystem::remove(e.carpeta / "repositorio.dat");
  // With the index blocked, the configuration is still written and the library's changes stay
  // pending.
  std::filesystem::create_directories(e.carpeta / "repositorio.dat" / "x");
  testing::internal::CaptureStderr();
  e.form->Finaliza();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ValorEscrito(e, "IDI"), "EN");
  EXPECT_TRUE(e.form->SinGuardar());
}

}  // namespace

namespace {

TEST(ControladorCierre, AControllerDestroyedWithoutShutdownReleasesButWritesNothing) {
  EntornoControlador e;
  ASSERT_TRUE(e.Arranca());
  e.form->GuardaPropiedades();
  std::filesystem::remove(e.carpeta / "repositorio.dat");
  // Destroying the controller without Finaliza writes neither file despite the pending changes,
  // yet it still clears the trace list and destroys the player.
  e.form.reset();
  EXPECT_FALSE(std::filesystem::exists(e.carpeta / "config.dat"));
  EXPECT_FALSE(std::filesystem::exists(e.carpeta / "repositorio.dat"));
  EXPECT_EQ(Traza().Lista, nullptr);
  EXPECT_EQ(e.fabrica.historial->back(), "~FalsoPlayer");
}

}  // namespace
