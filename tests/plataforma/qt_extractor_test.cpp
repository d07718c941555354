#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>
#include <tuple>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <QScopeGuard>

#include "ComoUsuario.h"
#include "QuejasUnzip.h"
#include "qt/ExtractorZip.h"
#include "qt/ProcesoExterno.h"
#include "qt_apoyo.h"
#include "qt_zip_apoyo.h"

namespace {

namespace fs = std::filesystem;
using plataforma::ExtractorZip;
using prueba::EntradaZip;

// Every item below a folder, links not followed, with its kind, size and content.
std::map<std::string, std::string> Foto(const fs::path& raiz) {
  std::map<std::string, std::string> foto;
  for (auto it = fs::recursive_directory_iterator(raiz); it != fs::recursive_directory_iterator(); ++it) {
    const auto estado = fs::symlink_status(it->path());
    std::string descripcion = std::to_string(static_cast<int>(estado.type()));
    if (estado.type() == fs::file_type::regular) {
      std::ifstream f(it->path(), std::ios::binary);
      std::ostringstream s;
      s << f.rdbuf();
      descripcion += ":" + s.str();
    } else if (estado.type() == fs::file_type::symlink) {
      descripcion += "->" + fs::read_symlink(it->path()).string();
    }
    foto[fs::relative(it->path(), raiz).string()] = descripcion;
  }
  return foto;
}

std::vector<std::string> Nombres(const std::vector<fs::path>& archivos) {
  std::vector<std::string> n;
  for (const auto& a : archivos) n.push_back(a.filename().string());
  return n;
}

class Extractor : public ::testing::Test {
 protected:
  void SetUp() override {
    prueba::AseguraAplicacionQt();
    raiz_ = fs::temp_directory_path() /
            ("extractor-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(raiz_);
    fs::create_directories(datos_ = raiz_ / "datos");
    fs::create_directories(raiz_ / "fuera");
    std::ofstream(raiz_ / "fuera" / "secreto.kar") << "outside";
    fs::create_directories(raiz_ / "archivos");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(raiz_, ec);
  }

  // A stand-in for unzip: a shell script whose `d` is the folder it is to unpack into (the last
  // argument), then these lines.
  ExtractorZip Falso(const std::string& nombre, const std::string& lineas) {
    const fs::path guion = raiz_ / nombre;
    std::ofstream(guion) << "#!/bin/sh\nfor a; do d=$a; done\n" << lineas;
    fs::permissions(guion, fs::perms::owner_all);
    return ExtractorZip(guion.string());
  }

  fs::path Zip(const std::string& nombre, const std::vector<EntradaZip>& entradas) {
    const auto ruta = raiz_ / "archivos" / nombre;
    prueba::EscribeZip(ruta, entradas);
    return ruta;
  }

  // Unpacks, hands the result to the check while the work folder exists, then makes sure the
  // folder is gone and nothing else below the test's root changed.
  void Extrae(const fs::path& archivo, const std::function<void(const plataforma::ExtraccionArchivo&)>& revisa,
              ExtractorZip extractor = ExtractorZip(), const plataforma::LimitesExtraccion& limites = {}) {
    const auto antes = Foto(raiz_);
    fs::path carpeta;
    {
      const auto r = extractor.Extrae(archivo, datos_, limites);
      if (r.carpeta) {
        carpeta = r.carpeta->Ruta();
        EXPECT_EQ(carpeta.parent_path(), datos_);
        EXPECT_EQ(fs::status(carpeta).permissions() & fs::perms::all, fs::perms::owner_all);
      }
      revisa(r);
    }
    if (!carpeta.empty()) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(carpeta))) << carpeta;
    }
    EXPECT_EQ(Foto(raiz_), antes);
  }

  fs::path raiz_, datos_;
};

// Only the regular files at the top are taken, and only the members asked for are unpacked at
// all: nothing in folders, nothing of another kind.
TEST_F(Extractor, TakesOnlyTheRegularFilesAtTheTop) {
  const auto zip = Zip("canciones.zip", {{"uno.kar", "song one"},
                                         {"sub/", "", 0040755},
                                         {"sub/dos.kar", "song two"},
                                         {"TRES.KAR", "song three"},
                                         {"leeme.txt", "read me"}});
  struct Caso {
    std::vector<std::string> extensiones;
    std::vector<std::string> tomados;
  };
  for (const auto& c : {Caso{{}, {"leeme.txt", "TRES.KAR", "uno.kar"}}, Caso{{".kar"}, {"TRES.KAR", "uno.kar"}},
                        Caso{{".KAR", ".txt"}, {"leeme.txt", "TRES.KAR", "uno.kar"}}}) {
    Extrae(zip, [&](const plataforma::ExtraccionArchivo& r) {
      EXPECT_TRUE(r.Correcta()) << r.error;
      EXPECT_EQ(Nombres(r.archivos), c.tomados);
      std::ifstream f(r.contenido / "uno.kar");
      std::string texto;
      std::getline(f, texto);
      EXPECT_EQ(texto, "song one");
      // What is not taken is not unpacked either.
      EXPECT_EQ(Foto(r.contenido).size(), c.tomados.size());
    }, ExtractorZip(), {0, 0, {}, c.extensiones});
  }
}

TEST_F(Extractor, NamesAndLinksNeverReachOutside) {
  const std::string fuera = (raiz_ / "fuera").string();
  const auto zip = Zip("trampa.zip", {{"../../fuera/escapa.kar", "climbs out"},
                                      {fuera.substr(1) + "/absoluta.kar", "absolute"},
                                      {fuera + "/absoluta2.kar", "absolute"},
                                      {"enlace.kar", fuera + "/secreto.kar", 0120777},
                                      {"carpeta", fuera, 0120777},
                                      {"bien.kar", "fine"}});
  Extrae(zip, [](const plataforma::ExtraccionArchivo& r) {
    EXPECT_TRUE(r.Correcta()) << r.error;
    // Links are not even unpacked: each is refused by its name.
    EXPECT_FALSE(fs::exists(fs::symlink_status(r.contenido / "enlace.kar")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(r.contenido / "carpeta")));
    for (const auto& n : Nombres(r.archivos)) EXPECT_NE(n, "enlace.kar");
    std::vector<std::string> enlaces;
    for (const auto& m : r.rechazados)
      if (m.motivo.tipo == plataforma::MotivoExtraccion::Tipo::MiembroEnlace) enlaces.push_back(m.nombre);
    EXPECT_EQ(enlaces, (std::vector<std::string>{"enlace.kar", "carpeta"}));
    EXPECT_NE(std::find(r.archivos.begin(), r.archivos.end(), r.contenido / "bien.kar"),
              r.archivos.end());
  });
  EXPECT_EQ(Foto(raiz_ / "fuera").size(), 1u);
}

