// The song catalogue: its stream layout (ids with constants, complemented names) and lookups.
#include <gtest/gtest.h>

#include <limits>

#include "TBDCanciones.h"
#include "apoyo_biblioteca.h"

namespace {

// Serialises an object into memory and returns the bytes: as a root for a whole catalogue, or as a
// component for one record.
prueba::Bytes Flujo(const TObjetoPersistente& o, bool raiz) {
  TFlujoMemoria m;
  TEscritorFlujo e(m);
  if (raiz)
    e.EscribeRaiz(o);
  else
    e.EscribeComponente(o);
  return m.Datos();
}

// An empty catalogue written as a root is exactly 119 bytes. Reading it back gives an artist list
// of version 1 and no MIDI records.
TEST(Catalogo, AnEmptyCatalogueIs119Bytes) {
  TBDCanciones bd;
  const auto bytes = Flujo(bd, true);
  EXPECT_EQ(bytes.size(), 119u);
  TBDCanciones leida;
  TFlujoMemoria m(bytes);
  TLectorFlujo(m).LeeRaiz(leida);
  EXPECT_EQ(leida.Artistas.Version, 1);
  EXPECT_TRUE(leida.Midi.Registros.empty());
}

TEST(Catalogo, TheArtistRecordOfTheWorkedExample) {
  TArtista a;
  a.Id = 5;
  a.Nombre = "AB";
  // These are the exact bytes of an artist record with id 5 and name "AB", so any change to the
  // record layout shows here.
  const prueba::Bytes esperado = {0x08, 'T', 'A', 'r', 't', 'i', 's', 't', 'a', 0, 0, 0,
                                  0x02, 0x4E, 0x14, 4, 0, 0, 0, 0xC2, 0xBE, 0xC2, 0xBD,
                                  0x06, 0x02, 'E', 'N', 0x08};
  EXPECT_EQ(Flujo(a, false), esperado);
}

TEST(Catalogo, RecordsRoundTripWithIdsStoredAsTheirConstants) {
  TBDCanciones bd;
  auto artista = std::make_unique<TArtista>();
  artista->Nombre = "Ñandú Trío";
  bd.Artistas.Registros.push_back(std::move(artista));
  auto cancion = std::make_unique<TCancion>();
  cancion->Id = 12;
  cancion->Titulo = "Canción";
  bd.Canciones.Registros.push_back(std::move(cancion));
  auto version = std::make_unique<TVersionCancion>();
  version->Id = 3;
  version->IdMidi = 9;
  version->NumSilabas = 40;
  bd.Versiones.Registros.push_back(std::move(version));
  bd.Midi.Registros.push_back(std::make_unique<TRegMidi>());

  // An id of 0 is the constant itself.
  const auto artistaBytes = Flujo(*bd.Artistas.Registros[0], false);
  EXPECT_EQ(artistaBytes[12], 0x02);
  EXPECT_EQ(artistaBytes[13], 73);
  const auto midiBytes = Flujo(*bd.Midi.Registros[0], false);
  EXPECT_EQ(midiBytes[13], 17);

  TBDCanciones leida;
  TFlujoMemoria m(Flujo(bd, true));
  TLectorFlujo(m).LeeRaiz(leida);
  EXPECT_EQ(leida.Artistas.Registros.at(0)->Nombre, "Ñandú Trío");
  EXPECT_EQ(leida.Canciones.Registros.at(0)->Titulo, "Canción");
  EXPECT_EQ(leida.Canciones.Registros.at(0)->Id, 12);
  // The version's date was never set, yet it reads back as 22/11/2000.
  EXPECT_EQ(leida.Versiones.Registros.at(0)->Fecha, "22/11/2000");
  EXPECT_EQ(leida.Versiones.Registros.at(0)->IdMidi, 9);
  EXPECT_EQ(leida.Versiones.Registros.at(0)->NumSilabas, 40);
  // Writing left the in-memory name as it was.
  EXPECT_EQ(bd.Artistas.Registros[0]->Nombre, "Ñandú Trío");
}

// At the lowest and highest 32-bit ids, the id stored through its constant must wrap and come back
// unchanged. Each list holds a second record, so the first is not the only one.
TEST(Catalogo, IdsAtTheEndsOfTheIntegerRangeWrapAroundTheirConstants) {
  // Any stored integer can come from a damaged file; ids near the limits wrap both ways.
  for (const std::int32_t id : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    TBDCanciones bd;
    for (int i = 0; i < 2; ++i) {
      bd.Artistas.Registros.push_back(std::make_unique<TArtista>());
      bd.Canciones.Registros.push_back(std::make_unique<TCancion>());
      bd.Versiones.Registros.push_back(std::make_unique<TVersionCancion>());
      bd.Midi.Registros.push_back(std::make_unique<TRegMidi>());
    }
    // The chained assignment gives all four first records the same id.
    bd.Artistas.Registros[0]->Id = bd.Canciones.Registros[0]->Id = bd.Versiones.Registros[0]->Id =
        bd.Midi.Registros[0]->Id = id;
    TFlujoMemoria escrito(Flujo(bd, true));
    TBDCanciones leida;
    TLectorFlujo(escrito).LeeRaiz(leida);
    EXPECT_EQ(leida.Artistas.Registros.at(0)->Id, id);
    EXPECT_EQ(leida.Canciones.Registros.at(0)->Id, id);
    EXPECT_EQ(leida.Versiones.Registros.at(0)->Id, id);
    EXPECT_EQ(leida.Midi.Registros.at(0)->Id, id);
  }
}

// The file's signature has six values. A MIDI record differing only in the last one (41 against
// 40) does not match; once it is set to 40, the version linked to that MIDI record with 20
// syllables is found.
TEST(Catalogo, LookupsNeedAllSixValuesAndPreferTheVersionId) {
  prueba::BibliotecaDePrueba b;
  TBDCanciones bd;
  TArchivoInst archivo(b.contexto());
  archivo.Firma = {2, 96, 1, 5, 3, 40};
  archivo.NumSilabas = 20;
  EXPECT_EQ(bd.Versiones.BuscaVersion(archivo), nullptr);

  auto midi = std::make_unique<TRegMidi>();
  midi->Id = 7;
  midi->Firma = {2, 96, 1, 5, 3, 41};
  bd.Midi.Registros.push_back(std::move(midi));
  auto porFirma = std::make_unique<TVersionCancion>();
  porFirma->Id = 1;
  porFirma->IdMidi = 7;
  porFirma->NumSilabas = 20;
  bd.Versiones.Registros.push_back(std::move(porFirma));
  EXPECT_EQ(bd.Midi.BuscaPorFirma(archivo), nullptr);
  bd.Midi.Registros[0]->Firma.NumNotas = 40;
  ASSERT_NE(bd.Midi.BuscaPorFirma(archivo), nullptr);
  EXPECT_EQ(bd.Versiones.BuscaVersion(archivo)->Id, 1);

  auto porId = std::make_unique<TVersionCancion>();
  porId->Id = 8;
  bd.Versiones.Registros.push_back(std::move(porId));
  // A version id on the file wins over the signature: version 8 is found even though it links to
  // no MIDI record.
  archivo.IdVersion = 8;
  EXPECT_EQ(bd.Versiones.BuscaVersion(archivo)->Id, 8);
}

}  // namespace
