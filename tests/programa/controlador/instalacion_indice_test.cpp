// The index after an installation batch: written once, when the batch's files are done, and
// holding every song it added, also when a shutdown ends the batch early or the write fails;
// a write that fails is told with what stopped it, and the shutdown asks to try again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>
#include <stdexcept>

#include "ArchivosSistema.h"
#include "Biblioteca.h"
#include "Texto.h"
#include "UnitKar.h"
#include "instalacion_comun.h"
#include "qt/Dialogos.h"

namespace {

using namespace instalacion_prueba;

class LoteIndice : public ConControlador {
 protected:
  void SetUp() override {
    ConControlador::SetUp();
    // The batch's clock stands still: no write falls due while it runs, however slow the machine.
    f().Repositorio()->Reloj = [] { return std::chrono::steady_clock::time_point(); };
  }
  // The titles an index file holds, sorted.
  static std::vector<std::string> Titulos(const fs::path& indice) {
    prueba::CarpetaTemporal carpeta;
    fs::copy_file(indice, carpeta / "repositorio.dat");
    TBiblioteca biblioteca(carpeta.ruta().string() + "/");
    EXPECT_TRUE(biblioteca.Repositorio.LeeIndice()) << indice;
    std::vector<std::string> r;
    for (const auto& c : biblioteca.Repositorio.Clasificaciones)
      for (const auto& a : c->Archivos) r.push_back(a->Titulo);
    std::sort(r.begin(), r.end());
    return r;
  }
  static std::vector<std::string> Con(std::vector<std::string> titulos, const std::vector<std::string>& mas) {
    titulos.insert(titulos.end(), mas.begin(), mas.end());
    std::sort(titulos.begin(), titulos.end());
    return titulos;
  }
  fs::path Indice() const { return Datos() / "repositorio.dat"; }
  fs::path Copia() const { return Datos() / "canciones" / "repositorio.bak"; }

  CapturaResultados captura;
};

TEST_F(LoteIndice, ABatchWritesTheIndexOnceWithEverySongItAdded) {
  const auto antes = Titulos(Indice());
  e.dialogos.archivosAbrir.push_back(
      {Usuario("uno.kar", CancionKar("Uno")), Usuario("dos.kar", CancionKar("Dos")),
       Usuario("tres.mid", CancionKar("Tres"))});
  f().AnadeCanciones();
  ASSERT_EQ(captura.mostradas.size(), 1u);
  EXPECT_EQ(Titulos(Indice()), Con(antes, {"Uno", "Dos", "Tres"}));
  // One write: the copy kept beside it is the index from before the batch.
  EXPECT_EQ(Titulos(Copia()), antes);
  EXPECT_EQ(f().Repositorio()->Cambios, 0);
}

TEST_F(LoteIndice, AShutdownInsideABatchLeavesTheSongsAddedSoFarInTheIndex) {
  const auto antes = Titulos(Indice());
  e.dialogos.dentroDeMensaje = [&] { f().Finaliza(); };
  SueltaEnLaMostrada(f(), {Usuario("a.kar", CancionKar("Ae")), Usuario("x.txt", {'x'}),
                           Usuario("b.kar", CancionKar("Be"))});
  EXPECT_TRUE(f().Finalizado());
  EXPECT_EQ(Titulos(Indice()), Con(antes, {"Ae"}));
}

TEST_F(LoteIndice, AFailedWriteAtTheBatchsEndIsToldAndItsSongsAreKeptForTheSaveAtShutdown) {
  const auto antes = Titulos(Indice());
  // The index cannot be replaced: a folder stands in its place.
  fs::remove(Indice());
  fs::create_directories(Indice() / "x");
  e.dialogos.archivosAbrir.push_back({Usuario("uno.kar", CancionKar("Uno"))});
  f().AnadeCanciones();
  // The song is installed and said to be; the results window and a box say the index is not.
  ASSERT_EQ(captura.mostradas.size(), 1u);
  const auto& lineas = captura.mostradas[0].lineas;
  ASSERT_GE(lineas.size(), 3u);
  EXPECT_TRUE(lineas[0].starts_with("[+] ")) << lineas[0];
  EXPECT_EQ(lineas[1], "");
  EXPECT_EQ(lineas[2], plataforma::RellenaHuecos(Texto("WE7"), {std::strerror(EISDIR)}));
  ASSERT_TRUE(EsperaHasta([&] { return !e.dialogos.mensajes.empty(); }));
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto, plataforma::RellenaHuecos(Texto("WE5"), {Indice().string(), std::strerror(EISDIR)}));
  EXPECT_EQ(e.dialogos.mensajes[0].banderas, plataforma::kMbIconWarning);
  EXPECT_GT(f().Repositorio()->Cambios, 0);

