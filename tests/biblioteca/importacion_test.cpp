// Songs offered to the library from the desktop: names as the system gives them, and sizes
// and headers checked before a file is read whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include "TArchivoInst.h"
#include "TArchivoKar.h"
#include "TClasificacion.h"
#include "apoyo_biblioteca.h"

namespace {

namespace fs = std::filesystem;
using prueba::Bytes;
using prueba::conCabecera;

// The bytes, then zeros up to `tamano` that take no room on the disk.
fs::path Archivo(const fs::path& ruta, const Bytes& datos, std::uintmax_t tamano = 0) {
  fs::create_directories(ruta.parent_path());
  prueba::guardaBytes(ruta, datos);
  if (tamano > 0) {
    EXPECT_EQ(::truncate(ruta.c_str(), static_cast<off_t>(tamano)), 0);
  }
  return ruta;
}

TEST(ExaminaCancion, SizeAndHeaderAreKnownBeforeTheFileIsRead) {
  const prueba::CarpetaTemporal carpeta;
  const Bytes cancion = prueba::CancionKaraoke("Uno", "X");
  Bytes corta = cancion;
  corta[7] = 5;  // a header of five bytes
  // "MThd" so near the end of what is looked at that its fields lie beyond.
  Bytes alFinal(kInicioCabeceraCancion - 8, 'x');
  alFinal.insert(alFinal.end(), cancion.begin(), cancion.end());
  Bytes riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a', 0, 0, 0, 0};
  riff.insert(riff.end(), cancion.begin(), cancion.end());
  Bytes tarde(kInicioCabeceraCancion, 'x');
  tarde.insert(tarde.end(), cancion.begin(), cancion.end());
  struct Caso {
    const char* nombre;
    Bytes datos;
    std::uintmax_t tamano;  // 0: as written
    RechazoCancion esperado;
  } casos[] = {
      {"song.kar", cancion, 0, RechazoCancion::Ninguno},
      {"at-limit.kar", cancion, kTamanoMaximoCancion, RechazoCancion::Ninguno},
      {"over-limit.kar", cancion, kTamanoMaximoCancion + 1, RechazoCancion::DemasiadoGrande},
      {"4gib.kar", cancion, std::uintmax_t{4} << 30, RechazoCancion::DemasiadoGrande},
      {"zeros.kar", {}, 4 << 20, RechazoCancion::SinCabecera},
      {"empty.mid", {}, 0, RechazoCancion::SinCabecera},
      {"riff.mid", riff, 0, RechazoCancion::Ninguno},
      {"late-header.kar", tarde, 0, RechazoCancion::SinCabecera},
      // What the player cannot play.
      {"format-ffff.kar", conCabecera(cancion, 0xFFFF, 96), 0, RechazoCancion::FormatoDesconocido},
      {"format-3.mid", conCabecera(cancion, 3, 96), 0, RechazoCancion::FormatoDesconocido},
      {"division-0.kar", conCabecera(cancion, 1, 0), 0, RechazoCancion::SinBaseDeTiempo},
      {"0-ticks-per-frame.kar", conCabecera(cancion, 1, 0xE700), 0, RechazoCancion::SinBaseDeTiempo},
      {"20-fps.kar", conCabecera(cancion, 1, 0xEC28), 0, RechazoCancion::FotogramasDesconocidos},
      {"25-fps.kar", conCabecera(cancion, 1, 0xE728), 0, RechazoCancion::Ninguno},
      {"format-2.mid", conCabecera(cancion, 2, 96), 0, RechazoCancion::Ninguno},
      {"short-header.kar", corta, 0, RechazoCancion::CabeceraDanada},
      {"cut-header.kar", Bytes(cancion.begin(), cancion.begin() + 12), 0, RechazoCancion::CabeceraDanada},
      {"header-at-the-edge.kar", alFinal, 0, RechazoCancion::Ninguno},
  };
  plataforma::ArchivosSistemaReal archivos;
  for (const auto& c : casos) {
    const fs::path ruta = Archivo(carpeta.ruta() / c.nombre, c.datos, c.tamano);
    EXPECT_EQ(ExaminaCancion(archivos, ruta), c.esperado) << c.nombre;
  }
  // A file that is not there is left to the read, which fails.
  EXPECT_EQ(ExaminaCancion(archivos, carpeta.ruta() / "missing.kar"), RechazoCancion::Ninguno);
}

class ImportacionTest : public ::testing::Test {
 protected:
  ImportacionTest() { b.contexto().UsaNombresArchivo = true; }
  TArchivoInst* Importa(const fs::path& origen, int& codigo) {
    std::string nombre;
    return b.repositorio().ImportaCancion(b.Clasificacion("Pop"), origen.string(), nombre, codigo);
  }
  prueba::BibliotecaDePrueba b{{"Pop"}};
  fs::path fuera = b.datos() / "fuera";
};

TEST_F(ImportacionTest, DesktopNamesAreCutAtTheSlashOnly) {
  struct Caso {
    const char* archivo;   // as the desktop names it
    const char* guardado;  // below the classification folder
  } casos[] = {
      {"AC\\DC Song.kar", "AC_DC Song.kar"},
      {"mix?.kar", "mix?.kar"},
      {"Hits [1].kar", "Hits [1].kar"},
      {"a*b.MID", "a*b.MID"},
  };
  b.repositorio().Regenera();
  int notas = 1;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.archivo);
    const fs::path origen = Archivo(fuera / c.archivo, prueba::CancionKaraoke(c.archivo, "X", 20, notas++));
    int codigo = 0;
    TArchivoInst* a = Importa(origen, codigo);
    ASSERT_EQ(codigo, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Ruta, std::string("canciones\\Pop\\") + c.guardado);
    EXPECT_EQ(prueba::leeBytes(b.canciones() / "Pop" / c.guardado), prueba::leeBytes(origen));
    EXPECT_NE(a->AbreArchivoKar(), nullptr);
  }
  b.Reinicia();
  b.repositorio().Carga();
  EXPECT_EQ(b.Clasificacion("Pop")->Archivos.size(), std::size(casos));
}

