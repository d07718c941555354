#pragma once
// Letting the windows live through long work on the user-interface thread without taking input.

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace plataforma {

// While it exists the user's clicks and keys are dropped; everything else (paints, exposures,
// timers, a window being closed, drags and drops) goes on. Qt's own "exclude user input" would
// also hold back a close asked for by the window manager. Input to the window `salvo` and to the
// pop-ups opened from it still goes through, and a click elsewhere brings it to the front, as a
// modal window is.
class SinEntradaUsuario : public QObject {
 public:
  explicit SinEntradaUsuario(QWidget* salvo = nullptr) : salvo_(salvo) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~SinEntradaUsuario() override { QCoreApplication::instance()->removeEventFilter(this); }
  SinEntradaUsuario(const SinEntradaUsuario&) = delete;
  SinEntradaUsuario& operator=(const SinEntradaUsuario&) = delete;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    // Another window raised through the window manager (a click on its title bar) would hide
    // `salvo`, which the user must answer first; a box shown over it is left in front.
    if (const auto* widget = qobject_cast<QWidget*>(objeto);
        salvo_ && evento->type() == QEvent::WindowActivate && widget != nullptr && widget->isWindow() &&
        !widget->isModal() && !DeSalvo(objeto))
      QTimer::singleShot(0, salvo_, [salvo = salvo_] { AlFrente(salvo); });
    if (!evento->isInputEvent() || DeSalvo(objeto)) return QObject::eventFilter(objeto, evento);
    if (salvo_ && evento->type() == QEvent::MouseButtonPress) AlFrente(salvo_);
    return true;
  }

 private:
  static void AlFrente(QWidget* ventana) {
    // A box shown since stays in front of it.
    const QWidget* modal = QApplication::activeModalWidget();
    if (!ventana->isVisible() || (modal != nullptr && modal != ventana)) return;
    if (ventana->isMinimized()) ventana->showNormal();
    ventana->raise();
    ventana->activateWindow();
  }
  bool DeSalvo(QObject* objeto) const {
    if (!salvo_) return false;
    if (const auto* widget = qobject_cast<QWidget*>(objeto))
      return widget->window() == salvo_ || widget->window()->windowType() == Qt::Popup;
    if (const auto* ventana = qobject_cast<QWindow*>(objeto))
      return ventana == salvo_->windowHandle() || ventana->type() == Qt::Popup;
    return false;
  }
  QWidget* salvo_;
};

// Runs what is waiting except the user's input.
inline void ProcesaEventosSinEntrada() {
  const SinEntradaUsuario sinEntrada;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace plataforma
