#pragma once
// One running program per library: an exclusive lock on the data folder itself, held for the
// life of the process. Any second start on the same data folder finds the lock taken and ends,
// whatever its environment. Nothing inside the folder plays a part, so no clean-up of its
// files and nothing another user left there can undo the lock or stop a start.

#include <filesystem>
#include <string>

namespace plataforma {

class InstanciaUnica {
 public:
  // Tries to take the lock on the data folder; Primera() tells whether it was taken.
  explicit InstanciaUnica(const std::filesystem::path& carpetaDatos);
  ~InstanciaUnica();
  InstanciaUnica(const InstanciaUnica&) = delete;
  InstanciaUnica& operator=(const InstanciaUnica&) = delete;

  bool Primera() const noexcept { return descriptor_ >= 0; }
  // Not taken because another instance holds it (any other reason is a real failure).
  bool OtraEnMarcha() const noexcept { return otraEnMarcha_; }
  // Why the lock was not taken, naming the folder.
  const std::string& Motivo() const noexcept { return motivo_; }

 private:
  int descriptor_ = -1;
  bool otraEnMarcha_ = false;
  std::string motivo_;
};

}  // namespace plataforma