// unzip reads '*', '?' and '[' in an archive's own name as wildcards: each archive here is
// unpacked alone, whatever its neighbours are called.
TEST_F(Extractor, ExactlyTheChosenArchiveIsUnpackedWhateverItsName) {
  const std::vector<std::string> nombres = {"mix?.zip", "mixA.zip", "Hits [1].zip", "Hits 1.zip",
                                            "*.zip",    "AC\\DC.zip", "-x.zip"};
  for (const auto& n : nombres) Zip(n, {{"song.kar", n}});
  for (const auto& n : nombres) {
    SCOPED_TRACE(n);
    Extrae(raiz_ / "archivos" / n, [&](const plataforma::ExtraccionArchivo& r) {
      ASSERT_TRUE(r.Correcta()) << r.error;
      ASSERT_EQ(Nombres(r.archivos), std::vector<std::string>{"song.kar"});
      std::ifstream f(r.archivos[0]);
      std::string texto;
      std::getline(f, texto);
      EXPECT_EQ(texto, n);
    });
  }
}

// No second name can be made across disks: the archive is then reached through a link.
TEST_F(Extractor, AnArchiveOnAnotherDiskIsUnpackedToo) {
  std::error_code ec;
  const fs::path otro = fs::path("/dev/shm") / ("extractor-" + std::to_string(::getpid()));
  if (!fs::create_directory(otro, ec) || fs::status(otro).type() != fs::file_type::directory)
    GTEST_SKIP() << "no second disk at /dev/shm";
  struct stat a {}, b {};
  if (::stat(otro.c_str(), &a) != 0 || ::stat(datos_.c_str(), &b) != 0 || a.st_dev == b.st_dev) {
    fs::remove_all(otro, ec);
    GTEST_SKIP() << "/dev/shm is on the same disk";
  }
  prueba::EscribeZip(otro / "fuera [1].zip", {{"song.kar", "far"}});
  Extrae(otro / "fuera [1].zip", [](const plataforma::ExtraccionArchivo& r) {
    ASSERT_TRUE(r.Correcta()) << r.error;
    EXPECT_EQ(Nombres(r.archivos), std::vector<std::string>{"song.kar"});
  });
  EXPECT_TRUE(fs::exists(otro / "fuera [1].zip"));
  fs::remove_all(otro, ec);
}

TEST_F(Extractor, MembersLargerThanTheLimitStayPackedAndAreNamed) {
  // Each oversized name, given to unzip unescaped, would also leave packed the small member
  // beside it (or every member).
  const auto zip = Zip("tamanos.zip", {{"menos.kar", std::string(999, 'm')},
                                       {"justa.kar", std::string(1000, 'j')},
                                       {"pasa [1].kar", std::string(1001, 'p')},
                                       {"pasa?.kar", std::string(1001, 'q')},
                                       {"pasaX.kar", "x"},
                                       {"[ab].kar", std::string(1001, 'r')},
                                       {"a.kar", "a"},
                                       {"*.kar", std::string(1001, 's')},
                                       {"sub/", "", 0040755},
                                       {"sub/grande.mid", std::string(5000, 'g')}});
  Extrae(zip, [](const plataforma::ExtraccionArchivo& r) {
    ASSERT_TRUE(r.Correcta()) << r.error;
    EXPECT_EQ(Nombres(r.archivos), (std::vector<std::string>{"a.kar", "justa.kar", "menos.kar", "pasaX.kar"}));
    // A member in a folder is never unpacked: it is not named either.
    EXPECT_EQ(r.grandes, (std::vector<std::string>{"pasa [1].kar", "pasa?.kar", "[ab].kar", "*.kar"}));
    EXPECT_FALSE(fs::exists(r.contenido / "sub"));
  }, ExtractorZip(), {1000, 0, {}, {".kar", ".mid"}});
  // What stays within the member limit counts towards the archive's total.
  for (const std::uintmax_t total : {2000u, 2001u}) {
    Extrae(zip, [&](const plataforma::ExtraccionArchivo& r) {
      EXPECT_EQ(r.Correcta(), total == 2001u) << r.error;
      if (total == 2000u) {
        EXPECT_NE(r.error.find("more than"), std::string::npos) << r.error;
        EXPECT_TRUE(r.archivos.empty());
      }
    }, ExtractorZip(), {1000, total, {}, {}});
  }
  // The same sizes in ZIP64 records, as the zip tool writes them when asked.
  const fs::path archivos = raiz_ / "archivos";
  std::ofstream(archivos / "pasa.kar") << std::string(1001, 'p');
  std::ofstream(archivos / "menos.kar") << std::string(999, 'm');
  ASSERT_EQ(QProcess::execute("zip", {"-q", "-j", "-fz", QString::fromStdString((archivos / "z64.zip").string()),
                                      QString::fromStdString((archivos / "pasa.kar").string()),
                                      QString::fromStdString((archivos / "menos.kar").string())}),
            0);
  Extrae(archivos / "z64.zip", [](const plataforma::ExtraccionArchivo& r) {
    ASSERT_TRUE(r.Correcta()) << r.error;
    EXPECT_EQ(Nombres(r.archivos), std::vector<std::string>{"menos.kar"});
    EXPECT_EQ(r.grandes, std::vector<std::string>{"pasa.kar"});
  }, ExtractorZip(), {1000, 0, {}, {}});
}

TEST_F(Extractor, AStopEndsUnzipAndRemovesItsWorkFolder) {
  const auto zip = Zip("lento.zip", {{"uno.kar", "song"}});
  // An unzip that starts writing and takes its time.
  auto lento = Falso("unzip-lento", "touch \"$d/empezado.kar\"\nsleep 20\ntouch \"$d/terminado.kar\"\n");
  int preguntas = 0;
  Extrae(zip, [](const plataforma::ExtraccionArchivo& r) {
    EXPECT_FALSE(r.Correcta());
    EXPECT_NE(r.error.find("stopped"), std::string::npos) << r.error;
    ASSERT_TRUE(r.motivo);
    EXPECT_EQ(r.motivo->tipo, plataforma::MotivoExtraccion::Tipo::Detenido);
    EXPECT_TRUE(r.archivos.empty());
  }, lento, {0, 0, [&] { return ++preguntas > 2; }, {}});
  EXPECT_GT(preguntas, 2);
}

