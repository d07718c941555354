// The program's whole start-up and shutdown in this process, with the prompts, the desktop and
// the player replaced: the main window comes up with the controller complete, and its close
// ends the event loop after the configuration is written.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string_view>

#include "ArchivosSistema.h"
#include "Biblioteca.h"
#include "DirectMusicX.h"
#include "FabricaPlayer.h"
#include "KaraokePlayer.h"
#include "InstanciaUnica.h"
#include "Programa.h"
#include "Compuerta.h"
#include "SalidaAudioContada.h"
#include "falsos_programa.h"
#include "qt/LocaleIdioma.h"
#include "sonido/ObreroAudio.h"
#include "sonido/SalidaAudioSdl.h"
#include "sonido/SalidaAudioVigilada.h"
#include "sonido/SalidaMidi.h"
#include "sonido/SintetizadorFluid.h"

namespace {

namespace fs = std::filesystem;

class ProgramaEnProceso : public ::testing::Test {
 protected:
  void SetUp() override {
    falsos::AseguraAplicacion();
    falsos::SiembraCanciones(carpeta.ruta());
    fs::create_directories(carpeta / "run");
    fs::copy_file(VOCALINDOREX_IDIOMAS_DAT, carpeta / "idiomas.dat");
    // A configuration with the language chosen, so no chooser opens.
    TGestorConfig config(carpeta / "config.dat");
    auto& kar = config.AgregaConfig("GEN", "KAR");
    kar.PonValor("IDI", "EN");
    kar.PonValor("STR", "1");
    config.GuardaEnArchivo();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr) runtimeAnterior = runtime;
    setenv("XDG_RUNTIME_DIR", (carpeta / "run").c_str(), 1);
  }
  void TearDown() override {
    if (runtimeAnterior) setenv("XDG_RUNTIME_DIR", runtimeAnterior->c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }
  EntornoPrograma Entorno() {
    EntornoPrograma entorno;
    entorno.dialogos = &dialogos;
    entorno.escritorio = &escritorio;
    entorno.fabrica = &fabrica;
    entorno.carpetas = std::make_unique<falsos::CarpetasFijas>(carpeta.ruta());
    return entorno;
  }
  int Ejecuta(EntornoPrograma entorno) {
    static char nombre[] = "vocalindorex";
    char* argv[] = {nombre, nullptr};
    return EjecutaVocalindorex(1, argv, std::move(entorno));
  }
  // Runs the program when it must end before its window shows, with this exit status;
  // returns standard error.
  std::string EjecutaSinVentana(int estado, EntornoPrograma entorno) {
    bool arrancado = false;
    entorno.arrancado = [&](TForm1&, QWidget&) { arrancado = true; };
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ejecuta(std::move(entorno)), estado);
    std::string errores = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(arrancado);
    return errores;
  }
  // A library index of the seeded songs, so the window starts on one.
  void IndexaCanciones() {
    TBiblioteca biblioteca(carpeta.ruta().string() + "/");
    ASSERT_TRUE(biblioteca.Repositorio.Regenera());
    ASSERT_TRUE(biblioteca.Repositorio.Guarda(true));
  }
  static std::time_t FechaDe(const fs::path& archivo) {
    struct stat estado {};
    return ::stat(archivo.c_str(), &estado) == 0 ? estado.st_mtime : 0;
  }
  // Starts the program on this library file system (null: the real one), lets `mira` see the
  // controller once it is up, and closes the window; standard error.
  std::string ArrancaYCierra(const std::function<void(TForm1&)>& mira = {},
                             std::unique_ptr<plataforma::ArchivosSistema> archivos = nullptr,
                             int estado = kSalidaBien) {
    auto entorno = Entorno();
    entorno.archivosBiblioteca = std::move(archivos);
    entorno.arrancado = [&](TForm1& controlador, QWidget& ventana) {
      if (mira) mira(controlador);
      QMetaObject::invokeMethod(&ventana, &QWidget::close, Qt::QueuedConnection);
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ejecuta(std::move(entorno)), estado);
    return testing::internal::GetCapturedStderr();
  }
  // The key and the user's own title of the song of this file, as the library holds them.
  static std::string Valores(const TRepositorio& repositorio, const fs::path& archivo) {
    for (const auto& c : repositorio.Clasificaciones)
      for (const auto& a : c->Archivos)
        if (a->RutaArchivo() == archivo) return std::to_string(a->Transposicion) + " " + a->TituloUsuario;
    return "<none>";
  }
  // Gives that song a key and a title of the user's own, as the window does, and saves.
  void CambiaValores(const fs::path& archivo, int tono, const std::string& titulo) {
    TBiblioteca biblioteca(carpeta.ruta().string() + "/");
    ASSERT_TRUE(biblioteca.Repositorio.Carga());
    for (const auto& c : biblioteca.Repositorio.Clasificaciones)
      for (const auto& a : c->Archivos)
        if (a->RutaArchivo() == archivo) {
          a->Transposicion = tono;
          a->TituloUsuario = titulo;
          a->ComponeEtiquetas();
        }
    ASSERT_TRUE(biblioteca.Repositorio.Guarda(true));
  }
  static std::string Lee(const fs::path& archivo) {
    std::ifstream f(archivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }

  prueba::CarpetaTemporal carpeta;
  falsos::DialogosGuion dialogos;
  falsos::EscritorioGrabado escritorio;
  falsos::FalsaFabricaPlayer fabrica;
  std::optional<std::string> runtimeAnterior;
};

TEST_F(ProgramaEnProceso, StartsWithTheWindowShownAndEndsWhenItIsClosed) {
  bool visto = false;
  auto entorno = Entorno();
  entorno.arrancado = [&](TForm1& controlador, QWidget& ventana) {
    visto = true;
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(ventana.objectName().toStdString(), "Form2");
    EXPECT_NE(controlador.Player(), nullptr);
    EXPECT_EQ(controlador.Vista()->Ventana(), &ventana);
    EXPECT_NE(controlador.Dialogos().frmDirectX, nullptr);
    EXPECT_NE(controlador.Dialogos().AboutBox, nullptr);
    EXPECT_EQ(controlador.NombrePuertoMidi(), "Synth");
    QMetaObject::invokeMethod(&ventana, &QWidget::close, Qt::QueuedConnection);
  };
  EXPECT_EQ(Ejecuta(std::move(entorno)), 0);
  EXPECT_TRUE(visto);
  // The probed port was written at the end.
  EXPECT_NE(Lee(carpeta / "config.dat").find("Synth"), std::string::npos);
  EXPECT_TRUE(dialogos.mensajes.empty());
}

// A close that leaves the settings unwritten, the user having given up on trying again, ends
// with a status of its own instead of the one for a clean close.
TEST_F(ProgramaEnProceso, ACloseThatCouldNotWriteTheSettingsEndsWithItsStatus) {
  auto entorno = Entorno();
  entorno.arrancado = [&](TForm1&, QWidget& ventana) {
    fs::remove(carpeta / "config.dat");
    fs::create_directories(carpeta / "config.dat" / "x");
    QMetaObject::invokeMethod(&ventana, &QWidget::close, Qt::QueuedConnection);
  };
  dialogos.respuestaMensaje = plataforma::kIdNo;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Ejecuta(std::move(entorno)), kSalidaSinGuardar);
  const std::string errores = testing::internal::GetCapturedStderr();
  EXPECT_NE(errores.find("config.dat"), std::string::npos) << errores;
  EXPECT_FALSE(dialogos.mensajes.empty());
}

