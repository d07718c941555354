#pragma once
// One running program per library: an exclusive lock on a file inside the data folder, held
// for the life of the process. Any second start on the same data folder finds the lock taken
// and ends, whatever its environment.

#include <filesystem>
#include <string>

namespace plataforma {

class InstanciaUnica {
 public:
  // Tries to take the lock on the file (made when missing); Primera() tells whether it was
  // taken.
  explicit InstanciaUnica(std::filesystem::path archivo);
  ~InstanciaUnica();
  InstanciaUnica(const InstanciaUnica&) = delete;
  InstanciaUnica& operator=(const InstanciaUnica&) = delete;

  bool Primera() const noexcept { return descriptor_ >= 0; }
  // Not taken because another instance holds it (any other reason is a real failure).
  bool OtraEnMarcha() const noexcept { return otraEnMarcha_; }
  // Why the lock was not taken, naming the file.
  const std::string& Motivo() const noexcept { return motivo_; }

  // ".vocalindorex.lock" in the data folder: hidden and named as the program's own, so that
  // neither a user nor the leftover cleanup takes it for something else. It is never deleted.
  static std::filesystem::path RutaBloqueo(const std::filesystem::path& carpetaDatos);

 private:
  int descriptor_ = -1;
  bool otraEnMarcha_ = false;
  std::string motivo_;
};

}  // namespace plataforma
