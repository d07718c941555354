#pragma once
// Full Unicode case folding, the one rule by which names are compared without regard to case:
// "ПЕСНЯ" and "песня", "ΣΟΦΟΣ" and "σοφος", "STRASSE" and "Straße" are the same name.

#include <array>
#include <cstddef>

namespace plataforma {

// The folded form of one character: one to three characters written to salida, their count
// returned.
std::size_t PliegaCaracter(char32_t c, std::array<char32_t, 3>& salida);

}  // namespace plataforma
