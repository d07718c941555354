// Voice-track records: their tag text and the byte list a song keeps as hexadecimal text.
#include <gtest/gtest.h>

#include "EscritorSmf.h"
#include "apoyo_biblioteca.h"

namespace {

// Fixture with one entry bound to the test library's context, for the tests that need a song to
// hold records.
class RegistroVozTest : public ::testing::Test {
 protected:
  prueba::BibliotecaDePrueba b;
  TArchivoInst entrada{b.contexto()};
};

// The default values 0, 100 and 0, and empty strings, leave no tag; each case composes the text,
// then reads it back.
TEST(RegistroVoz, TagTextLeavesOutDefaultsInAFixedOrder) {
  struct Caso {
    std::int32_t t, v, m;
    std::string titulo, audio, esperado;
  } casos[] = {
      {0, 100, 0, "", "", ""},
      {0, 100, 0, "Voz", "/m/v.mp3", "<tc>Voz</tc><av>/m/v.mp3</av>"},
      {-2, 90, 5, "", "", "<t>-2</t><v>90</v><m>5</m>"},
      {0, 100, 0, "", "C:\\a.wav", "<av>C:\\a.wav</av>"},
  };
  for (const auto& c : casos) {
    TRegistroVoz r;
    r.Transposicion = c.t;
    r.Velocidad = c.v;
    r.CanalesSilenciados = c.m;
    r.Titulo = c.titulo;
    r.ArchivoAudio = c.audio;
    r.ComponeEtiquetas();
    EXPECT_EQ(r.Etiquetas, c.esperado);
    TRegistroVoz leido;
    leido.InterpretaEtiquetas(r.Etiquetas);
    // The muted channels are not checked after reading back.
    EXPECT_EQ(leido.Transposicion, c.t);
    EXPECT_EQ(leido.Velocidad, c.v);
    EXPECT_EQ(leido.Titulo, c.titulo);
    EXPECT_EQ(leido.ArchivoAudio, c.audio);
  }
}

TEST(RegistroVoz, AForgedTagInATitleCannotReachTheTagText) {
  TRegistroVoz r;
  r.Titulo = "a</tc><v>5</v>";
  r.ArchivoAudio = "/x/<av>y.mp3";
  r.ComponeEtiquetas();
  TRegistroVoz leido;
  leido.InterpretaEtiquetas(r.Etiquetas);
  EXPECT_EQ(leido.Velocidad, 100);
  EXPECT_EQ(leido.Titulo, r.Titulo);
  EXPECT_EQ(leido.ArchivoAudio, r.ArchivoAudio);
  // ComponeEtiquetas strips the angle brackets from the record's own title, so the title read back
  // equals that stripped title, and the velocity keeps its default of 100.
  EXPECT_EQ(r.Titulo.find_first_of("<>"), std::string::npos);
}

TEST_F(RegistroVozTest, OneDefaultRecordIsTheTwentySixByteStream) {
  entrada.AnadeRegistroVoz(std::make_unique<TRegistroVoz>());
  const std::string hex = entrada.DameRegistrosVozHex();
  EXPECT_EQ(hex,
            "01000000"
            "54504630"
            "0C" + prueba::Hex(prueba::Bytes{'T', 'R', 'e', 'g', 'i', 's', 't', 'r', 'o', 'V', 'o', 'z'}) +
                "00"
                "0000"
                "0600");
  // 52 hex digits, two per byte: the 26 bytes of the test name.
  EXPECT_EQ(hex.size(), 52u);
}

TEST_F(RegistroVozTest, ListsRoundTripThroughTheirHexText) {
  auto r1 = std::make_unique<TRegistroVoz>();
  // A non-ASCII title and an audio path containing a space must survive the hex text.
  r1->Titulo = "Mi voz ñ";
  r1->ArchivoAudio = "/home/u/voz 1.wav";
  r1->Velocidad = 80;
  r1->ComponeEtiquetas();
  entrada.AnadeRegistroVoz(std::move(r1));
  entrada.AnadeRegistroVoz(std::make_unique<TRegistroVoz>());
  TArchivoInst otra(b.contexto());
  otra.PonRegistrosVozHex(entrada.DameRegistrosVozHex());
  ASSERT_TRUE(otra.RegistrosVoz);
  ASSERT_EQ(otra.RegistrosVoz->size(), 2u);
  EXPECT_EQ((*otra.RegistrosVoz)[0]->Titulo, "Mi voz ñ");
  EXPECT_EQ((*otra.RegistrosVoz)[0]->ArchivoAudio, "/home/u/voz 1.wav");
  EXPECT_EQ((*otra.RegistrosVoz)[0]->Velocidad, 80);
  // The second, default record comes back with empty tag text.
  EXPECT_EQ((*otra.RegistrosVoz)[1]->Etiquetas, "");
  EXPECT_EQ(otra.DameRegistrosVozHex(), entrada.DameRegistrosVozHex());
}

TEST_F(RegistroVozTest, AnEmptyListIsAZeroCountAndRemovingTheLastRecordDropsTheList) {
  // No list gives an empty string, whereas an empty list gives a zero count.
  EXPECT_EQ(entrada.DameRegistrosVozHex(), "");
  auto* r = entrada.AnadeRegistroVoz(std::make_unique<TRegistroVoz>());
  entrada.QuitaRegistroVoz(r);
  EXPECT_FALSE(entrada.RegistrosVoz);
  entrada.PonRegistrosVozHex("00000000");
  ASSERT_TRUE(entrada.RegistrosVoz);
  EXPECT_TRUE(entrada.RegistrosVoz->empty());
  EXPECT_EQ(entrada.DameRegistrosVozHex(), "00000000");
  entrada.ComponeEtiquetas();
  EXPECT_EQ(entrada.Etiquetas, "<rv>00000000</rv>");
  // An empty value keeps the list that is there.
  entrada.PonRegistrosVozHex("");
  EXPECT_TRUE(entrada.RegistrosVoz);
}

TEST_F(RegistroVozTest, DamagedListsFailToRead) {
  // Each string is cut short or changed from a valid stream, so reading it throws.
  for (const char* hex : {"01000000", "0100000054504631", "010000005450463006", "01"}) {
    EXPECT_ANY_THROW(entrada.PonRegistrosVozHex(hex)) << hex;
  }
}

}  // namespace
