#include "CarpetasUsuario.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace plataforma {

std::string DameCarpetaUsuario(CarpetaUsuario cual) {
  const QString carpeta = QStandardPaths::writableLocation(
      cual == CarpetaUsuario::Musica ? QStandardPaths::MusicLocation : QStandardPaths::PicturesLocation);
  // Without user dirs Qt still names ~/Music or ~/Pictures, which may not exist.
  if (!carpeta.isEmpty() && QFileInfo(carpeta).isDir()) return carpeta.toStdString();
  return QDir::homePath().toStdString();
}

}  // namespace plataforma
