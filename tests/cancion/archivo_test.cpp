#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "FirmaMidi.h"
#include "apoyo_cancion.h"

using prueba::Bytes;
using prueba::Carga;
using prueba::EscritorSmf;
using prueba::PistaSmf;

namespace {

// Under AddressSanitizer the shadow memory alone exceeds any address-space limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kConAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kConAsan = true;
#else
constexpr bool kConAsan = false;
#endif
#else
constexpr bool kConAsan = false;
#endif

PistaSmf PistaLetras(std::vector<std::string> silabas, std::uint32_t paso = 96) {
  PistaSmf p;
  for (const auto& s : silabas) p.letra(paso, s);
  return p.fin();
}

PistaSmf PistaNotas() { return PistaSmf().notaOn(0, 0, 60).notaOff(96, 0, 60).fin(); }

// --- header and chunks ---

struct CasoCabecera {
  const char* nombre;
  Bytes archivo;
  bool ok;
  std::vector<int> pistas;  // Numero of every track read
};

void PrintTo(const CasoCabecera& c, std::ostream* os) { *os << c.nombre; }

class Cabecera : public ::testing::TestWithParam<CasoCabecera> {};

TEST_P(Cabecera, CargaLasPistasQueHay) {
  const auto& c = GetParam();
  const auto r = Carga(c.archivo);
  EXPECT_EQ(r.ok, c.ok);
  std::vector<int> numeros;
  for (const auto& p : r.kar->Pistas) numeros.push_back(p->Numero);
  EXPECT_EQ(numeros, c.pistas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Cabecera,
    ::testing::Values(
        CasoCabecera{"CeroPistas", EscritorSmf().cabecera(1, 0, 96).datos(), true, {}},
        CasoCabecera{"CabeceraDeDiez",
                     EscritorSmf().cabecera(1, 1, 96, 10).pista(PistaNotas()).datos(), true, {0}},
        CasoCabecera{"FaltaUnaPista",
                     EscritorSmf().cabecera(1, 3, 96).pista(PistaNotas()).pista(PistaNotas()).datos(), false,
                     {0, 1}},
        CasoCabecera{"SobraUnaPista",
                     EscritorSmf().cabecera(1, 1, 96).pista(PistaNotas()).pista(PistaNotas()).datos(), true, {0}},
        CasoCabecera{"ChunkAjenoNoCuenta",
                     EscritorSmf()
                         .cabecera(1, 2, 96)
                         .pista(PistaNotas())
                         .chunk("XFIH", {1, 2, 3, 4, 5})
                         .pista(PistaNotas())
                         .datos(),
                     true, {0, 1}},
        CasoCabecera{"SinMThd", EscritorSmf().texto("RIFF").pista(PistaNotas()).datos(), false, {}},
        CasoCabecera{"Vacio", Bytes{}, false, {}},
        CasoCabecera{"CabeceraCorta", EscritorSmf().cabecera(1, 1, 96).cortado(12), false, {}},
        CasoCabecera{"LongitudDeCabeceraCinco",
                     EscritorSmf().cabecera(1, 1, 96, 5).pista(PistaNotas()).datos(), false, {}},
        CasoCabecera{"BytesDelanteDeMThd",
                     EscritorSmf().texto("RIFF\x10\x00\x00\x00RMIDdata").cabecera(1, 1, 96).pista(PistaNotas()).datos(),
                     true, {0}},
        CasoCabecera{"ChunkAjenoMasLargoQueElArchivo",
                     EscritorSmf().cabecera(1, 2, 96).pista(PistaNotas()).chunk("JUNK", {1}, 500).datos(), false,
                     {0}},
        CasoCabecera{"FormatoCeroSeCarga", EscritorSmf().cabecera(0, 1, 96).pista(PistaNotas()).datos(), true,
                     {0}},
        // What the player cannot play is no song.
        CasoCabecera{"FormatoFFFF", EscritorSmf().cabecera(0xFFFF, 1, 96).pista(PistaNotas()).datos(), false, {}},
        CasoCabecera{"DivisionCero", EscritorSmf().cabecera(1, 1, 0).pista(PistaNotas()).datos(), false, {}},
        CasoCabecera{"CeroTicksPorFotograma", EscritorSmf().cabecera(1, 1, 0xE700).pista(PistaNotas()).datos(), false,
                     {}},
        CasoCabecera{"VeinteFotogramas", EscritorSmf().cabecera(1, 1, 0xEC28).pista(PistaNotas()).datos(), false,
                     {}}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(TArchivoKar, CabeceraGuardaFormatoPistasYDivision) {
  const auto r = Carga(EscritorSmf().cabecera(2, 1, 0xE728).pista(PistaNotas()).datos());
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.kar->Formato, 2);
  EXPECT_EQ(r.kar->NumPistas, 1);
  EXPECT_EQ(r.kar->Division, 59176);  // an SMPTE division stays a plain number
  EXPECT_EQ(r.kar->Pistas[0]->Division, 59176);
}

TEST(TArchivoKar, ChunkTrkCeroTrasUnaLongitudUnByteLarga) {
  const PistaSmf a = PistaLetras({"uno", "dos"});
  const PistaSmf b = PistaLetras({"tres", "cuatro"}, 120);
  const auto bien = Carga(EscritorSmf().cabecera(1, 2, 96).pista(a).pista(b).datos());
  const auto mal = Carga(EscritorSmf()
                             .cabecera(1, 2, 96)
                             .pista(a, static_cast<std::uint32_t>(a.datos().size() + 1))
                             .pista(b)
                             .datos());
  ASSERT_TRUE(bien.ok);
  ASSERT_TRUE(mal.ok);
  ASSERT_EQ(mal.kar->Pistas.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(prueba::TicksSilabas(*mal.kar->Pistas[i]), prueba::TicksSilabas(*bien.kar->Pistas[i]));
    EXPECT_EQ(mal.kar->Pistas[i]->Silabas.size(), 2u);
  }
}

// --- events of a track ---

TEST(TArchivoKar, PistaSinFinNoEntraPeroSusCuentasQuedan) {
  PistaSmf sinFin;
  sinFin.tempo(0, 400000).programa(0, 3, 5).notaOn(0, 3, 60).notaOn(10, 3, 62);
  const auto r = Carga(EscritorSmf().cabecera(1, 2, 96).pista(sinFin).pista(PistaLetras({"a"})).datos());
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.kar->Pistas.size(), 1u);
  EXPECT_EQ(r.kar->Pistas[0]->Numero, 1);
  EXPECT_EQ(r.kar->NumNotas, 2);
  EXPECT_EQ(r.kar->NumTempos, 1);
  EXPECT_FLOAT_EQ(r.kar->TempoInicial, 150.0f);
  EXPECT_TRUE(r.kar->Canales[3].Usado);
  EXPECT_EQ(r.kar->Canales[3].Programa, 5);
}

TEST(TArchivoKar, BytesTrasElFinDePistaSeSaltan) {
  PistaSmf p = PistaLetras({"a", "b"});
  p.bytes(Bytes(40000, 0x90));
  const auto r = Carga(EscritorSmf().cabecera(1, 2, 96).pista(p).pista(PistaLetras({"c"})).datos());
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.kar->Pistas.size(), 2u);
  EXPECT_EQ(r.kar->NumNotas, 0);
  EXPECT_EQ(r.kar->Pistas[1]->DameSilaba(0)->TextoVisible(), "c");
}

// Ticks of every syllable of one track as the model places them.
struct CasoTicks {
  const char* nombre;
  PistaSmf pista;
  std::vector<std::int64_t> ticks;
  int notas;
};

void PrintTo(const CasoTicks& c, std::ostream* os) { *os << c.nombre; }

class Ticks : public ::testing::TestWithParam<CasoTicks> {};

TEST_P(Ticks, UnaSolaReglaDeTicks) {
  const auto& c = GetParam();
  const auto r = Carga(EscritorSmf().cabecera(1, 1, 96).pista(c.pista).datos());
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.kar->Pistas.size(), 1u);
  EXPECT_EQ(prueba::TicksSilabas(*r.kar->Pistas[0]), c.ticks);
  EXPECT_EQ(r.kar->NumNotas, c.notas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Ticks,
    ::testing::Values(
        // A port event keeps its delta: the lyric after it stands at the plain sum.
        CasoTicks{"PuertoConservaSuDelta",
                  PistaSmf().letra(480, "a").meta(96, 0x21, Bytes{0}).letra(10, "b").fin(), {480, 586}, 0},
        // Running status survives a meta event: the data bytes after it are a note-on.
        CasoTicks{"EstadoEnCursoTrasMeta",
                  PistaSmf().notaOn(0, 0, 60).letra(10, "a").evento(5, {62, 100}).letra(5, "b").fin(), {10, 20}, 2},
        CasoTicks{"EstadoEnCursoTrasSysex",
                  PistaSmf().notaOn(0, 0, 60).sysex(5, {0x7E, 0xF7}).evento(5, {62, 100}).letra(5, "a").fin(),
                  {15}, 2},
        // A data byte with no running status is one invalid byte.
        CasoTicks{"DatoSinEstado", PistaSmf().evento(0, {0x40}).letra(7, "a").fin(), {7}, 0},
        // F2 carries two data bytes, F3 one.
        CasoTicks{"F2YF3LlevanDatos",
                  PistaSmf().evento(1, {0xF2, 0x10, 0x20}).evento(2, {0xF3, 0x05}).letra(3, "a").fin(), {6}, 0},
        // A system-exclusive body without a usable length runs to its F7.
        CasoTicks{"SysexHastaF7",
                  PistaSmf().evento(4, {0xF0, 0x81, 0x43, 0x10, 0xF7}).letra(4, "a").fin(), {8}, 0},
        // Long deltas at the fastest tempo, so that the song lasts seconds as accepted songs do.
        CasoTicks{"DeltaDeCuatroBytes",
                  PistaSmf().tempo(0, 1).delta(0x0FFFFFFF).bytes({0xFF, 0x05, 0x01, 'a'}).fin(), {0x0FFFFFFF}, 0},
        // Ticks beyond 32 bits do not wrap.
        CasoTicks{"RelojDeMasDe32Bits",
                  [] {
                    PistaSmf p;
                    p.tempo(0, 1);
                    for (int i = 0; i < 9; ++i) p.letra(0x0FFFFFFF, "a");
                    return p.fin();
                  }(),
                  {0x0FFFFFFFll, 2 * 0x0FFFFFFFll, 3 * 0x0FFFFFFFll, 4 * 0x0FFFFFFFll, 5 * 0x0FFFFFFFll,
                   6 * 0x0FFFFFFFll, 7 * 0x0FFFFFFFll, 8 * 0x0FFFFFFFll, 9 * 0x0FFFFFFFll},
                  0},
        // A note-on with velocity 0 is still a note-on.
        CasoTicks{"NotaConVelocidadCero", PistaSmf().notaOn(0, 1, 60, 0).letra(1, "a").fin(), {1}, 1}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(TArchivoKar, EventoQueNoCabeTerminaLaPista) {
  // A note cut by the end of its chunk (the file goes on): the track ends unfinished, its
  // counts stay, the next track is read.
  PistaSmf cortada;
  cortada.notaOn(0, 2, 60).bytes({0x00, 0x92, 0x40});
  const auto r = Carga(EscritorSmf().cabecera(1, 2, 96).pista(cortada).pista(PistaLetras({"x"})).datos());
  EXPECT_TRUE(r.ok);
  ASSERT_EQ(r.kar->Pistas.size(), 1u);
  EXPECT_EQ(r.kar->Pistas[0]->Numero, 1);
  EXPECT_EQ(r.kar->NumNotas, 1);
}

TEST(TArchivoKar, MetaMasLargoQueSuChunkHaceFallarLaCarga) {
  PistaSmf p;
  p.letra(0, "a").bytes({0x00, 0xFF, 0x05, 0x20, 'b'});
  prueba::TrazaCapturada traza;
  const auto r = Carga(EscritorSmf().cabecera(1, 2, 96).pista(p).pista(PistaLetras({"x"})).datos());
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.kar->Pistas.empty());
  EXPECT_TRUE(traza.Tiene("*** Error: TArchivoKar::LeePista"));
}

TEST(TArchivoKar, DatosMasAllaDelFinDelArchivoHacenFallarLaCarga) {
  const EscritorSmf e = EscritorSmf().cabecera(1, 2, 96).pista(PistaLetras({"a"})).pista(PistaLetras({"b", "c"}));
  const auto r = Carga(e.cortado(e.datos().size() - 3));
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(r.kar->Pistas.size(), 1u);  // what was read stays
}

// --- tempo ---

struct CasoTempo {
  const char* nombre;
  PistaSmf pista;
  float tempoInicial;
  int numTempos;
};

void PrintTo(const CasoTempo& c, std::ostream* os) { *os << c.nombre; }

class Tempo : public ::testing::TestWithParam<CasoTempo> {};

TEST_P(Tempo, TempoInicialYNumeroDeTempos) {
  const auto& c = GetParam();
  const auto r = Carga(EscritorSmf().cabecera(1, 2, 96).pista(PistaNotas()).pista(c.pista).datos());
  ASSERT_TRUE(r.ok);
  EXPECT_FLOAT_EQ(r.kar->TempoInicial, c.tempoInicial);
  EXPECT_EQ(r.kar->NumTempos, c.numTempos);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Tempo,
    ::testing::Values(CasoTempo{"SinTempo", PistaSmf().fin(), 120.0f, 0},
                      CasoTempo{"Medio", PistaSmf().tempo(0, 500000).fin(), 120.0f, 1},
                      CasoTempo{"ElPrimeroCuenta", PistaSmf().tempo(0, 400000).tempo(10, 1000000).fin(), 150.0f, 2},
                      CasoTempo{"CortoNoCambia", PistaSmf().meta(0, 0x51, Bytes{0x07, 0xA1}).fin(), 120.0f, 1},
                      CasoTempo{"CeroNoCambia", PistaSmf().tempo(0, 0).fin(), 120.0f, 1},
                      CasoTempo{"TrasUnoInvalidoElSiguiente", PistaSmf().tempo(0, 0).tempo(5, 1000000).fin(), 60.0f,
                                2}),
    [](const auto& i) { return std::string(i.param.nombre); });

// A song timed in frames: the division stays what the header says (it is part of the
// signature), its ticks are counted per quarter note of one fixed tempo, which its tempo
// events do not change (they are still counted).
TEST(TArchivoKar, UnaCancionEnFotogramasTieneUnSoloTempo) {
  struct Caso {
    int division;
    int ticksPorNegra;
    float tempo;
  } casos[] = {{0xE728, 1000, 60.0f}, {0xE850, 1920, 60.0f}, {0xE350, 2400, 60.0f / 1.001f}, {0xE264, 3000, 60.0f}};
  for (const auto& c : casos) {
    const auto r = Carga(EscritorSmf()
                             .cabecera(1, 2, c.division)
                             .pista(PistaSmf().tempo(0, 500000).tempo(100, 250000).fin())
                             .pista(PistaNotas())
                             .datos());
    ASSERT_TRUE(r.ok) << c.division;
    EXPECT_EQ(r.kar->Division, c.division);
    EXPECT_EQ(r.kar->TicksPorNegra, c.ticksPorNegra);
    EXPECT_FLOAT_EQ(r.kar->TempoInicial, c.tempo);
    EXPECT_EQ(r.kar->NumTempos, 2);
  }
  EXPECT_EQ(Carga(EscritorSmf().cabecera(1, 1, 480).pista(PistaNotas()).datos()).kar->TicksPorNegra, 480);
}

TEST(TArchivoKar, TempoDeLaPrimeraPistaQueLoTiene) {
  const auto r = Carga(EscritorSmf()
                           .cabecera(1, 2, 96)
                           .pista(PistaSmf().tempo(500, 600000).fin())
                           .pista(PistaSmf().tempo(0, 300000).fin())
                           .datos());
  EXPECT_FLOAT_EQ(r.kar->TempoInicial, 100.0f);
  EXPECT_EQ(r.kar->NumTempos, 2);
}

// --- channels and signature ---

TEST(TArchivoKar, EstadisticaDeCanales) {
  PistaSmf p;
  p.programa(0, 0, 24).notaOn(1, 0, 60);                      // program first, no volume: stays 0
  p.notaOn(0, 1, 60).control(1, 1, 7, 100);                   // note first: 127, a lower volume keeps it
  p.control(0, 2, 7, 90).control(0, 2, 7, 50).notaOn(0, 2, 1);  // largest volume, note leaves it
  p.control(0, 3, 10, 64);                                     // other controllers change nothing
  p.notaOff(0, 4, 60);                                         // so do note-offs
  p.programa(0, 5, 40).fin();
  const auto r = Carga(EscritorSmf().cabecera(1, 1, 96).pista(p).datos());
  const auto& c = r.kar->Canales;
  struct Esperado {
    bool usado;
    int programa;
    int volumen;
    bool conVolumen;
  };
  const Esperado esperado[] = {{true, 24, 0, false}, {true, -1, 127, true}, {true, -1, 90, true}, {false, -1, 0, false},
                               {false, -1, 0, false}, {true, 40, 0, false}, {false, -1, 0, false}};
  for (std::size_t i = 0; i < std::size(esperado); ++i) {
    EXPECT_EQ(c[i].Canal, static_cast<int>(i));
    EXPECT_EQ(c[i].Usado, esperado[i].usado) << i;
    EXPECT_EQ(c[i].Programa, esperado[i].programa) << i;
    EXPECT_EQ(c[i].VolumenMax, esperado[i].volumen) << i;
    EXPECT_EQ(c[i].ConVolumen, esperado[i].conVolumen) << i;
    EXPECT_FALSE(c[i].Silenciado);
  }
  EXPECT_EQ(r.kar->NumNotas, 3);
  const FirmaMidi f = FirmaDe(*r.kar);
  EXPECT_EQ(f, (FirmaMidi{1, 96, 0, std::abs(24 - 1 - 1 + 40), 0b100111, 3}));
}

TEST(TArchivoKar, FirmaDeCanales) {
  struct Caso {
    std::vector<std::pair<int, int>> programas;  // channel, program (-1: a note only)
    int suma;
    int mascara;
  };
  const Caso casos[] = {{{{0, 0}, {1, -1}}, 1, 0b11}, {{{4, 24}, {9, 40}}, 64, (1 << 4) | (1 << 9)}, {{}, 0, 0},
                        {{{15, 0x90}}, 112, 1 << 15}};  // a data byte of 0x80 or above reads negative
  for (const auto& caso : casos) {
    PistaSmf p;
    for (const auto& [canal, programa] : caso.programas) {
      if (programa < 0) {
        p.notaOn(0, canal, 60);
      } else {
        p.delta(0).bytes({0xC0 | canal, programa});
      }
    }
    const auto r = Carga(EscritorSmf().cabecera(1, 1, 96).pista(p.fin()).datos());
    int suma = -5;
    int mascara = -5;
    r.kar->DameFirmaCanales(suma, mascara);
    EXPECT_EQ(suma, caso.suma);
    EXPECT_EQ(mascara, caso.mascara);
  }
}

// --- meta events ---

TEST(TArchivoKar, EventosMetaGuardadosConSuTick) {
  PistaSmf p;
  p.nombre(0, "Voz").texto(10, "@TCanci\xF3n").meta(5, 0x7F, Bytes{0x00, 0x01}).meta(5, 0x90, Bytes{1});
  p.letra(5, "Hola").fin();
  const auto r = Carga(EscritorSmf().cabecera(1, 1, 96).pista(p).datos());
  ASSERT_TRUE(r.ok);
  const auto& ev = r.kar->Pistas[0]->Eventos;
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0]->Tipo, 3);
  EXPECT_EQ(ev[1]->TextoVisible(), "@TCanci\xC3\xB3n");
  EXPECT_EQ(ev[1]->Longitud, 9);
  EXPECT_EQ(ev[1]->Tiempo, 10);
  EXPECT_EQ(ev[2]->Texto, std::string("\x00\x01", 2));
  EXPECT_EQ(ev[3]->Tipo, -112);
  EXPECT_EQ(ev[3]->Tiempo, 20);
  EXPECT_EQ(r.kar->Pistas[0]->DameSilaba(0)->Tiempo, 25);
  EXPECT_EQ(r.kar->Pistas[0]->DameSilaba(0)->TiempoMs, 0);
}

