#pragma once
// Paths whose separator may be "\" (as the library's index stores them) or "/": every rule
// that cuts at the last separator accepts both.

#include <string>
#include <string_view>

namespace plataforma {

// Position of the last "\" or "/", or npos.
std::size_t UltimoSeparador(std::string_view ruta);

// The folder part with its trailing separator ("" when none), and the name after it.
std::string_view CarpetaDeRuta(std::string_view ruta);
std::string_view NombreDeRuta(std::string_view ruta);

}  // namespace plataforma