// A listing that understates a member's size: what unzip writes for it is cut a byte past the
// largest size listed, and the archive is refused naming the member.
TEST_F(Extractor, AMemberThatUnpacksToMoreThanItsListingIsCutAndRefused) {
  const auto zip = Zip("miente.zip", {{"bien.kar", std::string(500, 'b')},
                                      {"bomba.kar", std::string(std::size_t{8} << 20, '\0'), 0100644, 3, true, 1000}});
  Extrae(zip, [](const plataforma::ExtraccionArchivo& r) {
    EXPECT_FALSE(r.Correcta());
    ASSERT_TRUE(r.motivo) << r.error;
    EXPECT_EQ(r.motivo->tipo, plataforma::MotivoExtraccion::Tipo::MiembroGrande);
    EXPECT_EQ(r.motivo->valores, std::vector<std::string>{"bomba.kar"});
    EXPECT_NE(r.error.find("bomba.kar unpacks to more than the archive's listing says"), std::string::npos)
        << r.error;
    EXPECT_TRUE(r.archivos.empty());
    std::error_code ec;
    EXPECT_LE(fs::file_size(r.contenido / "bomba.kar", ec), 1001u);
  }, ExtractorZip(), {std::uintmax_t{64} << 20, std::uintmax_t{1} << 30, {}, {".kar"}});
}

// Files unzip writes under names the listing does not have (it may recode a name) still count:
// unzip is stopped as soon as the folder holds more than the limit.
TEST_F(Extractor, UnzipIsStoppedAsSoonAsTheFolderPassesTheLimit) {
  const auto zip = Zip("nombres.zip", {{"uno.kar", std::string(1000, 'u')}});
  auto falso = Falso("unzip-falso",
                     "for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do\n"
                     "  head -c 900 /dev/zero > \"$d/otro$i.kar\"; sleep 0.5\ndone\n");
  Extrae(zip, [](const plataforma::ExtraccionArchivo& r) {
    EXPECT_FALSE(r.Correcta());
    ASSERT_TRUE(r.motivo) << r.error;
    EXPECT_EQ(r.motivo->tipo, plataforma::MotivoExtraccion::Tipo::DemasiadoGrande);
    EXPECT_FALSE(fs::exists(r.contenido / "otro20.kar"));
    EXPECT_TRUE(r.archivos.empty());
  }, falso, {std::uintmax_t{64} << 20, 2000, {}, {".kar"}});
}

// Members not asked for are neither unpacked nor counted; an archive whose every song is too
// large names each of them rather than failing.
TEST_F(Extractor, MembersNotAskedForDoNotCountAndOversizedOnesAreAllNamed) {
  const auto mixto = Zip("mixto.zip", {{"uno.kar", std::string(10, 'u')},
                                       {"voz.wav", std::string(3000, 'v')},
                                       {"foto.jpg", std::string(3000, 'f')},
                                       {"sub/dos.kar", std::string(3000, 'd')}});
  Extrae(mixto, [](const plataforma::ExtraccionArchivo& r) {
    ASSERT_TRUE(r.Correcta()) << r.error;
    EXPECT_EQ(Nombres(r.archivos), std::vector<std::string>{"uno.kar"});
    EXPECT_TRUE(r.grandes.empty());
  }, ExtractorZip(), {1000, 100, {}, {".kar"}});
  const auto grandes = Zip("grandes.zip", {{"a.kar", std::string(1001, 'a')}, {"b.MID", std::string(1001, 'b')}});
  Extrae(grandes, [](const plataforma::ExtraccionArchivo& r) {
    ASSERT_TRUE(r.Correcta()) << r.error;
    EXPECT_TRUE(r.archivos.empty());
    EXPECT_EQ(r.grandes, (std::vector<std::string>{"a.kar", "b.MID"}));
  }, ExtractorZip(), {1000, 100, {}, {".kar", ".mid"}});
}

// The second name is made for the archive itself, not for a link to it that points nowhere
// from the work folder.
TEST_F(Extractor, AnArchiveReachedThroughARelativeLinkIsUnpacked) {
  Zip("real [1].zip", {{"song.kar", "linked"}});
  fs::create_directories(raiz_ / "enlaces");
  fs::create_symlink("real [1].zip", raiz_ / "archivos" / "enlace.zip");
  fs::create_symlink("../archivos/enlace.zip", raiz_ / "enlaces" / "otro.zip");
  for (const auto& enlace : {raiz_ / "archivos" / "enlace.zip", raiz_ / "enlaces" / "otro.zip"}) {
    SCOPED_TRACE(enlace);
    Extrae(enlace, [](const plataforma::ExtraccionArchivo& r) {
      ASSERT_TRUE(r.Correcta()) << r.error;
      ASSERT_EQ(Nombres(r.archivos), std::vector<std::string>{"song.kar"});
      std::ifstream f(r.archivos[0]);
      std::string texto;
      std::getline(f, texto);
      EXPECT_EQ(texto, "linked");
    });
  }
}

TEST_F(Extractor, OddPermissionsInsideAreStillRemoved) {
  const auto zip = Zip("permisos.zip", {{"cerrada/", "", 0040000},
                                        {"cerrada/dentro.kar", "x", 0100000},
                                        {"ilegible.kar", "song", 0100000}});
  Extrae(zip, [](const plataforma::ExtraccionArchivo& r) {
    EXPECT_TRUE(r.Correcta()) << r.error;
    ASSERT_EQ(Nombres(r.archivos), std::vector<std::string>{"ilegible.kar"});
    std::ifstream f(r.archivos[0]);
    EXPECT_TRUE(f.good());  // made readable for the import
  });
}