// --- trace ---

TEST(TArchivoKar, LineasDeTraza) {
  PistaSmf p;
  p.letra(96, "/la").programa(0, 0, 0).control(0, 1, 7, 80).evento(0, {0xF2, 1, 2}).evento(0, {0xF5});
  p.tempo(0, 500000).meta(0, 0x21, Bytes{3}).texto(1, "@Tt").fin();
  prueba::TrazaCapturada traza;
  const auto r = Carga(EscritorSmf().cabecera(0, 1, 96).pista(p).datos(), "canciones\\Pop\\x.kar");
  ASSERT_TRUE(r.ok);
  const std::vector<std::string> esperado = {
      "*** Error: Formato 0 no soportado",
      "canciones\\Pop\\x.kar",
      "Formato :0",
      "Pistas :1",
      "Division :96",
      "Inicio pista:0",
      "Lyric :/la<- : 96",  // as the file has it, break marker and all
      "Programa Canal ( 0) : Acoustic Grand Piano",
      "Volumen Canal ( 1) : 80",
      "*** Song Position Pointer [96:0]",
      "*** Byte Incorrecto: -11 [96:0]",
      "aMf_tempo :500000",
      "Tempo (bpm) :120",
      "OBSOLETO: MIDI Buss: 3 [96:0(Anulado)]",
      "Text event :@Tt<- : 97",
      "Fin pista: N\u00BAEv: 3 N\u00BAEvL: 1",
  };
  EXPECT_EQ(traza.lineas, esperado);
}

