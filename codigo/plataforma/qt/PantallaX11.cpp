#include "PantallaX11.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>
#include <thread>

namespace plataforma {

bool UsaPantallaX11(const char* plataformaQt, const char* tipoSesion, const char* pantalla) {
  const std::string_view qpa = plataformaQt != nullptr ? plataformaQt : "";
  if (!qpa.empty()) return qpa.starts_with("xcb");
  if (tipoSesion != nullptr && std::string_view(tipoSesion) == "wayland") return false;
  return pantalla != nullptr && *pantalla != '\0';
}

std::string EsperaPantallaX11(int intentos, std::chrono::milliseconds pausa) {
  const char* pantalla = std::getenv("DISPLAY");
  std::string error = "could not connect to display " + std::string(pantalla != nullptr ? pantalla : "(none)");
  for (int i = 0; i < intentos; ++i) {
    if (i > 0) std::this_thread::sleep_for(pausa);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const int fallo = xcb_connection_has_error(c);
    xcb_disconnect(c);  // also frees a connection that failed
    if (fallo == 0) return {};
  }
  return error;
}

}  // namespace plataforma
