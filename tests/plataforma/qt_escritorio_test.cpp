/*
 * Tests EscritorioQt by building it around a callback that records each QUrl it is asked to open
 * and returns a chosen answer. Each test gets a fresh temporary folder holding a "Mis canciones"
 * folder and a "canciones.html" page, removed again on teardown. The tests check that local paths
 * reach the callback as file URLs, and that missing or wrong-kind targets and disallowed links are
 * refused with a reason, a failure kind and the object named, without the callback being called.
 * They also check that the mixer names its program when it is missing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "qt/EscritorioQt.h"
#include "qt_apoyo.h"

namespace {

namespace fs = std::filesystem;
using plataforma::EscritorioQt;

class Escritorio : public ::testing::Test {
 protected:
  void SetUp() override {
    prueba::AseguraAplicacionQt();
    // The random seed together with the test's name gives each test its own folder within a run.
    carpeta_ = fs::temp_directory_path() /
               ("escritorio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(carpeta_ / "Mis canciones");
    std::ofstream(carpeta_ / "canciones.html") << "<html></html>";
  }
  void TearDown() override { fs::remove_all(carpeta_); }

  EscritorioQt Escritorio_(bool responde = true) {
    // Every URL handed to the callback is recorded; passing responde as false stands for a desktop
    // with no program to open it.
    return EscritorioQt([this, responde](const QUrl& u) {
      abiertas_.push_back(u);
      return responde;
    });
  }

  fs::path carpeta_;
  std::vector<QUrl> abiertas_;
};

TEST_F(Escritorio, OpensLocalPagesAndFoldersAsFileUrls) {
  auto e = Escritorio_();
  EXPECT_TRUE(e.AbreDocumento(carpeta_ / "canciones.html"));
  EXPECT_TRUE(e.AbreCarpeta(carpeta_ / "Mis canciones"));
  // Both calls reached the callback, in the order they were made.
  ASSERT_EQ(abiertas_.size(), 2u);
  EXPECT_EQ(abiertas_[0], QUrl::fromLocalFile(QString::fromStdString((carpeta_ / "canciones.html").string())));
  EXPECT_EQ(abiertas_[1].toLocalFile().toStdString(), (carpeta_ / "Mis canciones").string());
}

TEST_F(Escritorio, ReportsWhatCannotBeOpened) {
  auto e = Escritorio_();
  const auto sinPagina = e.AbreDocumento(carpeta_ / "letra.html");
  EXPECT_FALSE(sinPagina);
  EXPECT_NE(sinPagina.motivo.find("letra.html"), std::string::npos);
  EXPECT_EQ(sinPagina.fallo, plataforma::FalloEscritorio::NoExisteArchivo);
  EXPECT_EQ(sinPagina.objeto, (carpeta_ / "letra.html").string());
  const auto sinCarpeta = e.AbreCarpeta(carpeta_ / "missing");
  EXPECT_EQ(sinCarpeta.fallo, plataforma::FalloEscritorio::NoExisteCarpeta);
  EXPECT_EQ(sinCarpeta.objeto, (carpeta_ / "missing").string());
  EXPECT_EQ(e.AbreEnlace("javascript:alert(1)").fallo, plataforma::FalloEscritorio::NoEsEnlace);
  EXPECT_FALSE(e.AbreCarpeta(carpeta_ / "canciones.html"));  // a file, not a folder
  EXPECT_FALSE(e.AbreCarpeta(carpeta_ / "missing"));
  // A file URL, a script link, a bare path and an empty string are all refused.
  for (const char* d : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", ""})
    EXPECT_FALSE(e.AbreEnlace(d)) << d;
  // None of the refused targets above ever reached the callback.
  EXPECT_TRUE(abiertas_.empty());

  auto sinPrograma = Escritorio_(false);
  const auto r = sinPrograma.AbreDocumento(carpeta_ / "canciones.html");
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.motivo.empty());
  EXPECT_EQ(r.fallo, plataforma::FalloEscritorio::SinPrograma);
}

TEST_F(Escritorio, OpensWebAndMailLinks) {
  auto e = Escritorio_();
  EXPECT_TRUE(e.AbreEnlace("https://example.org/karaoke"));
  EXPECT_TRUE(e.AbreEnlace("mailto:someone@example.org"));
  ASSERT_EQ(abiertas_.size(), 2u);
  EXPECT_EQ(abiertas_[1].scheme(), "mailto");
}

TEST_F(Escritorio, MixerNamesThePackageWhenMissing) {
  // An empty callback and a mixer program name that cannot be found on the system.
  EscritorioQt e({}, "vocalindorex-no-such-mixer");
  const auto r = e.AbreMezclador(true);
  EXPECT_FALSE(r);
  EXPECT_NE(r.motivo.find("vocalindorex-no-such-mixer"), std::string::npos);
  EXPECT_EQ(r.fallo, plataforma::FalloEscritorio::SinMezclador);
  EXPECT_EQ(r.objeto, "vocalindorex-no-such-mixer");
  EXPECT_EQ(EscritorioQt::ArgumentosMezclador(true), QStringList({"--tab", "4"}));
  EXPECT_EQ(EscritorioQt::ArgumentosMezclador(false), QStringList({"--tab", "3"}));
  // A program that is there starts on its own and is not waited for.
  EXPECT_TRUE(EscritorioQt({}, "true").AbreMezclador(false));
}

}  // namespace