TEST(TArchivoKar, TrazaApagadaNoEscribe) {
  prueba::TrazaCapturada traza;
  Traza().Activo = false;
  Carga(EscritorSmf().cabecera(0, 1, 96).pista(PistaLetras({"a"})).datos());
  EXPECT_TRUE(traza.lineas.empty());
}

// --- the file itself ---

// The file given is read, whatever the name the song is shown by; without one the name is the
// file.
TEST(TArchivoKar, CargaElArchivoQueSeLeDa) {
  prueba::CarpetaTemporal carpeta;
  std::filesystem::create_directories(carpeta / "canciones/Pop");
  const auto archivo = carpeta / "canciones/Pop/Canci\xC3\xB3n.kar";
  EscritorSmf().cabecera(1, 1, 96).pista(PistaLetras({"a", "b"})).guarda(archivo);
  TArchivoKar kar("canciones\\Pop\\Canci\xC3\xB3n.kar", archivo);
  ASSERT_TRUE(kar.CargaArchivo());
  EXPECT_EQ(kar.Pistas.at(0)->Silabas.size(), 2u);
  EXPECT_EQ(kar.NombreArchivo, "canciones\\Pop\\Canci\xC3\xB3n.kar");
  TArchivoKar solo(archivo.string());
  EXPECT_EQ(solo.Archivo, archivo);
  EXPECT_TRUE(solo.CargaArchivo());
}