// The window closed while a play starts: the shutdown runs once the start is over, and its boxes
// show and wait for the user like any other (a box opened with a quit pending would return at
// once, as if answered No).
TEST_F(ProgramaEnProceso, AWindowClosedDuringAPlayStartShowsTheShutdownsBoxesAndWaits) {
  ASSERT_NO_FATAL_FAILURE(IndexaCanciones());
  const fs::path toma = carpeta / "toma.wav";
  const struct {
    const char* caso;
    std::function<void(QWidget& ventana)> prepara;
    std::string caja;  // in the first box
  } casos[] = {
      {"settings that cannot be written",
       [&](QWidget&) {
         fs::remove(carpeta / "config.dat");
         fs::create_directories(carpeta / "config.dat" / "x");
         // The user frees the way, then answers "try again".
         dialogos.respuestasMensaje.push_back(plataforma::kIdYes);
       },
       "config.dat"},
      {"a take that cannot be saved",
       [&](QWidget& ventana) {
         fabrica.ultimo->guardaBien = false;
         dialogos.archivosGuardar.push_back(toma.string());
         ventana.findChild<QAbstractButton*>(QStringLiteral("sbSaveWAV"))->click();
       },
       toma.string()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    dialogos.mensajes.clear();
    auto entorno = Entorno();
    entorno.arrancado = [&](TForm1& controlador, QWidget& ventana) {
      ASSERT_NE(controlador.Cancion(), nullptr);
      c.prepara(ventana);
      fabrica.ultimo->dentroDeAbreCancion = [&ventana] { ventana.close(); };
      QTimer::singleShot(0, ventana.findChild<QAbstractButton*>(QStringLiteral("sbPlayCancion")),
                         &QAbstractButton::click);
    };
    std::optional<int> esperada;
    dialogos.dentroDeMensaje = [&] {
      // What a box's own loop does: run until the user answers.
      QEventLoop bucle;
      QTimer::singleShot(50, &bucle, [&bucle] { bucle.exit(1); });
      esperada = bucle.exec();
      fs::remove_all(carpeta / "config.dat");
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ejecuta(std::move(entorno)), kSalidaBien);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_NE(dialogos.mensajes[0].texto.find(c.caja), std::string::npos) << dialogos.mensajes[0].texto;
    EXPECT_EQ(esperada, 1);
    EXPECT_NE(Lee(carpeta / "config.dat").find("Synth"), std::string::npos);
  }
}

// SIGTERM closes the main window as the user would, also while a dialog is open on top.
TEST_F(ProgramaEnProceso, SigtermClosesCleanlyEvenWithADialogOpen) {
  bool dialogoTerminado = false;
  auto entorno = Entorno();
  entorno.arrancado = [&](TForm1&, QWidget& ventana) {
    QTimer::singleShot(0, &ventana, [&] {
      QDialog dialogo(&ventana);
      QTimer::singleShot(100, [] { std::raise(SIGTERM); });
      dialogo.exec();
      dialogoTerminado = true;
    });
  };
  EXPECT_EQ(Ejecuta(std::move(entorno)), 0);
  EXPECT_TRUE(dialogoTerminado);
  EXPECT_NE(Lee(carpeta / "config.dat").find("Synth"), std::string::npos);
}

// The user's folders with the documents folder elsewhere: the data folder is
// <documentos>/Vocalindorex.
class CarpetasConDocumentos final : public plataforma::CarpetasSistema {
 public:
  CarpetasConDocumentos(fs::path aplicacion, fs::path documentos)
      : aplicacion_(std::move(aplicacion)), documentos_(std::move(documentos)) {}
  fs::path CarpetaEjecutable() const override { return aplicacion_; }
  std::optional<fs::path> CarpetaDocumentos() const override { return documentos_; }
  void PonDirectorioActual(const fs::path&) override {}

 private:
  fs::path aplicacion_, documentos_;
};

// Every start that ends without a window ends with its own status, says why on standard error
// and, but for another instance on the same library, in a box; none writes anything.
TEST_F(ProgramaEnProceso, AStartThatEndsWithoutAWindowEndsWithItsStatusAndReason) {
  std::optional<plataforma::InstanciaUnica> otra;
  const struct {
    const char* caso;
    std::function<void(EntornoPrograma&)> prepara;
    int estado;
    std::string caja;  // how the box begins; empty: no box
    std::string error;  // in standard error
  } casos[] = {
      {"another instance on this library",
       [&](EntornoPrograma&) {
         otra.emplace(carpeta.ruta());
         ASSERT_TRUE(otra->Primera());
       },
       kSalidaBien, "", "already running"},
      {"no data folder",
       [&](EntornoPrograma& e) {
         e.carpetas = std::make_unique<CarpetasConDocumentos>(carpeta.ruta(), carpeta / "documentos");
       },
       kSalidaBloqueo, "The program cannot start because it could not lock its data folder (",
       (carpeta / "documentos" / "Vocalindorex").string() + " does not exist"},
      {"a read-only data folder",
       [&](EntornoPrograma&) {
         fs::permissions(carpeta.ruta(), fs::perms::owner_write, fs::perm_options::remove);
       },
       kSalidaBloqueo, "The program cannot start because it could not lock its data folder (",
       carpeta.ruta().string() + " cannot be written"},
      {"no language tables", [&](EntornoPrograma&) { fs::remove(carpeta / "idiomas.dat"); }, kSalidaIdiomas,
       "The program cannot start because its language tables could not be read (", "idiomas.dat"},
      {"language tables cut short",
       [&](EntornoPrograma&) { fs::resize_file(carpeta / "idiomas.dat", fs::file_size(carpeta / "idiomas.dat") / 2); },
       kSalidaIdiomas, "The program cannot start because its language tables could not be read (",
       "idiomas.dat: the file is damaged"},
      {"garbled language tables",
       [&](EntornoPrograma&) {
         std::fstream f(carpeta / "idiomas.dat", std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(40);
         f.write("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);
       },
       kSalidaIdiomas, "The program cannot start because its language tables could not be read (",
       "idiomas.dat: the file is damaged"},
      {"no player", [&](EntornoPrograma&) { fabrica.sondeo = TFabricaPlayer::Sondeo::SinPuertos; },
       kSalidaReproductor, "Error DirectX: No hay puertos.", ""},
  };
  const std::string configAntes = Lee(carpeta / "config.dat");
  const fs::path idiomas = carpeta / "idiomas.dat";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The superuser writes anywhere.
    if (std::string_view(c.caso) == "a read-only data folder" && ::geteuid() == 0) continue;
    dialogos.mensajes.clear();
    fabrica.sondeo = TFabricaPlayer::Sondeo::Bien;
    auto entorno = Entorno();
    c.prepara(entorno);
    const std::string errores = EjecutaSinVentana(c.estado, std::move(entorno));
    EXPECT_NE(errores.find(c.error), std::string::npos) << errores;
    if (c.caja.empty()) {
      EXPECT_TRUE(dialogos.mensajes.empty());
    } else {
      ASSERT_EQ(dialogos.mensajes.size(), 1u);
      EXPECT_EQ(dialogos.mensajes[0].texto.rfind(c.caja, 0), 0u) << dialogos.mensajes[0].texto;
    }
    fs::permissions(carpeta.ruta(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(Lee(carpeta / "config.dat"), configAntes);
    otra.reset();
    fs::copy_file(VOCALINDOREX_IDIOMAS_DAT, idiomas, fs::copy_options::overwrite_existing);
  }
}

// The lock belongs to the library: it is the data folder's, whatever the environment says and
// whatever an earlier version's lock file has become (a link, a file the user cannot write, as
// one a start by the superuser leaves), and is held while the program runs.
TEST_F(ProgramaEnProceso, TheLockIsTakenOnTheDataFolderWhateverTheEnvironment) {
  setenv("XDG_RUNTIME_DIR", "/nonexistent/run", 1);
  setenv("XDG_CACHE_HOME", "/nonexistent/cache", 1);
  const fs::path viejo = carpeta / ".vocalindorex.lock";
  for (const bool enlace : {true, false}) {
    SCOPED_TRACE(enlace ? "a link" : "a file no one may write");
    fs::remove(viejo);
    if (enlace) {
      fs::create_symlink(viejo, viejo);
    } else {
      std::ofstream(viejo).put('x');
      fs::permissions(viejo, fs::perms::owner_read);
    }
    bool tomado = false;
    auto entorno = Entorno();
    entorno.arrancado = [&](TForm1&, QWidget& ventana) {
      tomado = plataforma::InstanciaUnica(carpeta.ruta()).OtraEnMarcha();
      QMetaObject::invokeMethod(&ventana, &QWidget::close, Qt::QueuedConnection);
    };
    EXPECT_EQ(Ejecuta(std::move(entorno)), kSalidaBien);
    EXPECT_TRUE(tomado);
  }
  unsetenv("XDG_CACHE_HOME");
}

// The count of display tries made again is kept out of the environment of every program the
// window starts.
TEST_F(ProgramaEnProceso, TheDisplayRetryCountIsNotPassedToTheProgramsTheWindowStarts) {
  setenv("VOCALINDOREX_REINTENTOS_PANTALLA", "2", 1);
  std::string visto;
  auto entorno = Entorno();
  entorno.arrancado = [&](TForm1&, QWidget& ventana) {
    QProcess hijo;
    hijo.start("/bin/sh", {"-c", "printf %s \"${VOCALINDOREX_REINTENTOS_PANTALLA-none}\""});
    hijo.waitForFinished(10000);
    visto = hijo.readAllStandardOutput().toStdString();
    QMetaObject::invokeMethod(&ventana, &QWidget::close, Qt::QueuedConnection);
  };
  EXPECT_EQ(Ejecuta(std::move(entorno)), kSalidaBien);
  unsetenv("VOCALINDOREX_REINTENTOS_PANTALLA");
  EXPECT_EQ(visto, "none");
}

// Records, for every box asked for, whether the splash screen was on show and what owned the
// box; the scripted prompts answer.
class DialogosVigilados final : public plataforma::Dialogos {
 public:
  explicit DialogosVigilados(plataforma::Dialogos& guion) : guion_(guion) {}
  struct Visto {
    bool splashVisible = false;
    bool conDueno = false;
  };
  std::vector<Visto> vistos;

  int Mensaje(QWidget* dueno, const std::string& texto, const std::string& titulo, unsigned banderas) override {
    Anota(dueno);
    return guion_.Mensaje(dueno, texto, titulo, banderas);
  }
  std::string PideTexto(QWidget* dueno, const std::string& titulo, const std::string& pregunta,
                        const std::string& porDefecto, bool* aceptado) override {
    Anota(dueno);
    return guion_.PideTexto(dueno, titulo, pregunta, porDefecto, aceptado);
  }
  std::vector<std::string> AbreArchivos(QWidget* dueno, const plataforma::PeticionArchivo& p) override {
    return guion_.AbreArchivos(dueno, p);
  }
  std::optional<std::string> GuardaArchivo(QWidget* dueno, const plataforma::PeticionArchivo& p) override {
    return guion_.GuardaArchivo(dueno, p);
  }
  std::optional<std::uint32_t> EligeColor(QWidget* dueno, std::uint32_t inicial) override {
    return guion_.EligeColor(dueno, inicial);
  }
  std::optional<plataforma::Fuente> EligeFuente(QWidget* dueno, const plataforma::Fuente& inicial) override {
    return guion_.EligeFuente(dueno, inicial);
  }

 private:
  void Anota(QWidget* dueno) {
    Visto visto;
    visto.conDueno = dueno != nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("SplashScreen") && w->isVisible()) visto.splashVisible = true;
    vistos.push_back(visto);
  }
  plataforma::Dialogos& guion_;
};

// The splash stays on top: a box asked for while it stands must find it hidden, or the box
// opens beneath it and the program looks hung.
TEST_F(ProgramaEnProceso, EveryStartUpBoxFindsTheSplashHiddenAndHasAnOwner) {
  const struct {
    const char* caso;
    TFabricaPlayer::Sondeo sondeo;
    bool motorBien;
    int respuesta;
  } casos[] = {
      {"no ports", TFabricaPlayer::Sondeo::SinPuertos, true, plataforma::kIdOk},
      {"engine does not start", TFabricaPlayer::Sondeo::ErrorInicio, true, plataforma::kIdOk},
      {"no synthesizer: the question", TFabricaPlayer::Sondeo::SinDirectX, true, plataforma::kIdNo},
      {"engine refused by the player", TFabricaPlayer::Sondeo::Bien, false, plataforma::kIdNo},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    fabrica.sondeo = c.sondeo;
    fabrica.motorBien = c.motorBien;
    dialogos.mensajes.clear();
    dialogos.respuestaMensaje = c.respuesta;
    DialogosVigilados vigilados(dialogos);
    auto entorno = Entorno();
    entorno.dialogos = &vigilados;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ejecuta(std::move(entorno)), kSalidaReproductor);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(vigilados.vistos.size(), 1u);
    EXPECT_FALSE(vigilados.vistos[0].splashVisible);
    EXPECT_TRUE(vigilados.vistos[0].conDueno);
  }
}

// The seed holds no language: while this stands the environment's is English (or the one
// given), so no chooser opens.
class IdiomaDelEntorno {
 public:
  explicit IdiomaDelEntorno(const char* local = "en_US.UTF-8")
      : antes_(std::getenv("LC_ALL") ? std::optional<std::string>(std::getenv("LC_ALL")) : std::nullopt) {
    setenv("LC_ALL", local, 1);
  }
  ~IdiomaDelEntorno() {
    if (antes_) setenv("LC_ALL", antes_->c_str(), 1);
    else unsetenv("LC_ALL");
  }
  IdiomaDelEntorno(const IdiomaDelEntorno&) = delete;
  IdiomaDelEntorno& operator=(const IdiomaDelEntorno&) = delete;

 private:
  std::optional<std::string> antes_;
};

// The system refusing one step of the lock with an error number, as it may refuse a user but
// never the superuser.
class BloqueoRehusado final : public plataforma::LlamadasBloqueo {
 public:
  enum class Paso { Abre, Escribe, Bloquea };
  BloqueoRehusado(Paso paso, int error) : paso_(paso), error_(error) {}
  int Abre(const fs::path& carpeta, int& descriptor) const override {
    if (paso_ != Paso::Abre) return LlamadasBloqueo::Abre(carpeta, descriptor);
    descriptor = -1;
    return error_;
  }
  int PermiteEscribir(const fs::path& carpeta) const override {
    return paso_ == Paso::Escribe ? error_ : LlamadasBloqueo::PermiteEscribir(carpeta);
  }
  int Bloquea(int descriptor) const override {
    return paso_ == Paso::Bloquea ? error_ : LlamadasBloqueo::Bloquea(descriptor);
  }

 private:
  Paso paso_;
  int error_;
};

// A lock not taken is told in the user's language, its reason and the system's cause too (but
// for a cause the program cannot name), before any settings are read; standard error keeps
// English.
TEST_F(ProgramaEnProceso, ALockNotTakenIsToldInTheUsersLanguage) {
  const fs::path documentos = carpeta / "documentos";
  const std::string datos = (documentos / "Vocalindorex").string();
  using P = BloqueoRehusado::Paso;
  const struct {
    const char* caso;
    std::optional<BloqueoRehusado> llamadas;  // none: the data folder does not exist
    std::string aleman, hungaro;  // the reason in the box
    std::string error;  // in standard error
  } casos[] = {
      {"no data folder", std::nullopt, "der Datenordner " + datos + " existiert nicht",
       "a(z) " + datos + " adatmappa nem létezik", "the data folder " + datos + " does not exist"},
      {"a read-only disk", BloqueoRehusado(P::Escribe, EROFS),
       "in den Datenordner " + datos +
           " kann nicht geschrieben werden: es liegt auf einem schreibgeschützten Datenträger",
       "a(z) " + datos + " adatmappába nem lehet írni: csak olvasható lemezen van",
       "the data folder " + datos + " cannot be written: it is on a read-only disk"},
      {"no permission to write", BloqueoRehusado(P::Escribe, EACCES),
       "in den Datenordner " + datos +
           " kann nicht geschrieben werden: Sie haben keine Berechtigung, diese Datei oder ihren Ordner zu schreiben",
       "a(z) " + datos + " adatmappába nem lehet írni: nincs jogosultsága írni azt a fájlt vagy a mappáját",
       "the data folder " + datos + " cannot be written: you have no permission to write that file or its folder"},
      {"no permission to read", BloqueoRehusado(P::Abre, EACCES),
       "der Datenordner " + datos +
           " kann nicht geöffnet werden: Sie haben keine Berechtigung, ihn zu lesen oder einen Ordner auf dem Weg "
           "dorthin zu öffnen",
       "a(z) " + datos +
           " adatmappa nem nyitható meg: nincs jogosultsága az olvasásához vagy egy útjába eső mappa megnyitásához",
       "the data folder " + datos +
           " cannot be opened: you have no permission to read it or to open a folder on its way"},
      {"too many open files", BloqueoRehusado(P::Abre, EMFILE),
       "der Datenordner " + datos + " kann nicht geöffnet werden: " + std::strerror(EMFILE),
       "a(z) " + datos + " adatmappa nem nyitható meg: " + std::strerror(EMFILE),
       "the data folder " + datos + " cannot be opened: " + std::strerror(EMFILE)},
      {"no locks left", BloqueoRehusado(P::Bloquea, ENOLCK),
       "der Datenordner " + datos + " kann nicht gesperrt werden: " + std::strerror(ENOLCK),
       "a(z) " + datos + " adatmappa nem zárolható: " + std::strerror(ENOLCK),
       "the data folder " + datos + " cannot be locked: " + std::strerror(ENOLCK)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    fs::remove_all(documentos);
    if (c.llamadas) fs::create_directories(datos);
    for (const bool aleman : {true, false}) {
      const IdiomaDelEntorno idioma(aleman ? "de_DE.UTF-8" : "hu_HU.UTF-8");
      dialogos.mensajes.clear();
      auto entorno = Entorno();
      entorno.carpetas = std::make_unique<CarpetasConDocumentos>(carpeta.ruta(), documentos);
      entorno.bloqueo = c.llamadas ? &*c.llamadas : nullptr;
      const std::string errores = EjecutaSinVentana(kSalidaBloqueo, std::move(entorno));
      EXPECT_NE(errores.find(c.error), std::string::npos) << errores;
      ASSERT_EQ(dialogos.mensajes.size(), 1u);
      EXPECT_EQ(dialogos.mensajes[0].texto,
                (aleman ? "Das Programm kann nicht starten, weil es seinen Datenordner nicht sperren konnte ("
                        : "A program nem tud elindulni, mert nem tudta zárolni az adatmappáját (") +
                    (aleman ? c.aleman : c.hungaro) + ").");
    }
  }
}

// A disk that refuses every write and copy with the system's error number given: by default
// one with no room.
class DiscoQueRechaza final : public plataforma::ArchivosSistemaReal {
 public:
  explicit DiscoQueRechaza(int error = ENOSPC) : error_(error) {}
  bool Escribe(const fs::path& ruta, const std::vector<std::uint8_t>&) override {
    AnotaFallo(error_, ruta);
    return false;
  }
  bool Copia(const fs::path&, const fs::path& destino) override {
    AnotaFallo(error_, destino);
    return false;
  }

 private:
  int error_;
};

// A folder in which no file can be given another name.
class SinNombresNuevos final : public plataforma::ArchivosSistemaReal {
 public:
  bool Enlaza(const fs::path&, const fs::path&) override { return false; }
  bool RenombraSinReemplazar(const fs::path&, const fs::path&) override { return false; }
};

// Nothing, or something that is no readable file, in config.dat's place: the program starts on
// the seeded settings and says so in a box; when they cannot be written, the box says why too,
// in the user's language.
TEST_F(ProgramaEnProceso, WithoutAReadableConfigurationTheProgramStartsOnTheSeedWithItsBox) {
  DiscoQueRechaza lleno;
  DiscoQueRechaza roto(EIO);
  SinNombresNuevos sinNombres;
  const fs::path config = carpeta / "config.dat";
  const std::string noEncontrado = "The settings file config.dat was not found.";
  const std::string danado = "The settings file config.dat was damaged.";
  const struct {
    const char* caso;
    std::function<void()> crea;
    std::string caja;
    plataforma::ArchivosSistema* archivos;
    std::string tambien;  // also in the box
    const char* local = "en_US.UTF-8";
  } casos[] = {
      {"missing", [] {}, noEncontrado, nullptr, ""},
      {"a folder", [&] { fs::create_directories(config / "dentro"); }, danado, nullptr, ""},
      {"a dangling link", [&] { fs::create_symlink(carpeta / "ninguno", config); }, danado, nullptr, ""},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(config.c_str(), 0600), 0); }, danado, nullptr, ""},
      {"missing, and a full disk", [] {}, noEncontrado, &lleno,
       "The initial settings could not be written to config.dat (the disk is full)."},
      {"missing, and a failing disk", [] {}, "Die Einstellungsdatei config.dat wurde nicht gefunden.", &roto,
       "Die Anfangseinstellungen konnten nicht in config.dat geschrieben werden (der Datenträger meldete einen "
       "Ein-/Ausgabefehler).",
       "de_DE.UTF-8"},
      {"missing, and a failing disk", [] {}, "A config.dat beállításfájl nem található.", &roto,
       "A kezdeti beállításokat nem sikerült a config.dat fájlba írni (a lemez be- és kimeneti hibát jelzett).",
       "hu_HU.UTF-8"},
      {"damaged, and it cannot be set aside", [&] { prueba::guardaBytes(config, {'T', 'P', 'F', '0', 1}); },
       "The settings file config.dat could not be read nor set aside (" + config.string(), &sinNombres, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.caso) + " " + c.local);
    const IdiomaDelEntorno idioma(c.local);
    for (const auto& e : fs::directory_iterator(carpeta.ruta()))
      if (e.path().filename().string().starts_with("config.dat")) fs::remove_all(e.path());
    c.crea();
    dialogos.mensajes.clear();
    bool arrancado = false;
    bool conSemilla = false;
    auto entorno = Entorno();
    entorno.semillaConfig = VOCALINDOREX_CONFIG_DAT;
    entorno.archivosConfig = c.archivos;
    entorno.arrancado = [&](TForm1&, QWidget& ventana) {
      arrancado = true;
      TGestorConfig enSuSitio(config);
      try {
        conSemilla = enSuSitio.LeeDeArchivo() && enSuSitio.BuscaConfig("VEN", "Vocalindorex") != nullptr;
      } catch (const EErrorFlujo&) {
        // Still the damaged file.
      }
      QMetaObject::invokeMethod(&ventana, &QWidget::close, Qt::QueuedConnection);
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ejecuta(std::move(entorno)), kSalidaBien);
    const std::string errores = testing::internal::GetCapturedStderr();
    EXPECT_NE(errores.find(config.string()), std::string::npos) << errores;
    EXPECT_TRUE(arrancado);
    // What could not be set aside is still there after the close, which says so.
    const bool intocable = c.archivos == &sinNombres;
    ASSERT_EQ(dialogos.mensajes.size(), intocable ? 2u : 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto.rfind(c.caja, 0), 0u) << dialogos.mensajes[0].texto;
    EXPECT_NE(dialogos.mensajes[0].texto.find(c.tambien), std::string::npos) << dialogos.mensajes[0].texto;
    EXPECT_EQ(conSemilla, c.archivos == nullptr);
    if (intocable) {
      EXPECT_NE(dialogos.mensajes[1].texto.find("kept as it is"), std::string::npos) << dialogos.mensajes[1].texto;
      EXPECT_EQ(Lee(config), std::string("TPF0\x01"));
    }
  }
}

