#include "ProcesoExterno.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>

#include <unistd.h>

#include "CursorEspera.h"

namespace plataforma {

namespace {

constexpr qsizetype kMaxErrores = 16 * 1024;

void AnadeErrores(std::string& errores, const QByteArray& mas) {
  const auto cabe = kMaxErrores - static_cast<qsizetype>(errores.size());
  if (cabe > 0) errores.append(mas.constData(), static_cast<std::size_t>(std::min(cabe, mas.size())));
}

}  // namespace

ResultadoProceso EjecutaYEspera(const std::string& programa,
                                const std::vector<std::string>& argumentos,
                                const std::vector<std::string>& variablesQuitadas) {
  ResultadoProceso r;
  QProcess proceso;
  proceso.setProgram(QString::fromStdString(programa));
  QStringList args;
  for (const auto& a : argumentos) args.append(QString::fromStdString(a));
  proceso.setArguments(args);
  proceso.setStandardInputFile(QProcess::nullDevice());
  proceso.setStandardOutputFile(QProcess::nullDevice());
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  for (const auto& v : variablesQuitadas) entorno.remove(QString::fromStdString(v));
  proceso.setProcessEnvironment(entorno);
  // A session of its own has no controlling terminal: a program that would ask on /dev/tty
  // (unzip for a password) fails instead of waiting for an answer nobody sees.
  proceso.setChildProcessModifier([] { ::setsid(); });

  CursorEspera cursor;
  QObject::connect(&proceso, &QProcess::readyReadStandardError,
                   [&] { AnadeErrores(r.errores, proceso.readAllStandardError()); });
  proceso.start();
  if (!proceso.waitForStarted(-1)) {
    r.motivo = "Cannot start " + programa + ": " + proceso.errorString().toStdString();
    return r;
  }
  r.iniciado = true;

  if (QCoreApplication::instance()) {
    QEventLoop bucle;
    QObject::connect(&proceso, &QProcess::finished, &bucle, &QEventLoop::quit);
    if (proceso.state() != QProcess::NotRunning) bucle.exec(QEventLoop::ExcludeUserInputEvents);
  } else {
    proceso.waitForFinished(-1);
  }
  AnadeErrores(r.errores, proceso.readAllStandardError());
  r.terminoNormal = proceso.exitStatus() == QProcess::NormalExit;
  r.codigoSalida = r.terminoNormal ? proceso.exitCode() : -1;
  if (!r.terminoNormal) r.motivo = programa + " ended abnormally: " + proceso.errorString().toStdString();
  return r;
}

}  // namespace plataforma
