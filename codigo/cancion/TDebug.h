#pragma once
// The song reader's diagnostic trace. Lines go to a list the controller lends (its hidden
// list box) and only while the trace is on; it starts off and nothing in the program turns it on.

#include <string>
#include <string_view>

// Where trace lines end up; the controller implements it on its hidden list.
class DestinoTraza {
 public:
  virtual ~DestinoTraza() = default;
  virtual void AnadeLinea(std::string_view linea) = 0;
};

class TDebug {
 public:
  explicit TDebug(DestinoTraza* lista = nullptr) : Lista(lista) {}

  void AnadeLinea(std::string_view texto) const {
    if (Encendida()) Lista->AnadeLinea(texto);
  }
  // Lines would be kept: producers skip building them otherwise.
  bool Encendida() const { return Activo && Lista != nullptr; }

  DestinoTraza* Lista;  // borrowed; the owner clears it before freeing the list
  bool Activo = false;
};

// The process's one trace sink. It lives as long as the process; the controller lends it its
// list when it starts and takes it back at shutdown, so a song read at any moment never
// writes to a freed list.
TDebug& Traza();
