#pragma once
// The busy cursor for as long as the guard lives, over every window of the program; guards
// nest. Without a GUI application (command-line tools, some tests) it does nothing.

#include <QCursor>
#include <QGuiApplication>

namespace plataforma {

class CursorEspera {
 public:
  CursorEspera() : activo_(qGuiApp != nullptr) {
    if (activo_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~CursorEspera() {
    if (activo_) QGuiApplication::restoreOverrideCursor();
  }
  CursorEspera(const CursorEspera&) = delete;
  CursorEspera& operator=(const CursorEspera&) = delete;

 private:
  bool activo_;
};

}  // namespace plataforma