// A damaged config.dat is set aside under a dated name, the box names it, and the program
// starts on the seeded settings; the library is left as it was.
TEST_F(ProgramaEnProceso, ADamagedConfigurationIsSetAsideAndTheSeedTakesItsPlace) {
  const std::string bueno = Lee(carpeta / "config.dat");
  const struct {
    const char* caso;
    std::string contenido;
  } casos[] = {
      {"empty", ""},
      {"signature only", "TPF0"},
      {"cut in the middle", bueno.substr(0, bueno.size() / 2)},
      {"last byte missing", bueno.substr(0, bueno.size() - 1)},
      {"garbage", "\x01\x7f garbage \xff\xfe"},
  };
  const IdiomaDelEntorno ingles;
  const auto biblioteca = [&] {
    std::vector<std::string> archivos;
    for (const auto& e : fs::recursive_directory_iterator(carpeta / "canciones"))
      archivos.push_back(e.path().string() + " " + (e.is_regular_file() ? Lee(e.path()) : std::string()));
    std::sort(archivos.begin(), archivos.end());
    return archivos;
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    for (const auto& e : fs::directory_iterator(carpeta.ruta()))
      if (e.path().filename().string().starts_with("config.dat.danado-")) fs::remove(e.path());
    {
      std::ofstream f(carpeta / "config.dat", std::ios::binary | std::ios::trunc);
      f << c.contenido;
    }
    const auto cancionesAntes = biblioteca();
    dialogos.mensajes.clear();
    DialogosVigilados vigilados(dialogos);
    std::string combinacion;
    bool igualBiblioteca = false;
    auto entorno = Entorno();
    entorno.dialogos = &vigilados;
    entorno.semillaConfig = VOCALINDOREX_CONFIG_DAT;
    entorno.arrancado = [&](TForm1&, QWidget& ventana) {
      combinacion = ventana.findChild<QLineEdit*>(QStringLiteral("ECombinacion"))->text().toStdString();
      igualBiblioteca = biblioteca() == cancionesAntes;
      QMetaObject::invokeMethod(&ventana, &QWidget::close, Qt::QueuedConnection);
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ejecuta(std::move(entorno)), 0);
    testing::internal::GetCapturedStderr();

    std::vector<fs::path> apartados;
    for (const auto& e : fs::directory_iterator(carpeta.ruta()))
      if (e.path().filename().string().starts_with("config.dat.danado-")) apartados.push_back(e.path());
    ASSERT_EQ(apartados.size(), 1u);
    EXPECT_EQ(Lee(apartados[0]), c.contenido);
    ASSERT_FALSE(dialogos.mensajes.empty());
    EXPECT_EQ(dialogos.mensajes[0].texto.rfind("The settings file config.dat was damaged.", 0), 0u)
        << dialogos.mensajes[0].texto;
    EXPECT_NE(dialogos.mensajes[0].texto.find(apartados[0].string()), std::string::npos) << dialogos.mensajes[0].texto;
    EXPECT_FALSE(vigilados.vistos[0].splashVisible);
    EXPECT_TRUE(vigilados.vistos[0].conDueno);
    EXPECT_EQ(combinacion, "Vocalindorex");
    EXPECT_TRUE(igualBiblioteca);
    // The file in place reads again.
    TGestorConfig releido(carpeta / "config.dat");
    EXPECT_TRUE(releido.LeeDeArchivo());
    EXPECT_NE(releido.BuscaConfig("VEN", "Vocalindorex"), nullptr);
  }
}

