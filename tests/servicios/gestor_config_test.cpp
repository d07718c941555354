// The configuration store: lookups, values, integers, files and the combination list.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstring>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ArchivosSistema.h"
#include "Conversion.h"
#include "EscritorSmf.h"
#include "GestorConfig.h"
#include "SistemaArchivos.h"

namespace {

TGestorConfig ConGenKar() {
  TGestorConfig g;
  g.AgregaConfig("GEN", "KAR").PonValor("IDI", "ES");
  return g;
}

TEST(GestorConfig, SeccionSinCasoNombreExacto) {
  auto g = ConGenKar();
  EXPECT_NE(g.BuscaConfig("gen", "KAR"), nullptr);
  EXPECT_EQ(g.BuscaConfig("GEN", "kar"), nullptr);
  EXPECT_EQ(g.BuscaConfig("VEN", "KAR"), nullptr);
}

TEST(GestorConfig, ClavesSinCasoYNuevasAlFinal) {
  auto g = ConGenKar();
  TConfig& r = *g.BuscaConfig("GEN", "KAR");
  EXPECT_EQ(r.DameValor("idi"), "ES");
  r.PonValor("idi", "DE");
  r.PonValor("PDX", "FluidSynth");
  r.PonValor("STR", "1");
  ASSERT_EQ(r.Propiedades().size(), 3u);
  EXPECT_EQ(r.Propiedades()[0]->Clave(), "IDI");
  EXPECT_EQ(r.Propiedades()[0]->Valor(), "DE");
  EXPECT_EQ(r.Propiedades()[1]->Clave(), "PDX");
  EXPECT_EQ(r.Propiedades()[2]->Clave(), "STR");
  EXPECT_EQ(r.DameValor("COM"), "");
}

TEST(GestorConfig, ValorEntero) {
  TConfig r("GEN", "KAR");
  r.PonValor("VACIO", "");
  r.PonValor("N", "-42");
  r.PonValor("L", "abc");
  EXPECT_EQ(r.DameValorEntero("FALTA", 1), 1);
  EXPECT_EQ(r.DameValorEntero("VACIO", 7), 7);
  EXPECT_EQ(r.DameValorEntero("n", 0), -42);
  try {
    r.DameValorEntero("L", 0);
    FAIL() << "no error";
  } catch (const EErrorConversion& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
  }
}

TEST(GestorConfig, ConversionEstricta) {
  const struct {
    const char* texto;
    std::optional<std::int32_t> valor;
  } casos[] = {{"0", 0},          {"1", 1},           {"-1", -1},
               {"+7", 7},         {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
               {"2147483648", {}}, {"", {}},           {" 1", {}},
               {"1 ", {}},        {"1a", {}},         {"-", {}},
               {"+", {}},         {"+-1", {}},        {"0x10", {}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    if (c.valor) {
      EXPECT_EQ(StrToInt(c.texto), *c.valor);
    } else {
      EXPECT_THROW(StrToInt(c.texto), EErrorConversion);
    }
  }
  EXPECT_STREQ(EErrorConversion("").what(), "'' is not a valid integer value");
}

TEST(GestorConfig, AlmacenVacioSon23Bytes) {
  const Bytes b = FlujoDeObjeto(TGestorConfig());
  EXPECT_EQ(b.size(), 23u);
  EXPECT_EQ(b[21], 0x02);
  EXPECT_EQ(b[22], 0x00);
}

TEST(GestorConfig, ArchivoLeidoYEscritoIgual) {
  prueba::CarpetaTemporal carpeta;
  TGestorConfig g(carpeta / "config.dat");
  g.AgregaConfig("GEN", "KAR").PonValor("IDI", "ES");
  auto& ven = g.AgregaConfig("VEN", "Mía");
  ven.PonValor("TL", "DejaVu Sans");
  ven.PonValor("NI", "Atardecer en el río");
  g.AgregaConfig("XYZ", "desconocida").PonValor("k", std::string(300, 'v'));
  g.AgregaConfig("VEN", "mía");
  g.GuardaEnArchivo();
  const Bytes escrito = prueba::leeBytes(carpeta / "config.dat");

  TGestorConfig leido(carpeta / "config.dat");
  ASSERT_TRUE(leido.LeeDeArchivo());
  ASSERT_EQ(leido.Registros().size(), 4u);
  EXPECT_EQ(leido.BuscaConfig("ven", "Mía")->DameValor("ni"), "Atardecer en el río");
  EXPECT_NE(leido.BuscaConfig("VEN", "mía"), nullptr);
  std::filesystem::remove(carpeta / "config.dat");
  leido.GuardaEnArchivo();
  EXPECT_EQ(prueba::leeBytes(carpeta / "config.dat"), escrito);
}

TEST(GestorConfig, ArchivoQueFaltaDiceDondeLoBusco) {
  prueba::CarpetaTemporal carpeta;
  TGestorConfig g(carpeta / "no" / "config.dat");
  EXPECT_FALSE(g.LeeDeArchivo());
  EXPECT_NE(g.DameMotivoFallo().find((carpeta / "no" / "config.dat").string()), std::string::npos);
  EXPECT_NE(g.DameMotivoFallo().find("Cannot open file"), std::string::npos);

  // A folder in its place cannot be read either.
  std::filesystem::create_directories(carpeta / "config.dat");
  TGestorConfig carpetaEnSuSitio(carpeta / "config.dat");
  EXPECT_FALSE(carpetaEnSuSitio.LeeDeArchivo());
  EXPECT_NE(carpetaEnSuSitio.DameMotivoFallo().find((carpeta / "config.dat").string()), std::string::npos);
  EXPECT_TRUE(carpetaEnSuSitio.Registros().empty());

  // Nor a device or a named pipe, which have no end (the pipe has no writer: it must not wait).
  for (const char* nombre : {"dispositivo.dat", "tuberia.dat"}) {
    const auto ruta = carpeta / nombre;
    if (nombre[0] == 'd')
      std::filesystem::create_symlink("/dev/null", ruta);
    else
      ASSERT_EQ(::mkfifo(ruta.c_str(), 0600), 0);
    TGestorConfig otro(ruta);
    EXPECT_FALSE(otro.LeeDeArchivo()) << nombre;
    EXPECT_NE(otro.DameMotivoFallo().find(ruta.string()), std::string::npos) << nombre;
  }
}

TEST(GestorConfig, ArchivoDanadoLanzaElErrorDelFlujo) {
  prueba::CarpetaTemporal carpeta;
  prueba::guardaBytes(carpeta / "config.dat", {'T', 'P', 'F', '1'});
  TGestorConfig g(carpeta / "config.dat");
  EXPECT_THROW(g.LeeDeArchivo(), EErrorFlujo);
}

// A damaged file is moved aside (two in one second get distinct names) and the store starts
// from the seed, or empty when the seed is missing or damaged too; a good file is kept.
TEST(GestorConfig, UnArchivoDanadoSeApartaYLaSemillaOcupaSuLugar) {
  prueba::CarpetaTemporal carpeta;
  const auto ruta = carpeta / "config.dat";
  const auto semilla = carpeta / "semilla.dat";
  TGestorConfig inicial(semilla);
  inicial.AgregaConfig("VEN", "Vocalindorex").PonValor("TAL", "36");
  inicial.GuardaEnArchivo();
  const Bytes danado{'T', 'P', 'F', '0', 0x01};
  const struct {
    const char* caso;
    std::optional<Bytes> semilla;  // none: missing
    bool conRegistroSemilla;
  } casos[] = {
      {"seed", prueba::leeBytes(semilla), true},
      {"seed again, same second", prueba::leeBytes(semilla), true},
      {"no seed", std::nullopt, false},
      {"damaged seed", danado, false},
  };
  std::vector<std::filesystem::path> apartados;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    std::filesystem::remove(semilla);
    if (c.semilla) prueba::guardaBytes(semilla, *c.semilla);
    prueba::guardaBytes(ruta, danado);
    TGestorConfig g(ruta);
    ASSERT_EQ(g.LeeORecupera(semilla), TGestorConfig::Hallado::Danado);
    ASSERT_TRUE(g.Apartado().has_value());
    EXPECT_EQ(g.Apartado()->parent_path(), carpeta.ruta());
    EXPECT_TRUE(g.Apartado()->filename().string().starts_with("config.dat.danado-"));
    EXPECT_EQ(prueba::leeBytes(*g.Apartado()), danado);
    for (const auto& otro : apartados) EXPECT_NE(*g.Apartado(), otro);
    apartados.push_back(*g.Apartado());
    EXPECT_EQ(g.BuscaConfig("VEN", "Vocalindorex") != nullptr, c.conRegistroSemilla);
    EXPECT_EQ(g.Registros().size(), c.conRegistroSemilla ? 1u : 0u);
    // What is in place now reads back as the same store.
    TGestorConfig releido(ruta);
    ASSERT_EQ(releido.LeeORecupera(semilla), TGestorConfig::Hallado::Bueno);
    EXPECT_FALSE(releido.Apartado().has_value());
    EXPECT_EQ(releido.Registros().size(), g.Registros().size());
  }
}

// A seed file of one record, for the start-up's recovery.
std::filesystem::path Semilla(const prueba::CarpetaTemporal& carpeta) {
  const auto semilla = carpeta / "semilla.dat";
  TGestorConfig inicial(semilla);
  inicial.AgregaConfig("VEN", "Vocalindorex").PonValor("TAL", "36");
  inicial.GuardaEnArchivo();
  return semilla;
}

// What stands at a path: "file", "folder", "link", "pipe" or "none".
std::string Tipo(const std::filesystem::path& ruta) {
  switch (std::filesystem::symlink_status(ruta).type()) {
    case std::filesystem::file_type::regular: return "file";
    case std::filesystem::file_type::directory: return "folder";
    case std::filesystem::file_type::symlink: return "link";
    case std::filesystem::file_type::fifo: return "pipe";
    case std::filesystem::file_type::not_found: return "none";
    default: return "other";
  }
}

// Whatever stands in config.dat's place that is not a readable settings file, and nothing at
// all: the store runs on the seed, which is written in place; what stood there is kept beside
// it as it was, and nothing waits on a pipe or reads a huge file whole.
TEST(GestorConfig, SinArchivoLegibleLaSemillaOcupaSuLugarYLoQueHabiaSeGuarda) {
  prueba::CarpetaTemporal carpeta;
  const auto ruta = carpeta / "config.dat";
  const auto semilla = Semilla(carpeta);
  const struct {
    const char* caso;
    std::function<void()> crea;
    std::string tipo;  // what was there, kept aside as it was; "none": nothing was there
  } casos[] = {
      {"missing", [] {}, "none"},
      {"a folder", [&] { std::filesystem::create_directories(ruta / "dentro"); }, "folder"},
      {"a dangling link", [&] { std::filesystem::create_symlink(carpeta / "ninguno", ruta); }, "link"},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(ruta.c_str(), 0600), 0); }, "pipe"},
      {"far too large", [&] {
         prueba::guardaBytes(ruta, {'T', 'P', 'F', '0'});
         std::filesystem::resize_file(ruta, std::uintmax_t{1} << 30);
       }, "file"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    for (const auto& e : std::filesystem::directory_iterator(carpeta.ruta()))
      if (e.path() != semilla) std::filesystem::remove_all(e.path());
    c.crea();
    TGestorConfig g(ruta);
    const auto hallado = g.LeeORecupera(semilla);
    EXPECT_EQ(hallado, c.tipo == "none" ? TGestorConfig::Hallado::Falta : TGestorConfig::Hallado::Danado);
    EXPECT_NE(g.DameMotivoFallo().find(ruta.string()), std::string::npos) << g.DameMotivoFallo();
    EXPECT_EQ(g.DameFalloEscritura(), "");
    EXPECT_NE(g.BuscaConfig("VEN", "Vocalindorex"), nullptr);
    EXPECT_EQ(g.Apartado().has_value(), c.tipo != "none");
    if (g.Apartado()) {
      EXPECT_TRUE(g.Apartado()->filename().string().starts_with("config.dat.danado-"));
      EXPECT_EQ(Tipo(*g.Apartado()), c.tipo);
    }
    TGestorConfig releido(ruta);
    EXPECT_EQ(releido.LeeORecupera(semilla), TGestorConfig::Hallado::Bueno);
    EXPECT_EQ(releido.Registros().size(), 1u);
  }
}

