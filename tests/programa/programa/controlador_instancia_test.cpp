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
#include <iterator>
#include <functional>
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

// True while some process holds the lock on the data folder `carpeta`.
bool Bloqueado(const fs::path& carpeta) {
  const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
  fs::path Datos() const { return Config().parent_path(); }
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
    arriba = Bloqueado(Datos());
    if (!arriba) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(arriba) << primero.readAllStandardError().toStdString();
  // The configuration as installed has no language yet; the program writes it at the end.
  ASSERT_EQ(Lee(Config()).find("IDI"), std::string::npos);

  // Clearing the folder's hidden files (an old version's lock file among them) changes nothing.
  std::ofstream(Datos() / ".vocalindorex.lock").put('x');
  for (const auto& entrada : fs::directory_iterator(Datos()))
    if (entrada.path().filename().string().starts_with(".")) fs::remove_all(entrada.path());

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
  EXPECT_FALSE(Bloqueado(Datos()));
}

// Deleting config.dat resets the settings: the program starts on the seed, which it writes at
// once, and tells so.
TEST_F(Procesos, AMissingConfigurationStartsOnTheSeed) {
  fs::remove(Config());
  QProcess p;
  Lanza(p);
  bool escrita = false;
  for (int i = 0; i < 300 && !escrita; ++i) {
    escrita = fs::is_regular_file(Config()) && Bloqueado(Datos());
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
    arriba = Bloqueado(Datos());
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
    // Nothing is made in the data folder: it still holds config.dat alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(Datos()), fs::directory_iterator()), 1);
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
  {
    plataforma::InstanciaUnica una(carpeta.ruta());
    EXPECT_TRUE(una.Primera());
    plataforma::InstanciaUnica otra(carpeta.ruta());
    EXPECT_FALSE(otra.Primera());
    EXPECT_NE(otra.Motivo().find("already running"), std::string::npos);
    EXPECT_TRUE(otra.OtraEnMarcha());
    // Another open of the folder sees the lock, and so does a start that reaches the folder
    // through a link.
    EXPECT_TRUE(Bloqueado(carpeta.ruta()));
    fs::create_directory_symlink(carpeta.ruta(), carpeta.ruta().string() + "-enlace");
    EXPECT_TRUE(plataforma::InstanciaUnica(carpeta.ruta().string() + "-enlace").OtraEnMarcha());
    fs::remove(carpeta.ruta().string() + "-enlace");
  }
  EXPECT_FALSE(Bloqueado(carpeta.ruta()));
}

// The lock is the folder's: whatever lies in it, a lock file an earlier version left (deleted,
// a folder, a link, a file the user cannot write), neither stops a start nor lets a second in.
TEST(InstanciaUnica, NothingInTheDataFolderTakesOrStopsTheLock) {
  prueba::CarpetaTemporal carpeta;
  const fs::path viejo = carpeta / ".vocalindorex.lock";
  const struct {
    const char* caso;
    std::function<void()> prepara;
  } casos[] = {
      {"nothing", [] {}},
      {"a folder", [&] { fs::create_directory(viejo); }},
      {"a link to itself", [&] { fs::create_symlink(viejo, viejo); }},
      {"a file no one may write",
       [&] {
         std::ofstream(viejo).put('x');
         fs::permissions(viejo, fs::perms::owner_read);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    c.prepara();
    {
      plataforma::InstanciaUnica una(carpeta.ruta());
      EXPECT_TRUE(una.Primera()) << una.Motivo();
      fs::remove_all(viejo);
      std::ofstream(viejo).put('x');
      EXPECT_TRUE(plataforma::InstanciaUnica(carpeta.ruta()).OtraEnMarcha());
    }
    fs::remove_all(viejo);
  }
}

// A data folder that cannot be locked is a real failure, told apart from a running instance.
TEST(InstanciaUnica, AFolderThatCannotBeLockedIsAFailureNotARunningInstance) {
  prueba::CarpetaTemporal carpeta;
  std::ofstream(carpeta / "archivo").put('x');
  fs::create_directory_symlink(carpeta / "bucle", carpeta / "bucle");
  fs::create_directories(carpeta / "solo_lectura");
  fs::permissions(carpeta / "solo_lectura", fs::perms::owner_read | fs::perms::owner_exec);
  fs::create_directories(carpeta / "ilegible");
  fs::permissions(carpeta / "ilegible", fs::perms::owner_write | fs::perms::owner_exec);
  const struct {
    const char* caso;
    fs::path carpeta;
    std::string motivo;
    bool superusuario;  // whether it fails for the superuser too, who reads and writes anywhere
  } casos[] = {
      {"no data folder", carpeta / "falta", (carpeta / "falta").string() + " does not exist", true},
      {"a file in its place", carpeta / "archivo", (carpeta / "archivo").string() + " is not a folder", true},
      {"a link to itself in its place", carpeta / "bucle",
       (carpeta / "bucle").string() + " is a link that leads back to itself, not a folder", true},
      {"a read-only data folder", carpeta / "solo_lectura", (carpeta / "solo_lectura").string() + " cannot be written",
       false},
      {"a data folder that cannot be read", carpeta / "ilegible",
       (carpeta / "ilegible").string() + " cannot be opened", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    if (!c.superusuario && ::geteuid() == 0) continue;
    plataforma::InstanciaUnica instancia(c.carpeta);
    EXPECT_FALSE(instancia.Primera());
    EXPECT_FALSE(instancia.OtraEnMarcha());
    EXPECT_NE(instancia.Motivo().find(c.motivo), std::string::npos) << instancia.Motivo();
  }
  fs::permissions(carpeta / "solo_lectura", fs::perms::owner_all);
  fs::permissions(carpeta / "ilegible", fs::perms::owner_all);
}

}  // namespace