// An index that cannot be read, with no kept copy to read in its place, leaves the library to
// its folders: the start sets the damaged files aside, rebuilds the library from the folders,
// and says so, with what is lost; the next start reads the index it wrote and says nothing.
// No index at all is no damage: the songs come in without a word.
TEST_F(ProgramaEnProceso, AnIndexThatCannotBeReadIsRebuiltFromTheFoldersAndToldOnce) {
  const fs::path indice = carpeta / "repositorio.dat";
  const fs::path copia = carpeta / "canciones" / "repositorio.bak";
  const prueba::Bytes azar = {0x9C, 0x01, 0xF3, 'T', 'P', 0x00, 0x7F, 0xE2, 0x44, 0x10, 0xAB, 0x5D};
  const struct {
    const char* caso;
    bool indice, copia;  // random bytes in their place, else nothing
  } casos[] = {
      {"random bytes over the index, no kept copy", true, false},
      {"random bytes over the index and its kept copy", true, true},
      {"no index and no kept copy", false, false},
  };
  const auto apartados = [&] {
    std::vector<fs::path> r;
    for (const fs::path& lugar : {carpeta.ruta(), carpeta / "canciones"})
      for (const auto& e : fs::directory_iterator(lugar))
        if (e.path().filename().string().find(".danado-") != std::string::npos) r.push_back(e.path());
    std::sort(r.begin(), r.end());
    return r;
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    for (const auto& p : apartados()) fs::remove(p);
    fs::remove(indice);
    fs::remove(copia);
    if (c.indice) prueba::guardaBytes(indice, azar);
    if (c.copia) prueba::guardaBytes(copia, azar);
    for (int arranque = 0; arranque < 2; ++arranque) {
      SCOPED_TRACE(arranque);
      dialogos.mensajes.clear();
      DialogosVigilados vigilados(dialogos);
      std::size_t canciones = 0;
      int clasificaciones = 0;
      auto entorno = Entorno();
      entorno.dialogos = &vigilados;
      entorno.arrancado = [&](TForm1& controlador, QWidget& ventana) {
        canciones = controlador.Repositorio()->CuentaCanciones();
        clasificaciones = controlador.Vista()->cboClasificacion()->count();
        QMetaObject::invokeMethod(&ventana, &QWidget::close, Qt::QueuedConnection);
      };
      testing::internal::CaptureStderr();
      EXPECT_EQ(Ejecuta(std::move(entorno)), kSalidaBien);
      const std::string errores = testing::internal::GetCapturedStderr();
      EXPECT_GT(canciones, 0u);
      EXPECT_EQ(clasificaciones, 9);
      EXPECT_TRUE(fs::is_regular_file(indice));
      const bool caja = arranque == 0 && (c.indice || c.copia);
      if (!caja) {
        EXPECT_TRUE(dialogos.mensajes.empty());
        continue;
      }
      const auto aparte = apartados();
      ASSERT_EQ(aparte.size(), static_cast<std::size_t>(c.indice + c.copia));
      ASSERT_EQ(dialogos.mensajes.size(), 1u);
      const std::string& texto = dialogos.mensajes[0].texto;
      EXPECT_EQ(texto.rfind("The library index could not be read, and no readable kept copy of it was found. The "
                            "library has been rebuilt from its song folders: " +
                                std::to_string(canciones) + " songs. The song numbers and the settings kept for "
                                                            "each song",
                            0),
                0u)
          << texto;
      for (const auto& p : aparte) {
        EXPECT_EQ(Lee(p), std::string(azar.begin(), azar.end()));
        EXPECT_NE(errores.find(p.string()), std::string::npos) << errores;
        EXPECT_NE(texto.find("The damaged file has been set aside as " + p.string() + "."), std::string::npos) << texto;
      }
      EXPECT_EQ(dialogos.mensajes[0].banderas, plataforma::kMbIconWarning);
      EXPECT_FALSE(vigilados.vistos.at(0).splashVisible);
      EXPECT_TRUE(vigilados.vistos.at(0).conDueno);
    }
  }
}

