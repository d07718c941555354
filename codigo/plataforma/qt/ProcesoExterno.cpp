#include "ProcesoExterno.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <unistd.h>

#include "CursorEspera.h"
#include "SinEntradaUsuario.h"

namespace plataforma {

namespace {

// The error stream cut into lines, holding at most one line's bounded start.
class LineasError {
 public:
  explicit LineasError(const std::function<void(std::string_view, bool)>& destino) : destino_(destino) {}
  void Anade(const QByteArray& mas) {
    std::string_view resto(mas.constData(), static_cast<std::size_t>(mas.size()));
    while (!resto.empty()) {
      const auto fin = resto.find('\n');
      const std::string_view trozo = resto.substr(0, fin);
      const std::size_t cabe = kLineaErrorMaxima - linea_.size();
      if (trozo.size() > cabe) cortada_ = true;
      linea_.append(trozo.substr(0, cabe));
      if (fin == std::string_view::npos) break;
      Entrega();
      resto.remove_prefix(fin + 1);
    }
  }
  // What is left without an end of line is a line too.
  void Termina() {
    if (!linea_.empty() || cortada_) Entrega();
  }

 private:
  void Entrega() {
    destino_(linea_, !cortada_);
    linea_.clear();
    cortada_ = false;
  }
  const std::function<void(std::string_view, bool)>& destino_;
  std::string linea_;
  bool cortada_ = false;
};

constexpr int kIntervaloDetener = 50;  // ms between two questions to `detener`

}  // namespace

ResultadoProceso EjecutaYEspera(const std::string& programa,
                                const std::vector<std::string>& argumentos,
                                const std::vector<std::string>& variablesQuitadas,
                                const LimitesProceso& limites) {
  ResultadoProceso r;
  QProcess proceso;
  proceso.setProgram(QString::fromStdString(programa));
  QStringList args;
  for (const auto& a : argumentos) args.append(QString::fromStdString(a));
  proceso.setArguments(args);
  proceso.setStandardInputFile(QProcess::nullDevice());
  proceso.setStandardOutputFile(QProcess::nullDevice());
  if (!limites.lineaError) proceso.setStandardErrorFile(QProcess::nullDevice());
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  for (const auto& v : variablesQuitadas) entorno.remove(QString::fromStdString(v));
  proceso.setProcessEnvironment(entorno);
  const rlim_t limite = limites.tamanoMaximoArchivo;
  const pid_t padre = ::getpid();
  proceso.setChildProcessModifier([limite, padre] {
    // A session of its own has no controlling terminal: a program that would ask on /dev/tty
    // (unzip for a password) fails instead of waiting for an answer nobody sees.
    ::setsid();
    // It ends with this program however this one ends (a kill included), never writing on
    // alone; a parent gone before this line is caught by the check after it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != padre) ::_exit(127);
    if (limite > 0) {
      // A write past the limit fails with EFBIG instead of killing the program.
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit tope{limite, limite};
      ::setrlimit(RLIMIT_FSIZE, &tope);
    }
  });

  CursorEspera cursor;
  LineasError lineas(limites.lineaError);
  if (limites.lineaError)
    QObject::connect(&proceso, &QProcess::readyReadStandardError,
                     [&] { lineas.Anade(proceso.readAllStandardError()); });
  proceso.start();
  if (!proceso.waitForStarted(-1)) {
    r.errorSistema = proceso.errorString().toStdString();
    return r;
  }
  r.iniciado = true;

  const auto para = [&] {
    r.detenido = true;
    proceso.kill();
    proceso.waitForFinished(-1);
  };
  const auto detener = [&] {
    if (!limites.detener || proceso.state() == QProcess::NotRunning || !limites.detener()) return false;
    para();
    return true;
  };
  if (QCoreApplication::instance()) {
    QEventLoop bucle;
    QObject::connect(&proceso, &QProcess::finished, &bucle, &QEventLoop::quit);
    QTimer pregunta;
    QObject::connect(&pregunta, &QTimer::timeout, &bucle, [&] {
      if (detener()) bucle.quit();
    });
    if (limites.detener) pregunta.start(kIntervaloDetener);
    const SinEntradaUsuario sinEntrada;
    if (proceso.state() != QProcess::NotRunning && !detener()) bucle.exec();
    // A loop ended from outside (the program quitting) leaves nothing running behind.
    if (proceso.state() != QProcess::NotRunning) para();
  } else {
    while (proceso.state() != QProcess::NotRunning && !proceso.waitForFinished(kIntervaloDetener) &&
           !detener()) {
    }
  }
  if (limites.lineaError) {
    lineas.Anade(proceso.readAllStandardError());
    lineas.Termina();
  }
  r.terminoNormal = proceso.exitStatus() == QProcess::NormalExit;
  r.codigoSalida = r.terminoNormal ? proceso.exitCode() : -1;
  if (!r.detenido && !r.terminoNormal) r.errorSistema = proceso.errorString().toStdString();
  return r;
}

}  // namespace plataforma