TEST(TArchivoKar, ArchivoQueNoSePuedeLeerDaFalso) {
  prueba::CarpetaTemporal carpeta;
  std::filesystem::create_directories(carpeta / "carpeta.kar");
  for (const char* nombre : {"no_existe.kar", "carpeta.kar"}) {
    TArchivoKar kar(nombre, carpeta / nombre);
    EXPECT_FALSE(kar.CargaArchivo()) << nombre;
  }
}

// --- damaged files ---

TEST(TArchivoKar, CadaCorteCargaOFallaLimpiamente) {
  PistaSmf letra;
  letra.nombre(0, "Words").texto(0, "@TTitulo").tempo(0, 500000);
  for (int i = 0; i < 20; ++i) letra.letra(48, i % 4 == 0 ? "/la" : "la").notaOn(0, 1, 60 + i);
  letra.sysex(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7}).fin();
  const EscritorSmf e = EscritorSmf().cabecera(1, 2, 96).pista(PistaNotas()).pista(letra);
  const auto entero = Carga(e.datos());
  ASSERT_TRUE(entero.ok);
  for (std::size_t n = 0; n < e.datos().size(); ++n) {
    const auto r = Carga(e.cortado(n));
    EXPECT_FALSE(r.ok) << n;  // every cut loses the last end-of-track
    EXPECT_LE(r.kar->Pistas.size(), 2u);
    EXPECT_LE(r.kar->NumNotas, entero.kar->NumNotas);
  }
}