// The kept copy is one save older, so a song installed by the last save is in its folder only.
// Read in place of an index that is damaged or was deleted, the copy is brought up to the
// folders: the start takes in the songs it does not name and says so, naming them, in a box
// and on standard error, with what it could not bring back; the next start says nothing.
TEST_F(ProgramaEnProceso, AnIndexRestoredFromItsCopyTakesInTheSongsTheCopyDoesNotNameAndSaysWhich) {
  const fs::path indice = carpeta / "repositorio.dat";
  const fs::path copia = carpeta / "canciones" / "repositorio.bak";
  const fs::path nueva = carpeta / "canciones" / "EN" / "Nueva.kar";
  const prueba::Bytes azar = {0x9C, 0x01, 0xF3, 'T', 'P', 0x00, 0x7F, 0xE2, 0x44, 0x10, 0xAB, 0x5D};
  const struct {
    const char* caso;
    bool danado;  // random bytes over the index, else the index deleted
    bool nueva;   // a song installed by the last save
  } casos[] = {
      {"random bytes over the index", true, true},
      {"the index deleted", false, true},
      {"random bytes over the index, the copy naming every song", true, false},
  };
  struct Arranque {
    std::size_t canciones = 0;
    std::string linea;  // the new song as the box lists it
    std::string errores;
  };
  const auto arranca = [&] {
    Arranque r;
    auto entorno = Entorno();
    entorno.arrancado = [&](TForm1& controlador, QWidget& ventana) {
      r.canciones = controlador.Repositorio()->CuentaCanciones();
      for (const auto& c : controlador.Repositorio()->Clasificaciones)
        for (const auto& a : c->Archivos)
          if (a->RutaArchivo() == nueva)
            r.linea = std::to_string(a->Numero) + "  Nueva  (" + c->DameNombreVisible() + ")";
      QMetaObject::invokeMethod(&ventana, &QWidget::close, Qt::QueuedConnection);
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ejecuta(std::move(entorno)), kSalidaBien);
    r.errores = testing::internal::GetCapturedStderr();
    return r;
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    fs::remove(indice);
    fs::remove(copia);
    fs::remove(nueva);
    const std::size_t antes = arranca().canciones;
    // The index as the last save found it, kept; then that save's song and the damage.
    fs::copy_file(indice, copia);
    fs::last_write_time(copia, fs::last_write_time(indice) - std::chrono::hours(30));
    const std::string perdido = "The changes made after the kept copy was saved, on " +
                                plataforma::FechaEnIdioma(FechaDe(copia), "EN") + ", could not be brought back";
    if (c.nueva) fs::copy_file(carpeta / "canciones" / "DE" / "Alle meine Entchen.kar", nueva);
    fs::remove(indice);
    if (c.danado) prueba::guardaBytes(indice, azar);

    dialogos.mensajes.clear();
    const Arranque primero = arranca();
    EXPECT_EQ(primero.canciones, antes + c.nueva);
    EXPECT_NE(primero.errores.find(indice.string() + (c.danado ? " could not be read" : " was not found") +
                                   "; it was restored from its kept copy " + copia.string()),
              std::string::npos)
        << primero.errores;
    EXPECT_EQ(primero.errores.find("; songs of the folders that the copy did not name were taken in: " + primero.linea) !=
                  std::string::npos,
              c.nueva)
        << primero.errores;
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    const std::string& texto = dialogos.mensajes[0].texto;
    const std::string restaurado = c.danado ? "The library index could not be read, so it has been restored"
                                            : "The library index was not found, so it has been restored";
    EXPECT_EQ(texto.rfind(restaurado + " from its kept copy, which is one save older. " + perdido, 0), 0u) << texto;
    EXPECT_EQ(texto.find("The damaged file has been set aside as ") != std::string::npos, c.danado) << texto;
    EXPECT_EQ(texto.find("\n\nSongs of the song folders that the copy did not name (installed or renamed after "
                         "it was saved), taken into the library with new numbers:\n" +
                         primero.linea) != std::string::npos,
              c.nueva)
        << texto;
    EXPECT_EQ(dialogos.mensajes[0].banderas, plataforma::kMbIconWarning);

    dialogos.mensajes.clear();
    const Arranque segundo = arranca();
    EXPECT_EQ(segundo.canciones, primero.canciones);
    EXPECT_TRUE(dialogos.mensajes.empty());
    EXPECT_EQ(segundo.errores.find("repositorio"), std::string::npos) << segundo.errores;
  }
}

