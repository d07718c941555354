#pragma once
// The whole program, from the single-instance guard to the end of the event loop, as one
// function: main() calls it, and tests run the real start-up in-process with some services
// replaced.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "ArchivosSistema.h"
#include "SistemaCarpetas.h"

class QWidget;
class TFabricaPlayer;
class TForm1;
namespace plataforma {
class Dialogos;
class Escritorio;
class LlamadasBloqueo;
}  // namespace plataforma

struct EntornoPrograma {
  // Null: the real ones (Qt's boxes, the desktop, the engine-backed player, the system's
  // folders).
  plataforma::Dialogos* dialogos = nullptr;
  plataforma::Escritorio* escritorio = nullptr;
  TFabricaPlayer* fabrica = nullptr;
  std::unique_ptr<plataforma::CarpetasSistema> carpetas;
  // The first "config.dat" a missing or damaged one is replaced by; none: the installed one.
  std::optional<std::filesystem::path> semillaConfig;
  // The file system through which a missing or damaged "config.dat" is replaced; null: the real one.
  plataforma::ArchivosSistema* archivosConfig = nullptr;
  // The file system of the song library; null: the real one.
  std::unique_ptr<plataforma::ArchivosSistema> archivosBiblioteca;
  // The calls that take the library's lock; null: the system's own.
  const plataforma::LlamadasBloqueo* bloqueo = nullptr;
  // Runs once the program is up, just before the event loop.
  std::function<void(TForm1& controlador, QWidget& ventana)> arrancado;
};

// The program's exit statuses. A start that ends without a window says why on standard error,
// and in a box once a display is there.
inline constexpr int kSalidaBien = 0;         // closed, or another instance runs on the library
inline constexpr int kSalidaError = 1;        // an error no part of the program expected
inline constexpr int kSalidaSinPantalla = 2;  // no window system: no display, or Qt's platform failed
inline constexpr int kSalidaBloqueo = 3;      // the library's data folder could not be locked
inline constexpr int kSalidaIdiomas = 4;      // the language tables could not be read
inline constexpr int kSalidaReproductor = 5;  // no player: the synthesizer or its port failed
inline constexpr int kSalidaSinGuardar = 6;   // closed with the settings or the library index unwritten

// Uses the running QApplication when there is one, else makes its own. Returns the exit
// status.
int EjecutaVocalindorex(int argc, char** argv, EntornoPrograma entorno = {});

// The process's end, after EjecutaVocalindorex: gives the status back to return from main, or,
// while a call to a sound server that did not answer still runs, ends the process at once with
// it, so the close of the window always ends the program.
int TerminaProceso(int estado);
