// Which platform Qt will use, and a display that cannot be reached: named, never an abort.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "qt/PantallaX11.h"

namespace {

TEST(PantallaX11, SoloCuandoQtVaAUsarX11) {
  struct Caso {
    const char* qpa;
    const char* sesion;
    const char* pantalla;
    bool x11;
  };
  const Caso casos[] = {
      {nullptr, nullptr, ":0", true},
      {"", "x11", ":1", true},
      {"xcb", nullptr, nullptr, true},  // named: Qt will try it, and fail without a display
      {"xcb:nograb", "wayland", ":0", true},
      {"offscreen", nullptr, ":0", false},
      {"wayland", nullptr, ":0", false},
      {nullptr, "wayland", ":0", false},
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "", false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(plataforma::UsaPantallaX11(c.qpa, c.sesion, c.pantalla), c.x11)
        << (c.qpa ? c.qpa : "-") << " " << (c.sesion ? c.sesion : "-") << " " << (c.pantalla ? c.pantalla : "-");
}

TEST(PantallaX11, UnaPantallaQueNoRespondeSeNombra) {
  const char* antes = std::getenv("DISPLAY");
  const std::optional<std::string> guardada = antes ? std::optional<std::string>(antes) : std::nullopt;
  ::setenv("DISPLAY", ":9876", 1);
  EXPECT_EQ(plataforma::EsperaPantallaX11(3, std::chrono::milliseconds(1)), "could not connect to display :9876");
  ::unsetenv("DISPLAY");
  EXPECT_EQ(plataforma::EsperaPantallaX11(1, std::chrono::milliseconds(1)), "could not connect to display (none)");
  // A name that can never work is told as such.
  ::setenv("DISPLAY", "not a display", 1);
  EXPECT_EQ(plataforma::EsperaPantallaX11(3, std::chrono::milliseconds(1)),
            "could not connect to display not a display: the name is not a display's");
  ::unsetenv("DISPLAY");
  if (guardada) ::setenv("DISPLAY", guardada->c_str(), 1);
}

}  // namespace