// A key and a title of the user's own saved after the kept copy are lost with the index: the
// restore says so with the copy's date, and where the damaged index was set aside.
TEST_F(ProgramaEnProceso, ARestoreFromTheKeptCopySaysWhatItCouldNotBringBack) {
  const fs::path indice = carpeta / "repositorio.dat";
  const fs::path copia = carpeta / "canciones" / "repositorio.bak";
  const fs::path cancion = carpeta / "canciones" / "FR" / "Frere Jacques.kar";
  ArrancaYCierra();
  // The save the copy keeps, three days old.
  fs::last_write_time(indice, fs::last_write_time(indice) - std::chrono::hours(72));
  const std::time_t guardado = FechaDe(indice);
  CambiaValores(cancion, 3, "Mine");
  EXPECT_EQ(FechaDe(copia), guardado);
  prueba::guardaBytes(indice, {0x9C, 0x01, 0xF3, 'T', 'P', 0x00});

  dialogos.mensajes.clear();
  std::string valores;
  const std::string errores = ArrancaYCierra([&](TForm1& c) { valores = Valores(*c.Repositorio(), cancion); });
  EXPECT_EQ(valores, "0 ");
  std::vector<fs::path> apartados;
  for (const auto& e : fs::directory_iterator(carpeta.ruta()))
    if (e.path().filename().string().starts_with("repositorio.dat.danado-")) apartados.push_back(e.path());
  ASSERT_EQ(apartados.size(), 1u);
  const std::string fecha = plataforma::FechaEnIdioma(guardado, "EN");
  ASSERT_EQ(dialogos.mensajes.size(), 1u);
  EXPECT_EQ(dialogos.mensajes[0].texto,
            "The library index could not be read, so it has been restored from its kept copy, which is one save "
            "older. The changes made after the kept copy was saved, on " +
                fecha +
                ", could not be brought back: the settings of each song (your own titles, key, tempo, muted "
                "channels, voice tracks) and the song numbers are as they were then. The damaged file has been "
                "set aside as " +
                apartados[0].string() + ".");
  EXPECT_NE(errores.find("the changes made after it was saved, on " + fecha + ", could not be brought back"),
            std::string::npos)
      << errores;
}

// A start stopped dead (a kill, a power cut) after the damaged index was found but before the
// library brought up to its folders was written leaves nothing in the index's place that reads
// as whole: the next start restores again and tells it, with the songs the copy does not name.
// The box comes before that write, so a start cut short after it has told it too.
struct Corte {};
class CorteAlEscribirIndice final : public plataforma::ArchivosSistemaReal {
 public:
  bool Escribe(const fs::path& ruta, const std::vector<std::uint8_t>& datos) override {
    // The index is written beside itself as "repositorio.bak" first.
    if (ruta.filename() == "repositorio.bak") throw Corte{};
    return ArchivosSistemaReal::Escribe(ruta, datos);
  }
};

TEST_F(ProgramaEnProceso, AStartCutShortWhileRestoringTheIndexRestoresAndTellsAgain) {
  const fs::path indice = carpeta / "repositorio.dat";
  const fs::path nueva = carpeta / "canciones" / "EN" / "Nueva.kar";
  std::size_t antes = 0;
  ArrancaYCierra([&](TForm1& c) { antes = c.Repositorio()->CuentaCanciones(); });
  fs::copy_file(indice, carpeta / "canciones" / "repositorio.bak");
  fs::copy_file(carpeta / "canciones" / "DE" / "Alle meine Entchen.kar", nueva);
  const prueba::Bytes danado = {0x9C, 0x01, 0xF3, 'T', 'P', 0x00};
  prueba::guardaBytes(indice, danado);

  dialogos.mensajes.clear();
  std::string enLaCaja;
  dialogos.dentroDeMensaje = [&] { enLaCaja = Lee(indice); };
  auto entorno = Entorno();
  entorno.archivosBiblioteca = std::make_unique<CorteAlEscribirIndice>();
  testing::internal::CaptureStderr();
  EXPECT_THROW(Ejecuta(std::move(entorno)), Corte);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(prueba::leeBytes(indice), danado);
  ASSERT_EQ(dialogos.mensajes.size(), 1u);
  EXPECT_EQ(dialogos.mensajes[0].texto.rfind("The library index could not be read", 0), 0u) << dialogos.mensajes[0].texto;
  EXPECT_EQ(enLaCaja, std::string(danado.begin(), danado.end()));

  dialogos.mensajes.clear();

  std::size_t canciones = 0;
  std::string linea;
  const std::string errores = ArrancaYCierra([&](TForm1& c) {
    canciones = c.Repositorio()->CuentaCanciones();
    for (const auto& cl : c.Repositorio()->Clasificaciones)
      for (const auto& a : cl->Archivos)
        if (a->RutaArchivo() == nueva) linea = std::to_string(a->Numero) + "  Nueva  (" + cl->DameNombreVisible() + ")";
  });
  EXPECT_EQ(canciones, antes + 1);
  ASSERT_FALSE(linea.empty());
  EXPECT_NE(errores.find(indice.string() + " could not be read; it was restored from its kept copy"), std::string::npos)
      << errores;
  ASSERT_EQ(dialogos.mensajes.size(), 1u);
  const std::string& texto = dialogos.mensajes[0].texto;
  EXPECT_EQ(texto.rfind("The library index could not be read, so it has been restored from its kept copy", 0), 0u)
      << texto;
  EXPECT_NE(texto.find("taken into the library with new numbers:\n" + linea), std::string::npos) << texto;

  dialogos.mensajes.clear();
  EXPECT_EQ(ArrancaYCierra().find("repositorio"), std::string::npos);
  EXPECT_TRUE(dialogos.mensajes.empty());
}

