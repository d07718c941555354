#include "Programa.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTranslator>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "DialogosArranque.h"
#include "FabricaPlayer.h"
#include "GestorConfig.h"
#include "GestorIdiomas.h"
#include "IdiomaInicial.h"
#include "InstanciaUnica.h"
#include "Sistema.h"
#include "SistemaEntorno.h"
#include "SistemaCarpetas.h"
#include "UnitAcercaDe.h"
#include "UnitBusqueda.h"
#include "UnitDirectX.h"
#include "UnitIdioma.h"
#include "UnitKar.h"
#include "UnitListado.h"
#include "UnitRepositorio.h"
#include "UnitSplash.h"
#include "VentanaLyrics.h"
#include "qt/DialogosQt.h"
#include "qt/EscritorioQt.h"
#include "qt/PantallaX11.h"

namespace {

void Informa(const std::string& texto) { std::fprintf(stderr, "vocalindorex: %s\n", texto.c_str()); }

// Qt ends the program with abort() when its platform plugin cannot reach the display, and a
// busy X server now and then resets a connection it would accept a moment later. While the
// application object is being made, that end starts the program again instead (a few times,
// counted in the environment), then ends it with the reason. Before anything is written.
constexpr int kReintentosPantalla = 3;
constexpr const char* kVariableReintentos = "VOCALINDOREX_REINTENTOS_PANTALLA";
char** gArgumentos = nullptr;  // set only while the application object is being made
QtMessageHandler gManejadorQt = nullptr;

void VigilaArranqueQt(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
  if (gManejadorQt != nullptr) gManejadorQt(tipo, contexto, texto);
  if (tipo != QtFatalMsg || gArgumentos == nullptr) return;
  const char* hechos = std::getenv(kVariableReintentos);
  const int n = hechos != nullptr ? std::atoi(hechos) : 0;
  if (n < kReintentosPantalla) {
    ::setenv(kVariableReintentos, std::to_string(n + 1).c_str(), 1);
    ::usleep(200'000);
    ::execv("/proc/self/exe", gArgumentos);
  }
  Informa("the window system could not be reached (" + texto.toStdString() + ")");
  std::fflush(stderr);
  ::_exit(0);
}

// Makes the application object under that watch.
class VigilanciaArranqueQt {
 public:
  explicit VigilanciaArranqueQt(char** argv) {
    gArgumentos = argv;
    gManejadorQt = qInstallMessageHandler(VigilaArranqueQt);
  }
  ~VigilanciaArranqueQt() {
    qInstallMessageHandler(gManejadorQt);
    gArgumentos = nullptr;
    // The programs this one starts (unzip, the desktop's openers) need not carry the count.
    ::unsetenv(kVariableReintentos);
  }
  VigilanciaArranqueQt(const VigilanciaArranqueQt&) = delete;
  VigilanciaArranqueQt& operator=(const VigilanciaArranqueQt&) = delete;
};

// SIGTERM and SIGINT close the main window as the user would, so the configuration and the
// library are written. The handler only writes a byte; the event loop does the rest.
int gTuberiaSenal[2] = {-1, -1};

extern "C" void AlRecibirSenal(int) {
  const char c = 1;
  [[maybe_unused]] const auto n = ::write(gTuberiaSenal[1], &c, 1);
}

// Installed first thing, so a signal during start-up is kept and acted on once the main
// window exists.
class CierreConSenal {
 public:
  CierreConSenal() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gTuberiaSenal) != 0) return;
    notificador_.emplace(gTuberiaSenal[0], QSocketNotifier::Read);
    QObject::connect(&*notificador_, &QSocketNotifier::activated, [this] {
      char c;
      while (::read(gTuberiaSenal[0], &c, 1) > 0) {
      }
      pedido_ = true;
      Cierra();
    });
    struct sigaction accion {};
    accion.sa_handler = AlRecibirSenal;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &accion, &anteriorTerm_);
    ::sigaction(SIGINT, &accion, &anteriorInt_);
    activo_ = true;
  }
  ~CierreConSenal() {
    if (!activo_) return;
    ::sigaction(SIGTERM, &anteriorTerm_, nullptr);
    ::sigaction(SIGINT, &anteriorInt_, nullptr);
    notificador_.reset();
    ::close(gTuberiaSenal[0]);
    ::close(gTuberiaSenal[1]);
    gTuberiaSenal[0] = gTuberiaSenal[1] = -1;
  }
  CierreConSenal(const CierreConSenal&) = delete;
  CierreConSenal& operator=(const CierreConSenal&) = delete;

  // The window to close; a signal that came before it closes it now.
  void PonVentana(QWidget* ventana) {
    ventana_ = ventana;
    if (pedido_) Cierra();
  }

 private:
  void Cierra() {
    // A box or dialog open on top is cancelled first, so no code waiting on it runs after the
    // shutdown.
    for (int i = 0; i < 16; ++i) {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (modal == nullptr) break;
      modal->reject();
    }
    if (ventana_ != nullptr) QMetaObject::invokeMethod(ventana_, &QWidget::close, Qt::QueuedConnection);
  }

  std::optional<QSocketNotifier> notificador_;
  struct sigaction anteriorTerm_ {};
  struct sigaction anteriorInt_ {};
  bool activo_ = false;
  bool pedido_ = false;
  QWidget* ventana_ = nullptr;
};

