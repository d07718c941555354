#pragma once
// The X display the program's windows will open on. Qt's X11 plugin tries to connect once and
// ends the program by abort() when that fails; an X server under heavy load now and then resets
// or refuses a connection it would accept a moment later.

#include <chrono>
#include <string>

namespace plataforma {

// Whether Qt will reach its windows through an X display (no other Qt platform named, no
// Wayland session), given the environment's values; null stands for an unset variable.
bool UsaPantallaX11(const char* plataformaQt, const char* tipoSesion, const char* pantalla);

// Connects to the display named by DISPLAY, up to `intentos` times `pausa` apart while it
// refuses (a display name that cannot work is tried once), and lets the connection go again.
// Empty when a try succeeded, else why the last one failed.
std::string EsperaPantallaX11(int intentos, std::chrono::milliseconds pausa);

}  // namespace plataforma
