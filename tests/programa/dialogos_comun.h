#pragma once
// What the dialog tests share: the application object, the real language table, the record of
// a message box, and a way to act on a modal dialog while it runs.

#include <QApplication>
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

}  // namespace dialogos_prueba
