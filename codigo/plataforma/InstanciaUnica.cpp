#include "InstanciaUnica.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plataforma {

std::filesystem::path InstanciaUnica::RutaBloqueo() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/')
    return std::filesystem::path(runtime) / "vocalindorex.lock";
  return std::filesystem::path("/tmp") / ("vocalindorex-" + std::to_string(::getuid()) + ".lock");
}

InstanciaUnica::InstanciaUnica(std::filesystem::path archivo) {
  // Not inherited by programs the process starts, so they never keep the lock alive.
  const int fd = ::open(archivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    motivo_ = "Cannot open file " + archivo.string() + ": " + std::strerror(errno);
    return;
  }
  int r;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    motivo_ = errno == EWOULDBLOCK ? "Vocalindorex is already running (" + archivo.string() + ")"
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
