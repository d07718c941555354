// A window closed through the window system while another program runs: the close reaches the
// window at once (only the user's clicks and keys wait), so the run can be stopped. Needs a
// real X server (run under xvfb-run).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "qt/ProcesoExterno.h"

namespace {

class Ventana : public QWidget {
 public:
  bool cerrada = false;

 protected:
  void closeEvent(QCloseEvent* evento) override {
    cerrada = true;
    evento->accept();
  }
};

// What the window manager sends when the user clicks the window's close box.
void PideCierre(const QWidget& ventana) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_NE(x11, nullptr);
  xcb_connection_t* c = x11->connection();
  const auto atomo = [c](const char* nombre) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(nombre)), nombre), nullptr);
    const xcb_atom_t a = r != nullptr ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
  };
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = static_cast<xcb_window_t>(ventana.winId());
  e.type = atomo("WM_PROTOCOLS");
  e.data.data32[0] = atomo("WM_DELETE_WINDOW");
  e.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, e.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
  xcb_flush(c);
}

TEST(ProcesoExternoX11, AWindowClosedWhileAProgramRunsStopsIt) {
  int argc = 1;
  char nombre[] = "proceso_cierre";
  char* argv[] = {nombre, nullptr};
  QApplication aplicacion(argc, argv);
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  Ventana ventana;
  ventana.resize(200, 100);
  ventana.show();
  QElapsedTimer reloj;
  reloj.start();
  while (!(ventana.windowHandle() && ventana.windowHandle()->isExposed()) && reloj.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

  QTimer::singleShot(100, [&] { PideCierre(ventana); });
  const auto r = plataforma::EjecutaYEspera("sleep", {"20"}, {}, {0, [&] { return ventana.cerrada; }});
  EXPECT_TRUE(ventana.cerrada);
  EXPECT_TRUE(r.detenido);
  EXPECT_FALSE(r.terminoNormal);
}

}  // namespace