TEST_F(Extractor, FailuresAreReportedAndNothingIsTaken) {
  // A damaged archive: a good one cut in half.
  const auto bueno = Zip("bueno.zip", {{"uno.kar", std::string(4000, 'x')}});
  const auto danado = raiz_ / "archivos" / "danado.zip";
  fs::copy_file(bueno, danado);
  fs::resize_file(danado, fs::file_size(bueno) / 2);
  std::ofstream(raiz_ / "archivos" / "texto.zip") << "not an archive";

  // An entry that would be written through a link the archive made first: a name of an archive
  // made on MS-DOS, whose "\" unzip reads as a folder only after it was asked for the name. The
  // link is never made, so nothing goes through it. In place of a file the archive made first,
  // unzip refuses the entry.
  const auto porEnlace =
      Zip("por-enlace.zip", {{"d", (raiz_ / "fuera").string(), 0120777}, {"d\\f.kar", "x", 0100644, 0}});
  Extrae(porEnlace, [](const plataforma::ExtraccionArchivo& r) {
    EXPECT_TRUE(r.archivos.empty());
    ASSERT_EQ(r.rechazados.size(), 1u) << r.error;
    EXPECT_EQ(r.rechazados[0].nombre, "d");
    EXPECT_EQ(r.rechazados[0].motivo.tipo, plataforma::MotivoExtraccion::Tipo::MiembroEnlace);
  });
  const auto porArchivo = Zip("por-archivo.zip", {{"d", "a file"}, {"d\\f.kar", "x", 0100644, 0}});
  // A listing that names a size as only a ZIP64 record can hold it, with no such record.
  const auto ilegible = Zip("ilegible.zip", {{"uno.kar", "song"}});
  {
    std::fstream f(ilegible, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    f.seekp(static_cast<std::streamoff>(bytes.find("PK\x01\x02") + 24));
    f.write("\xFF\xFF\xFF\xFF", 4);
  }

  struct Caso {
    fs::path archivo;
    std::string palabra;
  };
  const Caso casos[] = {{danado, "damaged"},
                        {porArchivo, "refused an entry (d):"},
                        {ilegible, "list of files cannot be read"},
                        {raiz_ / "archivos" / "texto.zip", "not a ZIP"},
                        {raiz_ / "archivos" / "falta.zip", "does not exist"}};
  for (const auto& c : casos) {
    Extrae(c.archivo, [&](const plataforma::ExtraccionArchivo& r) {
      ASSERT_TRUE(r.motivo) << r.error;
      EXPECT_FALSE(r.Correcta()) << c.archivo;
      EXPECT_NE(r.error.find(c.palabra), std::string::npos) << r.error;
      EXPECT_NE(r.error.find(c.archivo.filename().string()), std::string::npos) << r.error;
      EXPECT_TRUE(r.archivos.empty());
    });
  }
}

// One member unzip cannot write, or that is no file to take, is refused alone with its own
// reason; the archive's other songs are taken. Each member taken or not has its line, and an
// archive with no song at all has one of its own.
TEST_F(Extractor, AMemberThatCannotBeTakenIsRefusedAloneWithItsReason) {
  using T = plataforma::MotivoExtraccion::Tipo;
  std::string japones;
  for (int i = 0; i < 86; ++i) japones += "\u3042";  // three bytes each
  const std::string maximo = std::to_string(::pathconf(datos_.c_str(), _PC_NAME_MAX));
  const EntradaZip danada{.nombre = "danada.kar", .datos = "stored data", .crcListado = 0x12345678};
  const EntradaZip rota{.nombre = "rota.kar", .datos = std::string(200, 'r'), .metodoListado = 8};
  const EntradaZip extrana{.nombre = "extrana.kar", .datos = "packed oddly", .metodoListado = 99};
  const EntradaZip enlace{.nombre = "enlace.kar", .datos = (raiz_ / "fuera" / "secreto.kar").string(), .modo = 0120777};
  const EntradaZip cifrada{.nombre = "cifrada.kar", .datos = "secret song", .cifrada = true};
  struct Rechazo {
    std::string nombre;
    T tipo;
    std::vector<std::string> valores;  // none: not checked
    bool operator<(const Rechazo& o) const { return std::tie(nombre, tipo) < std::tie(o.nombre, o.tipo); }
  };
  const struct {
    const char* caso;
    std::vector<EntradaZip> malas;
    std::vector<Rechazo> rechazos;
    // Songs taken besides "uno.kar" and "dos.kar", with what they hold.
    std::map<std::string, std::string> tomadas = {};
    bool conBuenas = true;  // whether "uno.kar" and "dos.kar" surround the members above
    // How every member of the archive is written: as to a stream, each with a data descriptor.
    EntradaZip::Descriptor descriptor = EntradaZip::Descriptor::Ninguno;
  } casos[] = {
      {"a Japanese title of 262 bytes",
       {{japones + ".kar", "jp"}},
       {{japones + ".kar", T::NombreLargo, {"262", maximo}}}},
      {"a Latin name of 304 characters",
       {{std::string(300, 'a') + ".kar", "latin"}},
       {{std::string(300, 'a') + ".kar", T::NombreLargo, {"304", maximo}}}},
      // unzip cuts a name longer than a path may be, and then passes over the member.
      {"a name of 5,000 bytes",
       {{std::string(4996, 'b') + ".kar", "long"}},
       {{std::string(4996, 'b') + ".kar", T::NombreLargo, {"5000", maximo}}}},
      {"a bad check sum", {danada}, {{"danada.kar", T::MiembroDanado, {}}}},
      {"damaged compressed data", {rota}, {{"rota.kar", T::MiembroDanado, {}}}},
      {"an unknown method", {extrana}, {{"extrana.kar", T::MiembroMetodo, {}}}},
      {"a link", {enlace}, {{"enlace.kar", T::MiembroEnlace, {}}}},
      {"an encrypted member", {cifrada}, {{"cifrada.kar", T::MiembroCifrado, {}}}},
      {"a second member of a name", {{"uno.kar", "the second"}}, {{"uno.kar", T::MiembroRepetido, {}}}},
      // A link or an encrypted member takes no name: the song after it of that name is taken.
      {"a link, then a song of its name",
       {enlace, {"enlace.kar", "song of the link's name"}},
       {{"enlace.kar", T::MiembroEnlace, {}}},
       {{"enlace.kar", "song of the link's name"}}},
      {"an encrypted member, then a song of its name",
       {cifrada, {"cifrada.kar", "song in the clear"}},
       {{"cifrada.kar", T::MiembroCifrado, {}}},
       {{"cifrada.kar", "song in the clear"}}},
      {"a link, then two songs of its name, the second damaged",
       {enlace, {"enlace.kar", "first song"},
        {.nombre = "enlace.kar", .datos = "second song", .crcListado = 0x12345678}},
       {{"enlace.kar", T::MiembroEnlace, {}}, {"enlace.kar", T::MiembroRepetido, {}}},
       {{"enlace.kar", "first song"}}},
      {"a link, then a song of its name listed through ZIP64",
       {enlace, {.nombre = "enlace.kar", .datos = "song listed wide", .zip64 = true}},
       {{"enlace.kar", T::MiembroEnlace, {}}},
       {{"enlace.kar", "song listed wide"}}},
      {"a link, then a song of its name, written as a stream",
       {enlace, {"enlace.kar", "streamed song"}},
       {{"enlace.kar", T::MiembroEnlace, {}}},
       {{"enlace.kar", "streamed song"}},
       true,
       EntradaZip::Descriptor::ConFirma},
      {"an encrypted member, then a song of its name, written as a stream without descriptor signatures",
       {cifrada, {"cifrada.kar", "streamed song"}},
       {{"cifrada.kar", T::MiembroCifrado, {}}},
       {{"cifrada.kar", "streamed song"}},
       true,
       EntradaZip::Descriptor::SinFirma},
      {"a link, then a song of its name, written as a stream through ZIP64",
       {enlace, {.nombre = "enlace.kar", .datos = "streamed wide", .zip64 = true}},
       {{"enlace.kar", T::MiembroEnlace, {}}},
       {{"enlace.kar", "streamed wide"}},
       true,
       EntradaZip::Descriptor::Zip64},
      {"a link, then a song of its name, whose descriptor is not there",
       {enlace, {.nombre = "enlace.kar", .datos = "no descriptor", .crcDescriptor = 0x12345678}},
       {{"enlace.kar", T::MiembroEnlace, {}}, {"enlace.kar", T::MiembroDanado, {}}},
       {},
       true,
       EntradaZip::Descriptor::ConFirma},
      {"a link, then a damaged song of its name",
       {enlace, {.nombre = "enlace.kar", .datos = "bad song", .crcListado = 0x12345678}},
       {{"enlace.kar", T::MiembroEnlace, {}}, {"enlace.kar", T::MiembroDanado, {}}}},
      {"all of them at once",
       {danada, {japones + ".kar", "jp"}, extrana, enlace, rota, {"uno.kar", "the second"}, cifrada,
        {"cifrada.kar", "song in the clear"}},
       {{"danada.kar", T::MiembroDanado, {}},
        {japones + ".kar", T::NombreLargo, {"262", maximo}},
        {"extrana.kar", T::MiembroMetodo, {}},
        {"enlace.kar", T::MiembroEnlace, {}},
        {"rota.kar", T::MiembroDanado, {}},
        {"uno.kar", T::MiembroRepetido, {}},
        {"cifrada.kar", T::MiembroCifrado, {}}},
       {{"cifrada.kar", "song in the clear"}}},
      // Only the top is unpacked, but a song below it is never passed over in silence; what is
      // no song is not named.
      {"a song in a sub-folder",
       {{"sub/", "", 0040755}, {"sub/tres.kar", "song three"}, {"sub/foto.jpg", "picture"}},
       {{"sub/tres.kar", T::MiembroEnCarpeta, {}}}},
      {"songs and a link only in sub-folders",
       {{"sub/", "", 0040755},
        {"sub/tres.kar", "song three"},
        {"sub/mas/CUATRO.MID", "song four"},
        {"sub/enlace.kar", (raiz_ / "fuera" / "secreto.kar").string(), 0120777},
        {"../arriba/cinco.kar", "climbs out"}},
       {{"sub/tres.kar", T::MiembroEnCarpeta, {}},
        {"sub/mas/CUATRO.MID", T::MiembroEnCarpeta, {}},
        {"sub/enlace.kar", T::MiembroEnCarpeta, {}},
        {"../arriba/cinco.kar", T::MiembroEnCarpeta, {}}},
       {},
       false},
      {"no song, only a picture and a text file",
       {{"foto.jpg", "picture"}, {"sub/", "", 0040755}, {"sub/leeme.txt", "read me"}},
       {{"mezcla.zip", T::SinCanciones, {}}},
       {},
       false},
      {"no member at all", {}, {{"mezcla.zip", T::SinCanciones, {}}}, {}, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    std::vector<EntradaZip> entradas;
    if (c.conBuenas) entradas.push_back({"uno.kar", "song one"});
    entradas.insert(entradas.end(), c.malas.begin(), c.malas.end());
    if (c.conBuenas) entradas.push_back({"dos.kar", "song two"});
    for (auto& e : entradas) e.descriptor = c.descriptor;
    const auto zip = Zip("mezcla.zip", entradas);
    Extrae(zip, [&](const plataforma::ExtraccionArchivo& r) {
      ASSERT_TRUE(r.Correcta()) << r.error;
      // The first of two members of a name is the one taken.
      std::map<std::string, std::string> tomadas = c.tomadas;
      if (c.conBuenas) tomadas.insert({{"uno.kar", "song one"}, {"dos.kar", "song two"}});
      std::vector<std::string> nombres;
      for (const auto& [archivo, texto] : tomadas) {
        nombres.push_back(archivo);
        std::ifstream f(r.contenido / archivo);
        std::string leido;
        std::getline(f, leido);
        EXPECT_EQ(leido, texto) << archivo;
      }
      auto vistas = Nombres(r.archivos);
      std::sort(vistas.begin(), vistas.end());
      EXPECT_EQ(vistas, nombres);
      std::vector<Rechazo> vistos;
      for (const auto& m : r.rechazados) vistos.push_back({m.nombre, m.motivo.tipo, m.motivo.valores});
      std::vector<Rechazo> esperados = c.rechazos;
      std::sort(vistos.begin(), vistos.end());
      std::sort(esperados.begin(), esperados.end());
      ASSERT_EQ(vistos.size(), esperados.size());
      for (std::size_t i = 0; i < vistos.size(); ++i) {
        EXPECT_EQ(vistos[i].nombre, esperados[i].nombre);
        EXPECT_EQ(vistos[i].tipo, esperados[i].tipo) << vistos[i].nombre;
        if (!esperados[i].valores.empty()) {
          EXPECT_EQ(vistos[i].valores, esperados[i].valores) << vistos[i].nombre;
        }
      }
    }, ExtractorZip(), {std::uintmax_t{64} << 20, std::uintmax_t{1} << 30, {}, {".kar", ".mid"}});
  }
}

// An archive the zip tool encrypted one member of, with a real password: that member is refused
// alone, the extractor never waits for a password, and the others are taken.
TEST_F(Extractor, AMemberEncryptedByTheZipToolIsRefusedAlone) {
  using T = plataforma::MotivoExtraccion::Tipo;
  const fs::path zip = raiz_ / "archivos" / "cifrado.zip";
  const auto anade = [&](const std::string& nombre, const std::string& datos, QStringList opciones) {
    std::ofstream(raiz_ / nombre) << datos;
    opciones << QString::fromStdString(zip.string()) << QString::fromStdString((raiz_ / nombre).string());
    ASSERT_EQ(QProcess::execute("zip", QStringList{"-q", "-j"} + opciones), 0);
    fs::remove(raiz_ / nombre);
  };
  anade("uno.kar", "song one", {});
  anade("cifrada.kar", "secret song", {"-P", "clave"});
  anade("dos.kar", "song two", {});
  Extrae(zip, [](const plataforma::ExtraccionArchivo& r) {
    ASSERT_TRUE(r.Correcta()) << r.error;
    EXPECT_EQ(Nombres(r.archivos), (std::vector<std::string>{"dos.kar", "uno.kar"}));
    ASSERT_EQ(r.rechazados.size(), 1u);
    EXPECT_EQ(r.rechazados[0].nombre, "cifrada.kar");
    EXPECT_EQ(r.rechazados[0].motivo.tipo, T::MiembroCifrado);
  }, ExtractorZip(), {std::uintmax_t{64} << 20, std::uintmax_t{1} << 30, {}, {".kar", ".mid"}});
}

// However much unzip complains, every damaged member is refused and none is taken as good.
TEST_F(Extractor, EveryDamagedMemberIsRefusedHoweverManyComplaintsThereAre) {
  using T = plataforma::MotivoExtraccion::Tipo;
  std::vector<EntradaZip> entradas = {{"uno.kar", "song one"}};
  std::vector<std::string> danados;
  // Long names make each complaint long: far more is said than any first part of it holds.
  for (int i = 0; i < 160; ++i) {
    danados.push_back("damaged song number " + std::to_string(i) + std::string(80, '_') + ".kar");
    entradas.push_back({.nombre = danados.back(), .datos = "song " + std::to_string(i), .crcListado = 0x12345678});
  }
  entradas.push_back({"dos.kar", "song two"});
  const auto zip = Zip("danadas.zip", entradas);
  Extrae(zip, [&](const plataforma::ExtraccionArchivo& r) {
    ASSERT_TRUE(r.Correcta()) << r.error;
    EXPECT_EQ(Nombres(r.archivos), (std::vector<std::string>{"dos.kar", "uno.kar"}));
    std::vector<std::string> rechazados;
    for (const auto& m : r.rechazados) {
      EXPECT_EQ(m.motivo.tipo, T::MiembroDanado) << m.nombre;
      rechazados.push_back(m.nombre);
    }
    std::sort(rechazados.begin(), rechazados.end());
    std::sort(danados.begin(), danados.end());
    EXPECT_EQ(rechazados, danados);
  }, ExtractorZip(), {std::uintmax_t{64} << 20, std::uintmax_t{1} << 30, {}, {".kar", ".mid"}});
}

// A complaint that cannot be read whole cannot be judged: the archive is refused rather than a
// member of it taken as good.
TEST_F(Extractor, AComplaintThatCannotBeReadWholeRefusesTheArchive) {
  const auto zip = Zip("dos.zip", {{"uno.kar", "song one"}, {"dos.kar", "song two"}});
  auto habla = Falso("unzip-habla", "echo one > \"$d/uno.kar\"; echo two > \"$d/dos.kar\"\n"
                                    "head -c 100000 /dev/zero | tr '\\0' x >&2\n"
                                    "printf '%s  bad CRC 12345678  (should be 87654321)\\n' \"$d/uno.kar\" >&2\n"
                                    "exit 2\n");
  Extrae(zip, [](const plataforma::ExtraccionArchivo& r) {
    EXPECT_FALSE(r.Correcta());
    ASSERT_TRUE(r.motivo) << r.error;
    EXPECT_EQ(r.motivo->tipo, plataforma::MotivoExtraccion::Tipo::Danado) << r.error;
    EXPECT_TRUE(r.archivos.empty());
  }, habla);
}

// An archive the user may not read, or in a folder they cannot enter, is told so, as a song file
// in the same place is; one that is not there is still told that.
TEST_F(Extractor, AnArchiveTheUserMayNotReadIsToldSo) {
  using T = plataforma::MotivoExtraccion::Tipo;
  const fs::path cerrada = raiz_ / "archivos" / "cerrada";
  fs::create_directories(cerrada);
  const auto enCerrada = Zip("cerrada/dentro.zip", {{"uno.kar", "song"}});
  const auto ilegible = Zip("ilegible.zip", {{"uno.kar", "song"}});
  fs::permissions(ilegible, fs::perms::owner_write);
  const struct {
    const char* caso;
    fs::path archivo;
    fs::path cerrar;  // made unusable for the unpacking: no permission at all
    T tipo;
  } casos[] = {
      {"a file the user may not read", ilegible, {}, T::SinPermiso},
      {"a folder the user cannot enter", enCerrada, cerrada, T::SinPermiso},
      {"a file that is not there", raiz_ / "archivos" / "falta.zip", {}, T::NoExiste},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const auto antes = c.cerrar.empty() ? fs::perms::none : fs::status(c.cerrar).permissions();
    if (!c.cerrar.empty()) fs::permissions(c.cerrar, fs::perms::none);
    std::optional<plataforma::ExtraccionArchivo> r;
    const bool probado = prueba::ComoUsuario([&] { r = ExtractorZip().Extrae(c.archivo, datos_); });
    if (!c.cerrar.empty()) fs::permissions(c.cerrar, antes);
    if (!probado) GTEST_SKIP() << "file permissions cannot be made to hold here";
    ASSERT_TRUE(r && r->motivo) << (r ? r->error : "");
    EXPECT_EQ(r->motivo->tipo, c.tipo) << r->error;
    EXPECT_NE(r->error.find(c.archivo.filename().string()), std::string::npos) << r->error;
    EXPECT_TRUE(r->archivos.empty());
    r.reset();
    EXPECT_TRUE(fs::is_empty(datos_));
  }
}

// unzip calls a failed write a full disk: the archive is refused as such only when the disk is.
TEST_F(Extractor, TheDiskIsFullOnlyWhenItIs) {
  using T = plataforma::MotivoExtraccion::Tipo;
  const auto zip = Zip("escribe.zip", {{"uno.kar", std::string(300000, 'u')}, {"dos.kar", "song two"}});
  // An unzip whose write fails on a disk with room (a quota, a device error).
  auto falla = Falso("unzip-falla", "head -c 10 /dev/zero > \"$d/uno.kar\"\n"
                                    "printf '%s:  write error (disk full?).  Continue? (y/n/^C) \\n' \"$d/uno.kar\" >&2\n"
                                    "exit 50\n");
  Extrae(zip, [](const plataforma::ExtraccionArchivo& r) {
    EXPECT_FALSE(r.Correcta());
    ASSERT_TRUE(r.motivo) << r.error;
    EXPECT_EQ(r.motivo->tipo, T::CodigoUnzip) << r.error;
    EXPECT_TRUE(r.archivos.empty());
  }, falla);

  // A real full disk: a small file system of its own, which only the superuser can make.
  const fs::path pequeno = raiz_ / "pequeno";
  fs::create_directories(pequeno);
  if (::geteuid() != 0 || ::mount("vocalindorex", pequeno.c_str(), "tmpfs", 0, "size=128k") != 0)
    GTEST_SKIP() << "no small file system can be made here";
  const auto desmonta = qScopeGuard([&] { ::umount2(pequeno.c_str(), MNT_DETACH); });
  const auto r = ExtractorZip().Extrae(zip, pequeno);
  EXPECT_FALSE(r.Correcta());
  ASSERT_TRUE(r.motivo) << r.error;
  EXPECT_EQ(r.motivo->tipo, T::DiscoLleno) << r.error;
  EXPECT_TRUE(r.archivos.empty());
}

// A work folder the system refuses to make is told by the cause, as every refused write is, for
// the window to word it; the English reason names it too.
TEST_F(Extractor, AWorkFolderTheSystemRefusesIsToldByItsCause) {
  using C = plataforma::CausaEscritura::Tipo;
  const auto zip = Zip("uno.zip", {{"uno.kar", "song"}});
  const fs::path cerrada = raiz_ / "cerrada";
  fs::create_directories(cerrada);
  fs::permissions(cerrada, fs::perms::owner_read | fs::perms::owner_exec);
  // A read-only file system of its own, which only the superuser can make.
  const fs::path soloLectura = raiz_ / "solo-lectura";
  fs::create_directories(soloLectura);
  const bool montado =
      ::geteuid() == 0 && ::mount("vocalindorex", soloLectura.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
  const auto desmonta = qScopeGuard([&] {
    if (montado) ::umount2(soloLectura.c_str(), MNT_DETACH);
  });
  const struct {
    fs::path padre;
    bool usuario;  // tried as a user the folder's permissions hold for
    C causa;
    const char* palabras;
  } casos[] = {
      {cerrada, true, C::SinPermiso, "cannot make a work folder: you have no permission to write"},
      {soloLectura, false, C::SoloLectura, "cannot make a work folder: it is on a read-only disk"},
  };
  int probados = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.padre.string());
    if (c.padre == soloLectura && !montado) continue;
    std::optional<plataforma::ExtraccionArchivo> r;
    const auto extrae = [&] { r = ExtractorZip().Extrae(zip, c.padre); };
    if (c.usuario) {
      if (!prueba::ComoUsuario(extrae)) continue;
    } else {
      extrae();
    }
    ++probados;
    ASSERT_TRUE(r && r->motivo) << (r ? r->error : "");
    EXPECT_EQ(r->motivo->tipo, plataforma::MotivoExtraccion::Tipo::SinCarpeta) << r->error;
    ASSERT_TRUE(r->motivo->causa) << r->error;
    EXPECT_EQ(r->motivo->causa->tipo, c.causa) << r->error;
    EXPECT_NE(r->error.find(c.palabras), std::string::npos) << r->error;
    EXPECT_TRUE(r->archivos.empty());
  }
  if (probados == 0) GTEST_SKIP() << "neither folder permissions nor a read-only file system can be made here";
}

// A file unzip could not make is refused alone, by the cause unzip gave in the system's words:
// by its name when a write names it (a failing disk), else in those words.
TEST_F(Extractor, AMemberUnzipCouldNotMakeIsToldByItsCause) {
  using C = plataforma::CausaEscritura::Tipo;
  const auto zip = Zip("crea.zip", {{"uno.kar", "song one"}, {"dos.kar", "song two"}});
  const struct {
    const char* palabras;  // as unzip writes them
    C causa;
    const char* ingles;
  } casos[] = {
      {"Input/output error", C::FalloDisco, "the file could not be made: the disk reported an input/output error"},
      {"Read-only file system", C::SoloLectura, "the file could not be made: it is on a read-only disk"},
      {"Text file busy", C::Sistema, "the file could not be made: Text file busy"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.palabras);
    auto falla = Falso("unzip-no-crea", std::string("printf 'song two' > \"$d/dos.kar\"\n"
                                                    "printf 'error:  cannot create %s/uno.kar\\n        ") +
                                            c.palabras + "\\n' \"$d\" >&2\nexit 50\n");
    Extrae(zip, [&](const plataforma::ExtraccionArchivo& r) {
      EXPECT_TRUE(r.Correcta()) << r.error;
      ASSERT_EQ(r.archivos.size(), 1u);
      EXPECT_EQ(r.archivos[0].filename(), "dos.kar");
      ASSERT_EQ(r.rechazados.size(), 1u);
      EXPECT_EQ(r.rechazados[0].nombre, "uno.kar");
      const auto& motivo = r.rechazados[0].motivo;
      EXPECT_EQ(motivo.tipo, plataforma::MotivoExtraccion::Tipo::MiembroNoCreado);
      ASSERT_TRUE(motivo.causa);
      EXPECT_EQ(motivo.causa->tipo, c.causa);
      EXPECT_EQ(plataforma::EnIngles(motivo), c.ingles);
    }, falla);
  }
}

TEST_F(Extractor, MissingExtractorOrDataFolderIsAnError) {
  const auto zip = Zip("uno.zip", {{"uno.kar", "song"}});
  Extrae(zip, [](const plataforma::ExtraccionArchivo& r) {
    EXPECT_FALSE(r.Correcta());
    EXPECT_NE(r.error.find("install the package unzip"), std::string::npos) << r.error;
  }, ExtractorZip("vocalindorex-no-such-unzip"));

  const auto r = ExtractorZip().Extrae(zip, raiz_ / "no-data-folder");
  EXPECT_FALSE(r.Correcta());
  ASSERT_TRUE(r.motivo);
  EXPECT_EQ(r.motivo->tipo, plataforma::MotivoExtraccion::Tipo::CarpetaNoExiste);
  EXPECT_EQ(r.motivo->valores, std::vector<std::string>{(raiz_ / "no-data-folder").string()});
  EXPECT_EQ(r.carpeta, nullptr);
  EXPECT_FALSE(fs::exists(raiz_ / "no-data-folder"));
}

// unzip's exit code and complaints, and whether the disk is full, as the English reason the user
// is given; empty for none. unzip's code for a failed write is a full disk only when the disk is;
// an entry it refused is named without unzip's words nor the folder it unpacked into.
TEST(ExtractorZip, ExitCodesBecomeReasons) {
  const struct {
    int codigo;
    std::string errores;
    bool lleno;
    std::string motivo;
  } casos[] = {
      {0, "", false, ""},
      {1, "warning:  skipped \"../\" path component(s)", false, ""},
      {50, "a.kar:  write error (disk full?).  Continue? (y/n/^C) ", true, "the disk is full"},
      {50, "a.kar:  write error (disk full?).  Continue? (y/n/^C) ", false, "unzip failed with code 50"},
      {50, "error:  cannot create /w/a.kar\n        File name too long", false, "unzip failed with code 50"},
      {82, "", false, "encrypted"},
      {5, "skipping: a.kar  unable to get password", false, "encrypted"},
      {3, "", false, "damaged"},
      {12, "error: invalid zip file with overlapped components (possible zip bomb)", false, "overlap"},
      {50, "checkdir error:  /w/d exists but is not directory\n                 unable to process d/f.kar.",
       false, "refused an entry (d):"},
      {3, "checkdir error:  cannot create /w/a/b\n                 unable to process a/b/c.kar.", false,
       "refused an entry (a/b):"},
      {3, "checkdir error:  path too long: /w/a/b", false, "refused an entry (a/b):"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.codigo) + " " + c.errores);
    const auto fallo = ExtractorZip::FalloUnzip(c.codigo, plataforma::LeeQuejasUnzip(c.errores, "/w"), c.lleno);
    const std::string motivo = fallo ? plataforma::EnIngles(*fallo) : std::string();
    if (c.motivo.empty()) {
      EXPECT_EQ(motivo, "");
    } else {
      EXPECT_NE(motivo.find(c.motivo), std::string::npos) << motivo;
    }
  }
}

