#pragma once
// Letting the windows live through long work on the user-interface thread without taking input.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace plataforma {

// While it exists the user's clicks and keys are dropped; everything else (paints, exposures,
// timers, a window being closed) goes on. Qt's own "exclude user input" would also hold back a
// close asked for by the window manager.
class SinEntradaUsuario : public QObject {
 public:
  SinEntradaUsuario() { QCoreApplication::instance()->installEventFilter(this); }
  ~SinEntradaUsuario() override { QCoreApplication::instance()->removeEventFilter(this); }
  SinEntradaUsuario(const SinEntradaUsuario&) = delete;
  SinEntradaUsuario& operator=(const SinEntradaUsuario&) = delete;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    return evento->isInputEvent() || QObject::eventFilter(objeto, evento);
  }
};

// Runs what is waiting except the user's input.
inline void ProcesaEventosSinEntrada() {
  const SinEntradaUsuario sinEntrada;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace plataforma
