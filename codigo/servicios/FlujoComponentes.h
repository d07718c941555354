#pragma once
// The "TPF0" component stream: the one byte format of every data file ("config.dat",
// "idiomas.dat", "repositorio.dat", the voice-track lists and the song catalogue). A stream is
// the signature and one root record; a record is a header naming its class and then its own
// values in a fixed order, without names. Every number is little-endian.
//
// Text is UTF-8 in memory. Plain ASCII text is written with the 8-bit tags, any other text
// with the UTF-8 tag, so the files stay readable by the Windows build; 8-bit tags holding
// bytes of 0x80 and above are read as Windows-1252.
//
// Errors of reading are thrown as EErrorFlujo; what was read before stays in the objects.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FlujoMemoria.h"

enum class TipoValor : std::uint8_t {
  FinLista = 0x00,
  Entero8 = 0x02,
  Entero16 = 0x03,
  Entero32 = 0x04,
  Cadena = 0x06,
  Falso = 0x08,
  Verdadero = 0x09,
  CadenaLarga = 0x0C,
  CadenaAncha = 0x12,
  CadenaUtf8 = 0x14,
};

inline constexpr std::string_view kFirmaFlujo = "TPF0";

class EErrorFlujo : public std::runtime_error {
 public:
  enum class Tipo { FormatoInvalido, ValorInvalido, ErrorLectura };
  explicit EErrorFlujo(Tipo tipo);
  Tipo tipo() const noexcept { return tipo_; }

 private:
  Tipo tipo_;
};

class TEscritorFlujo;
class TLectorFlujo;

// Base of every record kept in a data file. The base writes and reads the header; each class
// adds its own values after it, calling the base first. Objects own what they keep through
// their members, so releasing a record releases its list.
class TObjetoPersistente {
 public:
  virtual ~TObjetoPersistente() = default;

  virtual void LeeDeFlujo(TLectorFlujo& lector);
  virtual void GuardaEnFlujo(TEscritorFlujo& escritor) const;
  // The class name that the header carries.
  virtual std::string_view NombreClase() const = 0;

 protected:
  TObjetoPersistente() = default;
  TObjetoPersistente(const TObjetoPersistente&) = default;
  TObjetoPersistente& operator=(const TObjetoPersistente&) = default;
};

// Writes tagged values at the position of a memory stream. It cannot fail; writing the block
// to a file is the caller's step (plataforma::EscribeArchivoSeguro).
class TEscritorFlujo {
 public:
  explicit TEscritorFlujo(TFlujoMemoria& salida) : salida_(salida) {}

  // The signature, then the root record.
  void EscribeRaiz(const TObjetoPersistente& raiz);
  void EscribeEntero(std::int32_t valor);
  void EscribeCadena(std::string_view texto);
  void EscribeLogico(bool valor);
  void EscribeComponente(const TObjetoPersistente& objeto);
  // A list: its count, then each item as a nested record.
  template <class T>
  void EscribeLista(const std::vector<std::unique_ptr<T>>& lista);

  // The header of a record (used by TObjetoPersistente).
  void EscribeCabecera(std::string_view nombreClase);

 private:
  void EscribeTipo(TipoValor tipo) { salida_.EscribeByte(static_cast<std::uint8_t>(tipo)); }
  void EscribeLittleEndian(std::uint32_t valor, int bytes);

  TFlujoMemoria& salida_;
};

// Reads tagged values from the position of a memory stream and leaves the position just
// behind the last value read, so streams that follow one another read one after the other.
class TLectorFlujo {
 public:
  explicit TLectorFlujo(TFlujoMemoria& entrada) : entrada_(entrada) {}

  // Checks the signature, then fills the root, whatever class name its header carries.
  void LeeRaiz(TObjetoPersistente& raiz);
  std::int32_t LeeEntero();
  std::string LeeCadena();
  bool LeeLogico();
  void LeeComponente(TObjetoPersistente& objeto);
  // The count of a list: never negative, and never more items than the bytes that remain
  // could hold (a nested record takes at least four bytes).
  std::int32_t LeeCuenta();
  // A list: its count, then that many new items read as nested records and appended; the
  // list is not emptied first, and an item that fails to read is not appended.
  template <class T>
  void LeeLista(std::vector<std::unique_ptr<T>>& lista);

  // The header of a record (used by TObjetoPersistente); its names are not compared.
  void LeeCabecera();

 private:
  std::uint8_t LeeByte();
  std::uint32_t LeeLittleEndian(int bytes);
  std::string LeeBytes(std::uint32_t n);
  std::string LeeCadenaCorta();
  std::int32_t LeeLongitud();

  TFlujoMemoria& entrada_;
};

template <class T>
void TEscritorFlujo::EscribeLista(const std::vector<std::unique_ptr<T>>& lista) {
  EscribeEntero(static_cast<std::int32_t>(lista.size()));
  for (const auto& item : lista) EscribeComponente(*item);
}

template <class T>
void TLectorFlujo::LeeLista(std::vector<std::unique_ptr<T>>& lista) {
  const std::int32_t n = LeeCuenta();
  for (std::int32_t i = 0; i < n; ++i) {
    auto item = std::make_unique<T>();
    LeeComponente(*item);
    lista.push_back(std::move(item));
  }
}

// The whole stream of a root object, as a data file holds it.
Bytes FlujoDeObjeto(const TObjetoPersistente& raiz);
