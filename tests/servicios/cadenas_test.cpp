// Byte complement, hexadecimal codec and tag values.
#include <gtest/gtest.h>

#include "Cadenas.h"

namespace {

// InvierteBytes complements every byte (0x00 → 0xFF, 0x41 → 0xBE, 0xFF → 0x00), so a second pass
// over the same bytes gives back the first ones.
TEST(Cadenas, InvierteBytesDosVecesDevuelveElTexto) {
  // The length 3 is given because the leading \x00 would otherwise end the literal and leave an
  // empty string.
  std::string t("\x00\x41\xFF", 3);
  EXPECT_EQ(InvierteBytes(t), std::string("\xFF\xBE\x00", 3));
  EXPECT_EQ(InvierteBytes(t), std::string("\x00\x41\xFF", 3));
  std::string vacio;
  EXPECT_EQ(InvierteBytes(vacio), "");
}

TEST(Cadenas, DigitosHexadecimales) {
  // Each byte becomes two uppercase digits and keeps its leading zero, so 0x0A gives "0A" and not
  // "A".
  EXPECT_EQ(BytesAHex(Bytes{0x0A, 0x00, 0xFF}), "0A00FF");
  const struct {
    char c;
    int valor;
  } casos[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {'a', 'a'}, {'f', 'f'}, {'G', 'G'},
               {'\xFF', 255}};
  // Only '0'-'9' and 'A'-'F' map to digit values; any other character, lowercase included, comes
  // back as its own code, and '\xFF' gives 255, so the char is read as unsigned.
  for (const auto& c : casos) EXPECT_EQ(ValorDigitoHex(c.c), c.valor) << c.c;
}

TEST(Cadenas, FlujoAHexYVuelta) {
  TFlujoMemoria flujo(Bytes{0x00, 0x7F, 0xFF});
  flujo.PonPosicion(2);
  // The position was moved to 2, yet all three bytes come out: the whole stream is encoded from
  // its start.
  EXPECT_EQ(FlujoAHex(&flujo), "007FFF");
  EXPECT_EQ(FlujoAHex(nullptr), "");

  const auto vuelta = HexAFlujo("007FFF");
  ASSERT_TRUE(vuelta);
  EXPECT_EQ(vuelta->Datos(), (Bytes{0x00, 0x7F, 0xFF}));
  EXPECT_EQ(vuelta->Posicion(), 0u);
  // An empty text gives no stream at all, while "7" below gives an empty one.
  EXPECT_EQ(HexAFlujo(""), nullptr);
}

TEST(Cadenas, HexAFlujoIgnoraElDigitoImparYLasMinusculasDanOtrosBytes) {
  const auto cinco = HexAFlujo("0A0B0");
  ASSERT_TRUE(cinco);
  EXPECT_EQ(cinco->Datos(), (Bytes{0x0A, 0x0B}));

  const auto uno = HexAFlujo("7");
  ASSERT_TRUE(uno);
  EXPECT_EQ(uno->Tamano(), 0u);

  const auto minusculas = HexAFlujo("ff");
  ASSERT_TRUE(minusculas);
  // A lowercase 'f' counts as its code 102, so "ff" gives (102 * 16 + 102) % 256 = 1734 % 256 =
  // 198, not 0xFF.
  EXPECT_EQ(minusculas->Datos(), (Bytes{static_cast<std::uint8_t>(('f' * 16 + 'f') % 256)}));
  EXPECT_NE(minusculas->Datos(), HexAFlujo("FF")->Datos());
}

TEST(Cadenas, HexABytesNoEscribeFueraDelDestino) {
  Bytes destino(2, 0xEE);
  // The span holds one byte, so only 0x11 lands even though six digits are offered; the second
  // byte keeps 0xEE.
  HexABytes("112233", std::span<std::uint8_t>(destino.data(), 1), 6);
  EXPECT_EQ(destino, (Bytes{0x11, 0xEE}));
  // Three digits make one whole pair; the lone '5' is dropped and the second byte stays 0xEE.
  HexABytes("445", destino, 3);
  EXPECT_EQ(destino, (Bytes{0x44, 0xEE}));
}

TEST(Cadenas, DameValorEtiqueta) {
  const struct {
    const char* texto;
    const char* clave;
    bool encontrada;
    const char* valor;
  } casos[] = {
      {"<t>5</t><tc>2</tc>", "t", true, "5"},
      {"<t>5</t><tc>2</tc>", "tc", true, "2"},
      {"<tc>2</tc><t>5</t>", "t", true, "5"},
      {"<v>100", "v", true, ""},
      {"</v>x<v>100", "v", true, ""},
      {"<tc>a</tc>b</tc>", "tc", true, "a"},
      {"<av>/home/yo/voz.wav</av>", "av", true, "/home/yo/voz.wav"},
      {"<t>5</t>", "m", false, "previo"},
      {"", "m", false, "previo"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.texto) + " / " + c.clave);
    // The output starts as "previo" so the cases with no tag show it is left untouched.
    std::string salida = "previo";
    EXPECT_EQ(DameValorEtiqueta(c.texto, c.clave, salida), c.encontrada);
    EXPECT_EQ(salida, c.valor);
  }
}

}  // namespace
