// The built program as real processes: a second start on the same library ends at once with 0
// and a reason on standard error, whatever its environment; the first ends cleanly on SIGTERM,
// writing its configuration. A start without a window system ends with its status and this
// program's reason; one on a sound server that never answers neither waits for it nor ends
// waiting. Also the lock itself.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "EscritorSmf.h"
#include "InstanciaUnica.h"
#include "ServidorMudo.h"

namespace {

namespace fs = std::filesystem;

// True while some process holds the lock on `archivo`.
bool Bloqueado(const fs::path& archivo) {
  const int fd = ::open(archivo.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ocupado = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return ocupado;
}

class Procesos : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(carpeta / "home" / "Documents" / "Vocalindorex");
    fs::create_directories(carpeta / "run");
    fs::permissions(carpeta / "run", fs::perms::owner_all);
    fs::copy_file(VOCALINDOREX_CONFIG_DAT, Config());
    // A cache folder the program cannot use (as one left to root by sudo) changes nothing.
    prueba::guardaBytes(carpeta / "home" / ".cache", {'x'});
    entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert("HOME", QString::fromStdString((carpeta / "home").string()));
    entorno.insert("XDG_RUNTIME_DIR", QString::fromStdString((carpeta / "run").string()));
    entorno.insert("XDG_CONFIG_HOME", QString::fromStdString((carpeta / "home" / ".config").string()));
    entorno.insert("LANG", "en_US.UTF-8");
    entorno.remove("LC_ALL");
    entorno.remove("LC_MESSAGES");
    entorno.insert("QT_QPA_PLATFORM", "offscreen");
    entorno.insert("SDL_AUDIODRIVER", "dummy");
  }
  fs::path Config() const { return carpeta / "home" / "Documents" / "Vocalindorex" / "config.dat"; }
  fs::path Bloqueo() const { return Config().parent_path() / ".vocalindorex.lock"; }
  void Lanza(QProcess& p) { Lanza(p, entorno); }
  void Lanza(QProcess& p, const QProcessEnvironment& entornoProceso) {
    p.setProcessEnvironment(entornoProceso);
    p.start(VOCALINDOREX_EJECUTABLE, {});
    ASSERT_TRUE(p.waitForStarted(10000));
  }
  static std::string Lee(const fs::path& archivo) {
    std::ifstream f(archivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }

  prueba::CarpetaTemporal carpeta;
  QProcessEnvironment entorno;
};

TEST_F(Procesos, ASecondStartEndsAtOnceAndTheFirstClosesCleanlyOnSigterm) {
  QProcess primero;
  Lanza(primero);
  bool arriba = false;
  for (int i = 0; i < 300 && !arriba; ++i) {
    arriba = Bloqueado(Bloqueo());
    if (!arriba) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(arriba) << primero.readAllStandardError().toStdString();
  // The configuration as installed has no language yet; the program writes it at the end.
  ASSERT_EQ(Lee(Config()).find("IDI"), std::string::npos);

  // The second start finds the same library through another environment: no runtime folder.
  QProcessEnvironment otroEntorno = entorno;
  otroEntorno.remove("XDG_RUNTIME_DIR");
  QProcess segundo;
  Lanza(segundo, otroEntorno);
  ASSERT_TRUE(segundo.waitForFinished(30000));
  EXPECT_EQ(segundo.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(segundo.exitCode(), 0);
  EXPECT_NE(segundo.readAllStandardError().toStdString().find("already running"), std::string::npos);
  EXPECT_EQ(primero.state(), QProcess::Running);

  primero.terminate();  // SIGTERM
  ASSERT_TRUE(primero.waitForFinished(30000));
  EXPECT_EQ(primero.exitStatus(), QProcess::NormalExit) << primero.readAllStandardError().toStdString();
  EXPECT_EQ(primero.exitCode(), 0);
  EXPECT_NE(Lee(Config()).find("IDI"), std::string::npos);
  EXPECT_FALSE(Bloqueado(Bloqueo()));
}

// Deleting config.dat resets the settings: the program starts on the seed, which it writes at
// once, and tells so.
TEST_F(Procesos, AMissingConfigurationStartsOnTheSeed) {
  fs::remove(Config());
  QProcess p;
  Lanza(p);
  bool escrita = false;
  for (int i = 0; i < 300 && !escrita; ++i) {
    escrita = fs::is_regular_file(Config()) && Bloqueado(Bloqueo());
    if (!escrita) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(escrita);
  EXPECT_EQ(p.state(), QProcess::Running);
  // The box about it waits for the user; SIGTERM answers it and closes the program cleanly.
  p.terminate();
  ASSERT_TRUE(p.waitForFinished(30000));
  const std::string errores = p.readAllStandardError().toStdString();
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << errores;
  EXPECT_EQ(p.exitCode(), 0) << errores;
  EXPECT_NE(errores.find("config.dat: missing"), std::string::npos) << errores;
  EXPECT_NE(Lee(Config()).find("IDI"), std::string::npos);
}

// A close asked for while start-up still has boxes to show (the language to choose, then the
// missing settings) cancels those that come after it too, so the program ends.
TEST_F(Procesos, ASigtermDuringStartUpBoxesEndsTheProgram) {
  fs::remove(Config());
  QProcessEnvironment sinIdioma = entorno;
  for (const char* variable : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) sinIdioma.remove(variable);
  QProcess p;
  Lanza(p, sinIdioma);
  bool arriba = false;
  for (int i = 0; i < 300 && !arriba; ++i) {
    arriba = Bloqueado(Bloqueo());
    if (!arriba) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(arriba) << p.readAllStandardError().toStdString();
  p.terminate();
  const bool terminado = p.waitForFinished(30000);
  const std::string errores = p.readAllStandardError().toStdString();
  if (!terminado) p.kill();
  ASSERT_TRUE(terminado) << errores;
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << errores;
  EXPECT_EQ(p.exitCode(), 0) << errores;
}

// A window system that cannot work ends the start at once, with its status and this program's
// reason, not Qt's advice to reinstall, and is not tried again.
TEST_F(Procesos, AStartWithoutAWindowSystemEndsWithItsStatusAndReason) {
  const struct {
    const char* caso;
    const char* plataforma;
    std::optional<const char*> pantalla;  // none: unset
    std::string motivo;
  } casos[] = {
      {"an unknown Qt platform", "nonexistent", ":0",
       "cannot open a window: the window system \"nonexistent\" could not be started"},
      {"no X server at the display", "xcb", ":9876", "cannot open a window: could not connect to display :9876"},
      {"no display named", "xcb", std::nullopt, "cannot open a window: could not connect to display (none)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    QProcessEnvironment e = entorno;
    e.insert("QT_QPA_PLATFORM", c.plataforma);
    if (c.pantalla) e.insert("DISPLAY", *c.pantalla);
    else e.remove("DISPLAY");
    QProcess p;
    Lanza(p, e);
    ASSERT_TRUE(p.waitForFinished(30000));
    const std::string errores = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << errores;
    EXPECT_EQ(p.exitCode(), 2) << errores;
    EXPECT_NE(errores.find(c.motivo), std::string::npos) << errores;
    EXPECT_EQ(errores.find("Reinstalling"), std::string::npos) << errores;
    EXPECT_EQ(errores.find("starting again"), std::string::npos) << errores;
    EXPECT_FALSE(fs::exists(Bloqueo()));
  }
}

// SDL's PulseAudio driver on a server that takes the connection and never answers (libpulse
// alone waits half a minute): the start-up question comes in the program's own time with that
// reason, and ending the program then does not wait for the call still left with the server.
TEST_F(Procesos, ASoundServerThatNeverAnswersHoldsNeitherTheStartNorTheEnd) {
  prueba::ServidorMudo servidor(carpeta / "run" / "nativo");
  ASSERT_TRUE(servidor.escucha());
  QProcessEnvironment e = entorno;
  e.insert("SDL_AUDIODRIVER", "pulseaudio");
  e.insert("PULSE_SERVER", QString::fromStdString("unix:" + (carpeta / "run" / "nativo").string()));
  QProcess p;
  Lanza(p, e);
  std::string errores;
  const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (errores.find("did not answer") == std::string::npos && errores.find("not available") == std::string::npos &&
         p.state() == QProcess::Running && std::chrono::steady_clock::now() < hasta) {
    p.waitForReadyRead(100);
    errores += p.readAllStandardError().toStdString();
  }
  if (errores.find("Audio target 'pulseaudio' not available") != std::string::npos) {
    p.kill();
    p.waitForFinished(10000);
    GTEST_SKIP() << "SDL has no PulseAudio driver here";
  }
  EXPECT_NE(errores.find("The sound output could not be opened, so the MIDI synthesizer cannot be heard (SDL: the "
                         "sound server did not answer within 5 seconds)"),
            std::string::npos)
      << errores;
  p.terminate();  // answers the question
  const bool terminado = p.waitForFinished(20000);
  errores += p.readAllStandardError().toStdString();
  if (!terminado) p.kill();
  ASSERT_TRUE(terminado) << errores;
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << errores;
  EXPECT_EQ(p.exitCode(), 5) << errores;  // no player
  EXPECT_NE(errores.find("ending without waiting"), std::string::npos) << errores;
}

TEST(InstanciaUnica, TheLockIsHeldOnceAndFreedWithItsOwner) {
  prueba::CarpetaTemporal carpeta;
  const fs::path archivo = carpeta / "v.lock";
  {
    plataforma::InstanciaUnica una(archivo);
    EXPECT_TRUE(una.Primera());
    plataforma::InstanciaUnica otra(archivo);
    EXPECT_FALSE(otra.Primera());
    EXPECT_NE(otra.Motivo().find("already running"), std::string::npos);
    EXPECT_TRUE(otra.OtraEnMarcha());
    // Another open of the file sees the lock.
    EXPECT_TRUE(Bloqueado(archivo));
  }
  EXPECT_FALSE(Bloqueado(archivo));
  plataforma::InstanciaUnica sinCarpeta(carpeta / "missing" / "v.lock");
  EXPECT_FALSE(sinCarpeta.Primera());
  EXPECT_FALSE(sinCarpeta.OtraEnMarcha());
  EXPECT_NE(sinCarpeta.Motivo().find("does not exist"), std::string::npos);
}

// The lock is the library's: a hidden file of the program's own in the data folder.
TEST(InstanciaUnica, TheLockIsAFileOfTheProgramsOwnInTheDataFolder) {
  EXPECT_EQ(plataforma::InstanciaUnica::RutaBloqueo("/home/u/Documents/Vocalindorex/"),
            fs::path("/home/u/Documents/Vocalindorex/.vocalindorex.lock"));
}

// A lock file that cannot be opened or locked is a real failure, told apart from a running
// instance.
TEST(InstanciaUnica, AFileThatCannotBeTheLockIsAFailureNotARunningInstance) {
  prueba::CarpetaTemporal carpeta;
  fs::create_directories(carpeta / "carpeta.lock");
  fs::create_symlink(carpeta / "otro", carpeta / "enlace.lock");
  const struct {
    const char* caso;
    fs::path archivo;
    const char* motivo;
  } casos[] = {
      {"a folder of that name", carpeta / "carpeta.lock", "Cannot open"},
      {"a link of that name", carpeta / "enlace.lock", "Cannot open"},
      {"no data folder", carpeta / "falta" / "v.lock", "does not exist"},
      {"a read-only data folder", carpeta / "solo_lectura" / "v.lock", "cannot be written"},
  };
  fs::create_directories(carpeta / "solo_lectura");
  fs::permissions(carpeta / "solo_lectura", fs::perms::owner_read | fs::perms::owner_exec);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The superuser writes anywhere.
    if (std::string_view(c.motivo) == "cannot be written" && ::geteuid() == 0) continue;
    plataforma::InstanciaUnica instancia(c.archivo);
    EXPECT_FALSE(instancia.Primera());
    EXPECT_FALSE(instancia.OtraEnMarcha());
    EXPECT_NE(instancia.Motivo().find(c.motivo), std::string::npos) << instancia.Motivo();
  }
  EXPECT_FALSE(fs::exists(carpeta / "otro"));
  fs::permissions(carpeta / "solo_lectura", fs::perms::owner_all);
}

}  // namespace
