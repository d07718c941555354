#pragma once
// What the installation and library-action tests share: songs written in code, a folder of
// the user's own files outside the data folder, ZIP archives made with the zip tool, and the
// results window caught while it is shown modally.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Config.h"
#include "DialogoResultados.h"
#include "GestorConfig.h"
#include "EscritorSmf.h"
#include "TClasificacion.h"
#include "UnitRepositorio.h"
#include "falsos_programa.h"

namespace instalacion_prueba {

namespace fs = std::filesystem;

// Files dropped on the window as it hands them to the controller: with the classification it
// shows (none when it shows none).
inline void SueltaEnLaMostrada(TForm1& f, const std::vector<std::string>& rutas) {
  const TClasificacion* mostrada = f.ClasificacionSeleccionada();
  f.InstalaArchivosSoltados(rutas, mostrada != nullptr ? mostrada->Nombre : std::string());
}

// A karaoke song with the title and artist tags; `notas` note-ons make songs with equal texts
// differ.
inline prueba::Bytes CancionKar(const std::string& titulo, int notas = 4,
                                const std::string& artista = "Someone", int silabas = 20) {
  prueba::PistaSmf tempo;
  tempo.tempo(0, 500000).fin();
  prueba::PistaSmf letra;
  letra.nombre(0, "Words").texto(0, "@T" + titulo).texto(0, "@T" + artista);
  for (int i = 0; i < silabas; ++i) letra.letra(10, i % 5 == 0 ? "/la " : "la ");
  for (int i = 0; i < notas; ++i) letra.notaOn(5, 0, 60).notaOff(5, 0, 60);
  letra.fin();
  prueba::EscritorSmf smf;
  smf.cabecera(1, 2, 96).pista(tempo).pista(letra);
  return smf.datos();
}

// A song without lyrics.
inline prueba::Bytes CancionSinLetra() {
  prueba::PistaSmf pista;
  pista.tempo(0, 500000).programa(0, 0, 5).notaOn(5, 0, 60).notaOff(5, 0, 60).fin();
  prueba::EscritorSmf smf;
  smf.cabecera(0, 1, 96).pista(pista);
  return smf.datos();
}

// Runs the zip tool in `carpeta` with these arguments; true when it succeeded.
inline bool Zip(const fs::path& carpeta, const QStringList& argumentos) {
  QProcess zip;
  zip.setWorkingDirectory(QString::fromStdString(carpeta.string()));
  zip.setStandardInputFile(QProcess::nullDevice());
  zip.start(QStringLiteral("zip"), argumentos);
  return zip.waitForFinished(30000) && zip.exitStatus() == QProcess::NormalExit &&
         zip.exitCode() == 0;
}

// Zeros added to a file up to `tamano` bytes, taking no room on the disk.
inline void Alarga(const fs::path& ruta, std::uintmax_t tamano) {
  std::error_code ec;
  fs::resize_file(ruta, tamano, ec);
  EXPECT_FALSE(ec) << ruta;
}

// A zip archive of these files of `carpeta`, under a name the zip tool would not take as is.
inline fs::path ZipLlamado(const fs::path& carpeta, const std::string& nombre, const QStringList& archivos) {
  const fs::path ruta = carpeta / nombre;
  EXPECT_TRUE(Zip(carpeta, QStringList{"-q", "sencillo.zip"} + archivos));
  fs::rename(carpeta / "sencillo.zip", ruta);
  return ruta;
}

// An unzip that begins, then works for 20 s unless stopped, then leaves `marca`.
inline fs::path UnzipLento(const fs::path& carpeta, const fs::path& marca) {
  const fs::path lento = carpeta / "unzip-lento";
  std::ofstream(lento) << "#!/bin/sh\nfor a; do d=$a; done\ntouch \"$d/empezado.kar\"\nsleep 20\ntouch \""
                       << marca.string() << "\"\n";
  fs::permissions(lento, fs::perms::owner_all);
  return lento;
}

// Lets events run until the condition holds (at most 20 s); whether it held.
inline bool EsperaHasta(const std::function<bool()>& condicion) {
  QElapsedTimer reloj;
  reloj.start();
  while (!condicion() && reloj.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condicion();
}

// What one shown results window held.
struct Resultados {
  std::string titulo;
  std::vector<std::string> lineas;
};

// Closes every results window as soon as it is shown, keeping what it held.
class CapturaResultados {
 public:
  CapturaResultados() {
    reloj_.setInterval(5);
    QObject::connect(&reloj_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = dynamic_cast<TDialogoResultados*>(w);
        if (d == nullptr || !d->isVisible()) continue;
        mostradas.push_back({d->windowTitle().toStdString(), d->Lineas()});
        d->done(0);
      }
    });
    reloj_.start();
  }
  std::vector<Resultados> mostradas;

