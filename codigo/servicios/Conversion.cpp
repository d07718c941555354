/*
 * Parses decimal text into a 32-bit integer; StrToInt throws where EsEnteroDecimal returns false.
 */
#include "Conversion.h"

#include <charconv>

EErrorConversion::EErrorConversion(std::string_view texto)
    : std::runtime_error("'" + std::string(texto) + "' is not a valid integer value") {}

bool EsEnteroDecimal(std::string_view texto, std::int32_t* valor) {
  // from_chars refuses a '+' sign, which the stored texts may carry.
  std::string_view cifras = texto;
  if (!cifras.empty() && cifras.front() == '+') {
    cifras.remove_prefix(1);
    // Only one sign is allowed: "+-5" is refused, while "+5" goes on as "5".
    if (!cifras.empty() && cifras.front() == '-') return false;
  }
  if (cifras.empty()) return false;
  std::int32_t resultado = 0;
  const auto [fin, error] = std::from_chars(cifras.data(), cifras.data() + cifras.size(), resultado);
  // Out-of-range text such as "2147483648" fails here, as does trailing text such as "5 ".
  if (error != std::errc() || fin != cifras.data() + cifras.size()) return false;
  if (valor) *valor = resultado;
  return true;
}

std::int32_t StrToInt(std::string_view texto) {
  std::int32_t valor = 0;
  if (!EsEnteroDecimal(texto, &valor)) throw EErrorConversion(texto);
  return valor;
}