TEST_F(ImportacionTest, SongsLargerThanTheLimitAreRefusedAndNeverStoredWithSizeZero) {
  b.repositorio().Regenera();
  const Bytes cancion = prueba::CancionKaraoke("Grande", "X");
  for (const std::uintmax_t tamano : {kTamanoMaximoCancion + 1, (std::uintmax_t{2} << 30) + 10}) {
    SCOPED_TRACE(tamano);
    int codigo = 0;
    EXPECT_EQ(Importa(Archivo(fuera / "grande.kar", cancion, tamano), codigo), nullptr);
    EXPECT_EQ(codigo, -1);
    EXPECT_TRUE(prueba::NombresEn(b.canciones() / "Pop").empty());
  }
  int codigo = 0;
  const TArchivoInst* a = Importa(Archivo(fuera / "justa.kar", cancion, kTamanoMaximoCancion), codigo);
  ASSERT_EQ(codigo, 1);
  EXPECT_EQ(static_cast<std::uintmax_t>(a->Tamano), kTamanoMaximoCancion);
}

TEST_F(ImportacionTest, SongsThePlayerCannotPlayAreNotInstalled) {
  b.repositorio().Regenera();
  const Bytes cancion = prueba::CancionKaraoke("Muda", "X");
  for (const auto& [formato, division] : {std::pair{0xFFFF, 96}, {1, 0}, {1, 0xEC28}}) {
    SCOPED_TRACE(testing::Message() << formato << " " << division);
    int codigo = 0;
    EXPECT_EQ(Importa(Archivo(fuera / "muda.kar", conCabecera(cancion, formato, division)), codigo), nullptr);
    EXPECT_EQ(codigo, -1);
    EXPECT_TRUE(prueba::NombresEn(b.canciones() / "Pop").empty());
  }
  // Timed in frames, it plays: it is installed.
  int codigo = 0;
  EXPECT_NE(Importa(Archivo(fuera / "fotogramas.kar", conCabecera(cancion, 1, 0xE728)), codigo), nullptr);
  EXPECT_EQ(codigo, 1);
}

}  // namespace