// On a disk without room the kept copy is read where it lies, so every song keeps the values it
// holds; the index that cannot be written is told with its cause, the values wait for a save
// that gets through, and nothing without them takes the index's place meanwhile.
TEST_F(ProgramaEnProceso, OnAFullDiskARestoreKeepsEverySongsValuesAndTellsWhyTheIndexIsNotWritten) {
  const fs::path indice = carpeta / "repositorio.dat";
  const fs::path cancion = carpeta / "canciones" / "FR" / "Frere Jacques.kar";
  ArrancaYCierra();
  // Saved twice, so that the kept copy holds them too.
  CambiaValores(cancion, 3, "Mine");
  CambiaValores(cancion, 3, "Mine");
  const prueba::Bytes danado = {0x9C, 0x01, 0xF3, 'T', 'P', 0x00};
  prueba::guardaBytes(indice, danado);
  const std::string restaurado =
      "The library index could not be read, so it has been restored from its kept copy, which is one save older.";
  const std::string noEscrito = "The library index " + indice.string() + " could not be written (the disk is full).";

  dialogos.mensajes.clear();
  std::string valores;
  std::string errores = ArrancaYCierra([&](TForm1& c) { valores = Valores(*c.Repositorio(), cancion); },
                                       std::make_unique<DiscoQueRechaza>(), kSalidaSinGuardar);
  EXPECT_EQ(valores, "3 Mine");
  EXPECT_EQ(prueba::leeBytes(indice), danado);
  ASSERT_GE(dialogos.mensajes.size(), 2u);
  EXPECT_EQ(dialogos.mensajes[0].texto.rfind(restaurado, 0), 0u) << dialogos.mensajes[0].texto;
  EXPECT_EQ(dialogos.mensajes[1].texto.rfind(noEscrito + " The changes are kept", 0), 0u) << dialogos.mensajes[1].texto;
  EXPECT_NE(errores.find(indice.string() + " could not be written (the disk is full)"), std::string::npos) << errores;

  // Room again: the copy is read again, and the index written with every value.
  for (int arranque = 0; arranque < 2; ++arranque) {
    SCOPED_TRACE(arranque);
    dialogos.mensajes.clear();
    valores.clear();
    ArrancaYCierra([&](TForm1& c) { valores = Valores(*c.Repositorio(), cancion); });
    EXPECT_EQ(valores, "3 Mine");
    ASSERT_EQ(dialogos.mensajes.size(), arranque == 0 ? 1u : 0u);
    if (arranque == 0) {
      EXPECT_EQ(dialogos.mensajes[0].texto.rfind(restaurado, 0), 0u) << dialogos.mensajes[0].texto;
    }
  }
}

// An entry whose song file has gone (removed by hand, or by a delete that a kill cut short
// before the index was written) is named with its file where the user meets it: in the
// information line when start-up chooses it (too narrow for the sentence: that it cannot be
// played, why and its title take turns there, the sentence is in the tip), and in a box at Play.
TEST_F(ProgramaEnProceso, ASongWhoseFileIsGoneIsNamedWithItsFileWhenChosenAndAtPlay) {
  auto primero = Entorno();
  primero.arrancado = [](TForm1&, QWidget& ventana) {
    QMetaObject::invokeMethod(&ventana, &QWidget::close, Qt::QueuedConnection);
  };
  testing::internal::CaptureStderr();
  ASSERT_EQ(Ejecuta(std::move(primero)), kSalidaBien);
  testing::internal::GetCapturedStderr();
  // The first title of the user's classification, which start-up chooses.
  const fs::path ido = carpeta / "canciones" / "EN" / "A Twinkle.kar";
  ASSERT_TRUE(fs::remove(ido));

  std::string esperado;
  std::set<std::string> lineas;
  std::set<std::string> lineasEsperadas;
  std::string tip;
  auto entorno = Entorno();
  entorno.arrancado = [&](TForm1& controlador, QWidget& ventana) {
    QMetaObject::invokeMethod(&ventana, &QWidget::close, Qt::QueuedConnection);
    const TArchivoInst* archivo = controlador.ArchivoSeleccionado();
    ASSERT_NE(archivo, nullptr);
    EXPECT_EQ(archivo->RutaArchivo(), ido);
    const std::string numero = std::to_string(archivo->Numero);
    esperado = "The file of song " + numero + " \"A Twinkle\" is missing: " + ido.string();
    lineasEsperadas = {"Song " + numero + " cannot be played:", "the file no longer exists", "A Twinkle"};
    auto* info = ventana.findChild<QLabel*>(QStringLiteral("lblInfo"));
    ASSERT_NE(info, nullptr);
    for (std::size_t turno = 0; turno < lineasEsperadas.size(); ++turno) {
      lineas.insert(info->text().toStdString());
      controlador.tmrInfoTimer();
    }
    tip = info->toolTip().toStdString();
    ventana.findChild<QAbstractButton*>(QStringLiteral("sbPlayCancion"))->click();
  };
  dialogos.mensajes.clear();
  testing::internal::CaptureStderr();
  EXPECT_EQ(Ejecuta(std::move(entorno)), kSalidaBien);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(lineas, lineasEsperadas);
  EXPECT_EQ(tip, esperado);
  ASSERT_EQ(dialogos.mensajes.size(), 1u);
  EXPECT_EQ(dialogos.mensajes[0].texto, esperado);
  EXPECT_EQ(dialogos.mensajes[0].banderas, plataforma::kMbIconWarning);
}

