#pragma once
// One running program per library: an exclusive lock on the data folder itself, held for the
// life of the process. Any second start on the same data folder finds the lock taken and ends,
// whatever its environment. Nothing inside the folder plays a part, so no clean-up of its
// files and nothing another user left there can undo the lock or stop a start.

#include <filesystem>
#include <string>
#include <vector>

#include "Redaccion.h"

namespace plataforma {

// Why the lock was not taken: the folder, and for some kinds the system's own words.
struct MotivoBloqueo {
  enum class Tipo {
    OtraEnMarcha,  // another copy of the program holds it
    NoExiste,
    NoEsCarpeta,
    Bucle,        // a link that leads back to itself
    NoSeAbre,     // the system's words
    NoSeEscribe,  // the system's words
    NoSeBloquea,  // the system's words
    // A new kind goes here, with its row in kRedaccionesBloqueo.
    NumeroDeTipos
  };
  Tipo tipo = Tipo::OtraEnMarcha;
  std::vector<std::string> valores;
};

inline constexpr Redaccion<MotivoBloqueo::Tipo> kRedaccionesBloqueo[] = {
    {MotivoBloqueo::Tipo::OtraEnMarcha, "WEA", "Vocalindorex is already running on this library (%s)"},
    {MotivoBloqueo::Tipo::NoExiste, "WEB", "the data folder %s does not exist"},
    {MotivoBloqueo::Tipo::NoEsCarpeta, "WEC", "the data folder %s is not a folder"},
    {MotivoBloqueo::Tipo::Bucle, "WED", "the data folder %s is a link that leads back to itself, not a folder"},
    {MotivoBloqueo::Tipo::NoSeAbre, "WEE", "the data folder %s cannot be opened: %s"},
    {MotivoBloqueo::Tipo::NoSeEscribe, "WEF", "the data folder %s cannot be written: %s"},
    {MotivoBloqueo::Tipo::NoSeBloquea, "WEG", "the data folder %s cannot be locked: %s"},
};
static_assert(Completa(kRedaccionesBloqueo));

class InstanciaUnica {
 public:
  // Tries to take the lock on the data folder; Primera() tells whether it was taken.
  explicit InstanciaUnica(const std::filesystem::path& carpetaDatos);
  ~InstanciaUnica();
  InstanciaUnica(const InstanciaUnica&) = delete;
  InstanciaUnica& operator=(const InstanciaUnica&) = delete;

  bool Primera() const noexcept { return descriptor_ >= 0; }
  // Not taken because another instance holds it (any other reason is a real failure).
  bool OtraEnMarcha() const noexcept { return Primera() ? false : motivo_.tipo == MotivoBloqueo::Tipo::OtraEnMarcha; }
  // Why the lock was not taken, naming the folder; Motivo() in English.
  const MotivoBloqueo& DameMotivo() const noexcept { return motivo_; }
  std::string Motivo() const { return EnIngles(kRedaccionesBloqueo, motivo_.tipo, motivo_.valores); }

 private:
  int descriptor_ = -1;
  MotivoBloqueo motivo_;
};

}  // namespace plataforma
