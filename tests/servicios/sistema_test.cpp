// The data folder rule, the derived paths, the XDG documents folder, the language variable
// and the Windows version mapping, all with made-up folders and variables.
#include <gtest/gtest.h>

#include <map>

#include "EscritorSmf.h"
#include "Sistema.h"
#include "SistemaCarpetas.h"
#include "SistemaEntorno.h"
#include "VersionWindows.h"

namespace {

// Stands in for the system folders: the executable and documents folders are fixed at
// construction, and a change of current directory is only recorded into the caller's variable when
// one is given. That lets TSistema be checked without touching the real process. The pointer is
// not owned and must outlive the object.
class CarpetasFalsas : public plataforma::CarpetasSistema {
 public:
  CarpetasFalsas(std::filesystem::path app, std::optional<std::filesystem::path> docs,
                 std::filesystem::path* actual = nullptr)
      : app_(std::move(app)), docs_(std::move(docs)), actual_(actual) {}
  std::filesystem::path CarpetaEjecutable() const override { return app_; }
  std::optional<std::filesystem::path> CarpetaDocumentos() const override { return docs_; }
  void PonDirectorioActual(const std::filesystem::path& c) override {
    if (actual_) *actual_ = c;
  }

 private:
  std::filesystem::path app_;
  std::optional<std::filesystem::path> docs_;
  std::filesystem::path* actual_;
};

using Variables = std::map<std::string, std::string, std::less<>>;

// Answers variables from a map. A missing name gives nullopt, while a name mapped to "" gives an
// empty string, which lets the language test tell an unset variable from an empty one.
class EntornoFalso : public plataforma::EntornoSistema {
 public:
  EntornoFalso() = default;
  explicit EntornoFalso(Variables v) : v_(std::move(v)) {}
  std::optional<std::string> Variable(std::string_view n) const override {
    // The transparent std::less<> lets find take the string_view without building a std::string.
    const auto it = v_.find(n);
    if (it == v_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<std::string, std::string, std::less<>> v_;
};

// Each case says whether repositorio.dat lies beside the program, and gives the version code and
// the documents folder. The data folder stays the program folder when that file is there (except
// with code 9) or when there is no usable documents folder. Otherwise it is
// documents/Vocalindorex/, and a trailing slash on the documents path is not doubled.
TEST(Sistema, CarpetaDeDatos) {
  prueba::CarpetaTemporal tmp;
  const auto app = tmp / "app";
  std::filesystem::create_directories(app);
  const std::string appBarra = app.string() + "/";
  const struct {
    const char* nombre;
    bool repositorio;
    int version;
    std::optional<std::filesystem::path> docs;
    std::string datos;
  } casos[] = {
      {"repositorio junto al programa", true, 0, "/home/yo/Documentos", appBarra},
      {"repositorio en un XP", true, 7, "/home/yo/Documentos", appBarra},
      {"repositorio en un NT 6.0", true, 9, "/home/yo/Documentos", "/home/yo/Documentos/Vocalindorex/"},
      {"sin repositorio", false, 0, "/home/yo/Documentos/", "/home/yo/Documentos/Vocalindorex/"},
      {"sin documentos", false, 0, std::nullopt, appBarra},
      {"documentos vacio", false, 0, std::filesystem::path(), appBarra},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Removing first keeps one case's file from leaking into the next; for a missing file this
    // overload only returns false.
    std::filesystem::remove(app / "repositorio.dat");
    // Only its presence counts: an empty file is enough.
    if (c.repositorio) prueba::guardaBytes(app / "repositorio.dat", {});
    std::filesystem::path actual;
    TSistema s(std::make_unique<CarpetasFalsas>(app, c.docs, &actual), c.version);
    EXPECT_TRUE(s.Inicializa());
    // Among these cases, EsVista is expected for code 9 alone.
    EXPECT_EQ(s.EsVista(), c.version == 9);
    EXPECT_EQ(s.DameCarpetaAplicacion(), appBarra);
    // Whatever the data folder, the current directory is expected to be the program folder with
    // its trailing slash.
    EXPECT_EQ(actual, appBarra);
    EXPECT_EQ(s.DameCarpetaDatos(), c.datos);
  }
}

TEST(Sistema, RutasDerivadas) {
  // The folders are given without a trailing slash; the expectations show that one is added before
  // each name.
  TSistema s(std::make_unique<CarpetasFalsas>("/opt/v", std::filesystem::path("/d")), 0);
  s.Inicializa();
  EXPECT_EQ(s.DameArchivoIdiomas(), "/opt/v/idiomas.dat");
  EXPECT_EQ(s.DameArchivoConfig(), "/d/Vocalindorex/config.dat");
  EXPECT_EQ(s.DameCarpetaFondos(), "/d/Vocalindorex/Fondos/");
  // Without the language texts, and for a language that lacks them.
  EXPECT_EQ(s.DameCarpetaMisCanciones(), "/d/Vocalindorex/Sin definir/");
  // The voices folder sits inside the songs folder, so that name appears twice.
  EXPECT_EQ(s.DameCarpetaVoces(), "/d/Vocalindorex/Sin definir/Sin definir/");

  // Each name is checked on its own: ".", ".." and any name with a slash or backslash fall back to
  // "Sin definir" ("../../etc" falls back while "x" stays). "..." and an empty text are kept as
  // they are.
  const struct {
    std::string misCanciones, voces, esperadaMis, esperadaVoces;
  } casos[] = {
      {"Mis canciones", "Voces", "Mis canciones", "Voces"},
      {"Saját dalok", "Hangsávok", "Saját dalok", "Hangsávok"},
      {"..", ".", "Sin definir", "Sin definir"},
      {"a/b", "c\\d", "Sin definir", "Sin definir"},
      {"../../etc", "x", "Sin definir", "x"},
      {"...", "", "...", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.misCanciones);
    // The text source is replaced in every case and the getters are called afterwards, so the
    // derived folders must follow the current source rather than anything fixed at Inicializa.
    s.PonFuenteTextos([&](std::string_view codigo) {
      return codigo == "054" ? c.misCanciones : codigo == "V35" ? c.voces : "Sin definir";
    });
    EXPECT_EQ(s.DameCarpetaMisCanciones(), "/d/Vocalindorex/" + c.esperadaMis + "/");
    EXPECT_EQ(s.DameCarpetaVoces(), "/d/Vocalindorex/" + c.esperadaMis + "/" + c.esperadaVoces + "/");
  }
}

// Uses the real Linux provider. It passes only when the folder it reports holds the test program
// itself, named pruebas_servicios.
TEST(Sistema, CarpetaDelEjecutableReal) {
  plataforma::CarpetasLinux real;
  const auto carpeta = real.CarpetaEjecutable();
  EXPECT_TRUE(std::filesystem::exists(carpeta / "pruebas_servicios")) << carpeta;
}

// Parsing only, with home passed in. $HOME is replaced, \" is unescaped, leading spaces and other
// keys are skipped, and # lines are ignored. "$HOME/" gives home without the slash. A relative or
// unquoted value, or no key at all, gives nullopt.
TEST(Sistema, DocumentosDeUserDirs) {
  const struct {
    const char* contenido;
    std::optional<std::filesystem::path> esperada;
  } casos[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n", "/home/yo/Documentos"},
      {"# comentario\nXDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n  XDG_DOCUMENTS_DIR=\"$HOME/Mis \\\"docs\\\"\"\n",
       "/home/yo/Mis \"docs\""},
      {"XDG_DOCUMENTS_DIR=\"/srv/documentos\"", "/srv/documentos"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"", "/home/yo"},
      {"XDG_DOCUMENTS_DIR=\"relativo/docs\"", std::nullopt},
      {"XDG_DOCUMENTS_DIR=$HOME/sin-comillas", std::nullopt},
      {"#XDG_DOCUMENTS_DIR=\"$HOME/Comentado\"", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.contenido);
    EXPECT_EQ(plataforma::DocumentosDeUserDirs(c.contenido, "/home/yo"), c.esperada);
  }
}

// Writes the text as raw bytes, adding no newline.
void EscribeTexto(std::string_view texto, const std::filesystem::path& ruta) {
  prueba::guardaBytes(ruta, prueba::Bytes(texto.begin(), texto.end()));
}

// Without HOME, or with HOME empty, there is no answer at all.
TEST(Sistema, CarpetaDocumentosXdg) {
  prueba::CarpetaTemporal home;
  const std::string h = home.ruta().string();
  // No user-dirs.dirs: $HOME/Documents.
  EXPECT_EQ(plataforma::CarpetaDocumentosXdg(EntornoFalso(Variables{{"HOME", h}})), home / "Documents");
  EXPECT_EQ(plataforma::CarpetaDocumentosXdg(EntornoFalso()), std::nullopt);
  EXPECT_EQ(plataforma::CarpetaDocumentosXdg(EntornoFalso(Variables{{"HOME", ""}})), std::nullopt);

  std::filesystem::create_directories(home / ".config");
  EscribeTexto("XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n", home / ".config" / "user-dirs.dirs");
  EXPECT_EQ(plataforma::CarpetaDocumentosXdg(EntornoFalso(Variables{{"HOME", h}})), home / "Documentos");

  std::filesystem::create_directories(home / "otra");
  EscribeTexto("XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", home / "otra" / "user-dirs.dirs");
  // The .config file written above is still in place, so this shows XDG_CONFIG_HOME taking
  // precedence over it.
  EXPECT_EQ(plataforma::CarpetaDocumentosXdg(
                EntornoFalso(Variables{{"HOME", h}, {"XDG_CONFIG_HOME", (home / "otra").string()}})),
            std::filesystem::path("/srv/docs"));
}

// The first non-empty of LC_ALL, LC_MESSAGES and LANG wins. An empty LC_ALL is passed over for
// LC_MESSAGES even though LANG is set, and with none of them the answer is "".
TEST(Sistema, IdiomaDelEntorno) {
  EXPECT_EQ(plataforma::IdiomaDelEntorno(EntornoFalso(Variables{{"LANG", "de_CH.UTF-8"}})), "de_CH.UTF-8");
  EXPECT_EQ(plataforma::IdiomaDelEntorno(
                EntornoFalso(Variables{{"LC_ALL", ""}, {"LC_MESSAGES", "hu_HU"}, {"LANG", "en_US"}})),
            "hu_HU");
  EXPECT_EQ(plataforma::IdiomaDelEntorno(EntornoFalso(Variables{{"LC_ALL", "fr_FR"}, {"LANG", "en_US"}})),
            "fr_FR");
  EXPECT_EQ(plataforma::IdiomaDelEntorno(EntornoFalso()), "");
}

TEST(Sistema, VersionWindows) {
  // Builds extended data (ampliada) with product type and suite mask.
  auto nt = [](int mayor, int menor, int tipo, unsigned suite = 0) {
    DatosVersionWindows d;
    d.disponible = d.ampliada = true;
    d.plataforma = 2, d.mayor = mayor, d.menor = menor, d.tipoProducto = tipo, d.mascaraSuite = suite;
    return d;
  };
  // Without ampliada only the registry's product type string is available; the table expects it to
  // match regardless of case.
  auto ntBasico = [](int mayor, int menor, std::string tipo) {
    DatosVersionWindows d;
    d.disponible = true;
    d.plataforma = 2, d.mayor = mayor, d.menor = menor, d.tipoProductoRegistro = std::move(tipo);
    return d;
  };
  // The service pack string decides 98 SE: " A " with spaces gives 3, while " B" stays at 2.
  auto w95 = [](int menor, std::string sp = "") {
    DatosVersionWindows d;
    d.disponible = true;
    d.plataforma = 1, d.mayor = 4, d.menor = menor, d.servicePack = std::move(sp);
    return d;
  };
  // Unknown data gives 0: 95 with minor 3, NT 6.1, another platform, no data. Product type 3 is
  // split by suite mask: 0x80 gives 11, 0x02 gives 12 on 4.0 but 13 on 5.2, 0x400 gives 14, and no
  // mask on 6.0 gives 15. Product type 2 on 5.0 gives 6, like the workstation.
  const struct {
    const char* nombre;
    DatosVersionWindows datos;
    int codigo;
  } casos[] = {
      {"sin datos", DatosVersionWindows{}, 0},
      {"95", w95(0), 1},
      {"98", w95(10), 2},
      {"98 SE", w95(10, " A "), 3},
      {"98 con otra letra", w95(10, " B"), 2},
      {"Me", w95(90), 4},
      {"95 desconocido", w95(3), 0},
      {"NT 4 estacion", nt(4, 0, 1), 5},
      {"2000 estacion", nt(5, 0, 1), 6},
      {"XP", nt(5, 1, 1), 7},
      {"Vista", nt(6, 0, 1), 9},
      {"7", nt(6, 1, 1), 0},
      {"2008 servidor", nt(6, 0, 3), 15},
      {"servidor 0x80", nt(6, 0, 3, 0x80), 11},
      {"NT4 servidor 0x02", nt(4, 0, 3, 0x02), 12},
      {"servidor 0x02", nt(5, 2, 3, 0x02), 13},
      {"servidor 0x400", nt(5, 2, 3, 0x400), 14},
      {"controlador de dominio", nt(5, 0, 2), 6},
      {"basico WINNT", ntBasico(4, 0, "winnt"), 16},
      {"basico LANMANNT", ntBasico(4, 0, "LANMANNT"), 17},
      {"basico SERVERNT", ntBasico(4, 0, "ServerNT"), 18},
      {"basico otro", ntBasico(5, 0, "x"), 6},
      {"otra plataforma", [] {
         DatosVersionWindows d;
         d.disponible = true;
         d.plataforma = 3;
         return d;
       }(), 0},
  };
  for (const auto& c : casos) EXPECT_EQ(DameVersionWindows(c.datos), c.codigo) << c.nombre;
  // The overload without data is expected to give 0 where these tests run.
  EXPECT_EQ(DameVersionWindows(), 0);
}

}  // namespace