  // At shutdown the index still cannot be written: the user frees the place and tries again.
  e.dialogos.dentroDeMensaje = [&] { fs::remove_all(Indice()); };
  e.dialogos.respuestasMensaje.push_back(plataforma::kIdYes);
  f().Finaliza();
  ASSERT_EQ(e.dialogos.mensajes.size(), 2u);
  EXPECT_EQ(e.dialogos.mensajes[1].texto, plataforma::RellenaHuecos(Texto("WE6"), {Indice().string(), std::strerror(EISDIR)}));
  EXPECT_EQ(e.dialogos.mensajes[1].banderas, plataforma::kMbYesNo | plataforma::kMbIconWarning);
  EXPECT_EQ(Titulos(Indice()), Con(antes, {"Uno"}));
}

TEST_F(LoteIndice, AnIndexThatCannotBeWrittenAtShutdownIsAskedAboutUntilTheUserGivesUp) {
  fs::remove(Indice());
  fs::create_directories(Indice() / "x");
  f().Repositorio()->AnotaCambio();
  e.dialogos.respuestasMensaje = {plataforma::kIdYes, plataforma::kIdNo};
  f().Finaliza();
  ASSERT_EQ(e.dialogos.mensajes.size(), 2u);
  for (const auto& m : e.dialogos.mensajes)
    EXPECT_EQ(m.texto, plataforma::RellenaHuecos(Texto("WE6"), {Indice().string(), std::strerror(EISDIR)}));
  EXPECT_TRUE(f().Finalizado());
  EXPECT_TRUE(fs::is_directory(Indice()));
  EXPECT_TRUE(f().SinGuardar());
}

// A file system whose whole-file writes of the index and of the settings fail, once told to,
// with the system's error number given.
class EscriturasQueFallan final : public plataforma::ArchivosSistemaReal {
 public:
  explicit EscriturasQueFallan(int error) : error_(error) {}
  bool fallan = false;
  bool Escribe(const fs::path& ruta, const std::vector<std::uint8_t>& datos) override {
    // The index is written beside itself as "repositorio.bak" first.
    if (fallan && (ruta.filename() == "repositorio.bak" || ruta.filename() == "config.dat")) {
      AnotaFallo(error_, ruta);
      return false;
    }
    return ArchivosSistemaReal::Escribe(ruta, datos);
  }

 private:
  int error_;
};