// Start-up opens the sound output at most once before the window shows: on a sound server
// every further open and close of the device waits for it. The real player and engine, the
// device counted beneath its engine: a first start that looks for the default port, the
// synthesizer's port stored, and a stored port that is gone.
TEST_F(ProgramaEnProceso, StartUpOpensTheSoundOutputAtMostOnce) {
  if (plataforma::SintetizadorFluid().soundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string sinte = plataforma::SintetizadorFluid().listaPuertos().at(0).nombre;
  for (const std::string& pdx : {std::string(), sinte, std::string("Gone: 0")}) {
    SCOPED_TRACE(pdx);
    TGestorConfig config(carpeta / "config.dat");
    ASSERT_TRUE(config.LeeDeArchivo());
    config.BuscaConfig("GEN", "KAR")->PonValor("PDX", pdx);
    config.GuardaEnArchivo();
    auto aperturas = std::make_shared<int>(0);
    TFabricaPlayerDirectX real([aperturas] {
      std::vector<std::unique_ptr<plataforma::SalidaMidi>> salidas;
      for (const auto& f : plataforma::fabricasSalidaMidi()) salidas.push_back(f.crea());
      return std::make_unique<CDirectMusicX>(
          std::move(salidas), std::make_unique<prueba::SalidaAudioContada>(
                                  std::make_unique<plataforma::SalidaAudioSdl>(), aperturas));
    });
    int alMostrarse = -1;
    auto entorno = Entorno();
    entorno.fabrica = &real;
    entorno.arrancado = [&](TForm1& controlador, QWidget& ventana) {
      alMostrarse = *aperturas;
      EXPECT_TRUE(ventana.isVisible());
      EXPECT_EQ(controlador.NombrePuertoMidi(), sinte);
      QMetaObject::invokeMethod(&ventana, &QWidget::close, Qt::QueuedConnection);
    };
    EXPECT_EQ(Ejecuta(std::move(entorno)), 0);
    EXPECT_GE(alMostrarse, 0);  // the window showed
    EXPECT_LE(alMostrarse, 1);
    EXPECT_TRUE(dialogos.mensajes.empty());
  }
}

// SDL's device (dummy driver) whose opening or close the test holds, as on a sound server that
// takes the connection and never answers.
struct Retencion {
  prueba::Compuerta apertura, cierre;
  std::atomic<bool> cierreEmpezado{false};
  std::atomic<int> cerradas{0};
};

class SalidaRetenida final : public prueba::SalidaAudioDelegada {
 public:
  explicit SalidaRetenida(std::shared_ptr<Retencion> retencion)
      : SalidaAudioDelegada(std::make_unique<plataforma::SalidaAudioSdl>()), retencion_(std::move(retencion)) {}
  bool abre(plataforma::Renderizador& r) override {
    retencion_->apertura.pasa();
    return real().abre(r);
  }
  bool abrePausada(plataforma::Renderizador& r) override {
    retencion_->apertura.pasa();
    return real().abrePausada(r);
  }
  void cierra() override {
    if (!real().abierta()) return;
    retencion_->cierreEmpezado = true;
    retencion_->cierre.pasa();
    real().cierra();
    ++retencion_->cerradas;
  }

 private:
  std::shared_ptr<Retencion> retencion_;
};

// The real engine on the synthesizer, over output devices made by `dispositivo` and watched
// with short waits: `apertura` for an opening or a wake, a second for the rest.
TFabricaPlayerDirectX::FabricaMotor MotorVigilado(plataforma::SalidaAudioVigilada::Fabrica dispositivo,
                                                  std::chrono::milliseconds apertura) {
  return [dispositivo = std::move(dispositivo), apertura] {
    using namespace std::chrono_literals;
    std::vector<std::unique_ptr<plataforma::SalidaMidi>> salidas;
    salidas.push_back(std::make_unique<plataforma::SintetizadorFluid>());
    return std::make_unique<CDirectMusicX>(
        std::move(salidas), std::make_unique<plataforma::SalidaAudioVigilada>(
                                dispositivo, plataforma::SalidaAudioVigilada::Plazos{apertura, 1000ms, 1000ms}));
  };
}

// A sound server that does not answer holds neither start-up nor the end: an output device whose
// opening never returns gives, in its time, the start-up question with that reason; one whose
// close never returns still lets the window's close end the program.
TEST_F(ProgramaEnProceso, ASoundOutputThatDoesNotAnswerHoldsNeitherStartUpNorTheEnd) {
  if (plataforma::SintetizadorFluid().soundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  using namespace std::chrono_literals;
  for (const bool alAbrir : {true, false}) {
    SCOPED_TRACE(alAbrir ? "opening" : "close");
    auto retencion = std::make_shared<Retencion>();
    (alAbrir ? retencion->apertura : retencion->cierre).cierra();
    TFabricaPlayerDirectX real(
        MotorVigilado([retencion] { return std::make_unique<SalidaRetenida>(retencion); }, 2000ms));
    bool visto = false;
    auto entorno = Entorno();
    entorno.fabrica = &real;
    entorno.arrancado = [&](TForm1&, QWidget& ventana) {
      visto = true;
      QMetaObject::invokeMethod(&ventana, &QWidget::close, Qt::QueuedConnection);
    };
    dialogos.mensajes.clear();
    dialogos.respuestaMensaje = plataforma::kIdNo;
    testing::internal::CaptureStderr();
    const int estado = Ejecuta(std::move(entorno));
    const std::string errores = testing::internal::GetCapturedStderr();
    if (alAbrir) {
      EXPECT_EQ(estado, kSalidaReproductor) << errores;
      EXPECT_FALSE(visto);
      ASSERT_EQ(dialogos.mensajes.size(), 1u) << errores;
      EXPECT_NE(dialogos.mensajes[0].texto.find("(SDL: the sound server did not answer within 2 seconds)"),
                std::string::npos)
          << dialogos.mensajes[0].texto;
    } else {
      EXPECT_EQ(estado, kSalidaBien) << errores;
      EXPECT_TRUE(visto);
      EXPECT_TRUE(retencion->cierreEmpezado);
      EXPECT_EQ(retencion->cerradas, 0);  // still closing
      EXPECT_TRUE(dialogos.mensajes.empty());
    }
    retencion->apertura.abre();
    retencion->cierre.abre();
    EXPECT_TRUE(plataforma::ObreroAudio::EsperaLibre(plataforma::ObreroAudio::Reloj::now() + 20s));
    EXPECT_EQ(retencion->cerradas, 1);  // once it answers, closed by the worker on its own
  }
}

// SDL's device (dummy driver), at rest once the test says so, whose wake then waits until the
// test lets it: a sound server that stopped answering while the device rested. Meanwhile the
// user closes the window.
struct Reposo {
  prueba::Compuerta despertar;
  std::atomic<bool> dormida{false};
  std::atomic<bool> pareceDespierta{false};  // the server stopped while the device was awake
  std::atomic<QWidget*> ventana{nullptr};
};

class SalidaQueNoDespierta final : public prueba::SalidaAudioDelegada {
 public:
  explicit SalidaQueNoDespierta(std::shared_ptr<Reposo> reposo)
      : SalidaAudioDelegada(std::make_unique<plataforma::SalidaAudioSdl>()), reposo_(std::move(reposo)) {}
  bool cerradaEnReposo() const override {
    return (reposo_->dormida && !reposo_->pareceDespierta) || real().cerradaEnReposo();
  }
  bool reanuda() override {
    if (reposo_->dormida) {
      if (QWidget* ventana = reposo_->ventana) QMetaObject::invokeMethod(ventana, &QWidget::close, Qt::QueuedConnection);
      reposo_->despertar.pasa();
    }
    return real().reanuda();
  }

 private:
  std::shared_ptr<Reposo> reposo_;
};

// The window closed while a Play waits on a sound server that does not answer: the output's
// failure that arrives after the close is work the close overtook, and no box of it stands
// alone on the screen; the program ends. The shutdown's own question still shows. The same
// when Play itself waits (the device was awake), and with REC armed, whose take waits on the
// same server after the close was made.
TEST_F(ProgramaEnProceso, AWindowClosedWhileAPlayWaitsOnTheSoundServerEndsTheProgramWithoutItsBoxes) {
  if (plataforma::SintetizadorFluid().soundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  using namespace std::chrono_literals;
  ASSERT_NO_FATAL_FAILURE(IndexaCanciones());
  const auto armaToma = [&](QWidget& ventana) {
    dialogos.archivosGuardar.push_back((carpeta / "toma.wav").string());
    ventana.findChild<QAbstractButton*>(QStringLiteral("sbSaveWAV"))->click();
  };
  const struct {
    const char* caso;
    std::function<void(QWidget&)> prepara;
    bool despierta;  // the device was not resting: Play's own wake waits
    int estado;
    const char* caja;     // in the one box shown, or none
    const char* errores;  // also on standard error
  } casos[] = {
      {"a close that writes everything", [](QWidget&) {}, false, kSalidaBien, nullptr, ""},
      {"the device awake", [](QWidget&) {}, true, kSalidaBien, nullptr, ""},
      {"a take armed", armaToma, false, kSalidaBien, nullptr, "did not answer within 5 seconds"},
      {"settings that cannot be written",
       [&](QWidget&) {
         fs::remove(carpeta / "config.dat");
         fs::create_directories(carpeta / "config.dat" / "x");
       },
       false, kSalidaSinGuardar, "config.dat", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    auto reposo = std::make_shared<Reposo>();
    TFabricaPlayerDirectX real(
        MotorVigilado([reposo] { return std::make_unique<SalidaQueNoDespierta>(reposo); }, 1000ms));
    bool tocada = false;
    auto entorno = Entorno();
    entorno.fabrica = &real;
    entorno.arrancado = [&](TForm1& controlador, QWidget& ventana) {
      ASSERT_NE(controlador.Cancion(), nullptr);
      c.prepara(ventana);
      reposo->ventana = &ventana;
      reposo->despertar.cierra();
      reposo->pareceDespierta = c.despierta;
      reposo->dormida = true;
      QTimer::singleShot(0, &ventana, [&ventana, &tocada] {
        ventana.findChild<QAbstractButton*>(QStringLiteral("sbPlayCancion"))->click();
        tocada = true;
      });
    };
    dialogos.mensajes.clear();
    dialogos.respuestaMensaje = plataforma::kIdNo;
    testing::internal::CaptureStderr();
    const int estado = Ejecuta(std::move(entorno));
    const std::string errores = testing::internal::GetCapturedStderr();
    EXPECT_EQ(estado, c.estado) << errores;
    EXPECT_TRUE(tocada);
    if (c.caja == nullptr) {
      EXPECT_TRUE(dialogos.mensajes.empty()) << dialogos.mensajes.front().texto;
    } else {
      ASSERT_EQ(dialogos.mensajes.size(), 1u) << errores;
      EXPECT_NE(dialogos.mensajes[0].texto.find(c.caja), std::string::npos) << dialogos.mensajes[0].texto;
    }
    // What the box would have said reaches standard error.
    EXPECT_NE(errores.find("the sound server did not answer within 1 seconds"), std::string::npos) << errores;
    EXPECT_NE(errores.find(c.errores), std::string::npos) << errores;
    reposo->despertar.abre();
    EXPECT_TRUE(plataforma::ObreroAudio::EsperaLibre(plataforma::ObreroAudio::Reloj::now() + 20s));
  }
}

}  // namespace
