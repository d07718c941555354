#pragma once
// The controller in a test: a data folder of its own with the demo songs (one classification
// per language folder, plus "Favoritos"), the real language tables, a configuration, the
// scripted prompts and desktop, a fake player factory and a recording view. Tests of the
// controller, the installation and the library actions build on it.

#include <QApplication>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "AplicacionQt.h"
#include "Biblioteca.h"
#include "EscritorSmf.h"
#include "GestorConfig.h"
#include "GestorIdiomas.h"
#include "Sistema.h"
#include "SistemaCarpetas.h"
#include "UnitKar.h"
#include "falsos_dialogos.h"
#include "falsos_player.h"
#include "falsos_vista.h"

namespace falsos {

using prueba::AseguraAplicacion;

// The executable's folder is given; there is no documents folder, so the data folder is the
// same folder.
class CarpetasFijas final : public plataforma::CarpetasSistema {
 public:
  explicit CarpetasFijas(std::filesystem::path aplicacion) : aplicacion_(std::move(aplicacion)) {}
  std::filesystem::path CarpetaEjecutable() const override { return aplicacion_; }
  std::optional<std::filesystem::path> CarpetaDocumentos() const override { return std::nullopt; }
  void PonDirectorioActual(const std::filesystem::path&) override {}

 private:
  std::filesystem::path aplicacion_;
};

// Copies three demo songs into <carpeta>/canciones, each in its own language's folder, and all
// three into "EN" too, with one more copy named "A Twinkle.kar" there, so that in file-name
// mode "EN" holds two songs under "A", one under "F" and one under "T". Makes the other
// classification folders and "Fondos".
inline void SiembraCanciones(const std::filesystem::path& carpeta) {
  namespace fs = std::filesystem;
  const fs::path canciones = carpeta / "canciones";
  for (const char* c : {"ES", "EN", "NL", "FR", "IT", "DE", "PT", "HU", "Favoritos"})
    fs::create_directories(canciones / c);
  fs::create_directories(carpeta / "Fondos");
  const fs::path demo = VOCALINDOREX_CANCIONES_DEMO;
  for (const char* cancion :
       {"DE/Alle meine Entchen.kar", "FR/Frere Jacques.kar", "EN/Twinkle Twinkle Little Star.kar"}) {
    const fs::path origen = demo / cancion;
    fs::copy_file(origen, canciones / cancion, fs::copy_options::overwrite_existing);
    fs::copy_file(origen, canciones / "EN" / origen.filename(), fs::copy_options::overwrite_existing);
  }
  fs::copy_file(demo / "EN" / "Twinkle Twinkle Little Star.kar", canciones / "EN" / "A Twinkle.kar",
                fs::copy_options::overwrite_existing);
}

struct EntornoControlador {
  explicit EntornoControlador(bool conCanciones = true, std::string idioma = "EN") {
    if (conCanciones) SiembraCanciones(carpeta.ruta());
    sistema.Inicializa();
    idiomas.LeeDeArchivo(VOCALINDOREX_IDIOMAS_DAT);
    idiomas.PonIdiomaActual(idioma);
    // Songs by file name, on the fake factory's synthesizer port.
    auto& kar = config.AgregaConfig("GEN", "KAR");
    kar.PonValor("IDI", idioma);
    kar.PonValor("PDX", "Synth");
    kar.PonValor("STR", "1");
  }
  ~EntornoControlador() {
    if (form) form->Finaliza();
    form.reset();
  }
  EntornoControlador(const EntornoControlador&) = delete;
  EntornoControlador& operator=(const EntornoControlador&) = delete;

  // The controller's set-up; false when it ended the program.
  bool CreaControlador() {
    form = std::make_unique<TForm1>(sistema, idiomas, config, dialogos, escritorio,
                                    otraFabrica != nullptr ? *otraFabrica : fabrica);
    if (archivos) form->PonArchivos(std::move(archivos));
    return form->FormCreate();
  }
  // Set-up, the library rebuilt from the folder, the view, and the start-up completion (the
  // first song of the current language's classification is loaded).
  bool Arranca() {
    if (!CreaControlador()) return false;
    form->Repositorio()->Regenera();
    form->PonVista(&vista);
    form->Inicializa();
    return true;
  }
  FalsoPlayer& player() { return *fabrica.ultimo; }
  std::string Carpeta() const { return carpeta.ruta().string() + "/"; }

  // Before any widget.
  struct Aplicacion {
    Aplicacion() { AseguraAplicacion(); }
  } aplicacion;
  prueba::CarpetaTemporal carpeta;
  TSistema sistema{std::make_unique<CarpetasFijas>(carpeta.ruta()), 0};
  TGestorIdiomas idiomas;
  TGestorConfig config{carpeta / "config.dat"};
  DialogosGuion dialogos;
  EscritorioGrabado escritorio;
  FalsaFabricaPlayer fabrica;
  // When set, the controller makes its player here instead (the real one, for instance).
  TFabricaPlayer* otraFabrica = nullptr;
  // When set, the library is made on this file system (one that fails where a test says).
  std::unique_ptr<plataforma::ArchivosSistema> archivos;
  VistaGrabada vista;
  std::unique_ptr<TForm1> form;
};

}  // namespace falsos