TEST(TArchivoKar, LongitudesEnormesNoPidenMemoria) {
  // A 100-byte file that claims gigabytes everywhere.
  Bytes archivo = EscritorSmf().texto("MThd").bytes({0x7F, 0xFF, 0xFF, 0xF0, 0, 1, 0, 3, 0, 96}).datos();
  archivo.resize(100, 0xFF);
  EXPECT_FALSE(Carga(archivo).ok);
  PistaSmf p;
  p.bytes({0x00, 0xFF, 0x05, 0x8F, 0xFF, 0xFF, 0x7F, 'a'});
  EXPECT_FALSE(Carga(EscritorSmf().cabecera(1, 1, 96).pista(p, 0x80000000u).datos()).ok);
  PistaSmf s;
  s.bytes({0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 1, 2}).fin();
  EXPECT_TRUE(Carga(EscritorSmf().cabecera(1, 1, 96).pista(s).datos()).ok);
}

// How a load of the file ends in a child process whose address space may grow by `margen`
// bytes at most: 0 loaded, 10 + the refusal's reason (TArchivoKar::FalloCarga), 2 when an
// exception got out.
int CargaConMemoriaLimitada(const std::filesystem::path& ruta, rlim_t margen) {
  const pid_t hijo = ::fork();
  if (hijo < 0) return -1;
  if (hijo == 0) {
    long paginas = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld", &paginas) != 1) paginas = 0;
      std::fclose(f);
    }
    const rlim_t tope = static_cast<rlim_t>(paginas) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + margen;
    const rlimit limite{tope, tope};
    if (paginas == 0 || ::setrlimit(RLIMIT_AS, &limite) != 0) ::_exit(4);
    try {
      TArchivoKar kar(ruta.string());
      ::_exit(kar.CargaArchivo() ? 0 : 10 + static_cast<int>(kar.Fallo()));
    } catch (const std::bad_alloc&) {
      ::_exit(2);
    } catch (...) {
      ::_exit(3);
    }
  }
  int estado = 0;
  if (::waitpid(hijo, &estado, 0) != hijo || !WIFEXITED(estado)) return -1;
  return WEXITSTATUS(estado);
}

