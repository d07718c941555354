// The families of reasons the window words in the user's language (the extractor's reasons, the
// diagnostics lines, the picture-load reasons, the causes of a failed write, the lock's
// reasons): each lists every kind once with its text code and its English wording, and that
// English is the language table's.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include "CausaEscritura.h"
#include "Extractor.h"
#include "InstanciaUnica.h"
#include "GestorIdiomas.h"
#include "dialogos_comun.h"
#include "qt/Imagenes.h"
#include "sonido/LineaDiagnostico.h"

namespace {

using dialogos_prueba::IdiomasReales;

// Only the first kind, whose one value is shown as it is, has no code (in a family that has
// such a kind); every other code is a text of the table whose English is the family's, and no
// two kinds share one.
template <typename Tipo, std::size_t N>
void CompruebaFamilia(const plataforma::Redaccion<Tipo> (&tabla)[N], bool primeraTalCual = true) {
  const TGestorIdiomas idiomas = IdiomasReales();
  const TIdioma* ingles = idiomas.BuscaIdioma("EN");
  ASSERT_NE(ingles, nullptr);
  if (primeraTalCual) {
    EXPECT_EQ(tabla[0].codigo, nullptr);
    EXPECT_EQ(tabla[0].ingles, "%s");
  }
  std::set<std::string> codigos;
  for (std::size_t i = primeraTalCual ? 1 : 0; i < N; ++i) {
    const auto& fila = tabla[i];
    ASSERT_NE(fila.codigo, nullptr) << "kind " << i;
    EXPECT_TRUE(codigos.insert(fila.codigo).second) << fila.codigo << " twice";
    ASSERT_NE(ingles->BuscaTexto(fila.codigo), nullptr) << fila.codigo;
    EXPECT_EQ(ingles->BuscaTexto(fila.codigo)->Texto(), fila.ingles) << fila.codigo;
  }
}

TEST(Redacciones, TheExtractorsReasonsAreTheTablesEnglish) {
  CompruebaFamilia(plataforma::kRedaccionesExtraccion);
  EXPECT_EQ(IdiomasReales().DameTextoIdioma("EN", "VE0"), "Cannot unpack %s: %s");
}

// The developer tool prints the English wording of the family: the same as the table's.
TEST(Redacciones, TheDiagnosticsLinesAreTheTablesEnglish) {
  CompruebaFamilia(plataforma::kRedaccionesDiagnostico);
  EXPECT_EQ(plataforma::EnIngles({plataforma::LineaDiagnostico::Etiqueta::ControladorAudio, {"disk", "512"}}),
            "audio driver: disk, 512 frames per buffer");
}

TEST(Redacciones, ThePictureReasonsAreTheTablesEnglish) {
  CompruebaFamilia(plataforma::EErrorImagen::kRedacciones);
  const plataforma::EErrorImagen error(plataforma::EErrorImagen::Motivo::BmpGrande, "/f/x.bmp");
  EXPECT_STREQ(error.what(), "Bitmap image is too large: \"/f/x.bmp\"");
}

// Why a write failed: the causes a user meets by name, any other in the system's words.
TEST(Redacciones, TheWriteCausesAreTheTablesEnglish) {
  CompruebaFamilia(plataforma::kRedaccionesEscritura);
  EXPECT_EQ(plataforma::EnIngles(plataforma::CausaDeEscritura(EIO)), "the disk reported an input/output error");
  EXPECT_EQ(plataforma::EnIngles(plataforma::CausaDeEscritura(EFBIG)), std::strerror(EFBIG));
}

TEST(Redacciones, TheLockReasonsAreTheTablesEnglish) {
  CompruebaFamilia(plataforma::kRedaccionesBloqueo, false);
}

// A kind added without its row, after NumeroDeTipos (with any value), or out of order, leaves a
// table that static_assert(Completa(table)) refuses.
namespace faltas {
enum class Tipo : std::uint8_t { Tal, Una, NumeroDeTipos };
enum class Despues : std::uint8_t { Tal, Una, NumeroDeTipos, Otra };
enum class LejosDespues : std::uint8_t { Tal, Una, NumeroDeTipos, Otra = 40 };
enum class AlFinal : std::uint8_t { Tal, Una, NumeroDeTipos, Otra = 255 };
enum class Antes : std::uint8_t { Tal, Una, Otra, NumeroDeTipos };
constexpr plataforma::Redaccion<Tipo> kCompleta[] = {{Tipo::Tal, nullptr, "%s"}, {Tipo::Una, "X1", "one"}};
constexpr plataforma::Redaccion<Tipo> kDesordenada[] = {{Tipo::Una, "X1", "one"}, {Tipo::Tal, nullptr, "%s"}};
constexpr plataforma::Redaccion<Despues> kSinLaDeDespues[] = {{Despues::Tal, nullptr, "%s"}, {Despues::Una, "X1", "one"}};
constexpr plataforma::Redaccion<LejosDespues> kSinLaDeLejos[] = {{LejosDespues::Tal, nullptr, "%s"},
                                                                 {LejosDespues::Una, "X1", "one"}};
constexpr plataforma::Redaccion<AlFinal> kSinLaDelFinal[] = {{AlFinal::Tal, nullptr, "%s"}, {AlFinal::Una, "X1", "one"}};
constexpr plataforma::Redaccion<Antes> kSinLaDeAntes[] = {{Antes::Tal, nullptr, "%s"}, {Antes::Una, "X1", "one"}};
static_assert(plataforma::Completa(kCompleta));
static_assert(!plataforma::Completa(kDesordenada));
static_assert(!plataforma::Completa(kSinLaDeDespues));
static_assert(!plataforma::Completa(kSinLaDeLejos));
static_assert(!plataforma::Completa(kSinLaDelFinal));
static_assert(!plataforma::Completa(kSinLaDeAntes));
}  // namespace faltas

}  // namespace
