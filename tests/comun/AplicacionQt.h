#pragma once
// Widgets, fonts and cursors need an application object; a test program makes one, once.

#include <QApplication>

namespace prueba {

inline void AseguraAplicacion() {
  if (QApplication::instance() != nullptr) return;
  static int argc = 1;
  static char nombre[] = "pruebas";
  static char* argv[] = {nombre, nullptr};
  // Never destroyed: destroyed among the static objects at exit, after Qt's own, it crashes
  // once a window was shown or an input device made; held by a static pointer it is no leak.
  static QApplication* aplicacion = new QApplication(argc, argv);
  (void)aplicacion;
}

}  // namespace prueba
