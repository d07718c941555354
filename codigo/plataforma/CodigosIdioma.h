#pragma once
// The eight interface languages by their codes, in the order of the chooser and of the language
// file. Each code is its language's ISO 639-1 code in capitals.

#include <string_view>

namespace plataforma {

inline constexpr std::string_view kCodigosIdioma[] = {"ES", "EN", "NL", "FR", "IT", "DE", "PT", "HU"};

}  // namespace plataforma
