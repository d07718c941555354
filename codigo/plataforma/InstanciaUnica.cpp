#include "InstanciaUnica.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plataforma {

namespace fs = std::filesystem;

fs::path InstanciaUnica::RutaBloqueo(const fs::path& carpetaDatos) {
  return carpetaDatos / ".vocalindorex.lock";
}

InstanciaUnica::InstanciaUnica(fs::path archivo) {
  const fs::path carpeta = archivo.parent_path().empty() ? fs::path(".") : archivo.parent_path();
  struct stat st {};
  if (::stat(carpeta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    motivo_ = "The data folder " + carpeta.string() + " does not exist";
    return;
  }
  // A library the program cannot write to would lose every change without a word.
  if (::access(carpeta.c_str(), W_OK) != 0) {
    motivo_ = "The data folder " + carpeta.string() + " cannot be written: " + std::strerror(errno);
    return;
  }
  // Not inherited by programs the process starts, so they never keep the lock alive; never
  // through a link, which could lead out of the data folder.
  const int fd = ::open(archivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    motivo_ = "Cannot open file " + archivo.string() + ": " + std::strerror(errno);
    return;
  }
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    otraEnMarcha_ = errno == EWOULDBLOCK;
    motivo_ = otraEnMarcha_ ? "Vocalindorex is already running on this library (" + archivo.string() + ")"
                            : "Cannot lock file " + archivo.string() + ": " + std::strerror(errno);
    ::close(fd);
    return;
  }
  descriptor_ = fd;
}

InstanciaUnica::~InstanciaUnica() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace plataforma
