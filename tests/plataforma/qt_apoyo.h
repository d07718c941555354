#pragma once
// Widgets, fonts and cursors need an application object; the test program makes one once.

#include <QApplication>

namespace prueba {

inline void AseguraAplicacionQt() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char nombre[] = "pruebas_plataforma";
  static char* argv[] = {nombre, nullptr};
  static QApplication aplicacion(argc, argv);
}

}  // namespace prueba
