#pragma once
// The program as the benchmarks of the shell run it: one application for the whole process,
// and the controller with the real main window over a given data folder, made in the order
// the program makes them, with scripted prompts and desktop.

#include <QApplication>
#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "FabricaPlayer.h"
#include "GestorConfig.h"
#include "GestorIdiomas.h"
#include "Sistema.h"
#include "UnitKar.h"
#include "VentanaLyrics.h"
#include "falsos_programa.h"

namespace banco {

// The application lives to the end of the process and is never destroyed: Qt 6.4 crashes when
// a static application that showed a window is destroyed at exit.
inline void Aplicacion() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (QApplication::instance()) return;
  static int argc = 1;
  static char nombre[] = "vocalindorex-bench";
  static char* argv[] = {nombre, nullptr};
  static QApplication* aplicacion = new QApplication(argc, argv);
  (void)aplicacion;
}

// Everything the program makes up to its first window, in its order, over `datos` (which holds
// config.dat).
struct Programa {
  Programa(const std::filesystem::path& datos, TFabricaPlayer& fabrica)
      : sistema(std::make_unique<falsos::CarpetasFijas>(datos), 0), config(datos / "config.dat") {
    sistema.Inicializa();
    idiomas.LeeDeArchivo(VOCALINDOREX_IDIOMAS_DAT);
    config.LeeDeArchivo();
    idiomas.PonIdiomaActual(config.BuscaConfig("GEN", "KAR")->DameValor("IDI"));
    form = std::make_unique<TForm1>(sistema, idiomas, config, dialogos, escritorio, fabrica);
    if (!form->FormCreate()) return;
    ventana = std::make_unique<TForm2>(*form, idiomas, config, dialogos);
    form->PonVista(ventana.get());
    form->Inicializa();
    ventana->show();
    QCoreApplication::processEvents();
  }
  ~Programa() {
    if (form) form->Finaliza();
    if (form) form->PonVista(nullptr);
  }
  Programa(const Programa&) = delete;
  Programa& operator=(const Programa&) = delete;

  TSistema sistema;
  TGestorIdiomas idiomas;
  TGestorConfig config;
  falsos::DialogosGuion dialogos;
  falsos::EscritorioGrabado escritorio;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<TForm2> ventana;
};

// The shipped config.dat in `datos`, in English and on the fake factory's port (or on
// `puerto`; none: the program looks for the default one).
inline void PonConfiguracion(const std::filesystem::path& datos, const std::string& puerto = "Synth") {
  std::filesystem::copy_file(VOCALINDOREX_CONFIG_DAT, datos / "config.dat",
                             std::filesystem::copy_options::overwrite_existing);
  TGestorConfig config(datos / "config.dat");
  config.LeeDeArchivo();
  config.BuscaConfig("GEN", "KAR")->PonValor("IDI", "EN");
  config.BuscaConfig("GEN", "KAR")->PonValor("PDX", puerto);
  config.GuardaEnArchivo();
}

}  // namespace banco