// A lock that could not be taken for another reason than a running instance: said in a box,
// in the user's language when the language tables can be read. Nothing is written.
void AvisaBloqueo(EntornoPrograma& entorno, const std::string& motivo) {
  Informa(motivo);
  std::string texto = "The program cannot start because it could not take its lock file (%s).";
  TSistema sistema(entorno.carpetas ? std::move(entorno.carpetas)
                                    : std::make_unique<plataforma::CarpetasLinux>());
  TGestorIdiomas idiomas;
  if (sistema.Inicializa() && idiomas.LeeDeArchivo(sistema.DameArchivoIdiomas())) {
    TGestorConfig config(sistema.DameArchivoConfig());
    try {
      config.LeeDeArchivo();
    } catch (const std::exception&) {
      // Its language, if any, is lost; the environment's stands in.
    }
    const plataforma::EntornoProceso entornoProceso;
    SeleccionaIdiomaInicial(idiomas, config,
                            {entornoProceso, [](TGestorIdiomas&) { return std::string("EN"); }});
    texto = idiomas.DameTexto("VC2");
  }
  plataforma::DialogosQt propios;
  (entorno.dialogos != nullptr ? *entorno.dialogos : propios)
      .Mensaje(nullptr, TForm1::TextoCon(texto, motivo), "Vocalindorex", plataforma::kMbIconError);
}

