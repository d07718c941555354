/*
 * Opens documents, folders and web or mail links through a replaceable URL opener, and starts the
 * volume mixer as a separate program. Each public opener checks its input first (regular file,
 * folder, allowed scheme), then hands a URL to Abre, which calls the opener. Every failure becomes
 * a ResultadoEscritorio built by Fallo with a kind, the object and an English reason. Success is a
 * default-built result.
 */
#include "EscritorioQt.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

#include <system_error>

namespace plataforma {

namespace {

ResultadoEscritorio Fallo(FalloEscritorio fallo, const std::string& objeto, std::string motivo) {
  return {false, std::move(motivo), fallo, objeto};
}

QString QsRuta(const std::filesystem::path& ruta) {
  return QString::fromStdString(ruta.string());
}

}  // namespace

// An empty opener, the default, is replaced by one calling QDesktopServices::openUrl, so abre_ is
// never empty when Abre calls it.
EscritorioQt::EscritorioQt(AbreUrl abre, std::string mezclador)
    : abre_(abre ? std::move(abre) : AbreUrl([](const QUrl& u) { return QDesktopServices::openUrl(u); })),
      mezclador_(std::move(mezclador)) {}

ResultadoEscritorio EscritorioQt::Abre(const QUrl& url, const std::string& que) {
  if (abre_(url)) return {};
  return Fallo(FalloEscritorio::SinPrograma, que,
               "Cannot open " + que + ": the desktop has no program for it (is xdg-utils installed?)");
}

ResultadoEscritorio EscritorioQt::AbreDocumento(const std::filesystem::path& archivo) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(archivo, ec))
    return Fallo(FalloEscritorio::NoExisteArchivo, archivo.string(),
                 "Cannot open " + archivo.string() + ": the file does not exist");
  // The path is made absolute so the file URL does not depend on the current folder.
  return Abre(QUrl::fromLocalFile(QsRuta(std::filesystem::absolute(archivo, ec))), archivo.string());
}

ResultadoEscritorio EscritorioQt::AbreCarpeta(const std::filesystem::path& carpeta) {
  std::error_code ec;
  if (!std::filesystem::is_directory(carpeta, ec))
    return Fallo(FalloEscritorio::NoExisteCarpeta, carpeta.string(),
                 "Cannot open " + carpeta.string() + ": the folder does not exist");
  return Abre(QUrl::fromLocalFile(QsRuta(std::filesystem::absolute(carpeta, ec))), carpeta.string());
}

ResultadoEscritorio EscritorioQt::AbreEnlace(const std::string& direccion) {
  // StrictMode makes a malformed address invalid instead of being repaired. Lowercasing the scheme
  // lets "HTTPS:" pass as "https".
  const QUrl url(QString::fromStdString(direccion), QUrl::StrictMode);
  const QString esquema = url.scheme().toLower();
  // Only the kinds of address the program shows: never a local program or file by way of a link.
  if (!url.isValid() || (esquema != "http" && esquema != "https" && esquema != "mailto"))
    return Fallo(FalloEscritorio::NoEsEnlace, direccion, "Cannot open " + direccion + ": not a web address or a mail link");
  return Abre(url, direccion);
}

QStringList EscritorioQt::ArgumentosMezclador(bool grabacion) {
  // For example, grabacion true gives "--tab 4", the input devices tab.
  return {QStringLiteral("--tab"), grabacion ? QStringLiteral("4") : QStringLiteral("3")};
}

ResultadoEscritorio EscritorioQt::AbreMezclador(bool grabacion) {
  // The name is searched for on PATH; an empty result means no such program, reported with the
  // package name to install.
  const QString programa = QStandardPaths::findExecutable(QString::fromStdString(mezclador_));
  if (programa.isEmpty())
    return Fallo(FalloEscritorio::SinMezclador, mezclador_, "No volume mixer found: install the package " + mezclador_);
  // Started detached, the mixer runs apart from this process; false means it could not be started.
  if (!QProcess::startDetached(programa, ArgumentosMezclador(grabacion)))
    return Fallo(FalloEscritorio::MezcladorNoArranca, programa.toStdString(),
                 "The volume mixer " + programa.toStdString() + " could not be started");
  return {};
}

}  // namespace plataforma
