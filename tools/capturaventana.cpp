// vocalindorex-captura APPLICATION_FOLDER DESCRIPTION_FILE
// The whole program, run in this process exactly as the vocalindorex executable runs it, with
// its application folder (language tables, pages) given: an installed copy's lib/vocalindorex.
// When its main window is closed, the description of that window's controls (HuellaVentana) is
// written to DESCRIPTION_FILE first, so the manual's picture taken just before has the
// description of the very window it shows.

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>

#include "HuellaVentana.h"
#include "Programa.h"
#include "SistemaCarpetas.h"

namespace {

namespace fs = std::filesystem;

// The system's folders, but with the application folder given.
class CarpetasConAplicacion final : public plataforma::CarpetasSistema {
 public:
  explicit CarpetasConAplicacion(fs::path aplicacion) : aplicacion_(std::move(aplicacion)) {}
  fs::path CarpetaEjecutable() const override { return aplicacion_; }
  std::optional<fs::path> CarpetaDocumentos() const override { return sistema_.CarpetaDocumentos(); }
  void PonDirectorioActual(const fs::path& carpeta) override { sistema_.PonDirectorioActual(carpeta); }

 private:
  fs::path aplicacion_;
  plataforma::CarpetasLinux sistema_;
};

// Writes the description when the watched window gets its close event, before the window acts
// on it.
class DescribeAlCerrar final : public QObject {
 public:
  explicit DescribeAlCerrar(fs::path archivo) : archivo_(std::move(archivo)) {}
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::Close && !escrito_) {
      if (const auto* ventana = qobject_cast<const QWidget*>(objeto)) {
        std::ofstream(archivo_, std::ios::binary) << HuellaVentana(*ventana);
        escrito_ = true;
      }
    }
    return false;
  }

 private:
  fs::path archivo_;
  bool escrito_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vocalindorex-captura APPLICATION_FOLDER DESCRIPTION_FILE\n");
    return 2;
  }
  auto descripcion = std::make_unique<DescribeAlCerrar>(argv[2]);
  EntornoPrograma entorno;
  entorno.carpetas = std::make_unique<CarpetasConAplicacion>(argv[1]);
  entorno.arrancado = [&descripcion](TForm1&, QWidget& ventana) { ventana.installEventFilter(descripcion.get()); };
  // The whole command line: a start made again after the X display dropped the connection
  // runs this tool with its own arguments (Qt leaves those alone).
  return EjecutaVocalindorex(argc, argv, std::move(entorno));
}
