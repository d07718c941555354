#pragma once
// Paths as the data files store them ("canciones\Pop\song.kar", with "\") and as the file
// system wants them. Stored paths keep "\"; only this boundary converts, and every rule that
// cuts at the last separator accepts both.

#include <filesystem>
#include <string>
#include <string_view>

namespace plataforma {

// A stored path as the file system reads it ("\" becomes "/").
std::filesystem::path RutaDeSistema(std::string_view guardada);

// A path of the file system as the data files store it ("/" becomes "\").
std::string RutaGuardada(const std::filesystem::path& ruta);

// Absolute when it starts with "/" or "\", or with a drive letter and ':' ("C:\..." of the
// Windows build). A ':' anywhere else is an ordinary character of a file name.
bool EsRutaAbsoluta(std::string_view ruta);

// Position of the last "\" or "/", or npos.
std::size_t UltimoSeparador(std::string_view ruta);

// The folder part with its trailing separator ("" when none), and the name after it.
std::string_view CarpetaDeRuta(std::string_view ruta);
std::string_view NombreDeRuta(std::string_view ruta);

}  // namespace plataforma
