// The program's whole start-up and shutdown in this process, with the prompts, the desktop and
// the player replaced: the main window comes up with the controller complete, and its close
// ends the event loop after the configuration is written.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "KaraokePlayer.h"
#include "InstanciaUnica.h"
#include "Programa.h"
#include "falsos_programa.h"

namespace {

namespace fs = std::filesystem;

class ProgramaEnProceso : public ::testing::Test {
 protected:
  // The configuration already has the language chosen and the songs and language tables are in
  // place, so start-up runs through without prompting.
  void SetUp() override {
    falsos::AseguraAplicacion();
    falsos::SiembraCanciones(carpeta.ruta());
    fs::create_directories(carpeta / "run");
    fs::copy_file(VOCALINDOREX_IDIOMAS_DAT, carpeta / "idiomas.dat");
    // A configuration with the language chosen, so no chooser opens.
    TGestorConfig config(carpeta / "config.dat");
    auto& kar = config.AgregaConfig("GEN", "KAR");
    kar.PonValor("IDI", "EN");
    kar.PonValor("STR", "1");
    config.GuardaEnArchivo();
    // The earlier XDG_RUNTIME_DIR is saved, and TearDown restores it or unsets it, so the lock
    // goes to the temporary run folder only for this test.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr) runtimeAnterior = runtime;
    setenv("XDG_RUNTIME_DIR", (carpeta / "run").c_str(), 1);
  }
  void TearDown() override {
    if (runtimeAnterior) setenv("XDG_RUNTIME_DIR", runtimeAnterior->c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }
  // The fakes are passed by pointer, so the fixture members must outlive the run. The folders
  // object is owned by the environment.
  EntornoPrograma Entorno() {
    EntornoPrograma entorno;
    entorno.dialogos = &dialogos;
    entorno.escritorio = &escritorio;
    entorno.fabrica = &fabrica;
    entorno.carpetas = std::make_unique<falsos::CarpetasFijas>(carpeta.ruta());
    return entorno;
  }
  int Ejecuta(EntornoPrograma entorno) {
    // argv needs writable char pointers, hence a static array rather than a string literal.
    static char nombre[] = "vocalindorex";
    char* argv[] = {nombre, nullptr};
    return EjecutaVocalindorex(1, argv, std::move(entorno));
  }
  static std::string Lee(const fs::path& archivo) {
    std::ifstream f(archivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }

  prueba::CarpetaTemporal carpeta;
  falsos::DialogosGuion dialogos;
  falsos::EscritorioGrabado escritorio;
  falsos::FalsaFabricaPlayer fabrica;
  std::optional<std::string> runtimeAnterior;
};

TEST_F(ProgramaEnProceso, StartsWithTheWindowShownAndEndsWhenItIsClosed) {
  bool visto = false;
  auto entorno = Entorno();
  // Runs once the main window is up. The close is queued so that it happens from the event loop
  // after this callback returns, and the closed window then ends the loop.
  entorno.arrancado = [&](TForm1& controlador, QWidget& ventana) {
    visto = true;
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(ventana.objectName().toStdString(), "Form2");
    EXPECT_NE(controlador.Player(), nullptr);
    EXPECT_EQ(controlador.Vista()->Ventana(), &ventana);
    EXPECT_NE(controlador.Dialogos().frmDirectX, nullptr);
    EXPECT_NE(controlador.Dialogos().AboutBox, nullptr);
    EXPECT_EQ(controlador.NombrePuertoMidi(), "Synth");
    QMetaObject::invokeMethod(&ventana, &QWidget::close, Qt::QueuedConnection);
  };
  // Exit code 0, the probed port name in the configuration, and no message shown together mean
  // start-up and shutdown both ran to their end.
  EXPECT_EQ(Ejecuta(std::move(entorno)), 0);
  EXPECT_TRUE(visto);
  // The probed port was written at the end.
  EXPECT_NE(Lee(carpeta / "config.dat").find("Synth"), std::string::npos);
  EXPECT_TRUE(dialogos.mensajes.empty());
}

// SIGTERM closes the main window as the user would, also while a dialog is open on top.
TEST_F(ProgramaEnProceso, SigtermClosesCleanlyEvenWithADialogOpen) {
  bool dialogoTerminado = false;
  auto entorno = Entorno();
  entorno.arrancado = [&](TForm1&, QWidget& ventana) {
    // The zero-delay timer opens the dialog from the event loop, after the callback has returned.
    // SIGTERM is raised 100 ms later inside the dialog's nested loop. exec must still return and
    // the program must still write its configuration and exit with 0.
    QTimer::singleShot(0, &ventana, [&] {
      QDialog dialogo(&ventana);
      QTimer::singleShot(100, [] { std::raise(SIGTERM); });
      dialogo.exec();
      dialogoTerminado = true;
    });
  };
  EXPECT_EQ(Ejecuta(std::move(entorno)), 0);
  EXPECT_TRUE(dialogoTerminado);
  EXPECT_NE(Lee(carpeta / "config.dat").find("Synth"), std::string::npos);
}

TEST_F(ProgramaEnProceso, MissingLanguageTablesEndTheStartUpWithTheReason) {
  fs::remove(carpeta / "idiomas.dat");
  bool arrancado = false;
  auto entorno = Entorno();
  entorno.arrancado = [&](TForm1&, QWidget&) { arrancado = true; };
  // Standard error is captured so the reason can be checked; the window must never come up.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Ejecuta(std::move(entorno)), 0);
  const std::string errores = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(arrancado);
  EXPECT_NE(errores.find("idiomas.dat"), std::string::npos) << errores;
}

TEST_F(ProgramaEnProceso, APlayerThatCannotBeMadeEndsTheStartUpWithoutAWindowOrWrites) {
  // With a factory probe that finds no ports, exactly one message with that text is shown. The
  // configuration must stay byte for byte as it was, so nothing was written.
  fabrica.sondeo = TFabricaPlayer::Sondeo::SinPuertos;
  bool arrancado = false;
  auto entorno = Entorno();
  entorno.arrancado = [&](TForm1&, QWidget&) { arrancado = true; };
  const std::string antes = Lee(carpeta / "config.dat");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Ejecuta(std::move(entorno)), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(arrancado);
  ASSERT_EQ(dialogos.mensajes.size(), 1u);
  EXPECT_EQ(dialogos.mensajes[0].texto, "Error DirectX: No hay puertos.");
  EXPECT_EQ(Lee(carpeta / "config.dat"), antes);
}

TEST_F(ProgramaEnProceso, ASecondInstanceInTheSameSessionEndsAtOnce) {
  // The lock is taken in this process with the default path, under the XDG_RUNTIME_DIR set in
  // SetUp. The program's own run then finds it held and ends with 0 before any window.
  plataforma::InstanciaUnica primera;
  ASSERT_TRUE(primera.Primera());
  bool arrancado = false;
  auto entorno = Entorno();
  entorno.arrancado = [&](TForm1&, QWidget&) { arrancado = true; };
  testing::internal::CaptureStderr();
  EXPECT_EQ(Ejecuta(std::move(entorno)), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("already running"), std::string::npos);
  EXPECT_FALSE(arrancado);
}

}  // namespace
