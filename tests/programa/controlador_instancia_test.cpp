// The built program as two real processes: the second start ends at once with 0 and a reason
// on standard error; the first ends cleanly on SIGTERM, writing its configuration. Also the
// lock itself, and the start-up that ends when the language tables cannot be read.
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

namespace {

namespace fs = std::filesystem;

// True while some process holds the lock on `archivo`.
bool Bloqueado(const fs::path& archivo) {
  // A fresh open is needed because flock locks belong to each open file description, so this probe
  // conflicts with a lock held through any other open, even one in this same process. A file that
  // does not exist yet counts as not held.
  const int fd = ::open(archivo.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  // LOCK_NB makes the probe fail at once instead of waiting, and any failure counts as held. When
  // the probe does get the lock, closing the descriptor releases it again, so the probe never
  // leaves the file locked.
  const bool ocupado = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return ocupado;
}

class Procesos : public ::testing::Test {
 protected:
  void SetUp() override {
    // Everything the child touches lives under the temporary folder: the configuration copied into
    // the Documents path and the runtime folder for the lock. The runtime folder is set to
    // owner-only, 0700, because a lock folder must be the user's own.
    fs::create_directories(carpeta / "home" / "Documents" / "Vocalindorex");
    fs::create_directories(carpeta / "run");
    fs::permissions(carpeta / "run", fs::perms::owner_all);
    fs::copy_file(VOCALINDOREX_CONFIG_DAT, Config());
    // The child inherits the system environment with HOME and the XDG folders pointed into the
    // temporary folder. English is forced by setting LANG and removing LC_ALL and LC_MESSAGES, so
    // the "already running" text can be matched. The offscreen and dummy back-ends let it run
    // without a display or sound device.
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
  fs::path Bloqueo() const { return carpeta / "run" / "vocalindorex.lock"; }
  void Lanza(QProcess& p) {
    p.setProcessEnvironment(entorno);
    p.start(VOCALINDOREX_EJECUTABLE, {});
    ASSERT_TRUE(p.waitForStarted(10000));
  }
  // Reads the whole file as bytes. A missing file yields an empty string, because the failed
  // stream gives an iterator already at its end.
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
  // Polls up to 300 times at 50 ms, about 15 s in all, until the lock is held. A held lock is
  // taken as the sign that the first instance has finished starting.
  for (int i = 0; i < 300 && !arriba; ++i) {
    arriba = Bloqueado(Bloqueo());
    if (!arriba) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(arriba) << primero.readAllStandardError().toStdString();
  // The configuration as installed has no language yet; the program writes it at the end.
  ASSERT_EQ(Lee(Config()).find("IDI"), std::string::npos);

  // Launched with the same environment, the second process resolves the same lock file. It must
  // exit normally with code 0 and the reason on standard error, while the first keeps running.
  QProcess segundo;
  Lanza(segundo);
  ASSERT_TRUE(segundo.waitForFinished(30000));
  EXPECT_EQ(segundo.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(segundo.exitCode(), 0);
  EXPECT_NE(segundo.readAllStandardError().toStdString().find("already running"), std::string::npos);
  EXPECT_EQ(primero.state(), QProcess::Running);

  // A normal exit with code 0, and not death by signal, shows that SIGTERM was handled. The
  // language key written to the configuration and the freed lock show that shutdown ran to its
  // end.
  primero.terminate();  // SIGTERM
  ASSERT_TRUE(primero.waitForFinished(30000));
  EXPECT_EQ(primero.exitStatus(), QProcess::NormalExit) << primero.readAllStandardError().toStdString();
  EXPECT_EQ(primero.exitCode(), 0);
  EXPECT_NE(Lee(Config()).find("IDI"), std::string::npos);
  EXPECT_FALSE(Bloqueado(Bloqueo()));
}

// Without the configuration the start-up still ends with exit code 0, and standard error names the
// missing file.
TEST_F(Procesos, AMissingConfigurationEndsTheStartUpWithTheReason) {
  fs::remove(Config());
  QProcess p;
  Lanza(p);
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_NE(p.readAllStandardError().toStdString().find("config.dat"), std::string::npos);
}

TEST(InstanciaUnica, TheLockIsHeldOnceAndFreedWithItsOwner) {
  prueba::CarpetaTemporal carpeta;
  const fs::path archivo = carpeta / "v.lock";
  {
    // Two objects on one file in one process: the second sees the first's lock because each opens
    // the file separately. OtraEnMarcha tells this case apart from a plain failure.
    plataforma::InstanciaUnica una(archivo);
    EXPECT_TRUE(una.Primera());
    plataforma::InstanciaUnica otra(archivo);
    EXPECT_FALSE(otra.Primera());
    EXPECT_NE(otra.Motivo().find("already running"), std::string::npos);
    EXPECT_TRUE(otra.OtraEnMarcha());
    // Another open of the file sees the lock.
    EXPECT_TRUE(Bloqueado(archivo));
  }
  // Leaving the block destroys both objects, and with them the lock.
  EXPECT_FALSE(Bloqueado(archivo));
  // A parent folder that does not exist is not created for an explicit path, so the open fails
  // with "Cannot open".
  plataforma::InstanciaUnica sinCarpeta(carpeta / "missing" / "v.lock");
  EXPECT_FALSE(sinCarpeta.Primera());
  EXPECT_NE(sinCarpeta.Motivo().find("Cannot open"), std::string::npos);
}

// Sets environment variables for a scope (none: unset) and puts the old values back.
class EntornoTemporal {
 public:
  // The value before each change is recorded, so a repeated Pon on the same name records the value
  // in between. Restoring in reverse order in the destructor then leaves the earliest value in
  // place.
  void Pon(const char* nombre, const std::optional<std::string>& valor) {
    const char* antes = std::getenv(nombre);
    antiguos_.emplace_back(nombre, antes ? std::optional<std::string>(antes) : std::nullopt);
    if (valor) setenv(nombre, valor->c_str(), 1);
    else unsetenv(nombre);
  }
  ~EntornoTemporal() {
    for (auto it = antiguos_.rbegin(); it != antiguos_.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }

 private:
  // Each entry holds a name and its earlier value; nullopt means it was unset.
  std::vector<std::pair<std::string, std::optional<std::string>>> antiguos_;
};

// The lock lives in a folder of the user's own, never in a shared one such as /tmp.
TEST(InstanciaUnica, TheLockIsInTheRuntimeFolderElseInTheUsersCache) {
  prueba::CarpetaTemporal carpeta;
  const std::string raiz = carpeta.ruta().string();
  const struct {
    const char* caso;
    std::optional<std::string> runtime, cache, home;
    std::string esperada;
  } casos[] = {
      {"runtime folder", raiz + "/run", raiz + "/cache", raiz + "/home", raiz + "/run/vocalindorex.lock"},
      {"cache folder", std::nullopt, raiz + "/cache", raiz + "/home", raiz + "/cache/vocalindorex.lock"},
      {"relative runtime folder", "run", raiz + "/cache", raiz + "/home", raiz + "/cache/vocalindorex.lock"},
      {"home's cache", std::nullopt, std::nullopt, raiz + "/home", raiz + "/home/.cache/vocalindorex.lock"},
      {"relative cache", "", "cache", raiz + "/home2", raiz + "/home2/.cache/vocalindorex.lock"},
  };
  // Each case gets its own EntornoTemporal, so the variables are restored at the end of every
  // iteration. Only an absolute XDG_RUNTIME_DIR is used. An empty or relative one falls through to
  // an absolute XDG_CACHE_HOME, and otherwise to HOME/.cache. For example, runtime "" and cache
  // "cache" both fall through, giving raiz/home2/.cache/vocalindorex.lock.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EntornoTemporal entorno;
    entorno.Pon("XDG_RUNTIME_DIR", c.runtime);
    entorno.Pon("XDG_CACHE_HOME", c.cache);
    entorno.Pon("HOME", c.home);
    const fs::path ruta = plataforma::InstanciaUnica::RutaBloqueo();
    EXPECT_EQ(ruta.string(), c.esperada);
    // The check runs only when the cache folder was chosen. Masking with perms::all compares just
    // the nine permission bits, which must be exactly 0700.
    if (!c.runtime || c.runtime->empty() || c.runtime->front() != '/') {
      // A missing cache folder is made, private to the user.
      ASSERT_TRUE(fs::is_directory(ruta.parent_path()));
      EXPECT_EQ(fs::status(ruta.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    }
  }
}

// A lock file that cannot be opened or locked is a real failure, told apart from a running
// instance.
TEST(InstanciaUnica, AFileThatCannotBeTheLockIsAFailureNotARunningInstance) {
  prueba::CarpetaTemporal carpeta;
  fs::create_directories(carpeta / "ajena");
  // chown to uid 65534 needs privileges. ajenaHecha is true only if it worked and the test is not
  // itself running as that uid; otherwise the foreign-folder case is skipped below.
  const bool ajenaHecha = ::chown((carpeta / "ajena").c_str(), 65534, 65534) == 0 && ::geteuid() != 65534;
  fs::create_directories(carpeta / "carpeta.lock");
  // The link's target "otro" does not exist, so the link dangles.
  fs::create_symlink(carpeta / "otro", carpeta / "enlace.lock");
  const struct {
    const char* caso;
    fs::path archivo;
    const char* motivo;
  } casos[] = {
      {"a folder of that name", carpeta / "carpeta.lock", "Cannot open"},
      {"a link of that name", carpeta / "enlace.lock", "Cannot open"},
      {"a folder of another user", carpeta / "ajena" / "v.lock", "not the user's own"},
      {"no folder at all", fs::path(), "No folder"},
  };
  // Every case must fail with OtraEnMarcha false, so that a broken lock path is never reported as
  // a second instance.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    if (std::string_view(c.motivo) == "not the user's own" && !ajenaHecha) continue;
    plataforma::InstanciaUnica instancia(c.archivo);
    EXPECT_FALSE(instancia.Primera());
    EXPECT_FALSE(instancia.OtraEnMarcha());
    EXPECT_NE(instancia.Motivo().find(c.motivo), std::string::npos) << instancia.Motivo();
  }
  // Nothing was created through the dangling link, and no lock file was left in the foreign
  // folder.
  EXPECT_FALSE(fs::exists(carpeta / "otro"));
  EXPECT_FALSE(fs::exists(carpeta / "ajena" / "v.lock"));
}

}  // namespace
