#pragma once
// Paths as the library's index stores them ("canciones\Pop\song.kar", with "\") and as the
// file system wants them. Only the library converts: it hands out file paths, and the stored
// form never leaves it.

#include <filesystem>
#include <string>
#include <string_view>

// A stored path as the file system reads it ("\" becomes "/").
std::filesystem::path RutaDeSistema(std::string_view guardada);

// A path of the file system as the index stores it ("/" becomes "\").
std::string RutaGuardada(const std::filesystem::path& ruta);

// Absolute when it starts with "/" or "\", or with a drive letter and ':' ("C:\..." of the
// Windows build). A ':' anywhere else is an ordinary character of a file name.
bool EsRutaAbsoluta(std::string_view ruta);