TEST(ProcesoExterno, ReadsNothingFromItsInputAndHasNoTerminal) {
  prueba::AseguraAplicacionQt();
  // "cat" ends at once on an empty input; "tty" fails without a terminal.
  const auto cat = plataforma::EjecutaYEspera("cat", {});
  EXPECT_TRUE(cat.iniciado);
  EXPECT_EQ(cat.codigoSalida, 0);
  const auto tty = plataforma::EjecutaYEspera("sh", {"-c", "exec 3</dev/tty"});
  EXPECT_TRUE(tty.terminoNormal);
  EXPECT_NE(tty.codigoSalida, 0);
  const auto falta = plataforma::EjecutaYEspera("vocalindorex-no-such-program", {});
  EXPECT_FALSE(falta.iniciado);
  EXPECT_FALSE(falta.errorSistema.empty());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ProcesoExterno, NoFileGrowsPastTheLimitAndAStopEndsIt) {
  prueba::AseguraAplicacionQt();
  const fs::path carpeta = fs::temp_directory_path() / ("proceso-" + std::to_string(::getpid()));
  fs::create_directories(carpeta);
  const auto escrito = plataforma::EjecutaYEspera(
      "sh", {"-c", "head -c 5000 /dev/zero > \"$1\"", "sh", (carpeta / "cero").string()}, {}, {1000, {}});
  EXPECT_TRUE(escrito.terminoNormal);
  EXPECT_NE(escrito.codigoSalida, 0);
  EXPECT_EQ(fs::file_size(carpeta / "cero"), 1000u);

  int preguntas = 0;
  const auto parado = plataforma::EjecutaYEspera(
      "sh", {"-c", "sleep 20; touch \"$1\"", "sh", (carpeta / "fin").string()}, {},
      {0, [&] { return ++preguntas > 1; }});
  EXPECT_TRUE(parado.iniciado);
  EXPECT_TRUE(parado.detenido);
  EXPECT_FALSE(parado.terminoNormal);
  EXPECT_TRUE(parado.errorSistema.empty());
  EXPECT_FALSE(fs::exists(carpeta / "fin"));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  fs::remove_all(carpeta);
}

