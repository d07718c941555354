/*
 * Decides from environment values whether Qt will use X11, and probes the X display with throwaway
 * xcb connections, retrying only the failures that a later try could cure.
 */
#include "PantallaX11.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>
#include <thread>

namespace plataforma {

bool UsaPantallaX11(const char* plataformaQt, const char* tipoSesion, const char* pantalla) {
  const std::string_view qpa = plataformaQt != nullptr ? plataformaQt : "";
  // A named Qt platform decides alone: "xcb" or any name starting with it means X11.
  if (!qpa.empty()) return qpa.starts_with("xcb");
  if (tipoSesion != nullptr && std::string_view(tipoSesion) == "wayland") return false;
  return pantalla != nullptr && *pantalla != '\0';
}

std::string EsperaPantallaX11(int intentos, std::chrono::milliseconds pausa) {
  const char* pantalla = std::getenv("DISPLAY");
  const std::string nombre = pantalla != nullptr && *pantalla != '\0' ? pantalla : "(none)";
  for (int i = 0; i < intentos; ++i) {
    if (i > 0) std::this_thread::sleep_for(pausa);
    // Null arguments make xcb use DISPLAY and its default screen, the same name the messages
    // report.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const int fallo = xcb_connection_has_error(c);
    xcb_disconnect(c);  // also frees a connection that failed
    if (fallo == 0) return {};
    // A name that cannot be parsed or a screen the display lacks stays so: no second try.
    if (fallo == XCB_CONN_CLOSED_PARSE_ERR)
      return "could not connect to display " + nombre + (nombre == "(none)" ? "" : ": the name is not a display's");
    if (fallo == XCB_CONN_CLOSED_INVALID_SCREEN)
      return "could not connect to display " + nombre + ": the display has no such screen";
  }
  // Reached only after every try failed for a reason that might pass.
  return "could not connect to display " + nombre;
}

}  // namespace plataforma
