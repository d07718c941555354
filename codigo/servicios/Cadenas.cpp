/*
 * Converts between bytes and hexadecimal text, complements bytes, and pulls one tagged value out
 * of a text, each function working on its arguments alone.
 */
#include "Cadenas.h"

#include <algorithm>

std::string& InvierteBytes(std::string& texto) {
  // For example, 0x41 becomes 0xBE.
  for (char& c : texto) c = static_cast<char>(0xFF - static_cast<unsigned char>(c));
  return texto;
}

std::string BytesAHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigitos[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    // The high nibble comes first: 0x3C gives "3C".
    hex.push_back(kDigitos[b >> 4]);
    hex.push_back(kDigitos[b & 0x0F]);
  }
  return hex;
}

int ValorDigitoHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return static_cast<unsigned char>(c);
}

void HexABytes(std::string_view hex, std::span<std::uint8_t> salida, std::size_t caracteres) {
  caracteres = std::min(caracteres, hex.size());
  // The test i + 1 < caracteres stops before an unpaired digit: "ABC" writes only 0xAB.
  for (std::size_t i = 0; i + 1 < caracteres && i / 2 < salida.size(); i += 2)
    salida[i / 2] = static_cast<std::uint8_t>(ValorDigitoHex(hex[i]) * 16 + ValorDigitoHex(hex[i + 1]));
}

std::string FlujoAHex(const TFlujoMemoria* flujo) {
  return flujo ? BytesAHex(flujo->Datos()) : std::string();
}

std::unique_ptr<TFlujoMemoria> HexAFlujo(std::string_view hex) {
  if (hex.empty()) return nullptr;
  // An odd length drops the last digit, so "ABC" gives one byte and a single digit gives an empty
  // stream.
  Bytes bytes(hex.size() / 2);
  HexABytes(hex, bytes, hex.size());
  return std::make_unique<TFlujoMemoria>(std::move(bytes));
}

bool DameValorEtiqueta(std::string_view texto, std::string_view clave, std::string& salida) {
  const std::string apertura = "<" + std::string(clave) + ">";
  const std::string cierre = "</" + std::string(clave) + ">";
  const std::size_t a = texto.find(apertura);
  if (a == std::string_view::npos) return false;
  const std::size_t inicio = a + apertura.size();
  // The closing tag is searched from the start of the text: for "<t>5</t><tc>Voz</tc>" and clave
  // "t", inicio is 3 and b is 4, giving "5".
  const std::size_t b = texto.find(cierre);
  salida = (b == std::string_view::npos || b <= inicio) ? std::string()
                                                         : std::string(texto.substr(inicio, b - inicio));
  return true;
}