// A program started never runs on after the program that started it, even one killed outright.
TEST(ProcesoExternoDeathTest, WhatItStartedEndsWhenTheProgramIsKilled) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Named after this test's process, which the program killed below is a child of.
  const auto archivoPid = [](pid_t proceso) {
    return fs::temp_directory_path() / ("proceso-hijo-" + std::to_string(proceso));
  };
  const fs::path pid = archivoPid(::getpid());
  fs::remove(pid);
  // The shell names itself, kills the program that started it, then would wait a minute, with
  // no descriptor of the program's open (the test waits for the end of one).
  EXPECT_EXIT(
      {
        prueba::AseguraAplicacionQt();
        plataforma::EjecutaYEspera(
            "bash", {"-c",
                     "echo $$ > \"$1.tmp\"; mv \"$1.tmp\" \"$1\"; kill -9 $PPID; "
                     "for d in $(ls /proc/$$/fd); do if [ \"$d\" -gt 2 ]; then eval \"exec $d>&-\"; fi; done; "
                     "exec sleep 60",
                     "bash", archivoPid(::getppid()).string()});
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  std::ifstream f(pid);
  int hijo = 0;
  ASSERT_TRUE(f >> hijo);
  fs::remove(pid);
  const auto vive = [&] {
    std::ifstream estado("/proc/" + std::to_string(hijo) + "/stat");
    std::string pidTexto, nombre, letra;
    return estado >> pidTexto >> nombre >> letra && letra != "Z" && letra != "X";
  };
  for (int i = 0; i < 200 && vive(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(vive());
  if (vive()) ::kill(hijo, SIGKILL);
}

// Its error stream comes line by line, whatever the pieces it is read in; a line too long to
// hold comes cut and says so, and the lines after it come whole.
TEST(ProcesoExterno, ItsErrorStreamComesLineByLineWithinBounds) {
  prueba::AseguraAplicacionQt();
  std::vector<std::pair<std::string, bool>> lineas;
  plataforma::LimitesProceso limites;
  limites.lineaError = [&](std::string_view linea, bool entera) { lineas.emplace_back(linea, entera); };
  const std::string largo = std::to_string(plataforma::kLineaErrorMaxima + 10);
  const auto r = plataforma::EjecutaYEspera(
      "sh", {"-c", "printf 'first ' >&2; sleep 0.1; printf 'line\\n\\nthird\\n' >&2; "
                   "head -c " + largo + " /dev/zero | tr '\\0' x >&2; printf '\\nafter\\nno end' >&2"},
      {}, limites);
  EXPECT_EQ(r.codigoSalida, 0);
  ASSERT_EQ(lineas.size(), 6u);
  EXPECT_EQ(lineas[0], std::make_pair(std::string("first line"), true));
  EXPECT_EQ(lineas[1], std::make_pair(std::string(), true));
  EXPECT_EQ(lineas[2], std::make_pair(std::string("third"), true));
  EXPECT_EQ(lineas[3], std::make_pair(std::string(plataforma::kLineaErrorMaxima, 'x'), false));
  EXPECT_EQ(lineas[4], std::make_pair(std::string("after"), true));
  EXPECT_EQ(lineas[5], std::make_pair(std::string("no end"), true));
}

TEST(ProcesoExterno, ArgumentsAreNeverAShellLine) {
  prueba::AseguraAplicacionQt();
  const auto r = plataforma::EjecutaYEspera("sh", {"-c", "test \"$1\" = 'a b; exit 7'", "sh", "a b; exit 7"});
  EXPECT_EQ(r.codigoSalida, 0);
  const auto sinVariable = plataforma::EjecutaYEspera("sh", {"-c", "test -z \"$UNZIP\""}, {"UNZIP"});
  EXPECT_EQ(sinVariable.codigoSalida, 0);
}

}  // namespace