// A file system whose write of config.dat fails as a full disk does, or whose process is
// killed at that write.
class ArchivosConFallos final : public plataforma::ArchivosSistemaReal {
 public:
  struct Muerte {};
  bool lleno = false;
  bool muere = false;
  bool sinNombresNuevos = false;  // no file can be given another name
  std::vector<std::string> alEscribir;  // the folder's names when the write began

  bool Escribe(const std::filesystem::path& ruta, const std::vector<std::uint8_t>& datos) override {
    for (const auto& e : std::filesystem::directory_iterator(ruta.parent_path()))
      alEscribir.push_back(e.path().filename().string());
    if (muere) throw Muerte{};
    if (lleno) {
      AnotaFallo(ENOSPC, ruta);
      return false;
    }
    return ArchivosSistemaReal::Escribe(ruta, datos);
  }
  bool Enlaza(const std::filesystem::path& origen, const std::filesystem::path& destino) override {
    return !sinNombresNuevos && ArchivosSistemaReal::Enlaza(origen, destino);
  }
  bool RenombraSinReemplazar(const std::filesystem::path& origen, const std::filesystem::path& destino) override {
    return !sinNombresNuevos && ArchivosSistemaReal::RenombraSinReemplazar(origen, destino);
  }
};

// A damaged config.dat beside a seed, and a file system that fails where a test says.
class ConfigDanada : public ::testing::Test {
 protected:
  void SetUp() override { prueba::guardaBytes(ruta, danado); }
  prueba::CarpetaTemporal carpeta;
  const std::filesystem::path ruta = carpeta / "config.dat";
  const std::filesystem::path semilla = Semilla(carpeta);
  const Bytes danado{'T', 'P', 'F', '0', 0x01};
  ArchivosConFallos archivos;
};