int Rechazada(TArchivoKar::FalloCarga fallo) { return 10 + static_cast<int>(fallo); }

// Bytes that look like the start of meta events get no room beyond what they can hold: a
// song of about 60 MB of 0xFF bytes in its words track loads within 1 GiB of address space.
TEST(TArchivoKar, UnaPistaDeBytesFFNoPideMasMemoriaDeLaQueCabe) {
  if (kConAsan) GTEST_SKIP() << "an address-space limit cannot hold under AddressSanitizer";
  const Bytes ff(std::size_t{60} << 20, 0xFF);
  PistaSmf silabas;
  silabas.nombre(0, "Words");
  for (int i = 0; i < 64; ++i) silabas.letra(10, "la ");
  struct Caso {
    const char* nombre;
    PistaSmf pista;
    bool ok;
  } casos[] = {
      {"la pista acaba en los bytes", PistaSmf(silabas).bytes(ff), false},
      {"los bytes son el texto de un evento", PistaSmf(silabas).meta(10, 0x01, ff).fin(), true},
  };
  prueba::CarpetaTemporal carpeta;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto ruta = carpeta / "ff.kar";
    EscritorSmf().cabecera(1, 1, 96).pista(c.pista).guarda(ruta);
    EXPECT_EQ(CargaConMemoriaLimitada(ruta, rlim_t{1} << 30), c.ok ? 0 : Rechazada(TArchivoKar::FalloCarga::Danada));
  }
}

