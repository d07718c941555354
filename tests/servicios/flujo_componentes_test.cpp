// The component stream byte for byte: tags, integer borders, strings, headers, errors, and
// several streams in one block.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Config.h"
#include "FlujoComponentes.h"
#include "GestorConfig.h"
#include "Texto.h"

namespace {

// A record of one value of each kind, with the class name given, to look at the bytes.
class Muestra : public TObjetoPersistente {
 public:
  // The class name is a parameter so that the written header can carry any name, and a read can
  // fill an object whose name differs.
  explicit Muestra(std::string clase = "TMuestra") : clase_(std::move(clase)) {}
  std::int32_t entero = 0;
  std::string cadena;
  bool logico = false;
  std::vector<std::unique_ptr<Muestra>> hijos;

  // The stream stores no field names, only tagged values, so LeeDeFlujo must read the fields in
  // exactly the order GuardaEnFlujo writes them.
  void LeeDeFlujo(TLectorFlujo& l) override {
    TObjetoPersistente::LeeDeFlujo(l);
    entero = l.LeeEntero();
    cadena = l.LeeCadena();
    logico = l.LeeLogico();
    l.LeeLista(hijos);
  }
  void GuardaEnFlujo(TEscritorFlujo& e) const override {
    TObjetoPersistente::GuardaEnFlujo(e);
    e.EscribeEntero(entero);
    e.EscribeCadena(cadena);
    e.EscribeLogico(logico);
    e.EscribeLista(hijos);
  }
  std::string_view NombreClase() const override { return clase_; }

