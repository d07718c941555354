#pragma once
// Widgets need an application object; the test program may already have one.

#include <QApplication>

namespace prueba {

inline void AseguraAplicacion() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char nombre[] = "pruebas_reproductor";
  static char* argv[] = {nombre, nullptr};
  static QApplication aplicacion(argc, argv);
}

}  // namespace prueba
