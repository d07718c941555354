// Songs offered to the library from the desktop: names as the system gives them, and sizes
// and headers checked before a file is read whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <optional>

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

// A song without a title of its own is titled from its file name, so another file of that name
// in any letter case looks like it: it is the same song only with the same bytes. Songs with
// titles of their own keep being recognised by their title.
TEST_F(ImportacionTest, AFileTitledByItsNameIsTheSameSongOnlyWithTheSameBytes) {
  b.repositorio().Regenera();
  const Bytes clementi = prueba::CancionSinLetra(6);
  const Bytes grace = prueba::CancionKaraoke("Grace", "X", 20, 4);
  int codigo = 0;
  ASSERT_NE(Importa(Archivo(fuera / "Clementi.mid", clementi), codigo), nullptr);
  ASSERT_NE(Importa(Archivo(fuera / "grace.kar", grace), codigo), nullptr);
  const auto antes = prueba::NombresEn(b.canciones() / "Pop");
  const struct {
    const char* archivo;
    Bytes datos;
    int codigo;
    MotivoRechazo motivo;
  } casos[] = {
      {"CLEMENTI.MID", prueba::CancionSinLetra(2), -3, MotivoRechazo::NombreOcupado},
      {"Clementi.mid", prueba::CancionSinLetra(3), -3, MotivoRechazo::NombreOcupado},
      {"CLEMENTI.MID", clementi, -2, MotivoRechazo::Ninguno},
      {"GRACE.KAR", prueba::CancionKaraoke("Grace", "X", 20, 5), -2, MotivoRechazo::Ninguno},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.archivo);
    fs::remove_all(fuera);
    std::string nombre;
    MotivoRechazo motivo = MotivoRechazo::Ninguno;
    b.repositorio().ImportaCancion(b.Clasificacion("Pop"), Archivo(fuera / c.archivo, c.datos).string(), nombre,
                                   codigo, &motivo);
    EXPECT_EQ(codigo, c.codigo);
    EXPECT_EQ(motivo, c.motivo);
    EXPECT_EQ(b.Clasificacion("Pop")->Archivos.size(), 2u);
    EXPECT_EQ(prueba::NombresEn(b.canciones() / "Pop"), antes);
  }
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

// The system's own reason chooses the refusal: a song in a folder the user cannot enter, or one
// they may not read, is there all the same; a classification folder they may not write in is
// no full disk.
TEST_F(ImportacionTest, ASongOrFolderTheUserMayNotUseIsRefusedForThat) {
  b.repositorio().Regenera();
  const fs::path cerrada = fuera / "cerrada";
  const fs::path pop = b.canciones() / "Pop";
  const struct Caso {
    const char* caso;
    fs::path archivo;
    fs::path carpeta;  // its permissions become `permisos` for the import
    fs::perms permisos;
    int codigo;
    MotivoRechazo motivo;
  } casos[] = {
      {"a folder the user cannot enter", cerrada / "a.kar", cerrada, fs::perms::none, -1,
       MotivoRechazo::SinPermiso},
      {"a file the user may not read", fuera / "b.kar", fuera / "b.kar", fs::perms::none, -1,
       MotivoRechazo::SinPermiso},
      {"a classification folder the user may not write in", fuera / "c.kar", pop,
       fs::perms::owner_read | fs::perms::owner_exec, -3, MotivoRechazo::CarpetaSinPermiso},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Archivo(c.archivo, prueba::CancionKaraoke(c.archivo.stem().string(), "X"));
    const auto antes = fs::status(c.carpeta).permissions();
    fs::permissions(c.carpeta, c.permisos);
    int codigo = 0;
    MotivoRechazo motivo = MotivoRechazo::Ninguno;
    const TArchivoInst* a = nullptr;
    const bool probado = prueba::ComoUsuario([&] {
      std::string nombre;
      a = b.repositorio().ImportaCancion(b.Clasificacion("Pop"), c.archivo.string(), nombre, codigo, &motivo);
    });
    fs::permissions(c.carpeta, antes);
    if (!probado) GTEST_SKIP() << "file permissions cannot be made to hold here";
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(codigo, c.codigo);
    EXPECT_EQ(motivo, c.motivo);
    EXPECT_TRUE(prueba::NombresEn(pop).empty());
  }
}

