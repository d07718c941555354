// Imports inside a batch write the index together: when the batch ends and, while it runs,
// once its interval has passed. Imports outside a batch and every other change write at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "apoyo_biblioteca.h"

namespace fs = std::filesystem;

namespace {

class LoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(fuera());
    ASSERT_TRUE(r().Regenera());
    // Each write of a fresh index is counted; `falla` makes it fail.
    b.archivos().fallaEscribe = [this](const fs::path& ruta) {
      if (ruta.filename() == "repositorio.bak") ++escrituras;
      return falla;
    };
    r().Reloj = [this] { return ahora; };
  }

  TRepositorio& r() { return b.repositorio(); }
  fs::path fuera() const { return b.datos() / "fuera"; }
  // Imports the song "S<n>" from outside into "Pop"; the import's code.
  int Importa(int n) {
    const fs::path origen = fuera() / ("s" + std::to_string(n) + ".kar");
    prueba::guardaBytes(origen, prueba::CancionKaraoke("S" + std::to_string(n), "X"));
    std::string nombre;
    int codigo = 0;
    r().ImportaCancion(b.Clasificacion("Pop"), origen.string(), nombre, codigo);
    return codigo;
  }
  // The titles the index on disk holds, sorted.
  std::vector<std::string> EnElIndice() const {
    TBiblioteca otra(b.datos().string() + "/");
    EXPECT_TRUE(otra.Repositorio.LeeIndice());
    std::vector<std::string> titulos;
    for (const auto& c : otra.Repositorio.Clasificaciones)
      for (const auto& a : c->Archivos) titulos.push_back(c->Nombre + ":" + a->Titulo);
    std::sort(titulos.begin(), titulos.end());
    return titulos;
  }

  prueba::BibliotecaDePrueba b{{"Pop", "Favoritos"}};
  std::chrono::steady_clock::time_point ahora;
  int escrituras = 0;
  bool falla = false;
};

TEST_F(LoteTest, AShortBatchWritesOnceAtItsEndAndABatchThatAddsNothingWritesNothing) {
  r().EmpiezaLote();
  EXPECT_EQ(Importa(1), 1);
  EXPECT_EQ(Importa(2), 1);
  EXPECT_EQ(escrituras, 0);
  EXPECT_TRUE(r().TerminaLote());
  EXPECT_EQ(escrituras, 1);
  EXPECT_EQ(EnElIndice(), (std::vector<std::string>{"Pop:S1", "Pop:S2"}));
  EXPECT_EQ(r().Cambios, 0);

  r().EmpiezaLote();
  EXPECT_EQ(Importa(2), -2);
  EXPECT_TRUE(r().TerminaLote());
  EXPECT_EQ(escrituras, 1);
}

TEST_F(LoteTest, ALongBatchAlsoWritesOnceItsIntervalHasPassed) {
  r().EmpiezaLote();
  EXPECT_EQ(Importa(1), 1);
  ahora += r().IntervaloLote - std::chrono::milliseconds(1);
  EXPECT_EQ(Importa(2), 1);
  EXPECT_EQ(escrituras, 0);
  ahora += std::chrono::milliseconds(1);
  EXPECT_EQ(Importa(3), 1);
  EXPECT_EQ(escrituras, 1);
  EXPECT_EQ(EnElIndice(), (std::vector<std::string>{"Pop:S1", "Pop:S2", "Pop:S3"}));
  // The interval counts again from that write.
  ahora += r().IntervaloLote / 2;
  EXPECT_EQ(Importa(4), 1);
  EXPECT_EQ(escrituras, 1);
  EXPECT_TRUE(r().TerminaLote());
  EXPECT_EQ(escrituras, 2);
  EXPECT_EQ(EnElIndice().size(), 4u);
}

TEST_F(LoteTest, ImportsOutsideABatchAndOtherChangesInsideOneWriteAtOnce) {
  EXPECT_EQ(Importa(1), 1);
  EXPECT_EQ(escrituras, 1);
  EXPECT_EQ(EnElIndice(), std::vector<std::string>{"Pop:S1"});

  r().EmpiezaLote();
  EXPECT_EQ(Importa(2), 1);
  TClasificacion* favoritos = b.Clasificacion("Favoritos");
  EXPECT_TRUE(r().CopiaCancion(favoritos, b.Clasificacion("Pop")->Archivos[0].get()));
  EXPECT_EQ(escrituras, 2);
  // That write took the batch's import along.
  EXPECT_EQ(EnElIndice(), (std::vector<std::string>{"Favoritos:S1", "Pop:S1", "Pop:S2"}));
  EXPECT_TRUE(r().QuitaCancion(favoritos, favoritos->Archivos[0].get()));
  EXPECT_EQ(escrituras, 3);
  EXPECT_TRUE(r().TerminaLote());
  EXPECT_EQ(escrituras, 3);
}

TEST_F(LoteTest, AFailedEndWriteKeepsTheImportsPendingForTheSaveAtShutdown) {
  r().EmpiezaLote();
  EXPECT_EQ(Importa(1), 1);
  falla = true;
  EXPECT_FALSE(r().TerminaLote());
  EXPECT_GT(r().Cambios, 0);
  EXPECT_EQ(EnElIndice(), std::vector<std::string>{});
  falla = false;
  EXPECT_TRUE(r().Guarda(false));
  EXPECT_EQ(EnElIndice(), std::vector<std::string>{"Pop:S1"});
}

// A failed write is told once per save that fails: inside a batch only when its end fails,
// not for each write its interval brought.
TEST_F(LoteTest, AFailedWriteIsToldOnceForTheBatchAndOnceForEachOtherSave) {
  std::vector<fs::path> avisos;
  b.contexto().Avisos.IndiceNoEscrito = [&](const fs::path& indice, int) { avisos.push_back(indice); };
  falla = true;
  r().EmpiezaLote();
  EXPECT_EQ(Importa(1), 1);
  ahora += r().IntervaloLote;
  EXPECT_EQ(Importa(2), 1);
  ahora += r().IntervaloLote;
  EXPECT_EQ(Importa(3), 1);
  EXPECT_TRUE(avisos.empty());
  EXPECT_FALSE(r().TerminaLote());
  EXPECT_EQ(avisos, std::vector<fs::path>{b.datos() / "repositorio.dat"});
  EXPECT_FALSE(r().Guarda(false));
  EXPECT_EQ(avisos.size(), 2u);
  falla = false;
  EXPECT_TRUE(r().Guarda(false));
  EXPECT_EQ(avisos.size(), 2u);
  EXPECT_EQ(EnElIndice().size(), 3u);
}

TEST_F(LoteTest, TheSaveAtShutdownInsideABatchWritesItsImports) {
  r().EmpiezaLote();
  EXPECT_EQ(Importa(1), 1);
  EXPECT_EQ(Importa(2), 1);
  EXPECT_TRUE(r().Guarda(false));
  EXPECT_EQ(EnElIndice(), (std::vector<std::string>{"Pop:S1", "Pop:S2"}));
}

}  // namespace
