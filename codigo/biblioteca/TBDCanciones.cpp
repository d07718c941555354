/*
 * Reads and writes the song catalogue's records and managers in a fixed field order, and finds
 * which catalogue version an installed song file is. Each record writes its base part first, then
 * its id with its class's constant added, then its own fields; names and titles pass through
 * EscribeInvertida and LeeInvertida. BuscaVersion tries the entry's stored version id first, then
 * the MIDI record with the entry's signature, then a version with that MIDI id and the entry's
 * syllable count. TBDCanciones streams its managers in an order that differs from the order they
 * are built in.
 */
#include "TBDCanciones.h"

#include "Cadenas.h"
#include "TArchivoInst.h"
#include "Texto.h"

namespace {

// Ids are stored with a constant added, one per record class.
constexpr std::int32_t kSumaArtista = 73;
constexpr std::int32_t kSumaCancion = 145;
constexpr std::int32_t kSumaVersion = 56;
constexpr std::int32_t kSumaMidi = 17;

// The constant is added and taken away in 32 bits that wrap, as the stored integers do: an id
// near either end of the range, from a damaged file say, must not overflow.
std::int32_t ConSuma(std::int32_t id, std::int32_t suma) {
  // Worked example: INT32_MAX with 73 added wraps to -2147483576, and SinSuma(-2147483576, 73)
  // gives INT32_MAX back; an id of -1 is stored as 72.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(id) + static_cast<std::uint32_t>(suma));
}
std::int32_t SinSuma(std::int32_t guardado, std::int32_t suma) {
  // The exact inverse of ConSuma for the same constant, so every stored id reads back unchanged.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(guardado) - static_cast<std::uint32_t>(suma));
}

// Names and titles are stored with every byte of their Windows-1252 form complemented, which is
// what the Windows build writes; text the code page cannot hold is complemented as UTF-8.
void EscribeInvertida(TEscritorFlujo& escritor, const std::string& texto) {
  // When the text has no Windows-1252 form, its own UTF-8 bytes are the ones complemented.
  std::string bytes = plataforma::Utf8ACp1252(texto).value_or(texto);
  InvierteBytes(bytes);
  // The complemented bytes are taken as Windows-1252 characters and written as their UTF-8 form,
  // so the stream holds a text string.
  escritor.EscribeCadena(plataforma::Cp1252AUtf8(bytes));
}

std::string LeeInvertida(TLectorFlujo& lector) {
  const std::string leido = lector.LeeCadena();
  // Undoes EscribeInvertida's steps in reverse order; a string with no code-page form is
  // complemented as its UTF-8 bytes, as the writer does.
  std::string bytes = plataforma::Utf8ACp1252(leido).value_or(leido);
  InvierteBytes(bytes);
  // The restored bytes go to TextoDeCancion, not straight back as UTF-8.
  return plataforma::TextoDeCancion(bytes);
}

}  // namespace

void TArtista::LeeDeFlujo(TLectorFlujo& lector) {
  TObjetoPersistente::LeeDeFlujo(lector);
  // Each read must take the fields in the order its GuardaEnFlujo writes them, or every later
  // value in the stream is misread.
  Id = SinSuma(lector.LeeEntero(), kSumaArtista);
  Nombre = LeeInvertida(lector);
  Idioma = lector.LeeCadena();
  Marca = lector.LeeLogico();
}

void TArtista::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeEntero(ConSuma(Id, kSumaArtista));
  EscribeInvertida(escritor, Nombre);
  escritor.EscribeCadena(Idioma);
  escritor.EscribeLogico(Marca);
}

void TCancion::LeeDeFlujo(TLectorFlujo& lector) {
  TObjetoPersistente::LeeDeFlujo(lector);
  Id = SinSuma(lector.LeeEntero(), kSumaCancion);
  // Titulo comes second in the stream even though Entero1 is declared before it.
  Titulo = LeeInvertida(lector);
  Entero1 = lector.LeeEntero();
  Texto = lector.LeeCadena();
  Entero2 = lector.LeeEntero();
}