// --- the bound every song is held to ---

// A track of `n` times the bytes of one event after `inicio`, with its end unless `sinFin`.
Bytes PistaRepetida(const Bytes& inicio, const Bytes& unidad, std::size_t n, bool sinFin = false) {
  PistaSmf p;
  Bytes datos = inicio;
  datos.reserve(inicio.size() + unidad.size() * n);
  for (std::size_t i = 0; i < n; ++i) datos.insert(datos.end(), unidad.begin(), unidad.end());
  p.bytes(datos);
  if (!sinFin) p.fin();
  return EscritorSmf().cabecera(0, 1, 96).pista(p).datos();
}

struct CasoForma {
  const char* nombre;
  Bytes inicio;
  Bytes unidad;
  bool sinFin;
  // With a thousand of them: the reason (none: it loads) and what the model holds.
  TArchivoKar::FalloCarga pequena;
  // With one more than the bound of events.
  TArchivoKar::FalloCarga pasada;
  int notas;
  std::size_t silabas;
  std::size_t eventos;
};

void PrintTo(const CasoForma& c, std::ostream* os) { *os << c.nombre; }

class Formas : public ::testing::TestWithParam<CasoForma> {};

// The shapes of song that once took the program down: a small one loads, or is refused for
// its length, at once; one event past the bound is refused for its events, whatever it holds.
TEST_P(Formas, PequenasSeCarganYPasadoElLimiteSeRechazan) {
  const auto& c = GetParam();
  constexpr std::size_t kPocas = 1000;
  const auto pequena = Carga(PistaRepetida(c.inicio, c.unidad, kPocas, c.sinFin));
  EXPECT_EQ(pequena.kar->Fallo(), c.pequena);
  EXPECT_EQ(pequena.ok, c.pequena == TArchivoKar::FalloCarga::Ninguno);
  if (!pequena.ok) {
    // Counted as it was read, and let go of.
    EXPECT_TRUE(pequena.kar->Pistas.empty());
    EXPECT_EQ(pequena.kar->NumNotas, 0);
  } else {
    EXPECT_EQ(pequena.kar->NumNotas, c.notas);
    std::size_t silabas = 0;
    std::size_t eventos = 0;
    for (const auto& p : pequena.kar->Pistas) {
      silabas += p->Silabas.size();
      eventos += p->Eventos.size();
    }
    EXPECT_EQ(silabas, c.silabas);
    EXPECT_EQ(eventos, c.eventos);
  }
  const auto pasada = Carga(PistaRepetida(c.inicio, c.unidad, TArchivoKar::EventosMaximos() + 1, c.sinFin));
  EXPECT_FALSE(pasada.ok);
  EXPECT_EQ(pasada.kar->Fallo(), c.pasada);
  EXPECT_TRUE(pasada.kar->Pistas.empty());
  EXPECT_EQ(pasada.kar->NumNotas, 0);
}