// A damaged file that cannot be set aside is never written over, not even when the store is
// saved later: the store runs on the seed and says why.
TEST_F(ConfigDanada, UnArchivoDanadoQueNoPuedeApartarseNoSeSobrescribe) {
  archivos.sinNombresNuevos = true;
  TGestorConfig g(ruta);
  EXPECT_EQ(g.LeeORecupera(semilla, archivos), TGestorConfig::Hallado::Danado);
  EXPECT_FALSE(g.Apartado().has_value());
  EXPECT_NE(g.DameFalloEscritura().find("could not be set aside"), std::string::npos) << g.DameFalloEscritura();
  EXPECT_NE(g.BuscaConfig("VEN", "Vocalindorex"), nullptr);
  EXPECT_TRUE(archivos.alEscribir.empty());
  EXPECT_THROW(g.GuardaEnArchivo(), plataforma::EErrorArchivo);
  EXPECT_EQ(prueba::leeBytes(ruta), danado);
}

// A damaged file is kept under its new name while it still stands in its place, before the
// seed is written: a kill at that write leaves both, and the next start recovers.
TEST_F(ConfigDanada, UnaMuerteAlEscribirLaSemillaDejaElArchivoDanadoYElSiguienteArranqueRecupera) {
  archivos.muere = true;
  TGestorConfig g(ruta);
  EXPECT_THROW(g.LeeORecupera(semilla, archivos), ArchivosConFallos::Muerte);
  ASSERT_EQ(archivos.alEscribir.size(), 3u);
  EXPECT_EQ(prueba::leeBytes(ruta), danado);
  int apartados = 0;
  for (const auto& e : std::filesystem::directory_iterator(carpeta.ruta()))
    if (e.path().filename().string().starts_with("config.dat.danado-")) {
      ++apartados;
      EXPECT_EQ(prueba::leeBytes(e.path()), danado);
    }
  EXPECT_EQ(apartados, 1);

  TGestorConfig despues(ruta);
  EXPECT_EQ(despues.LeeORecupera(semilla), TGestorConfig::Hallado::Danado);
  EXPECT_NE(despues.BuscaConfig("VEN", "Vocalindorex"), nullptr);
  TGestorConfig releido(ruta);
  EXPECT_EQ(releido.LeeORecupera(semilla), TGestorConfig::Hallado::Bueno);
}

