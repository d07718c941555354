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
  if (fd < 0) {
    const std::string nombre = "The data folder " + carpeta.string();
    motivo_ = errno == ENOENT    ? nombre + " does not exist"
              : errno == ENOTDIR ? nombre + " is not a folder"
              : errno == ELOOP   ? nombre + " is a link that leads back to itself, not a folder"
                                 : nombre + " cannot be opened: " + std::strerror(errno);
    return;
  }
  // A library the program cannot write to would lose every change without a word.
  if (::access(carpeta.c_str(), W_OK) != 0) {
    motivo_ = "The data folder " + carpeta.string() + " cannot be written: " + std::strerror(errno);
    ::close(fd);
    return;
  }
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    otraEnMarcha_ = errno == EWOULDBLOCK;
    motivo_ = otraEnMarcha_ ? "Vocalindorex is already running on this library (" + carpeta.string() + ")"
                            : "Cannot lock the data folder " + carpeta.string() + ": " + std::strerror(errno);
    ::close(fd);
    return;
  }
  descriptor_ = fd;
}

InstanciaUnica::~InstanciaUnica() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace plataforma