 private:
  QTimer reloj_;
};

// Runs `accion` on the first visible top-level widget of type T, once, while a modal loop
// shows it.
template <class T>
class AlMostrarse {
 public:
  explicit AlMostrarse(std::function<void(T&)> accion) : accion_(std::move(accion)) {
    reloj_.setInterval(5);
    QObject::connect(&reloj_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* t = dynamic_cast<T*>(w);
        if (t == nullptr || !t->isVisible()) continue;
        reloj_.stop();
        accion_(*t);
        return;
      }
    });
    reloj_.start();
  }

 private:
  std::function<void(T&)> accion_;
  QTimer reloj_;
};

// A regeneration dialog handed to the controller, closed unused the first time it opens;
// `aperturas` counts that.
struct RegeneracionCerrada {
  explicit RegeneracionCerrada(falsos::EntornoControlador& e)
      : dialogo(e.idiomas, *e.form->Repositorio(), e.dialogos, &e.vista.ventana) {
    TDialogosControlador d = e.form->Dialogos();
    d.frmRepositorio = &dialogo;
    e.form->PonDialogos(d);
  }
  TfrmRepositorio dialogo;
  int aperturas = 0;
  AlMostrarse<TfrmRepositorio> cierra{[this](TfrmRepositorio& r) {
    ++aperturas;
    r.reject();
  }};
};

// The entries of a folder whose name starts with `prefijo`.
inline std::vector<std::string> EntradasQueEmpiezan(const fs::path& carpeta,
                                                    const std::string& prefijo) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(carpeta))
    if (e.path().filename().string().starts_with(prefijo)) r.push_back(e.path().filename().string());
  return r;
}

// The controller started on its own data folder, with a second folder for the user's files.
class ConControlador : public ::testing::Test {
 public:
  // Songs show by title here, whatever the common set-up prefers.
  void SetUp() override {
    TConfig* kar = e.config.BuscaConfig("GEN", "KAR");
    (kar != nullptr ? *kar : e.config.AgregaConfig("GEN", "KAR")).PonValor("STR", "0");
    ASSERT_TRUE(e.Arranca());
  }

  TForm1& f() { return *e.form; }
  fs::path Datos() const { return e.carpeta.ruta(); }
  fs::path Canciones(const std::string& clasificacion) const {
    return Datos() / "canciones" / clasificacion;
  }
  // A file of the user's, outside the data folder.
  std::string Usuario(const std::string& nombre, const prueba::Bytes& datos) {
    const fs::path ruta = usuario.ruta() / nombre;
    fs::create_directories(ruta.parent_path());
    prueba::guardaBytes(ruta, datos);
    return ruta.string();
  }
  // Selects the classification whose folder is `carpeta`, as the user would.
  void EligeClasificacion(const std::string& carpeta) {
    QComboBox& combo = *e.vista.cboClasificacion();
    const int i = combo.findData(QString::fromStdString(carpeta), TForm1::kRolDato);
    ASSERT_GE(i, 0) << carpeta;
    combo.setCurrentIndex(i);
    f().CambiaClasificacion();
  }
  std::vector<std::string> Titulos() {
    std::vector<std::string> r;
    for (int i = 0; i < e.vista.cboTitulos()->count(); ++i)
      r.push_back(e.vista.cboTitulos()->itemText(i).toStdString());
    return r;
  }
  std::string Texto(const char* codigo) { return e.idiomas.DameTexto(codigo); }

  falsos::EntornoControlador e;
  prueba::CarpetaTemporal usuario;
};

}  // namespace instalacion_prueba