// Every song the library does not take says why, and leaves nothing of itself in the library.
TEST_F(ImportacionTest, EveryRefusalNamesItsReasonAndLeavesNothingBehind) {
  fs::create_directories(b.canciones() / "Ida");
  b.repositorio().Regenera();
  Archivo(b.canciones() / "Pop" / "ocupado.kar", prueba::CancionKaraoke("Otra", "Y"));
  b.archivos().fallaLee = [](const fs::path& r) {
    return r.filename() == "ilegible.kar" || r.filename() == "sin-permiso.kar";
  };
  b.archivos().sinMemoriaLee = [](const fs::path& r) { return r.filename() == "sin-memoria.kar"; };
  b.archivos().fallaCopia = [](const fs::path& origen, const fs::path&) {
    return origen.filename().string().starts_with("sin-sitio");
  };
  // A header that announces a track the file does not hold.
  const Bytes cortada = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96};
  // Past the bound every song is held to: more events than any song holds, or longer.
  prueba::PistaSmf muchos;
  muchos.notaOn(0, 0, 60).bytes(Bytes(3 * TArchivoKar::EventosMaximos(), 0x00));
  const Bytes demasiados = prueba::EscritorSmf().cabecera(0, 1, 96).pista(muchos.fin()).datos();
  const Bytes larga =
      prueba::EscritorSmf().cabecera(0, 1, 96).pista(prueba::PistaSmf().notaOn(0x0FFFFFFF, 0, 60).fin()).datos();
  // Bytes that start no event, more than any song holds events: no events, a damaged track.
  const Bytes ceros = prueba::EscritorSmf()
                          .cabecera(0, 1, 96)
                          .pista(prueba::PistaSmf().bytes(Bytes(2 * (TArchivoKar::EventosMaximos() + 1), 0x00)))
                          .datos();
  struct Caso {
    const char* nombre;
    std::optional<Bytes> datos;  // none: the file is not there
    int codigo;
    MotivoRechazo motivo;
    const char* clasificacion = "Pop";
    bool lleno = false;  // every song number is in use
    int error = 0;       // what the failing read or copy says
  } casos[] = {
      {"ida.kar", std::nullopt, -1, MotivoRechazo::NoExiste},
      {"ilegible.kar", prueba::CancionKaraoke("Ilegible", "X"), -1, MotivoRechazo::NoLegible},
      {"sin-permiso.kar", prueba::CancionKaraoke("Sin permiso", "X"), -1, MotivoRechazo::SinPermiso, "Pop", false,
       EACCES},
      {"sin-sitio-lleno.kar", prueba::CancionKaraoke("Lleno", "X"), -3, MotivoRechazo::DiscoLleno, "Pop", false,
       ENOSPC},
      {"sin-sitio-protegido.kar", prueba::CancionKaraoke("Protegido", "X"), -3, MotivoRechazo::CarpetaSinPermiso,
       "Pop", false, EACCES},
      {"sin-sitio-solo-lectura.kar", prueba::CancionKaraoke("Solo lectura", "X"), -3,
       MotivoRechazo::CarpetaSoloLectura, "Pop", false, EROFS},
      {"sin-sitio-roto.kar", prueba::CancionKaraoke("Roto", "X"), -3, MotivoRechazo::CopiaFallida, "Pop", false, EIO},
      {"cortada.kar", cortada, -1, MotivoRechazo::Danada},
      {"demasiados.kar", demasiados, -1, MotivoRechazo::DemasiadosEventos},
      {"larga.kar", larga, -1, MotivoRechazo::DemasiadoLarga},
      {"ceros.kar", ceros, -1, MotivoRechazo::Danada},
      {"sin-memoria.kar", prueba::CancionKaraoke("Sin memoria", "X"), -1, MotivoRechazo::SinMemoria},
      {"corta.kar", prueba::CancionKaraoke("Corta", "X", static_cast<int>(kSilabasMinimasLetra)), -1,
       MotivoRechazo::PocasSilabas},
      {"notas.txt", prueba::CancionKaraoke("Texto", "X"), -1, MotivoRechazo::NoEsCancion},
      {"ocupado.kar", prueba::CancionKaraoke("Ocupado", "X"), -3, MotivoRechazo::NombreOcupado},
      {"sin-sitio.kar", prueba::CancionKaraoke("Sin sitio", "X"), -3, MotivoRechazo::CopiaFallida},
      {"llena.kar", prueba::CancionKaraoke("Llena", "X"), -3, MotivoRechazo::BibliotecaLlena, "Pop", true},
      {"sin-carpeta.kar", prueba::CancionKaraoke("Sin carpeta", "X"), -4, MotivoRechazo::SinCarpeta, "Ida"},
  };
  fs::remove_all(b.canciones() / "Ida");
  const auto antes = prueba::Instantanea(b.canciones());
  TArchivoInst relleno(b.contexto());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    b.archivos().errorFallo = c.error;
    const fs::path origen = fuera / c.nombre;
    fs::remove(origen);
    if (c.datos) Archivo(origen, *c.datos);
    if (c.lleno)
      while (b.contexto().Numeros.AsignaNumeroLibre(&relleno) != 0) {
      }
    std::string nombre;
    int codigo = 0;
    MotivoRechazo motivo = MotivoRechazo::Ninguno;
    EXPECT_EQ(b.repositorio().ImportaCancion(b.Clasificacion(c.clasificacion), origen.string(), nombre, codigo, &motivo),
              nullptr);
    EXPECT_EQ(codigo, c.codigo);
    EXPECT_EQ(motivo, c.motivo);
    // What stopped a copy, as the file system said it, for the results line to name.
    EXPECT_EQ(b.repositorio().FalloCopia().error, c.codigo == -3 ? c.error : 0);
    EXPECT_EQ(prueba::Instantanea(b.canciones()), antes);
    EXPECT_EQ(b.Clasificacion("Pop")->Archivos.size(), 0u);
    if (c.lleno)
      for (int n = 1; n <= TablaNumerosCancion::NumeroMaximo; ++n) b.contexto().Numeros.LiberaNumero(n, &relleno);
  }
  // With a number free again the same song goes in.
  int codigo = 0;
  EXPECT_NE(Importa(fuera / "llena.kar", codigo), nullptr);
  EXPECT_EQ(codigo, 1);
}

}  // namespace
