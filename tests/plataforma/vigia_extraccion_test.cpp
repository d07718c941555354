/*
 * Tests for VigiaExtraccion, which looks at a folder being filled from a listing of member names
 * and sizes. Mira reports the first limit broken: a member past its listed size or reaching the
 * cap, or the sum of all files past the total. Each test writes files into a temporary folder and
 * builds a watcher from the folder, the listing, a cap and a total. The watcher keeps state
 * between looks: a file whose size stays the same across two looks is not measured on every
 * ordinary look. Mira(true) asks for a whole look at once, and kMiradasPorEntera bounds how many
 * looks pass before a whole one is made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "EscritorSmf.h"
#include "VigiaExtraccion.h"

namespace {

namespace fs = std::filesystem;
using plataforma::MotivoExtraccion;
using plataforma::VigiaExtraccion;
using T = MotivoExtraccion::Tipo;

// A file to create for a case: its path under the folder and its size in bytes.
struct Archivo {
  const char* ruta;
  std::size_t tamano;
};

TEST(VigiaExtraccion, EachLimitIsNamedOnTheFirstLook) {
  // Member names with their listed sizes; the same listing serves every case.
  const VigiaExtraccion::Listado listado = {{"a.kar", 100}, {"b.kar", 50}};
  const struct {
    const char* caso;
    std::vector<Archivo> archivos;
    std::uintmax_t total;
    std::optional<T> motivo;
    std::vector<std::string> valores;
  } casos[] = {
      {"as listed", {{"a.kar", 100}, {"b.kar", 10}}, 0, std::nullopt, {}},
      {"larger than its member lists", {{"a.kar", 100}, {"b.kar", 51}}, 0, T::MiembroGrande, {"b.kar"}},
      {"not listed, as large as the cap", {{"otro.kar", 200}}, 0, T::MiembroGrande, {"otro.kar"}},
      {"a listed name further down, as large as the cap", {{"sub/a.kar", 200}}, 0, T::MiembroGrande, {"a.kar"}},
      {"just the total", {{"a.kar", 100}, {"b.kar", 50}}, 150, std::nullopt, {}},
      {"more than the total", {{"a.kar", 100}, {"b.kar", 50}, {"c.kar", 1}}, 150, T::DemasiadoGrande, {"0"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const prueba::CarpetaTemporal carpeta;
    for (const auto& a : c.archivos) {
      // Nested paths such as "sub/a.kar" need their folders made first.
      fs::create_directories((carpeta / a.ruta).parent_path());
      // The content is all ones, because only the size is looked at.
      prueba::guardaBytes(carpeta / a.ruta, prueba::Bytes(a.tamano, 1));
    }
    // 200 is the cap here; none of the cases with a total of 0 expects DemasiadoGrande.
    VigiaExtraccion vigia(carpeta.ruta(), listado, 200, c.total);
    const auto motivo = vigia.Mira();
    // ASSERT stops the case before a missing motive could be dereferenced.
    ASSERT_EQ(motivo.has_value(), c.motivo.has_value());
    if (motivo) {
      EXPECT_EQ(motivo->tipo, *c.motivo);
      EXPECT_EQ(motivo->valores, c.valores);
    }
  }
}

// Only what unzip writes counts: a link at the top to a large file elsewhere does not.
TEST(VigiaExtraccion, LinksAreNotCounted) {
  const prueba::CarpetaTemporal fuera;
  prueba::guardaBytes(fuera / "grande", prueba::Bytes(500, 1));
  const prueba::CarpetaTemporal carpeta;
  // The link carries a listed name and points at 500 bytes, past both the listed 10 and the cap of
  // 200.
  fs::create_symlink(fuera / "grande", carpeta / "a.kar");
  const VigiaExtraccion::Listado listado = {{"a.kar", 10}};
  VigiaExtraccion vigia(carpeta.ruta(), listado, 200, 100);
  // Even a whole look reports nothing, since the link is not followed.
  EXPECT_EQ(vigia.Mira(true), std::nullopt);
}

// The file unzip is writing is looked at on every look; a file that had stopped growing and
// grows again is seen at the latest on the next whole look, and at once on a look asked whole.
TEST(VigiaExtraccion, GrowthIsSeenWhileAFileIsWrittenAndAfterItRested) {
  const prueba::CarpetaTemporal carpeta;
  const VigiaExtraccion::Listado listado = {{"a.kar", 100}, {"b.kar", 100}};
  // A total of 0 and a cap of 1000 leave only the listed sizes to break.
  VigiaExtraccion vigia(carpeta.ruta(), listado, 1000, 0);
  prueba::guardaBytes(carpeta / "a.kar", prueba::Bytes(60, 1));
  ASSERT_EQ(vigia.Mira(), std::nullopt);
  prueba::guardaBytes(carpeta / "a.kar", prueba::Bytes(101, 1));
  // 101 bytes is one past the listed 100, and it is seen on the very next look because a.kar is
  // the file being written.
  const auto escribiendose = vigia.Mira();
  ASSERT_TRUE(escribiendose.has_value());
  EXPECT_EQ(escribiendose->valores, std::vector<std::string>{"a.kar"});

  // A fresh watcher, so the sizes recorded by the first watcher do not carry over.
  VigiaExtraccion otra(carpeta.ruta(), listado, 1000, 0);
  prueba::guardaBytes(carpeta / "a.kar", prueba::Bytes(60, 1));
  ASSERT_EQ(otra.Mira(), std::nullopt);
  ASSERT_EQ(otra.Mira(), std::nullopt);  // the same size twice: at rest
  prueba::guardaBytes(carpeta / "a.kar", prueba::Bytes(101, 1));
  int miradas = 0;
  std::optional<MotivoExtraccion> visto;
  // The growth must be caught within kMiradasPorEntera ordinary looks.
  while (!visto && miradas < VigiaExtraccion::kMiradasPorEntera) {
    visto = otra.Mira();
    ++miradas;
  }
  EXPECT_TRUE(visto.has_value()) << "not seen in " << miradas << " looks";
  prueba::guardaBytes(carpeta / "a.kar", prueba::Bytes(60, 1));
  VigiaExtraccion tercera(carpeta.ruta(), listado, 1000, 0);
  ASSERT_EQ(tercera.Mira(), std::nullopt);
  ASSERT_EQ(tercera.Mira(), std::nullopt);
  prueba::guardaBytes(carpeta / "a.kar", prueba::Bytes(101, 1));
  // A whole look sees the regrowth at once, with no need for a loop.
  EXPECT_TRUE(tercera.Mira(true).has_value());
}

// The total follows files that grow and is not counted twice over many looks.
TEST(VigiaExtraccion, TheTotalFollowsTheFilesAcrossLooks) {
  const prueba::CarpetaTemporal carpeta;
  const VigiaExtraccion::Listado listado = {{"a.kar", 100}, {"b.kar", 100}};
  // The total of 150 is the only limit that these sizes can reach.
  VigiaExtraccion vigia(carpeta.ruta(), listado, 1000, 150);
  prueba::guardaBytes(carpeta / "a.kar", prueba::Bytes(50, 1));
  // Repeated looks at the same 50 bytes must not add them again; if they did, the sum would pass
  // 150.
  for (int i = 0; i < 2 * VigiaExtraccion::kMiradasPorEntera; ++i) ASSERT_EQ(vigia.Mira(), std::nullopt) << i;
  prueba::guardaBytes(carpeta / "b.kar", prueba::Bytes(100, 1));
  // 50 plus 100 equals the total, which is not over it.
  EXPECT_EQ(vigia.Mira(), std::nullopt);
  // Writing b.kar again at the same size must not count it twice.
  prueba::guardaBytes(carpeta / "b.kar", prueba::Bytes(100, 1));
  prueba::guardaBytes(carpeta / "c.kar", prueba::Bytes(1, 1));
  // The extra byte makes 151; c.kar is unlisted but far under the cap of 1000, so the reason is
  // the total.
  const auto motivo = vigia.Mira();
  ASSERT_TRUE(motivo.has_value());
  EXPECT_EQ(motivo->tipo, T::DemasiadoGrande);
}

}  // namespace
