// Every real song file of the corpus loads or fails cleanly, and the ones with lyrics give
// their syllables in order with their line breaks.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Texto.h"
#include "apoyo_cancion.h"

namespace {

// Expected outcome for one corpus file: whether CargaArchivo succeeds, how many tracks end up in
// Pistas, the Numero of the track DamePistaLetra picks, that track's syllable count, and lines
// that must each equal a whole trimmed lyric line.
struct Esperado {
  bool ok;
  std::size_t pistas;
  int pistaLetra;  // -1: none
  std::size_t silabas;
  std::vector<std::string> lineas;  // lines the lyrics must hold, whole
};

// Keyed by bare file name; the test asserts that every corpus file except .md notes has an entry,
// so a file added to the corpus needs one here. PiDamaged.mid expects a failed load that still
// keeps 2 tracks.
const std::map<std::string, Esperado>& Corpus() {
  static const std::map<std::string, Esperado> corpus = {
      {"Beethoven.rmi", {true, 15, -1, 0, {}}},
      {"Clementi.mid", {true, 3, -1, 0, {}}},
      {"PiDamaged.mid", {false, 2, -1, 0, {}}},
      {"SysExTest.mid", {true, 1, -1, 0, {}}},
      {"test.mid", {true, 1, -1, 0, {}}},
      {"Schubert_Standchen.mid",
       {true, 4, 1, 162, {"Leise flehen meine Lieder", "Fl\u00FCsternd schlanke Wipfel rauschen"}}},
      {"haendel_hallelujah.mid", {true, 11, 6, 297, {"for the Lord God omnipotent reigneth,", "Hallelujah."}}},
      {"lindaamiga.mid", {true, 5, 1, 139, {"Ay, linda amiga", "que me lleva a la muerte."}}},
      {"mozart_aveverum.mid", {true, 11, 5, 70, {"Ave verum corpus, natum", "In mortis exanime."}}},
      {"mozart_diesirae.mid", {true, 12, 8, 156, {"Dies irae, dies illa,", "Teste David cum Sibylla!"}}},
      {"mozart_konigdernacht.mid",
       {true, 13, 12, 163, {"Der H\u00F6lle Rache kocht in meinem Herzen,", "Alle Bande der Natur,"}}},
      {"schubert_avemaria.mid", {true, 5, 2, 219, {"Ave Maria! Jungfrau mild,", "O Jungfrau, eine Jungfrau ruft!"}}},
      {"twinkle.kar",
       {true, 6, 0, 84, {"Twinkle, Twinkle little star;", "How I wonder what you are.", "When the blazing sun is gone,"}}},
  };
  return corpus;
}

// Splits on '\n', the separator handed to DameLetra below, and trims each line, so a line whose
// last syllable ends in a blank, such as "Hallelujah. ", still matches its expected text.
std::vector<std::string> Lineas(const std::string& texto) {
  std::vector<std::string> r;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) r.emplace_back(plataforma::Recorta(l));
  return r;
}

TEST(Corpus, CadaArchivoCargaOFallaLimpiamente) {
  const auto archivos = prueba::archivosCorpus();
  if (archivos.empty()) GTEST_SKIP() << "no corpus";
  for (const auto& ruta : archivos) {
    const std::string nombre = ruta.filename().string();
    if (ruta.extension() == ".md") continue;
    const auto it = Corpus().find(nombre);
    ASSERT_NE(it, Corpus().end()) << "unknown corpus file " << nombre;
    const Esperado& e = it->second;
    TArchivoKar kar(ruta.string());
    EXPECT_EQ(kar.CargaArchivo(), e.ok) << nombre;
    EXPECT_EQ(kar.Pistas.size(), e.pistas) << nombre;
    const TPista* letra = kar.DamePistaLetra();
    // A wrong choice stops the whole test, since the checks below would run against the wrong
    // track.
    ASSERT_EQ(letra ? letra->Numero : -1, e.pistaLetra) << nombre;
    std::string texto;
    // DameLetra must report true exactly when a lyrics track exists.
    EXPECT_EQ(kar.DameLetra(texto, "\n"), letra != nullptr);
    if (!letra) continue;
    EXPECT_EQ(letra->Silabas.size(), e.silabas) << nombre;
    const auto ticks = prueba::TicksSilabas(*letra);
    // Syllable ticks must never go backwards in the chosen track.
    EXPECT_TRUE(std::is_sorted(ticks.begin(), ticks.end())) << nombre;
    const auto lineas = Lineas(texto);
    for (const auto& l : e.lineas) {
      EXPECT_NE(std::find(lineas.begin(), lineas.end(), l), lineas.end()) << nombre << ": " << l;
    }
  }
}

// The damaged file fails to load yet keeps what was read before the failure: NumPistas holds 30
// while only 2 tracks reach Pistas, and notes read so far are counted.
TEST(Corpus, ElArchivoDanadoConservaLoLeido) {
  const auto carpeta = prueba::carpetaCorpus();
  if (carpeta.empty()) GTEST_SKIP() << "no corpus";
  TArchivoKar kar((carpeta / "PiDamaged.mid").string());
  EXPECT_FALSE(kar.CargaArchivo());
  EXPECT_EQ(kar.NumPistas, 30);
  EXPECT_EQ(kar.Pistas.size(), 2u);
  EXPECT_GT(kar.NumNotas, 0);
}

}  // namespace
