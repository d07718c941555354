#include "InstanciaUnica.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plataforma {

namespace fs = std::filesystem;

InstanciaUnica::InstanciaUnica(const fs::path& carpetaDatos) {
  // Named without a last "/" in the reasons.
  const fs::path carpeta = carpetaDatos.empty()                                           ? fs::path(".")
                           : !carpetaDatos.has_filename() && carpetaDatos.has_relative_path() ? carpetaDatos.parent_path()
                                                                                           : carpetaDatos;
  // The folder itself, not a file in it: a folder cannot be deleted or replaced while it holds
  // the library, and reading is all a lock needs. Not inherited by programs the process starts,
  // so they never keep the lock alive.
  const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  using T = MotivoBloqueo::Tipo;
  const std::string nombre = carpeta.string();
  if (fd < 0) {
    motivo_ = errno == ENOENT    ? MotivoBloqueo{T::NoExiste, {nombre}}
              : errno == ENOTDIR ? MotivoBloqueo{T::NoEsCarpeta, {nombre}}
              : errno == ELOOP   ? MotivoBloqueo{T::Bucle, {nombre}}
                                 : MotivoBloqueo{T::NoSeAbre, {nombre, std::strerror(errno)}};
    return;
  }
  // A library the program cannot write to would lose every change without a word.
  if (::access(carpeta.c_str(), W_OK) != 0) {
    motivo_ = {T::NoSeEscribe, {nombre, std::strerror(errno)}};
    ::close(fd);
    return;
  }
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    motivo_ = errno == EWOULDBLOCK ? MotivoBloqueo{T::OtraEnMarcha, {nombre}}
                                   : MotivoBloqueo{T::NoSeBloquea, {nombre, std::strerror(errno)}};
    ::close(fd);
    return;
  }
  descriptor_ = fd;
}

InstanciaUnica::~InstanciaUnica() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace plataforma
