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
#include <filesystem>
#include <fstream>
#include <thread>

#include "EscritorSmf.h"
#include "InstanciaUnica.h"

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

  QProcess segundo;
  Lanza(segundo);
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
    plataforma::InstanciaUnica una(archivo);
    EXPECT_TRUE(una.Primera());
    plataforma::InstanciaUnica otra(archivo);
    EXPECT_FALSE(otra.Primera());
    EXPECT_NE(otra.Motivo().find("already running"), std::string::npos);
    // Another open of the file sees the lock.
    EXPECT_TRUE(Bloqueado(archivo));
  }
  EXPECT_FALSE(Bloqueado(archivo));
  plataforma::InstanciaUnica sinCarpeta(carpeta / "missing" / "v.lock");
  EXPECT_FALSE(sinCarpeta.Primera());
  EXPECT_NE(sinCarpeta.Motivo().find("Cannot open"), std::string::npos);
}

}  // namespace