// Every box and question about the index or the settings left unwritten names what stopped the
// write, in the user's language (standard error in English): never a full disk that is not.
TEST(EscrituraFallida, TheIndexAndTheSettingsSayWhyTheyCouldNotBeWritten) {
  const struct {
    int error;
    const char* idioma;
    std::string causa;
    std::string ingles;  // on standard error
  } casos[] = {
      {ENOSPC, "EN", "the disk is full", "the disk is full"},
      {EACCES, "DE", "Sie haben keine Berechtigung, diese Datei oder ihren Ordner zu schreiben",
       "you have no permission to write that file or its folder"},
      // An immutable file.
      {EPERM, "HU", "nincs jogosultsága írni azt a fájlt vagy a mappáját",
       "you have no permission to write that file or its folder"},
      {EROFS, "FR", "il se trouve sur un disque en lecture seule", "it is on a read-only disk"},
      // A disk that fails, named as the others are; a cause without a name keeps the system's words.
      {EIO, "DE", "der Datenträger meldete einen Ein-/Ausgabefehler", "the disk reported an input/output error"},
      {EIO, "HU", "a lemez be- és kimeneti hibát jelzett", "the disk reported an input/output error"},
      {EFBIG, "IT", std::strerror(EFBIG), std::strerror(EFBIG)},
      {0, "ES", "el sistema no dijo por qué", "the system did not say why"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.idioma + (" " + std::to_string(c.error)));
    falsos::EntornoControlador e(true, c.idioma);
    auto archivos = std::make_unique<EscriturasQueFallan>(c.error);
    EscriturasQueFallan& fallos = *archivos;
    e.archivos = std::move(archivos);
    ASSERT_TRUE(e.Arranca());
    const fs::path indice = e.carpeta / "repositorio.dat";
    const fs::path config = e.carpeta / "config.dat";
    const auto texto = [&](const char* codigo, std::vector<std::string> valores) {
      return plataforma::RellenaHuecos(e.idiomas.DameTexto(codigo), valores);
    };
    fallos.fallan = true;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(e.form->Repositorio()->Guarda(true));
    ASSERT_TRUE(EsperaHasta([&] { return !e.dialogos.mensajes.empty(); }));
    // The close asks about each file once; the user gives up.
    e.dialogos.respuestasMensaje = {plataforma::kIdNo, plataforma::kIdNo};
    e.form->Finaliza();
    const std::string errores = testing::internal::GetCapturedStderr();
    EXPECT_NE(errores.find(indice.string() + " could not be written (" + c.ingles + ")"), std::string::npos)
        << errores;
    EXPECT_NE(errores.find(config.string() + ": " + c.ingles), std::string::npos) << errores;
    ASSERT_EQ(e.dialogos.mensajes.size(), 3u);
    EXPECT_EQ(e.dialogos.mensajes[0].texto, texto("WE5", {indice.string(), c.causa}));
    EXPECT_EQ(e.dialogos.mensajes[1].texto, texto("WE8", {config.string(), c.causa}));
    EXPECT_EQ(e.dialogos.mensajes[2].texto, texto("WE6", {indice.string(), c.causa}));
    EXPECT_TRUE(e.form->SinGuardar());
  }
}

// Each try at the settings at shutdown is told with its own cause: one that fails without an
// error number after a full disk does not repeat the full disk.
class ConfiguracionQueFallaDosVeces final : public plataforma::ArchivosSistemaReal {
 public:
  bool Escribe(const fs::path& ruta, const std::vector<std::uint8_t>& datos) override {
    if (ruta.filename() != "config.dat" || intentos_ >= 2) return ArchivosSistemaReal::Escribe(ruta, datos);
    if (++intentos_ == 1) {
      AnotaFallo(ENOSPC, ruta);
      return false;
    }
    throw std::runtime_error("no error number");
  }

 private:
  int intentos_ = 0;
};

TEST(EscrituraFallida, EachTryAtTheSettingsIsToldWithItsOwnCause) {
  falsos::EntornoControlador e(true, "EN");
  e.archivos = std::make_unique<ConfiguracionQueFallaDosVeces>();
  ASSERT_TRUE(e.Arranca());
  const std::string config = (e.carpeta / "config.dat").string();
  e.dialogos.respuestasMensaje = {plataforma::kIdYes, plataforma::kIdNo};
  testing::internal::CaptureStderr();
  e.form->Finaliza();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(e.dialogos.mensajes.size(), 2u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto,
            plataforma::RellenaHuecos(e.idiomas.DameTexto("WE8"), {config, "the disk is full"}));
  EXPECT_EQ(e.dialogos.mensajes[1].texto,
            plataforma::RellenaHuecos(e.idiomas.DameTexto("WE8"), {config, "the system did not say why"}));
}

}  // namespace
