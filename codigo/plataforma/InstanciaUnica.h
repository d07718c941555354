#pragma once
// One running program per user: an exclusive lock on a file in the user's runtime folder,
// held for the life of the process. A second start finds the lock taken and ends.

#include <filesystem>
#include <string>

namespace plataforma {

class InstanciaUnica {
 public:
  // Tries to take the lock; Primera() tells whether it was taken.
  explicit InstanciaUnica(std::filesystem::path archivo = RutaBloqueo());
  ~InstanciaUnica();
  InstanciaUnica(const InstanciaUnica&) = delete;
  InstanciaUnica& operator=(const InstanciaUnica&) = delete;

  bool Primera() const noexcept { return descriptor_ >= 0; }
  // Why the lock was not taken: another instance holds it, or the file could not be opened.
  const std::string& Motivo() const noexcept { return motivo_; }

  // $XDG_RUNTIME_DIR/vocalindorex.lock, else /tmp/vocalindorex-<uid>.lock.
  static std::filesystem::path RutaBloqueo();

 private:
  int descriptor_ = -1;
  std::string motivo_;
};

}  // namespace plataforma
