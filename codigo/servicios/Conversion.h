#pragma once
// The strict text-to-integer conversion that every stored number goes through: an optional
// sign and decimal digits that fit in 32 bits, nothing else (an empty text included).

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class EErrorConversion : public std::runtime_error {
 public:
  // "'<texto>' is not a valid integer value"
  explicit EErrorConversion(std::string_view texto);
};

std::int32_t StrToInt(std::string_view texto);
// The same rule without the error: false when the text is not a decimal integer.
bool EsEnteroDecimal(std::string_view texto, std::int32_t* valor = nullptr);
