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

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "ArchivosSistema.h"
#include "CausaEscritura.h"
#include "DialogosArranque.h"
#include "FabricaPlayer.h"
#include "GestorConfig.h"
#include "GestorIdiomas.h"
#include "IdiomaInicial.h"
#include "InstanciaUnica.h"
#include "Sistema.h"
#include "SistemaEntorno.h"
#include "SistemaCarpetas.h"
#include "Texto.h"
#include "TextosCausa.h"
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
#include "sonido/ObreroAudio.h"

namespace {

void Informa(const std::string& texto) { std::fprintf(stderr, "vocalindorex: %s\n", texto.c_str()); }

// Qt ends the program with abort() when its platform plugin cannot start. Only an X display
// that answered a moment before and then refused Qt's connection is worth another try (a busy
// server now and then drops a connection it would take a moment later): then that end starts
// the program again instead, a few times, counted in the environment across the new start
// only. Any other platform that cannot start ends the start at once with the reason. Before
// anything is written.
constexpr int kReintentosPantalla = 3;
constexpr const char* kVariableReintentos = "VOCALINDOREX_REINTENTOS_PANTALLA";
// Set only while the application object is being made.
char** gArgumentos = nullptr;
int gReintentosHechos = 0;
bool gPantallaRespondio = false;  // an X display answered just before Qt tried it
bool gConexionPerdida = false;    // and Qt's X11 plugin then could not connect to it
QtMessageHandler gManejadorQt = nullptr;

// How many times this start was made again already. The count leaves the environment at once,
// so the programs this one starts (unzip, the desktop's openers) never carry it.
int TomaReintentosPantalla() {
  const char* hechos = std::getenv(kVariableReintentos);
  const int n = hechos != nullptr ? std::atoi(hechos) : 0;
  ::unsetenv(kVariableReintentos);
  return std::clamp(n, 0, kReintentosPantalla);
}

std::string Variable(const char* nombre) {
  const char* valor = std::getenv(nombre);
  return valor != nullptr ? valor : "";
}

// This program's words for a platform that could not start, with the list of those there are.
std::string MotivoSinVentana(const QString& textoQt) {
  const std::string plataforma = Variable("QT_QPA_PLATFORM");
  std::string motivo;
  if (gConexionPerdida)
    motivo = "the X display " + Variable("DISPLAY") + " dropped the connection";
  else if (!plataforma.empty())
    motivo = "the window system \"" + plataforma + "\" could not be started";
  else if (Variable("DISPLAY").empty() && Variable("WAYLAND_DISPLAY").empty())
    motivo = "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
  else
    motivo = "no window system could be started";
  const qsizetype lista = textoQt.indexOf(QStringLiteral("Available platform plugins are:"));
  if (lista >= 0) motivo += " (" + textoQt.mid(lista).trimmed().toStdString() + ")";
  return "cannot open a window: " + motivo;
}

void VigilaArranqueQt(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
  // Qt's own last words would advise reinstalling; this program says why instead.
  if (tipo != QtFatalMsg || gArgumentos == nullptr) {
    if (gArgumentos != nullptr && gPantallaRespondio && texto.contains(QStringLiteral("could not connect to display")))
      gConexionPerdida = true;
    if (gManejadorQt != nullptr) gManejadorQt(tipo, contexto, texto);
    return;
  }
  if (gConexionPerdida && gReintentosHechos < kReintentosPantalla) {
    Informa("the X display dropped the connection; starting again");
    ::setenv(kVariableReintentos, std::to_string(gReintentosHechos + 1).c_str(), 1);
    ::usleep(200'000);
    ::execv("/proc/self/exe", gArgumentos);
    ::unsetenv(kVariableReintentos);
  }
  Informa(MotivoSinVentana(texto));
  std::fflush(stderr);
  ::_exit(kSalidaSinPantalla);
}

// Makes the application object under that watch.
class VigilanciaArranqueQt {
 public:
  VigilanciaArranqueQt(char** argv, int reintentosHechos, bool pantallaRespondio) {
    gArgumentos = argv;
    gReintentosHechos = reintentosHechos;
    gPantallaRespondio = pantallaRespondio;
    gConexionPerdida = false;
    gManejadorQt = qInstallMessageHandler(VigilaArranqueQt);
  }
  ~VigilanciaArranqueQt() {
    qInstallMessageHandler(gManejadorQt);
    gArgumentos = nullptr;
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
      if (!pedido_) {
        pedido_ = true;
        QCoreApplication::instance()->installEventFilter(&rechazoDialogos_);
      }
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
    QCoreApplication::instance()->removeEventFilter(&rechazoDialogos_);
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

  // Once a close is asked for, a box that start-up or the shutdown opens later is cancelled as
  // it shows, so nothing waits on a user who asked the program to end.
  class RechazoDialogos final : public QObject {
   public:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
      if (evento->type() == QEvent::Show)
        if (auto* dialogo = qobject_cast<QDialog*>(objeto); dialogo != nullptr && dialogo->isModal())
          QMetaObject::invokeMethod(dialogo, &QDialog::reject, Qt::QueuedConnection);
      return false;
    }
  };

  RechazoDialogos rechazoDialogos_;
  std::optional<QSocketNotifier> notificador_;
  struct sigaction anteriorTerm_ {};
  struct sigaction anteriorInt_ {};
  bool activo_ = false;
  bool pedido_ = false;
  QWidget* ventana_ = nullptr;
};

// The language tables for a box shown before the settings are taken over, set to the user's
// language; none when they cannot be read. Nothing is written.
std::optional<TGestorIdiomas> IdiomasDeArranque(const TSistema& sistema) {
  std::optional<TGestorIdiomas> idiomas(std::in_place);
  if (!idiomas->LeeDeArchivo(sistema.DameArchivoIdiomas())) return std::nullopt;
  TGestorConfig config(sistema.DameArchivoConfig());
  try {
    config.LeeDeArchivo();
  } catch (const std::exception&) {
    // Its language, if any, is lost; the environment's stands in.
  }
  const plataforma::EntornoProceso entornoProceso;
  SeleccionaIdiomaInicial(*idiomas, config,
                          {entornoProceso, [](TGestorIdiomas&) { return std::string("EN"); }});
  return idiomas;
}

// A start that cannot go on: the reason on standard error, the box; the exit status.
int FallaArranque(plataforma::Dialogos& dialogos, const std::string& caja, const std::string& motivo, int estado) {
  Informa(motivo);
  dialogos.Mensaje(nullptr, caja, "Vocalindorex", plataforma::kMbIconError);
  return estado;
}

// What the user is told about settings that were missing, damaged or could not be written;
// empty when they were read.
std::string AvisoConfiguracion(const TGestorConfig& config, TGestorConfig::Hallado hallado,
                               const TGestorIdiomas& idiomas) {
  if (hallado == TGestorConfig::Hallado::Bueno) return {};
  std::string aviso =
      hallado == TGestorConfig::Hallado::Falta ? idiomas.DameTexto("VC3")
      : config.Apartado() ? plataforma::RellenaHuecos(idiomas.DameTexto("VC1"), {config.Apartado()->string()})
                          : plataforma::RellenaHuecos(idiomas.DameTexto("VC4"), {config.DameMotivoFallo()});
  // The seed's write failed: its cause, as every refused write's is told.
  if (!config.DameFalloEscritura().empty() && (hallado == TGestorConfig::Hallado::Falta || config.Apartado()))
    aviso += "\n\n" + plataforma::RellenaHuecos(
                           idiomas.DameTexto("VC5"),
                           {TextoCausaEscritura(idiomas, plataforma::CausaDeEscritura(config.DameErrorEscritura()))});
  return aviso;
}

int Arranca(EntornoPrograma& entorno) {
  CierreConSenal senales;
  plataforma::DialogosQt dialogosQt;
  plataforma::Dialogos& cajas = entorno.dialogos ? *entorno.dialogos : dialogosQt;
  TSistema sistema(entorno.carpetas ? std::move(entorno.carpetas)
                                    : std::make_unique<plataforma::CarpetasLinux>());
  if (!sistema.Inicializa()) {
    Informa("the application and data folders could not be set");
    return kSalidaError;
  }
  // The library is locked before anything is written in its folder.
  const plataforma::InstanciaUnica instancia(sistema.DameCarpetaDatos(), entorno.bloqueo);
  if (!instancia.Primera()) {
    // Another instance running on this library is the normal way out, quietly.
    if (instancia.OtraEnMarcha()) {
      Informa(instancia.Motivo());
      return kSalidaBien;
    }
    const auto idiomas = IdiomasDeArranque(sistema);
    const std::string caja =
        idiomas ? plataforma::RellenaHuecos(
                      idiomas->DameTexto("WA1"),
                      {plataforma::RedactaMotivo(instancia.DameMotivo(),
                                                 [&](const auto& tabla, auto tipo, const auto& valores) {
                                                   return EnIdioma(*idiomas, tabla, tipo, valores);
                                                 })})
                : "The program cannot start because it could not lock its data folder (" + instancia.Motivo() + ").";
    return FallaArranque(cajas, caja, instancia.Motivo(), kSalidaBloqueo);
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
  if (!idiomas.LeeDeArchivo(sistema.DameArchivoIdiomas()))
    return FallaArranque(cajas,
                         "The program cannot start because its language tables could not be read (" +
                             idiomas.DameMotivoFallo() + ").",
                         idiomas.DameMotivoFallo(), kSalidaIdiomas);
  TGestorConfig config(sistema.DameArchivoConfig());
  const std::filesystem::path semilla =
      entorno.semillaConfig ? *entorno.semillaConfig : std::filesystem::path(sistema.DameArchivoConfigSemilla());
  plataforma::ArchivosSistemaReal archivosReales;
  const TGestorConfig::Hallado hallado =
      config.LeeORecupera(semilla, entorno.archivosConfig ? *entorno.archivosConfig : archivosReales);
  if (hallado != TGestorConfig::Hallado::Bueno) {
    std::string linea = config.DameMotivoFallo() + "; starting with the initial settings";
    if (config.Apartado()) linea += "; set aside as " + config.Apartado()->string();
    if (!config.DameFalloEscritura().empty()) linea += "; " + config.DameFalloEscritura();
    Informa(linea);
  }
  const plataforma::EntornoProceso entornoProceso;
  // A chooser without a parent window is centred on the screen when it shows.
  SeleccionaIdiomaInicial(idiomas, config,
                          {entornoProceso, [](TGestorIdiomas& g) { return TForm3().EligeIdioma(g); }});

  plataforma::EscritorioQt escritorioQt;
  TFabricaPlayerDirectX fabricaReal;
  // Every box of the program goes through here, so none opens beneath the splash.
  DialogosArranque dialogos(cajas);
  plataforma::Escritorio& escritorio = entorno.escritorio ? *entorno.escritorio : escritorioQt;
  TFabricaPlayer& fabrica = entorno.fabrica ? *entorno.fabrica : fabricaReal;

  auto splash = std::make_unique<TSplashScreen>();
  splash->Centra();
  dialogos.PonSplash(splash.get());
  if (const std::string aviso = AvisoConfiguracion(config, hallado, idiomas); !aviso.empty())
    dialogos.Mensaje(nullptr, aviso, "Vocalindorex", plataforma::kMbIconWarning);
  splash->show();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  TForm1 controlador(sistema, idiomas, config, dialogos, escritorio, fabrica);
  if (entorno.archivosBiblioteca) controlador.PonArchivos(std::move(entorno.archivosBiblioteca));
  // The controller has said why in a box.
  if (!controlador.FormCreate()) return kSalidaReproductor;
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
  return controlador.SinGuardar() ? kSalidaSinGuardar : kSalidaBien;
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
  const int reintentosHechos = TomaReintentosPantalla();
  std::optional<AplicacionVocalindorex> propia;
  if (QCoreApplication::instance() == nullptr) {
    // Qt aborts when its one try to reach the display fails: an X display is tried first, a few
    // times over two seconds when it refuses, and a display never reached ends the start-up
    // saying why.
    const bool x11 = plataforma::UsaPantallaX11(std::getenv("QT_QPA_PLATFORM"), std::getenv("XDG_SESSION_TYPE"),
                                                std::getenv("DISPLAY"));
    if (x11) {
      if (const auto error = plataforma::EsperaPantallaX11(20, std::chrono::milliseconds(100)); !error.empty()) {
        Informa("cannot open a window: " + error);
        return kSalidaSinPantalla;
      }
    }
    const VigilanciaArranqueQt vigilancia(argv, reintentosHechos, x11);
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
  return kSalidaError;
}

int TerminaProceso(int estado) {
  using plataforma::ObreroAudio;
  // A close still under way (a stream draining) is let end within its own time.
  while (!ObreroAudio::Atascado())
    if (ObreroAudio::EsperaLibre(ObreroAudio::Reloj::now() + std::chrono::milliseconds(100))) return estado;
  // The sound library's exit would run beside a thread still inside it, waiting on the server.
  Informa("the sound server did not answer; ending without waiting for it");
  std::fflush(nullptr);
  std::_Exit(estado);
}
