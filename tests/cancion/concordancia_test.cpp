// The song model and the MIDI reader module walk song files by one rule: every syllable
// stands at the same tick for both, so the lyrics light up when the tempo map says, and the
// song lasts what the tempo map says.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "MidiRead.h"
#include "MidiTimeTable.h"
#include "apoyo_cancion.h"

using prueba::Bytes;
using prueba::EscritorSmf;
using prueba::PistaSmf;

namespace {

using TicksPorPista = std::map<int, std::vector<std::int64_t>>;

// Records the tick of every text or lyric event that the song model takes as a syllable.
class LectorSilabas : public MidiRead {
 public:
  explicit LectorSilabas(const std::filesystem::path& ruta) : MidiRead(ruta.c_str(), nullptr, wholefile) {}
  void error(const char*) override {}
  void warning(const char*) override {}

  TicksPorPista ticks;

 protected:
  void trackstart(int n, std::uint32_t, int) override { ticks[n - 1]; }
  void text(int type, std::uint32_t length, const char*, const std::uint8_t* data) override {
    const bool etiqueta = type == 0x01 && length > 0 && data[0] == '@';
    if (type == 0x05 || (type == 0x01 && !etiqueta)) ticks[track() - 1].push_back(static_cast<std::int64_t>(unit()));
  }
};

// Compares every track that the song model finished with what the reader module saw of it.
void Compara(const std::filesystem::path& ruta) {
  TArchivoKar kar(ruta.string());
  kar.CargaArchivo();
  LectorSilabas lector(ruta);
  lector.read();
  for (const auto& p : kar.Pistas) {
    const auto it = lector.ticks.find(p->Numero);
    ASSERT_NE(it, lector.ticks.end()) << ruta << " track " << p->Numero;
    EXPECT_EQ(prueba::TicksSilabas(*p), it->second) << ruta << " track " << p->Numero;
  }
}

std::vector<std::pair<const char*, Bytes>> Fixtures() {
  const PistaSmf a = PistaSmf().letra(0, "a").letra(480, "b").meta(96, 0x21, Bytes{0}).letra(10, "c").fin();
  // The fastest tempo keeps the longest delta within minutes, as every accepted song is.
  PistaSmf b;
  b.tempo(0, 1).notaOn(0, 0, 60).letra(10, "x").evento(5, {62, 100}).texto(5, "@Ttag").texto(3, "y");
  b.evento(1, {0xF2, 0x10, 0x20}).evento(2, {0xF3, 0x05}).evento(1, {0xF6}).letra(3, "z");
  b.evento(4, {0xF0, 0x81, 0x43, 0x10, 0xF7}).letra(4, "w").sysex(2, {0x7E, 0xF7}).evento(1, {64, 0});
  b.evento(0, {0x40}).evento(0, {0xF5}).texto(9, "").delta(0x0FFFFFFF).bytes({0xFF, 0x05, 0x01, 'v'}).fin();
  PistaSmf conCola = PistaSmf().letra(7, "p").fin();
  conCola.bytes({0x00, 0xFF, 0x05, 0x01, 'q'});
  return {
      {"puerto", EscritorSmf().cabecera(1, 1, 96).pista(a).datos()},
      {"estados", EscritorSmf().cabecera(1, 1, 480).pista(b).datos()},
      {"riffYAjeno",
       EscritorSmf().texto("RIFFxxxxRMIDdata").cabecera(1, 2, 96).pista(a).chunk("XFIH", {1, 2}).pista(b).datos()},
      {"trkCero", EscritorSmf()
                      .cabecera(1, 2, 96)
                      .pista(a, static_cast<std::uint32_t>(a.datos().size() + 1))
                      .pista(b)
                      .datos()},
      {"colaTrasElFin", EscritorSmf().cabecera(1, 2, 96).pista(conCola).pista(a).datos()},
  };
}

TEST(Concordancia, FixturesConLosMismosTicks) {
  prueba::CarpetaTemporal carpeta;
  for (const auto& [nombre, datos] : Fixtures()) {
    const auto ruta = carpeta / (std::string(nombre) + ".mid");
    prueba::guardaBytes(ruta, datos);
    TArchivoKar kar(ruta.string());
    ASSERT_TRUE(kar.CargaArchivo()) << nombre;
    ASSERT_FALSE(kar.Pistas.empty()) << nombre;
    Compara(ruta);
  }
}

TEST(Concordancia, CorpusConLosMismosTicks) {
  const auto archivos = prueba::archivosCorpus();
  if (archivos.empty()) GTEST_SKIP() << "no corpus";
  for (const auto& ruta : archivos) Compara(ruta);
}

// Measured before it is read (a file that could pass the bound of events) or as it is read, a
// song that slows down lasts what its tempo map says, not what its first tempo gives.
TEST(Concordancia, LaLongitudEsLaDelMapaDeTempos) {
  prueba::CarpetaTemporal carpeta;
  std::vector<std::filesystem::path> rutas;
  for (const std::size_t relleno : {std::size_t{0}, std::size_t{2'100'000}}) {
    PistaSmf p;
    p.tempo(0, 100'000).meta(0, 0x7F, Bytes(relleno, 0)).notaOn(0, 0, 60).tempo(480, 2'000'000);
    p.notaOff(4 * 480, 0, 60).fin();
    rutas.push_back(carpeta / ("frena" + std::to_string(relleno) + ".mid"));
    prueba::guardaBytes(rutas.back(), EscritorSmf().cabecera(0, 1, 480).pista(p).datos());
    TArchivoKar kar(rutas.back().string());
    ASSERT_TRUE(kar.CargaArchivo()) << relleno;
    EXPECT_EQ(kar.LongitudMs, 8100) << relleno;
  }
  for (const auto& ruta : prueba::archivosCorpus()) rutas.push_back(ruta);
  for (const auto& ruta : rutas) {
    TArchivoKar kar(ruta.string());
    if (!kar.CargaArchivo()) continue;
    MidiTimeTable tabla(ruta.c_str());
    ASSERT_TRUE(tabla.read()) << ruta;
    EXPECT_EQ(static_cast<std::uint64_t>(kar.LongitudMs), tabla.maxms()) << ruta;
  }
}

}  // namespace
