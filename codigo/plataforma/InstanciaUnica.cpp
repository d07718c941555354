#include "InstanciaUnica.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "SistemaArchivos.h"

namespace plataforma {

namespace fs = std::filesystem;

int LlamadasBloqueo::Abre(const fs::path& carpeta, int& descriptor) const {
  // Not inherited by programs the process starts, so they never keep the lock alive.
  descriptor = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return descriptor < 0 ? errno : 0;
}

int LlamadasBloqueo::PermiteEscribir(const fs::path& carpeta) const {
  return ::access(carpeta.c_str(), W_OK) != 0 ? errno : 0;
}

int LlamadasBloqueo::Bloquea(int descriptor) const {
  int r;
  do {
    r = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  return r != 0 ? errno : 0;
}

namespace {

// No permission to read has a kind of its own: a write's cause would name the wrong right.
MotivoBloqueo MotivoDeApertura(const std::string& nombre, int error) {
  using T = MotivoBloqueo::Tipo;
  if (ClaseDeFalloLectura(error) == FalloLectura::SinPermiso) return {T::NoSeLee, {nombre}, {}};
  switch (error) {
    case ENOENT: return {T::NoExiste, {nombre}, {}};
    case ENOTDIR: return {T::NoEsCarpeta, {nombre}, {}};
    case ELOOP: return {T::Bucle, {nombre}, {}};
    default: return {T::NoSeAbre, {nombre}, CausaDeEscritura(error)};
  }
}

}  // namespace

InstanciaUnica::InstanciaUnica(const fs::path& carpetaDatos, const LlamadasBloqueo* llamadas) {
  const LlamadasBloqueo propias;
  const LlamadasBloqueo& sistema = llamadas != nullptr ? *llamadas : propias;
  // Named without a last "/" in the reasons.
  const fs::path carpeta = carpetaDatos.empty()                                           ? fs::path(".")
                           : !carpetaDatos.has_filename() && carpetaDatos.has_relative_path() ? carpetaDatos.parent_path()
                                                                                           : carpetaDatos;
  // The folder itself, not a file in it: a folder cannot be deleted or replaced while it holds
  // the library, and reading is all a lock needs.
  int fd = -1;
  using T = MotivoBloqueo::Tipo;
  const std::string nombre = carpeta.string();
  if (const int error = sistema.Abre(carpeta, fd); error != 0) {
    motivo_ = MotivoDeApertura(nombre, error);
    return;
  }
  // A library the program cannot write to would lose every change without a word.
  if (const int error = sistema.PermiteEscribir(carpeta); error != 0) {
    motivo_ = {T::NoSeEscribe, {nombre}, CausaDeEscritura(error)};
    ::close(fd);
    return;
  }
  if (const int error = sistema.Bloquea(fd); error != 0) {
    motivo_ = error == EWOULDBLOCK ? MotivoBloqueo{T::OtraEnMarcha, {nombre}, {}}
                                   : MotivoBloqueo{T::NoSeBloquea, {nombre}, CausaDeEscritura(error)};
    ::close(fd);
    return;
  }
  descriptor_ = fd;
}

InstanciaUnica::~InstanciaUnica() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace plataforma
