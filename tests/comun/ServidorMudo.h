#pragma once
// A sound server that takes every connection and never answers: a Unix socket that listens and
// is never read, for PULSE_SERVER=unix:<path>. The system completes each connection on its own;
// closing the socket drops them, and the client then sees the server gone.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace prueba {

class ServidorMudo {
 public:
  explicit ServidorMudo(const std::filesystem::path& ruta) {
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    const std::string r = ruta.string();
    if (r.size() >= sizeof(direccion.sun_path)) return;
    std::memcpy(direccion.sun_path, r.c_str(), r.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&direccion), sizeof(direccion)) != 0 || ::listen(fd_, 16) != 0)
      cierra();
  }
  ~ServidorMudo() { cierra(); }
  ServidorMudo(const ServidorMudo&) = delete;
  ServidorMudo& operator=(const ServidorMudo&) = delete;

  bool escucha() const { return fd_ >= 0; }
  void cierra() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

}  // namespace prueba