// When the seed cannot be written (a full disk), the store still runs on it and says why; the
// damaged file stays kept aside only, so once there is room the next start writes the seed.
TEST_F(ConfigDanada, UnDiscoLlenoAlEscribirLaSemillaDiceElMotivoYElSiguienteArranqueLaEscribe) {
  for (const bool habiaDanado : {true, false}) {
    SCOPED_TRACE(habiaDanado ? "damaged" : "missing");
    std::filesystem::remove(ruta);
    if (habiaDanado) prueba::guardaBytes(ruta, danado);
    archivos.lleno = true;
    TGestorConfig g(ruta);
    EXPECT_EQ(g.LeeORecupera(semilla, archivos),
              habiaDanado ? TGestorConfig::Hallado::Danado : TGestorConfig::Hallado::Falta);
    EXPECT_NE(g.DameFalloEscritura().find(std::strerror(ENOSPC)), std::string::npos) << g.DameFalloEscritura();
    EXPECT_EQ(g.DameErrorEscritura(), ENOSPC);  // for the box to name
    EXPECT_NE(g.BuscaConfig("VEN", "Vocalindorex"), nullptr);
    EXPECT_EQ(g.Apartado().has_value(), habiaDanado);
    if (g.Apartado()) {
      EXPECT_EQ(prueba::leeBytes(*g.Apartado()), danado);
    }
    EXPECT_FALSE(std::filesystem::exists(ruta));

    TGestorConfig conSitio(ruta);
    EXPECT_EQ(conSitio.LeeORecupera(semilla), TGestorConfig::Hallado::Falta);
    EXPECT_EQ(conSitio.DameFalloEscritura(), "");
    EXPECT_EQ(conSitio.DameErrorEscritura(), 0);
    TGestorConfig releido(ruta);
    EXPECT_EQ(releido.LeeORecupera(semilla), TGestorConfig::Hallado::Bueno);
  }
}

