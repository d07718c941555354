#include "InstanciaUnica.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace plataforma {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNombreBloqueo = "vocalindorex.lock";

// An absolute value of the variable, else none.
const char* Absoluta(const char* variable) {
  const char* valor = std::getenv(variable);
  return valor != nullptr && *valor == '/' ? valor : nullptr;
}

fs::path CarpetaPersonal() {
  if (const char* home = Absoluta("HOME")) return home;
  std::vector<char> memoria(16384);
  passwd entrada{};
  passwd* resultado = nullptr;
  if (::getpwuid_r(::getuid(), &entrada, memoria.data(), memoria.size(), &resultado) == 0 &&
      resultado != nullptr && resultado->pw_dir != nullptr && resultado->pw_dir[0] == '/')
    return resultado->pw_dir;
  return {};
}

// Makes the folder and any missing parent, each private to the user.
void CreaCarpetaPrivada(const fs::path& carpeta) {
  struct stat st {};
  if (carpeta.empty() || ::stat(carpeta.c_str(), &st) == 0) return;
  CreaCarpetaPrivada(carpeta.parent_path() == carpeta ? fs::path() : carpeta.parent_path());
  ::mkdir(carpeta.c_str(), 0700);
}

}  // namespace

fs::path InstanciaUnica::RutaBloqueo() {
  if (const char* runtime = Absoluta("XDG_RUNTIME_DIR")) return fs::path(runtime) / kNombreBloqueo;
  fs::path cache;
  if (const char* xdg = Absoluta("XDG_CACHE_HOME")) {
    cache = xdg;
  } else {
    const fs::path personal = CarpetaPersonal();
    if (personal.empty()) return {};
    cache = personal / ".cache";
  }
  CreaCarpetaPrivada(cache.lexically_normal());
  return cache / kNombreBloqueo;
}

InstanciaUnica::InstanciaUnica(fs::path archivo) {
  if (archivo.empty()) {
    motivo_ = "No folder for the lock file: neither XDG_RUNTIME_DIR nor a home folder is set";
    return;
  }
  // Another user's folder could hold a file of this name that keeps the lock from us.
  const fs::path carpeta = archivo.parent_path().empty() ? fs::path(".") : archivo.parent_path();
  struct stat st {};
  if (::stat(carpeta.c_str(), &st) == 0 && (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())) {
    motivo_ = "Cannot use the lock file " + archivo.string() + ": its folder " + carpeta.string() +
              " is not the user's own";
    return;
  }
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
    otraEnMarcha_ = errno == EWOULDBLOCK;
    motivo_ = otraEnMarcha_ ? "Vocalindorex is already running (" + archivo.string() + ")"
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
