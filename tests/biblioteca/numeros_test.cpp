// Song numbers: lowest free first, registration from the index, and freeing that only gives a
// number back when no entry holds it any more.
#include <gtest/gtest.h>

#include "apoyo_biblioteca.h"

namespace {

class NumerosTest : public ::testing::Test {
 protected:
  std::unique_ptr<TArchivoInst> Entrada() { return std::make_unique<TArchivoInst>(b.contexto()); }
  prueba::BibliotecaDePrueba b;
  TablaNumerosCancion& tabla = b.contexto().Numeros;
};

TEST_F(NumerosTest, HandsOutTheLowestFreeNumberAndReusesFreedOnes) {
  auto e1 = Entrada(), e2 = Entrada(), e4 = Entrada(), e3 = Entrada(), e5 = Entrada();
  tabla.RegistraNumero(1, e1.get());
  tabla.RegistraNumero(2, e2.get());
  tabla.RegistraNumero(4, e4.get());
  EXPECT_EQ(tabla.AsignaNumeroLibre(e3.get()), 3);
  EXPECT_EQ(tabla.AsignaNumeroLibre(e5.get()), 5);
  tabla.LiberaNumero(2, e2.get());
  auto otra = Entrada();
  EXPECT_EQ(tabla.AsignaNumeroLibre(otra.get()), 2);
  EXPECT_EQ(tabla.DameCancion(2), otra.get());
  EXPECT_EQ(tabla.DameCancion(3), e3.get());
}

TEST_F(NumerosTest, NumbersOutsideTheRangeAreNoNumbers) {
  auto e = Entrada();
  for (int n : {0, 65535, -1, 100000}) {
    EXPECT_FALSE(tabla.RegistraNumero(n, e.get())) << n;
    EXPECT_EQ(tabla.DameCancion(n), nullptr) << n;
  }
  EXPECT_EQ(tabla.AsignaNumeroLibre(e.get()), 1);
}

TEST_F(NumerosTest, AFullTableGivesNoNumber) {
  auto e = Entrada();
  for (int n = 1; n <= TablaNumerosCancion::NumeroMaximo; ++n) tabla.RegistraNumero(n, e.get());
  auto otra = Entrada();
  EXPECT_EQ(tabla.AsignaNumeroLibre(otra.get()), 0);
  tabla.Limpia();
  EXPECT_EQ(tabla.AsignaNumeroLibre(otra.get()), 1);
}

TEST_F(NumerosTest, TheLaterRegistrationIsShownAndADuplicateNumberIsNeverHandedOutTwice) {
  auto a = Entrada(), b2 = Entrada();
  tabla.RegistraNumero(5, a.get());
  tabla.RegistraNumero(5, b2.get());
  EXPECT_EQ(tabla.DameCancion(5), b2.get());
  // The entry the table does not show leaves the number to the other one.
  tabla.LiberaNumero(5, a.get());
  EXPECT_EQ(tabla.DameCancion(5), b2.get());
  tabla.RegistraNumero(5, a.get());
  // Freeing the shown one passes the number to the other holder.
  tabla.LiberaNumero(5, a.get());
  EXPECT_EQ(tabla.DameCancion(5), b2.get());
  for (int n = 1; n <= 4; ++n) tabla.RegistraNumero(n, a.get());
  auto nueva = Entrada();
  EXPECT_EQ(tabla.AsignaNumeroLibre(nueva.get()), 6);
  tabla.LiberaNumero(5, b2.get());
  EXPECT_EQ(tabla.DameCancion(5), nullptr);
}

TEST_F(NumerosTest, AFreedEntryLeavesNoReferenceBehind) {
  auto e = Entrada();
  e->Numero = 7;
  tabla.RegistraNumero(7, e.get());
  e.reset();
  EXPECT_EQ(tabla.DameCancion(7), nullptr);
}

}  // namespace
