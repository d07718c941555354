/*
 * Writes and reads the tagged values of the component stream. Each TObjetoPersistente subclass
 * calls the writer or reader for its fields in one fixed order, after the base has handled the
 * record header. Writing picks the smallest tag that holds each value. Reading checks every tag
 * and length against what remains and throws EErrorFlujo on a mismatch. Writer and reader share
 * nothing but the memory stream and its position, so a record must be read with the same sequence
 * of calls that wrote it.
 */
#include "FlujoComponentes.h"

#include <QString>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "Texto.h"

namespace {

// ErrorLectura and any value outside the enum share the read-error message.
const char* MensajeError(EErrorFlujo::Tipo tipo) {
  switch (tipo) {
    case EErrorFlujo::Tipo::FormatoInvalido:
      return "Invalid stream format";
    case EErrorFlujo::Tipo::ValorInvalido:
      return "Invalid property value";
    case EErrorFlujo::Tipo::ErrorLectura:
      break;
  }
  return "Stream read error";
}

bool EsAscii(std::string_view texto) {
  return std::all_of(texto.begin(), texto.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The smallest a nested record can be: an empty class name and the three end bytes.
constexpr std::size_t kCabeceraMinima = 4;

}  // namespace

EErrorFlujo::EErrorFlujo(Tipo tipo) : std::runtime_error(MensajeError(tipo)), tipo_(tipo) {}

// Subclasses call this before reading their own values, so the position is past the header.
void TObjetoPersistente::LeeDeFlujo(TLectorFlujo& lector) { lector.LeeCabecera(); }

void TObjetoPersistente::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  escritor.EscribeCabecera(NombreClase());
}

// ---- Writing ----

void TEscritorFlujo::EscribeLittleEndian(std::uint32_t valor, int bytes) {
  // Lowest byte first: 0x01020304 over four bytes writes 04 03 02 01.
  for (int i = 0; i < bytes; ++i) salida_.EscribeByte(static_cast<std::uint8_t>(valor >> (8 * i)));
}

void TEscritorFlujo::EscribeRaiz(const TObjetoPersistente& raiz) {
  for (char c : kFirmaFlujo) salida_.EscribeByte(static_cast<std::uint8_t>(c));
  raiz.GuardaEnFlujo(*this);
}

void TEscritorFlujo::EscribeCabecera(std::string_view nombreClase) {
  // The length is a single byte, so names longer than 255 are cut.
  const std::string_view nombre = nombreClase.substr(0, 255);
  // For "TConfig" the header is 07, the seven name bytes, then 00 00 00, which LeeCabecera reads
  // back as the name, an empty name and two zero bytes.
  salida_.EscribeByte(static_cast<std::uint8_t>(nombre.size()));
  salida_.Escribe({reinterpret_cast<const std::uint8_t*>(nombre.data()), nombre.size()});
  // Empty component name, end of the property list, end of the child list.
  for (int i = 0; i < 3; ++i) EscribeTipo(TipoValor::FinLista);
}

void TEscritorFlujo::EscribeEntero(std::int32_t valor) {
  const auto bits = static_cast<std::uint32_t>(valor);
  // Uses the smallest width that holds the value: 200 needs Entero16 and is written 03 C8 00,
  // while -1 is 02 FF.
  if (valor >= -128 && valor <= 127) {
    EscribeTipo(TipoValor::Entero8);
    EscribeLittleEndian(bits, 1);
  } else if (valor >= -32768 && valor <= 32767) {
    EscribeTipo(TipoValor::Entero16);
    EscribeLittleEndian(bits, 2);
  } else {
    EscribeTipo(TipoValor::Entero32);
    EscribeLittleEndian(bits, 4);
  }
}

void TEscritorFlujo::EscribeCadena(std::string_view texto) {
  // The limit keeps the length within what LeeLongitud accepts as non-negative.
  if (texto.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error("Text too long for a data file");
  const auto longitud = static_cast<std::uint32_t>(texto.size());
  // Non-ASCII text always takes the four-byte UTF-8 form, even when short; "Voz" is ASCII and
  // becomes 06 03 followed by its three bytes.
  if (!EsAscii(texto)) {
    EscribeTipo(TipoValor::CadenaUtf8);
    EscribeLittleEndian(longitud, 4);
  } else if (longitud <= 255) {
    EscribeTipo(TipoValor::Cadena);
    EscribeLittleEndian(longitud, 1);
  } else {
    EscribeTipo(TipoValor::CadenaLarga);
    EscribeLittleEndian(longitud, 4);
  }
  salida_.Escribe({reinterpret_cast<const std::uint8_t*>(texto.data()), texto.size()});
}

void TEscritorFlujo::EscribeLogico(bool valor) {
  // The tag alone carries the value; no payload follows.
  EscribeTipo(valor ? TipoValor::Verdadero : TipoValor::Falso);
}

void TEscritorFlujo::EscribeComponente(const TObjetoPersistente& objeto) {
  objeto.GuardaEnFlujo(*this);
}

Bytes FlujoDeObjeto(const TObjetoPersistente& raiz) {
  TFlujoMemoria flujo;
  // The bytes returned hold the whole stream, signature included.
  TEscritorFlujo(flujo).EscribeRaiz(raiz);
  return flujo.Datos();
}

// ---- Reading ----

std::uint8_t TLectorFlujo::LeeByte() {
  std::uint8_t b = 0;
  // Running out of input is a read error, never a zero byte.
  if (!entrada_.Lee({&b, 1})) throw EErrorFlujo(EErrorFlujo::Tipo::ErrorLectura);
  return b;
}

std::uint32_t TLectorFlujo::LeeLittleEndian(int bytes) {
  const auto bloque = entrada_.Toma(static_cast<std::size_t>(bytes));
  if (bloque.size() != static_cast<std::size_t>(bytes))
    throw EErrorFlujo(EErrorFlujo::Tipo::ErrorLectura);
  std::uint32_t valor = 0;
  // Walks from the last byte back, so the first byte read ends lowest, undoing
  // EscribeLittleEndian.
  for (int i = bytes - 1; i >= 0; --i) valor = (valor << 8) | bloque[static_cast<std::size_t>(i)];
  return valor;
}

// Checked against what remains before anything is allocated.
std::string TLectorFlujo::LeeBytes(std::uint32_t n) {
  const auto bloque = entrada_.Toma(n);
  // A shorter block means the stream ended before n bytes.
  if (bloque.size() != n) throw EErrorFlujo(EErrorFlujo::Tipo::ErrorLectura);
  return std::string(bloque.begin(), bloque.end());
}

std::string TLectorFlujo::LeeCadenaCorta() { return LeeBytes(LeeByte()); }

// A length or count of four bytes; a negative one is refused.
std::int32_t TLectorFlujo::LeeLongitud() {
  // Lengths of 0x80000000 and above turn negative here and are refused.
  const auto n = static_cast<std::int32_t>(LeeLittleEndian(4));
  if (n < 0) throw EErrorFlujo(EErrorFlujo::Tipo::ValorInvalido);
  return n;
}

void TLectorFlujo::LeeRaiz(TObjetoPersistente& raiz) {
  // A stream too short for the signature is a read error; a different signature is a format error.
  const auto firma = entrada_.Toma(kFirmaFlujo.size());
  if (firma.size() != kFirmaFlujo.size()) throw EErrorFlujo(EErrorFlujo::Tipo::ErrorLectura);
  if (!std::equal(firma.begin(), firma.end(), kFirmaFlujo.begin(),
                  [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); }))
    throw EErrorFlujo(EErrorFlujo::Tipo::FormatoInvalido);
  raiz.LeeDeFlujo(*this);
}

void TLectorFlujo::LeeCabecera() {
  // Both names are read and discarded, so any class name is accepted.
  LeeCadenaCorta();  // class name
  LeeCadenaCorta();  // component name
  // Named properties and child records never occur in the system's files.
  if (LeeByte() != 0 || LeeByte() != 0) throw EErrorFlujo(EErrorFlujo::Tipo::ValorInvalido);
}

std::int32_t TLectorFlujo::LeeEntero() {
  // Any tag other than the three integer widths, FinLista included, is refused.
  switch (static_cast<TipoValor>(LeeByte())) {
    case TipoValor::Entero8:
      // The casts sign-extend: byte FF read as Entero8 gives -1, and C8 00 read as Entero16 gives
      // 200.
      return static_cast<std::int8_t>(LeeLittleEndian(1));
    case TipoValor::Entero16:
      return static_cast<std::int16_t>(LeeLittleEndian(2));
    case TipoValor::Entero32:
      return static_cast<std::int32_t>(LeeLittleEndian(4));
    default:
      throw EErrorFlujo(EErrorFlujo::Tipo::ValorInvalido);
  }
}

std::int32_t TLectorFlujo::LeeCuenta() {
  const std::int32_t n = LeeEntero();
  if (n < 0) throw EErrorFlujo(EErrorFlujo::Tipo::ValorInvalido);
  // With 10 bytes left, at most 2 items may be counted, which bounds the loop in LeeLista before
  // any item is made.
  if (static_cast<std::size_t>(n) > entrada_.Restantes() / kCabeceraMinima)
    throw EErrorFlujo(EErrorFlujo::Tipo::ErrorLectura);
  return n;
}

std::string TLectorFlujo::LeeCadena() {
  std::string bytes;
  switch (static_cast<TipoValor>(LeeByte())) {
    case TipoValor::Cadena:
      bytes = LeeCadenaCorta();
      break;
    case TipoValor::CadenaLarga:
      bytes = LeeBytes(static_cast<std::uint32_t>(LeeLongitud()));
      break;
    case TipoValor::CadenaUtf8:
      // UTF-8 text is already the in-memory form and skips the Windows-1252 step below.
      return LeeBytes(static_cast<std::uint32_t>(LeeLongitud()));
    case TipoValor::CadenaAncha: {
      const auto unidades = static_cast<std::uint32_t>(LeeLongitud());
      // Each unit needs two bytes, so a count above half the remaining bytes is refused before the
      // buffer is allocated.
      if (unidades > entrada_.Restantes() / 2) throw EErrorFlujo(EErrorFlujo::Tipo::ErrorLectura);
      const auto bloque = entrada_.Toma(std::size_t{unidades} * 2);
      std::u16string utf16(unidades, u'\0');
      for (std::size_t i = 0; i < unidades; ++i)
        utf16[i] = static_cast<char16_t>(bloque[2 * i] | (bloque[2 * i + 1] << 8));
      return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size())).toStdString();
    }
    default:
      throw EErrorFlujo(EErrorFlujo::Tipo::ValorInvalido);
  }
  // ASCII is the same in Windows-1252 and UTF-8, so only texts with a byte of 0x80 or more are
  // converted.
  return EsAscii(bytes) ? bytes : plataforma::Cp1252AUtf8(bytes);
}

// Any byte other than the Verdadero tag, a non-boolean tag included, reads as false, and no
// payload is consumed.
bool TLectorFlujo::LeeLogico() { return LeeByte() == static_cast<std::uint8_t>(TipoValor::Verdadero); }

// The nested record is filled in place through its own LeeDeFlujo, header first.
void TLectorFlujo::LeeComponente(TObjetoPersistente& objeto) { objeto.LeeDeFlujo(*this); }
