#pragma once
// The whole program, from the single-instance guard to the end of the event loop, as one
// function: main() calls it, and tests run the real start-up in-process with some services
// replaced.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "SistemaCarpetas.h"

class QWidget;
class TFabricaPlayer;
class TForm1;
namespace plataforma {
class Dialogos;
class Escritorio;
}  // namespace plataforma

struct EntornoPrograma {
  // Null: the real ones (Qt's boxes, the desktop, the engine-backed player, the system's
  // folders).
  plataforma::Dialogos* dialogos = nullptr;
  plataforma::Escritorio* escritorio = nullptr;
  TFabricaPlayer* fabrica = nullptr;
  std::unique_ptr<plataforma::CarpetasSistema> carpetas;
  // The first "config.dat" a damaged one is replaced by; none: the installed one.
  std::optional<std::filesystem::path> semillaConfig;
  // Runs once the program is up, just before the event loop.
  std::function<void(TForm1& controlador, QWidget& ventana)> arrancado;
};

// Uses the running QApplication when there is one, else makes its own. Returns the exit
// code, 0 on every way out; a start-up failure says why on standard error.
int EjecutaVocalindorex(int argc, char** argv, EntornoPrograma entorno = {});