 private:
  std::string clase_;
};

// Runs the given writes on a fresh memory stream and returns every byte they produced.
Bytes Escrito(const std::function<void(TEscritorFlujo&)>& escribe) {
  TFlujoMemoria flujo;
  TEscritorFlujo escritor(flujo);
  escribe(escritor);
  return flujo.Datos();
}

Bytes DeTexto(std::string_view t) { return Bytes(t.begin(), t.end()); }

Bytes Une(std::initializer_list<Bytes> partes) {
  Bytes todo;
  for (const auto& p : partes) todo.insert(todo.end(), p.begin(), p.end());
  return todo;
}

// Returns the message of the EErrorFlujo that reading raised, or "" when the whole root was read;
// any other exception passes through.
std::string MensajeAlLeer(Bytes datos, TObjetoPersistente& raiz) {
  TFlujoMemoria flujo(std::move(datos));
  try {
    TLectorFlujo(flujo).LeeRaiz(raiz);
  } catch (const EErrorFlujo& e) {
    return e.what();
  }
  return "";
}

// "config.dat" with one record "GEN"/"KAR" holding "IDI" = "ES".
const Bytes kConfig75 = {
    0x54, 0x50, 0x46, 0x30,                                                        // TPF0
    0x0D, 'T', 'G', 'e', 's', 't', 'o', 'r', 'C', 'o', 'n', 'f', 'i', 'g', 0, 0, 0,  // root
    0x02, 0x01,                                                                     // 1 record
    0x07, 'T', 'C', 'o', 'n', 'f', 'i', 'g', 0, 0, 0,                               // TConfig
    0x06, 0x03, 'G', 'E', 'N', 0x06, 0x03, 'K', 'A', 'R',                           // section, name
    0x02, 0x01,                                                                     // 1 pair
    0x10, 'T', 'P', 'r', 'o', 'p', 'i', 'e', 'd', 'a', 'd', 'C', 'o', 'n', 'f', 'i', 'g', 0, 0, 0,
    0x06, 0x03, 'I', 'D', 'I', 0x06, 0x02, 'E', 'S'};

// 75 bytes = 4 signature + 17 root header (length, 13 letters, 3 zeros) + 2 count + 11 TConfig
// header + 10 section and name + 2 count + 20 TPropiedadConfig header + 5 key + 4 value.
TEST(FlujoComponentes, ConfigDeUnRegistroSonLos75BytesEsperados) {
  TGestorConfig gestor;
  gestor.AgregaConfig("GEN", "KAR").PonValor("IDI", "ES");
  const Bytes escrito = FlujoDeObjeto(gestor);
  ASSERT_EQ(escrito.size(), 75u);
  EXPECT_EQ(escrito, kConfig75);

  TGestorConfig leido;
  TFlujoMemoria flujo(kConfig75);
  TLectorFlujo(flujo).LeeRaiz(leido);
  // The read consumes all 75 bytes and no more.
  EXPECT_EQ(flujo.Restantes(), 0u);
  ASSERT_EQ(leido.Registros().size(), 1u);
  EXPECT_EQ(leido.Registros()[0]->Seccion(), "GEN");
  EXPECT_EQ(leido.Registros()[0]->Nombre(), "KAR");
  EXPECT_EQ(leido.Registros()[0]->DameValor("IDI"), "ES");
  EXPECT_EQ(FlujoDeObjeto(leido), kConfig75);
}

// Tag 0x02 holds one signed byte (-128 to 127), 0x03 two bytes and 0x04 four, all little-endian.
// 300 = 0x012C becomes 03 2C 01, and 128 does not fit a signed byte, so it takes 03 80 00.
TEST(FlujoComponentes, EnterosUsanElAnchoMenor) {
  const struct {
    std::int32_t valor;
    Bytes bytes;
  } casos[] = {
      {0, {0x02, 0x00}},
      {127, {0x02, 0x7F}},
      {128, {0x03, 0x80, 0x00}},
      {-128, {0x02, 0x80}},
      {-129, {0x03, 0x7F, 0xFF}},
      {-5, {0x02, 0xFB}},
      {300, {0x03, 0x2C, 0x01}},
      {32767, {0x03, 0xFF, 0x7F}},
      {32768, {0x04, 0x00, 0x80, 0x00, 0x00}},
      {-32768, {0x03, 0x00, 0x80}},
      {-32769, {0x04, 0xFF, 0x7F, 0xFF, 0xFF}},
      {70000, {0x04, 0x70, 0x11, 0x01, 0x00}},
      {INT32_MAX, {0x04, 0xFF, 0xFF, 0xFF, 0x7F}},
      {INT32_MIN, {0x04, 0x00, 0x00, 0x00, 0x80}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor);
    EXPECT_EQ(Escrito([&](TEscritorFlujo& e) { e.EscribeEntero(c.valor); }), c.bytes);
    TFlujoMemoria flujo(c.bytes);
    EXPECT_EQ(TLectorFlujo(flujo).LeeEntero(), c.valor);
    // Reading back consumes exactly the bytes written, so the width comes from the tag alone.
    EXPECT_EQ(flujo.Restantes(), 0u);
  }
}

// Tag 0x06 takes a one-byte length up to 255, 0x0C a four-byte little-endian length, and any
// non-ASCII text takes 0x14 as UTF-8 with its byte count even when short: "é" is 2 bytes, and the
// accented text is 17 = 0x11.
TEST(FlujoComponentes, CadenasSegunLongitudYContenido) {
  const std::string s255(255, 'a');
  const std::string s256(256, 'b');
  const std::string acento = "Mi Configuración";  // 17 bytes of UTF-8
  const struct {
    std::string texto;
    Bytes cabecera;
  } casos[] = {
      {"", {0x06, 0x00}},
      {"GEN", {0x06, 0x03}},
      {s255, {0x06, 0xFF}},
      {s256, {0x0C, 0x00, 0x01, 0x00, 0x00}},
      {acento, {0x14, 0x11, 0x00, 0x00, 0x00}},
      {"é", {0x14, 0x02, 0x00, 0x00, 0x00}},
      {"Fő", {0x14, 0x03, 0x00, 0x00, 0x00}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const Bytes esperado = Une({c.cabecera, DeTexto(c.texto)});
    EXPECT_EQ(Escrito([&](TEscritorFlujo& e) { e.EscribeCadena(c.texto); }), esperado);
    TFlujoMemoria flujo(esperado);
    EXPECT_EQ(TLectorFlujo(flujo).LeeCadena(), c.texto);
    EXPECT_EQ(flujo.Restantes(), 0u);
  }
  // Five header bytes plus 17 bytes of text make 22.
  EXPECT_EQ(Une({{0x14, 0x11, 0, 0, 0}, DeTexto(acento)}).size(), 22u);
}

// The eight-bit tags 0x06 and 0x0C are read as Windows-1252 and returned as UTF-8: 0xE9 becomes
// "é" and 0x80 becomes "€".
TEST(FlujoComponentes, CadenasDeOchoBitsAltasSeLeenComoWindows1252) {
  const struct {
    Bytes bytes;
    std::string texto;
  } casos[] = {
      {{0x06, 0x04, 'C', 'a', 'f', 0xE9}, "Café"},
      {{0x06, 0x01, 0x80}, "€"},
      {{0x0C, 0x02, 0, 0, 0, 0xF5, 0xFB}, "õû"},
      // The bytes the code page leaves undefined still come back to the same byte.
      {{0x06, 0x01, 0x81}, "\xC2\x81"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    TFlujoMemoria flujo(c.bytes);
    const std::string leido = TLectorFlujo(flujo).LeeCadena();
    EXPECT_EQ(leido, c.texto);
  }
}

// Tag 0x12 counts UTF-16 units, two bytes each, so a count of 2 reads 4 bytes; 50 01 is U+0150.
TEST(FlujoComponentes, CadenaAnchaSeLeeComoUtf8) {
  // "Ő€" in UTF-16LE: U+0150, U+20AC.
  TFlujoMemoria flujo(Bytes{0x12, 0x02, 0, 0, 0, 0x50, 0x01, 0xAC, 0x20});
  EXPECT_EQ(TLectorFlujo(flujo).LeeCadena(), "Ő€");
  EXPECT_EQ(flujo.Restantes(), 0u);
}

TEST(FlujoComponentes, LogicosYCualquierOtroByteEsFalso) {
  // True is written as 0x09 and false as 0x08.
  EXPECT_EQ(Escrito([](TEscritorFlujo& e) { e.EscribeLogico(true); }), Bytes{0x09});
  EXPECT_EQ(Escrito([](TEscritorFlujo& e) { e.EscribeLogico(false); }), Bytes{0x08});
  for (std::uint8_t b : {0x09, 0x08, 0x00, 0x01, 0x0A, 0xFF}) {
    TFlujoMemoria flujo(Bytes{b});
    // Only 0x09 reads as true; every other byte, 0x01 included, gives false without an error.
    EXPECT_EQ(TLectorFlujo(flujo).LeeLogico(), b == 0x09) << int(b);
  }
}

TEST(FlujoComponentes, RegistroAnidadoYListaVacia) {
  Muestra raiz;
  raiz.entero = 1;
  raiz.cadena = "x";
  raiz.logico = true;
  raiz.hijos.push_back(std::make_unique<Muestra>("THijo"));
  // A nested object has no "TPF0" of its own: the list count 02 01 is followed directly by the
  // child's name header, then its four values, ending with an empty list 02 00.
  const Bytes esperado = Une({DeTexto("TPF0"), {0x08}, DeTexto("TMuestra"), {0, 0, 0},
                              {0x02, 0x01, 0x06, 0x01, 'x', 0x09, 0x02, 0x01},
                              {0x05}, DeTexto("THijo"), {0, 0, 0},
                              {0x02, 0x00, 0x06, 0x00, 0x08, 0x02, 0x00}});
  EXPECT_EQ(FlujoDeObjeto(raiz), esperado);

  // The header's class name is not compared with the object that is filled.
  Muestra leido("TOtro");
  TFlujoMemoria flujo(esperado);
  // The header names TMuestra, yet an object named TOtro is filled without complaint.
  TLectorFlujo(flujo).LeeRaiz(leido);
  EXPECT_EQ(leido.entero, 1);
  EXPECT_EQ(leido.cadena, "x");
  EXPECT_TRUE(leido.logico);
  ASSERT_EQ(leido.hijos.size(), 1u);
  EXPECT_TRUE(leido.hijos[0]->hijos.empty());
}

TEST(FlujoComponentes, DosFlujosSeguidosSeLeenUnoTrasOtro) {
  Muestra a, b;
  a.entero = 300;
  b.cadena = "segundo";
  TFlujoMemoria flujo;
  TEscritorFlujo escritor(flujo);
  escritor.EscribeRaiz(a);
  const std::size_t finPrimero = flujo.Posicion();
  escritor.EscribeRaiz(b);

  flujo.PonPosicion(0);
  TLectorFlujo lector(flujo);
  Muestra x, y;
  lector.LeeRaiz(x);
  // The reader stops exactly at the end of the first root, so a second root can follow in the same
  // block.
  EXPECT_EQ(flujo.Posicion(), finPrimero);
  lector.LeeRaiz(y);
  EXPECT_EQ(x.entero, 300);
  EXPECT_EQ(y.cadena, "segundo");
  EXPECT_EQ(flujo.Restantes(), 0u);
}

TEST(FlujoComponentes, BytesTrasLaRaizNoSeMiran) {
  Bytes datos = kConfig75;
  datos.insert(datos.end(), {0xFF, 0xEE});
  TGestorConfig gestor;
  // Bytes after a complete root cause no error and are left unread.
  EXPECT_EQ(MensajeAlLeer(datos, gestor), "");
  EXPECT_EQ(gestor.Registros().size(), 1u);
}

TEST(FlujoComponentes, ErroresDeLectura) {
  const Bytes cabecera = Une({DeTexto("TPF0"), {0x08}, DeTexto("TMuestra"), {0, 0, 0}});
  const struct {
    const char* nombre;
    Bytes datos;
    const char* mensaje;
  } casos[] = {
      {"vacio", {}, "Stream read error"},
      {"firma corta", DeTexto("TPF"), "Stream read error"},
      {"otra firma", DeTexto("TPF1\x08TMuestra"), "Invalid stream format"},
      {"cadena donde va entero", Une({cabecera, {0x06, 0x00}}), "Invalid property value"},
      {"etiqueta desconocida", Une({cabecera, {0x05, 0x00}}), "Invalid property value"},
      {"entero donde va cadena", Une({cabecera, {0x02, 0x01, 0x02, 0x01}}), "Invalid property value"},
      {"entero cortado", Une({cabecera, {0x04, 0x01, 0x00}}), "Stream read error"},
      {"cadena cortada", Une({cabecera, {0x02, 0x01, 0x06, 0x05, 'a', 'b'}}), "Stream read error"},
      {"cadena larga mas que lo que queda",
       Une({cabecera, {0x02, 0x01, 0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}}), "Stream read error"},
      {"cadena larga negativa", Une({cabecera, {0x02, 0x01, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF}}),
       "Invalid property value"},
      {"utf8 negativa", Une({cabecera, {0x02, 0x01, 0x14, 0x00, 0x00, 0x00, 0x80}}),
       "Invalid property value"},
      {"ancha mas que lo que queda", Une({cabecera, {0x02, 0x01, 0x12, 0x03, 0, 0, 0, 'a', 0}}),
       "Stream read error"},
      {"sin logico", Une({cabecera, {0x02, 0x01, 0x06, 0x00}}), "Stream read error"},
      {"cuenta negativa", Une({cabecera, {0x02, 0x01, 0x06, 0x00, 0x09, 0x02, 0xFF}}),
       "Invalid property value"},
      {"cuenta enorme", Une({cabecera, {0x02, 0x01, 0x06, 0x00, 0x09, 0x04, 0xFF, 0xFF, 0xFF, 0x7F}}),
       "Stream read error"},
      {"propiedad con nombre en la cabecera", Une({DeTexto("TPF0"), {0x01, 'T', 0x00, 0x03}}),
       "Invalid property value"},
      {"cabecera cortada", Une({DeTexto("TPF0"), {0x08}, DeTexto("TMues")}), "Stream read error"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Muestra m;
    EXPECT_EQ(MensajeAlLeer(c.datos, m), c.mensaje);
  }
}

TEST(FlujoComponentes, LoLeidoAntesDelErrorSeQueda) {
  TGestorConfig gestor;
  gestor.AgregaConfig("GEN", "KAR").PonValor("IDI", "ES");
  gestor.AgregaConfig("VEN", "Otra").PonValor("CF", "0");
  Bytes datos = FlujoDeObjeto(gestor);
  // Cutting three bytes removes the whole value 06 01 '0' of VEN/Otra's CF.
  datos.resize(datos.size() - 3);  // the last value cut short

  TGestorConfig leido;
  EXPECT_EQ(MensajeAlLeer(datos, leido), "Stream read error");
  // The GEN/KAR record, read in full before the error, is kept; the cut-off VEN record is not in
  // the store.
  ASSERT_EQ(leido.Registros().size(), 1u);
  EXPECT_EQ(leido.Registros()[0]->DameValor("IDI"), "ES");
}

TEST(FlujoComponentes, TodosLosBytesDeWindows1252VuelvenExactos) {
  std::string bytes;
  // Byte 0 is left out, and all 255 others go through the code page.
  for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  const std::string texto = plataforma::Cp1252AUtf8(bytes);

  // Written as UTF-8 and read back, then as an old 8-bit file would hold it.
  TFlujoMemoria utf8(Escrito([&](TEscritorFlujo& e) { e.EscribeCadena(texto); }));
  // The converted text holds non-ASCII characters, so it is written with the UTF-8 tag 0x14.
  EXPECT_EQ(utf8.Datos()[0], 0x14);
  EXPECT_EQ(TLectorFlujo(utf8).LeeCadena(), texto);

  Bytes ocho = {0x0C};
  // The four length bytes are little-endian, so 255 gives FF 00 00 00.
  for (int i = 0; i < 4; ++i) ocho.push_back(static_cast<std::uint8_t>(bytes.size() >> (8 * i)));
  ocho.insert(ocho.end(), bytes.begin(), bytes.end());
  TFlujoMemoria viejo(ocho);
  const std::string leido = TLectorFlujo(viejo).LeeCadena();
  EXPECT_EQ(leido, texto);
  // Converting the read text back gives the original bytes, 0x81 and the other undefined positions
  // included.
  EXPECT_EQ(plataforma::Utf8ACp1252(leido), bytes);
}

}  // namespace