TEST(GestorConfig, EscrituraFallidaDejaElArchivoAnterior) {
  prueba::CarpetaTemporal carpeta;
  const auto ruta = carpeta / "config.dat";
  auto g = ConGenKar();
  TGestorConfig primero(ruta);
  primero.AgregaConfig("GEN", "KAR").PonValor("IDI", "ES");
  primero.GuardaEnArchivo();
  const Bytes antes = prueba::leeBytes(ruta);

  // A folder where a file must be made cannot take the new file.
  std::filesystem::permissions(carpeta.ruta(), std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_exec);
  primero.AgregaConfig("VEN", "Otra");
  const bool esRoot = ::geteuid() == 0;
  if (!esRoot) {
    EXPECT_THROW(primero.GuardaEnArchivo(), plataforma::EErrorArchivo);
  }
  std::filesystem::permissions(carpeta.ruta(), std::filesystem::perms::owner_all);
  EXPECT_EQ(prueba::leeBytes(ruta), antes);

  // Nothing is left behind beside it, and a good write replaces it whole.
  primero.GuardaEnArchivo();
  EXPECT_EQ(prueba::leeBytes(ruta), FlujoDeObjeto(primero));
  int archivos = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(carpeta.ruta())) ++archivos;
  EXPECT_EQ(archivos, 1);

  // A data folder that does not exist, or a folder in the file's place, gives the error with
  // the path and the system's error number, and no file.
  std::filesystem::create_directories(carpeta / "carpeta" / "config.dat");
  for (const auto& [archivo, error] : {std::pair{carpeta / "falta" / "config.dat", ENOENT},
                                       std::pair{carpeta / "carpeta" / "config.dat", EISDIR}}) {
    SCOPED_TRACE(archivo.string());
    TGestorConfig perdido(archivo);
    try {
      perdido.GuardaEnArchivo();
      FAIL() << "no error";
    } catch (const plataforma::EErrorArchivo& e) {
      EXPECT_NE(std::string(e.what()).find(archivo.string() + ": " + std::strerror(error)), std::string::npos)
          << e.what();
      EXPECT_EQ(e.Error(), error);
    }
  }
}

// The temporary of a write is hidden and carries the program's mark, the very name the
// start-up cleanup looks for; it is gone when the write is dropped.
TEST(GestorConfig, ElTemporalDeUnaEscrituraEsOcultoYLlevaLaMarcaDelPrograma) {
  prueba::CarpetaTemporal carpeta;
  {
    plataforma::EscritorSeguro escritor(carpeta / "config.dat");
    escritor.Escribe(Bytes{'T', 'P', 'F', '0'});
    std::vector<std::string> nombres;
    for (const auto& e : std::filesystem::directory_iterator(carpeta.ruta()))
      nombres.push_back(e.path().filename().string());
    ASSERT_EQ(nombres.size(), 1u);
    EXPECT_TRUE(nombres[0].starts_with(".config.dat.vx-")) << nombres[0];
    EXPECT_TRUE(plataforma::EsTemporalDeEscritura(nombres[0], "config.dat")) << nombres[0];
  }
  EXPECT_TRUE(std::filesystem::is_empty(carpeta.ruta()));
}

TEST(GestorConfig, EliminaConfig) {
  auto g = ConGenKar();
  TConfig* ven = &g.AgregaConfig("VEN", "A");
  g.EliminaConfig(ven);
  EXPECT_EQ(g.BuscaConfig("VEN", "A"), nullptr);
  EXPECT_EQ(g.Registros().size(), 1u);
}

TEST(GestorConfig, NombresOrdenadosSinDuplicadosDeCaso) {
  TGestorConfig g;
  for (const char* n : {"zeta", "Alfa", "beta", "ALFA", "Ñandú"}) g.AgregaConfig("VEN", n);
  g.AgregaConfig("ven", "Gamma");
  g.AgregaConfig("PAN", "pMidi");
  EXPECT_EQ(g.DameNombresOrdenados("VEN"),
            (std::vector<std::string>{"Alfa", "beta", "Gamma", "zeta", "Ñandú"}));
}

}  // namespace
