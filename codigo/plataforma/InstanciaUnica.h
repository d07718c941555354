#pragma once
// One running program per user: an exclusive lock on a file in a folder of the user's own,
// held for the life of the process. A second start finds the lock taken and ends.

#include <filesystem>
#include <string>

namespace plataforma {

class InstanciaUnica {
 public:
  // Tries to take the lock; Primera() tells whether it was taken. The file's folder must be
  // the user's own (an empty path: no such folder).
  explicit InstanciaUnica(std::filesystem::path archivo = RutaBloqueo());
  ~InstanciaUnica();
  InstanciaUnica(const InstanciaUnica&) = delete;
  InstanciaUnica& operator=(const InstanciaUnica&) = delete;

  bool Primera() const noexcept { return descriptor_ >= 0; }
  // Not taken because another instance holds it (any other reason is a real failure).
  bool OtraEnMarcha() const noexcept { return otraEnMarcha_; }
  // Why the lock was not taken, naming the file.
  const std::string& Motivo() const noexcept { return motivo_; }

  // $XDG_RUNTIME_DIR/vocalindorex.lock, else vocalindorex.lock in the user's cache folder
  // ($XDG_CACHE_HOME, else ~/.cache), which is made with mode 0700 when missing; empty when
  // the user has no home folder. A shared folder such as /tmp is never used: anyone could
  // put a file of that name there first.
  static std::filesystem::path RutaBloqueo();

 private:
  int descriptor_ = -1;
  bool otraEnMarcha_ = false;
  std::string motivo_;
};

}  // namespace plataforma