void TCancion::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeEntero(ConSuma(Id, kSumaCancion));
  EscribeInvertida(escritor, Titulo);
  escritor.EscribeEntero(Entero1);
  escritor.EscribeCadena(Texto);
  escritor.EscribeEntero(Entero2);
}

void TVersionCancion::LeeDeFlujo(TLectorFlujo& lector) {
  TObjetoPersistente::LeeDeFlujo(lector);
  // Stream order is Entero1, Entero2, Fecha, IdMidi, NumSilabas, which differs from the
  // declaration order.
  Id = SinSuma(lector.LeeEntero(), kSumaVersion);
  Entero1 = lector.LeeEntero();
  Entero2 = lector.LeeEntero();
  Fecha = lector.LeeCadena();
  IdMidi = lector.LeeEntero();
  NumSilabas = lector.LeeEntero();
}

void TVersionCancion::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeEntero(ConSuma(Id, kSumaVersion));
  escritor.EscribeEntero(Entero1);
  escritor.EscribeEntero(Entero2);
  escritor.EscribeCadena(Fecha);
  escritor.EscribeEntero(IdMidi);
  escritor.EscribeEntero(NumSilabas);
}

void TRegMidi::LeeDeFlujo(TLectorFlujo& lector) {
  TObjetoPersistente::LeeDeFlujo(lector);
  Id = SinSuma(lector.LeeEntero(), kSumaMidi);
  // The six signature values come straight after the id, in the same order GuardaEnFlujo writes
  // them.
  Firma.NumPistas = lector.LeeEntero();
  Firma.Division = lector.LeeEntero();
  Firma.NumTempos = lector.LeeEntero();
  Firma.SumaProgramas = lector.LeeEntero();
  Firma.MascaraCanales = lector.LeeEntero();
  Firma.NumNotas = lector.LeeEntero();
}

void TRegMidi::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeEntero(ConSuma(Id, kSumaMidi));
  escritor.EscribeEntero(Firma.NumPistas);
  escritor.EscribeEntero(Firma.Division);
  escritor.EscribeEntero(Firma.NumTempos);
  escritor.EscribeEntero(Firma.SumaProgramas);
  escritor.EscribeEntero(Firma.MascaraCanales);
  escritor.EscribeEntero(Firma.NumNotas);
}

const TRegMidi* TCatalogoMidi::BuscaPorFirma(const TArchivoInst& archivo) const {
  // A linear scan in list order, so the first of several equal signatures wins.
  for (const auto& r : Registros)
    if (r->Firma == archivo.Firma) return r.get();
  return nullptr;
}

const TVersionCancion* TGestorVersionesCancion::BuscaPorId(std::int32_t id) const {
  for (const auto& v : Registros)
    if (v->Id == id) return v.get();
  return nullptr;
}

const TVersionCancion* TGestorVersionesCancion::BuscaVersion(const TArchivoInst& archivo) const {
  // A stored version id that names an existing version wins over any signature match.
  if (const auto* v = BuscaPorId(archivo.IdVersion)) return v;
  // Without a MIDI record of the same signature there is no version to find.
  const TRegMidi* midi = midi_.BuscaPorFirma(archivo);
  if (!midi) return nullptr;
  for (const auto& v : Registros)
    if (v->IdMidi == midi->Id && v->NumSilabas == archivo.NumSilabas) return v.get();
  return nullptr;
}

TBDCanciones::TBDCanciones() = default;

void TBDCanciones::LeeDeFlujo(TLectorFlujo& lector) {
  TObjetoPersistente::LeeDeFlujo(lector);
  // Artists, songs, versions, MIDI: the reverse of the order the members are built in. Reading and
  // writing must both keep it.
  lector.LeeComponente(Artistas);
  lector.LeeComponente(Canciones);
  lector.LeeComponente(Versiones);
  lector.LeeComponente(Midi);
}

void TBDCanciones::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeComponente(Artistas);
  escritor.EscribeComponente(Canciones);
  escritor.EscribeComponente(Versiones);
  escritor.EscribeComponente(Midi);
}
