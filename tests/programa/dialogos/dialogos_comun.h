#pragma once
// What the dialog tests share: the application object, the real language table, the record of
// a message box, and a way to act on a modal dialog while it runs.

#include <QApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QWidget>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "AplicacionQt.h"
#include "TablaIdiomas.h"
#include "qt/Dialogos.h"

namespace dialogos_prueba {

using prueba::AseguraAplicacion;

inline std::filesystem::path CarpetaDatos() {
  return std::filesystem::path(VOCALINDOREX_CANCIONES_DEMO).parent_path();
}

// The language table the program ships, read from its readable source.
inline TGestorIdiomas IdiomasReales() {
  std::ifstream archivo(CarpetaDatos() / "idiomas.tsv", std::ios::binary);
  std::stringstream texto;
  texto << archivo.rdbuf();
  return LeeTablaIdiomas(texto.str());
}

struct MensajeMostrado {
  std::string texto;
  std::string titulo;
  unsigned banderas;
};

// Runs `accion` once the modal loop that `abre` starts is running, and returns what `abre` gave.
template <typename Abre>
auto ConDialogoAbierto(std::function<void()> accion, Abre abre) {
  QTimer::singleShot(0, [accion = std::move(accion)] { accion(); });
  return abre();
}

// Enter pressed on a widget, as the keyboard does: what the widget leaves goes on to its
// window. The event carries a device of the test's own: the platform's default one, made on
// first use as a child of the static application, crashes it at exit.
inline void PulsaTecla(QWidget& destino, int tecla, const QString& texto) {
  const QInputDevice teclado(QStringLiteral("teclado de prueba"), 1, QInputDevice::DeviceType::Keyboard);
  QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier, 0, 0, 0, texto, false, 1, &teclado);
  QApplication::sendEvent(&destino, &evento);
}

inline void PulsaEnter(QWidget& destino) { PulsaTecla(destino, Qt::Key_Return, QStringLiteral("\r")); }

// Tab to the focused widget, as the keyboard sends it: the focus moves on and the window knows
// it moved by keyboard.
inline void PulsaTab() {
  if (QWidget* foco = QApplication::focusWidget()) PulsaTecla(*foco, Qt::Key_Tab, QStringLiteral("\t"));
}

}  // namespace dialogos_prueba
