#pragma once
// The user's own folders that a file dialog opens on when the program has no better place:
// the desktop's music or pictures folder (XDG user dirs), else the home folder.

#include <string>

namespace plataforma {

enum class CarpetaUsuario { Musica, Imagenes };

// The named folder when it exists, else the home folder.
std::string DameCarpetaUsuario(CarpetaUsuario cual);

}  // namespace plataforma