int Arranca(EntornoPrograma& entorno) {
  CierreConSenal senales;
  const plataforma::InstanciaUnica instancia;
  if (!instancia.Primera()) {
    // Another instance running is the normal way out, quietly.
    if (instancia.OtraEnMarcha()) Informa(instancia.Motivo());
    else AvisaBloqueo(entorno, instancia.Motivo());
    return 0;
  }

  TSistema sistema(entorno.carpetas ? std::move(entorno.carpetas)
                                    : std::make_unique<plataforma::CarpetasLinux>());
  if (!sistema.Inicializa()) {
    Informa("the application and data folders could not be set");
    return 0;
  }
  QApplication::setApplicationName(QStringLiteral("Vocalindorex"));
  QApplication::setQuitOnLastWindowClosed(false);
  // The desktop's standard boxes (Yes, No, Cancel, the file and colour dialogs) speak the
  // user's system language, as they do for every other program of the desktop.
  QTranslator traduccionQt;
  if (traduccionQt.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&traduccionQt);

  TGestorIdiomas idiomas;
  if (!idiomas.LeeDeArchivo(sistema.DameArchivoIdiomas())) {
    Informa(idiomas.DameMotivoFallo());
    return 0;
  }
  TGestorConfig config(sistema.DameArchivoConfig());
  const std::filesystem::path semilla =
      entorno.semillaConfig ? *entorno.semillaConfig : std::filesystem::path(sistema.DameArchivoConfigSemilla());
  if (!config.LeeORecupera(semilla)) {
    Informa(config.DameMotivoFallo());
    return 0;
  }
  if (config.Apartado()) Informa(config.DameMotivoFallo() + "; moved aside to " + config.Apartado()->string());
  SeleccionaIdiomaInicial(idiomas, config);

  plataforma::DialogosQt dialogosQt;
  plataforma::EscritorioQt escritorioQt;
  TFabricaPlayerDirectX fabricaReal;
  // Every box of the program goes through here, so none opens beneath the splash.
  DialogosArranque dialogos(entorno.dialogos ? *entorno.dialogos : dialogosQt);
  plataforma::Escritorio& escritorio = entorno.escritorio ? *entorno.escritorio : escritorioQt;
  TFabricaPlayer& fabrica = entorno.fabrica ? *entorno.fabrica : fabricaReal;

  auto splash = std::make_unique<TSplashScreen>();
  splash->Centra();
  dialogos.PonSplash(splash.get());
  if (config.Apartado())
    dialogos.Mensaje(nullptr, TForm1::TextoCon(idiomas.DameTexto("VC1"), config.Apartado()->string()),
                     "Vocalindorex", plataforma::kMbIconWarning);
  splash->show();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  TForm1 controlador(sistema, idiomas, config, dialogos, escritorio, fabrica);
  if (!controlador.FormCreate()) return 0;
  TForm2 ventana(controlador, idiomas, config, dialogos);
  // Whatever way Arranca is left, the controller no longer reaches the window once it goes.
  struct SueltaVista {
    TForm1& c;
    ~SueltaVista() { c.PonVista(nullptr); }
  } sueltaVista{controlador};
  TAboutBox acercaDe(
      idiomas, [&escritorio](const std::string& direccion) { return bool(escritorio.AbreEnlace(direccion)); },
      &ventana);
  TForm3 idioma(&ventana);
  TfrmDirectX puertos(
      idiomas, dialogos, [&controlador] { return controlador.MotorPlayer(); },
      [&escritorio](const std::filesystem::path& pagina) { return bool(escritorio.AbreDocumento(pagina)); },
      sistema.DameCarpetaAplicacion(), &ventana);
  TfrmListado listado(
      idiomas, *controlador.Repositorio(), dialogos,
      [&escritorio](const std::filesystem::path& pagina) { return escritorio.AbreDocumento(pagina); },
      &ventana);
  TfrmRepositorio regeneracion(idiomas, *controlador.Repositorio(), dialogos, &ventana);
  TfrmBusqueda busqueda(
      idiomas, *controlador.Repositorio(), [&controlador](int numero) { controlador.SeleccionaNumero(numero); },
      [&controlador] { controlador.PlayCancion(); }, &ventana);
  TDialogosControlador dialogosControlador;
  dialogosControlador.AboutBox = &acercaDe;
  dialogosControlador.Form3 = &idioma;
  dialogosControlador.frmDirectX = &puertos;
  dialogosControlador.frmListado = &listado;
  dialogosControlador.frmRepositorio = &regeneracion;
  dialogosControlador.frmBusqueda = &busqueda;
  controlador.PonDialogos(dialogosControlador);
  controlador.PonVista(&ventana);

  // The main window's close runs the controller's shutdown; then the loop ends.
  QObject::connect(&controlador, &TForm1::ProgramaTerminado, QCoreApplication::instance(),
                   [] { QCoreApplication::exit(0); });
  controlador.Inicializa();
  splash.reset();

  senales.PonVentana(&ventana);
  if (entorno.arrancado) entorno.arrancado(controlador, ventana);
  if (!controlador.Finalizado()) QApplication::exec();
  controlador.Finaliza();
  controlador.PonVista(nullptr);
  senales.PonVentana(nullptr);
  return 0;
}


// An exception that reaches the event loop is shown, and the program goes on.
class AplicacionVocalindorex final : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receptor, QEvent* evento) override {
    try {
      return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
      Informa(e.what());
      plataforma::DialogosQt().Mensaje(nullptr, e.what(), "Vocalindorex", plataforma::kMbIconError);
    }
    return false;
  }
};

}  // namespace

int EjecutaVocalindorex(int argc, char** argv, EntornoPrograma entorno) {
  std::optional<AplicacionVocalindorex> propia;
  if (QCoreApplication::instance() == nullptr) {
    // Qt aborts when its one try to reach the display fails: the display is tried first, a
    // few times over two seconds, and a display never reached ends the start-up saying why.
    if (plataforma::UsaPantallaX11(std::getenv("QT_QPA_PLATFORM"), std::getenv("XDG_SESSION_TYPE"), std::getenv("DISPLAY"))) {
      if (const auto error = plataforma::EsperaPantallaX11(20, std::chrono::milliseconds(100)); !error.empty()) {
        Informa(error);
        return 0;
      }
    }
    const VigilanciaArranqueQt vigilancia(argv);
    propia.emplace(argc, argv);
  }
  plataforma::Dialogos* dialogos = entorno.dialogos;
  try {
    return Arranca(entorno);
  } catch (const std::exception& e) {
    Informa(e.what());
    plataforma::DialogosQt propios;
    (dialogos != nullptr ? *dialogos : propios)
        .Mensaje(nullptr, e.what(), "Vocalindorex", plataforma::kMbIconError);
  }
  return 0;
}