using F = TArchivoKar::FalloCarga;
INSTANTIATE_TEST_SUITE_P(
    Casos, Formas,
    ::testing::Values(
        CasoForma{"NotasEnEstadoEnCursoEnElTickCero", {0x00, 0x90, 0x3C, 0x64}, {0x00, 0x3C, 0x64}, false, F::Ninguno, F::DemasiadosEventos,
                  1001, 0, 0},
        CasoForma{"MetasVacias", {}, {0x00, 0xFF, 0x01, 0x00}, false, F::Ninguno, F::DemasiadosEventos, 0, 1000, 0},
        CasoForma{"MetasDeSecuenciadorVacias", {}, {0x00, 0xFF, 0x7F, 0x00}, false, F::Ninguno, F::DemasiadosEventos, 0, 0, 1000},
        CasoForma{"LetrasDeUnByte", {}, {0x00, 0xFF, 0x05, 0x01, 'a'}, false, F::Ninguno, F::DemasiadosEventos, 0, 1000, 0},
        CasoForma{"PistaDeCeros", {}, {0x00, 0x00}, true, F::Ninguno, F::Danada, 0, 0, 0},
        CasoForma{"PistaDeBytes80", {}, Bytes(7, 0x80), true, F::Ninguno, F::Danada, 0, 0, 0},
        CasoForma{"SysexSinF7", {}, {0x00, 0xF0, 0x01, 0x00}, false, F::Ninguno, F::DemasiadosEventos, 0, 0, 0},
        CasoForma{"NotasConElMayorDelta", {0x00, 0x90, 0x3C, 0x64}, {0xFF, 0xFF, 0xFF, 0x7F, 0x3C, 0x64}, false,
                  F::DemasiadoLarga, F::DemasiadosEventos, 0, 0, 0},
        // The track ends inside a run of channel messages: it lasts to the run's last one.
        CasoForma{"NotasEnEstadoEnCursoHastaElFinDelChunk", {0x00, 0x90, 0x3C, 0x64}, {0xFF, 0x7F, 0x3C, 0x64}, true,
                  F::DemasiadoLarga, F::DemasiadosEventos, 0, 0, 0}),
    [](const auto& i) { return std::string(i.param.nombre); });

// A song past the bound is refused before room is made for it, and one within it that the
// memory cannot hold is refused as such: neither lets an exception out.
TEST(TArchivoKar, PasadoElLimiteNoSePideMemoriaYSinMemoriaSeRechaza) {
  if (kConAsan) GTEST_SKIP() << "an address-space limit cannot hold under AddressSanitizer";
  const Bytes letra = {0x00, 0xFF, 0x05, 0x01, 'a'};
  // Room for the file and what its measure keeps, not for a million events.
  constexpr rlim_t kMargen = rlim_t{48} << 20;
  prueba::CarpetaTemporal carpeta;
  const auto pasada = carpeta / "pasada.kar";
  prueba::guardaBytes(pasada, PistaRepetida({}, letra, TArchivoKar::EventosMaximos()));
  EXPECT_EQ(CargaConMemoriaLimitada(pasada, kMargen), Rechazada(TArchivoKar::FalloCarga::DemasiadosEventos));
  const auto dentro = carpeta / "dentro.kar";
  prueba::guardaBytes(dentro, PistaRepetida({}, letra, TArchivoKar::EventosMaximos() - 1));
  EXPECT_EQ(CargaConMemoriaLimitada(dentro, kMargen), Rechazada(TArchivoKar::FalloCarga::SinMemoria));
  EXPECT_EQ(CargaConMemoriaLimitada(dentro, rlim_t{1} << 30), 0);
}

}  // namespace
