#pragma once
// One running program per library: an exclusive lock on the data folder itself, held for the
// life of the process. Any second start on the same data folder finds the lock taken and ends,
// whatever its environment. Nothing inside the folder plays a part, so no clean-up of its
// files and nothing another user left there can undo the lock or stop a start.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CausaEscritura.h"
#include "Redaccion.h"

namespace plataforma {

// Why the lock was not taken: the folder, and for the steps the system refused why.
struct MotivoBloqueo {
  enum class Tipo : std::uint8_t {
    OtraEnMarcha,  // another copy of the program holds it
    NoExiste,
    NoEsCarpeta,
    Bucle,        // a link that leads back to itself
    NoSeAbre,     // with its cause
    NoSeEscribe,  // with its cause
    NoSeBloquea,  // with its cause
    NoSeLee,      // the user may not read the folder or enter one on its way
    // A new kind goes here, with its row in kRedaccionesBloqueo.
    NumeroDeTipos
  };
  Tipo tipo = Tipo::OtraEnMarcha;
  std::vector<std::string> valores;  // the folder
  // Why the system refused the step, worded after the folder in the wording's language.
  std::optional<CausaEscritura> causa;
};

inline constexpr Redaccion<MotivoBloqueo::Tipo> kRedaccionesBloqueo[] = {
    {MotivoBloqueo::Tipo::OtraEnMarcha, "WEA", "Vocalindorex is already running on this library (%s)"},
    {MotivoBloqueo::Tipo::NoExiste, "WEB", "the data folder %s does not exist"},
    {MotivoBloqueo::Tipo::NoEsCarpeta, "WEC", "the data folder %s is not a folder"},
    {MotivoBloqueo::Tipo::Bucle, "WED", "the data folder %s is a link that leads back to itself, not a folder"},
    {MotivoBloqueo::Tipo::NoSeAbre, "WEE", "the data folder %s cannot be opened: %s"},
    {MotivoBloqueo::Tipo::NoSeEscribe, "WEF", "the data folder %s cannot be written: %s"},
    {MotivoBloqueo::Tipo::NoSeBloquea, "WEG", "the data folder %s cannot be locked: %s"},
    {MotivoBloqueo::Tipo::NoSeLee, "WF1",
     "the data folder %s cannot be opened: you have no permission to read it or to open a folder on its way"},
};
static_assert(Completa(kRedaccionesBloqueo));

// The reason in the words redacta(table, kind, values) gives a row of a family: English, or the
// user's language. The cause is worded first, in the same language, and goes in after the folder.
template <typename Redacta>
std::string RedactaMotivo(const MotivoBloqueo& motivo, Redacta&& redacta) {
  std::vector<std::string> valores = motivo.valores;
  if (motivo.causa) valores.push_back(redacta(kRedaccionesEscritura, motivo.causa->tipo, motivo.causa->valores));
  return redacta(kRedaccionesBloqueo, motivo.tipo, valores);
}

// The calls the lock makes on the system, each giving the system's error number of a refusal
// (0: done). Tests replace one to have the system refuse what it never refuses the superuser.
class LlamadasBloqueo {
 public:
  virtual ~LlamadasBloqueo() = default;
  // Opens the folder for reading into `descriptor`.
  virtual int Abre(const std::filesystem::path& carpeta, int& descriptor) const;
  virtual int PermiteEscribir(const std::filesystem::path& carpeta) const;
  virtual int Bloquea(int descriptor) const;
};

class InstanciaUnica {
 public:
  // Tries to take the lock on the data folder; Primera() tells whether it was taken. Null
  // `llamadas`: the system's own.
  explicit InstanciaUnica(const std::filesystem::path& carpetaDatos, const LlamadasBloqueo* llamadas = nullptr);
  ~InstanciaUnica();
  InstanciaUnica(const InstanciaUnica&) = delete;
  InstanciaUnica& operator=(const InstanciaUnica&) = delete;

  bool Primera() const noexcept { return descriptor_ >= 0; }
  // Not taken because another instance holds it (any other reason is a real failure).
  bool OtraEnMarcha() const noexcept { return Primera() ? false : motivo_.tipo == MotivoBloqueo::Tipo::OtraEnMarcha; }
  // Why the lock was not taken, naming the folder; Motivo() in English.
  const MotivoBloqueo& DameMotivo() const noexcept { return motivo_; }
  std::string Motivo() const {
    return RedactaMotivo(motivo_, [](const auto& tabla, auto tipo, const auto& valores) {
      return EnIngles(tabla, tipo, valores);
    });
  }

 private:
  int descriptor_ = -1;
  MotivoBloqueo motivo_;
};

}  // namespace plataforma
