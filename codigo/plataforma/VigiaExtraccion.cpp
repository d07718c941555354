/*
 * Walks the extraction folder with POSIX directory calls and checks each regular file against the
 * cap, its listed size and the running total. Mira starts a look and numbers it. MiraCarpeta
 * recurses through subfolders, keeps each path's last size in vistos_ and skips quiet files
 * outside their turn. suma_ stays equal to the sum of the sizes held in vistos_.
 */
#include "VigiaExtraccion.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace plataforma {

namespace {

struct CierraCarpeta {
  void operator()(DIR* d) const { closedir(d); }
};

}  // namespace

std::optional<MotivoExtraccion> VigiaExtraccion::Mira(bool entera) {
  // turno_ runs from 0 to 19 and repeats; a quiet file is looked at only on the look whose number
  // matches its own turno.
  turno_ = miradas_++ % kMiradasPorEntera;
  const int raiz = open(carpeta_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened reports no reason.
  if (raiz < 0) return std::nullopt;
  auto motivo = MiraCarpeta(raiz, "", entera);
  // The total is checked only after the walk, so a single member's reason comes first.
  if (!motivo && total_ > 0 && suma_ > total_)
    motivo = MotivoExtraccion::DemasiadoGrandePara(total_);
  return motivo;
}

// Read with the system's own calls, relative to the open folder and by name: on twenty
// thousand files the library's paths cost more than the looks themselves.
std::optional<MotivoExtraccion> VigiaExtraccion::MiraCarpeta(int descriptor, const std::string& prefijo,
                                                             bool entera) {
  // fdopendir takes over the descriptor and closedir releases it; when fdopendir fails, the
  // descriptor is closed by hand instead.
  const std::unique_ptr<DIR, CierraCarpeta> carpeta(fdopendir(descriptor));
  if (!carpeta) {
    close(descriptor);
    return std::nullopt;
  }
  while (const dirent* e = readdir(carpeta.get())) {
    const std::string_view nombre = e->d_name;
    if (nombre == "." || nombre == "..") continue;
    unsigned char tipo = e->d_type;
    struct stat datos {};
    bool conDatos = false;
    if (tipo == DT_UNKNOWN) {
      if (fstatat(descriptor, e->d_name, &datos, AT_SYMLINK_NOFOLLOW) != 0) continue;
      conDatos = true;
      tipo = S_ISDIR(datos.st_mode) ? DT_DIR : S_ISREG(datos.st_mode) ? DT_REG : DT_LNK;
    }
    if (tipo == DT_DIR) {
      // O_NOFOLLOW, like AT_SYMLINK_NOFOLLOW above, keeps a symbolic link from being followed
      // during the walk.
      const int sub = openat(descriptor, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0) continue;
      if (auto motivo = MiraCarpeta(sub, prefijo + std::string(nombre) + "/", entera)) return motivo;
      continue;
    }
    if (tipo != DT_REG) continue;
    clave_.assign(prefijo).append(nombre);
    auto visto = vistos_.find(clave_);
    const bool nuevo = visto == vistos_.end();
    if (nuevo) {
      visto = vistos_.emplace(clave_, Visto{}).first;
      // The hash spreads quiet files over the twenty looks, so each look rechecks about a
      // twentieth of them.
      visto->second.turno = static_cast<int>(Hash{}(clave_) % kMiradasPorEntera);
    } else if (!entera && visto->second.quieto && visto->second.turno != turno_) {
      continue;
    }
    if (!conDatos && fstatat(descriptor, e->d_name, &datos, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(datos.st_mode)) continue;
    const auto tamano = static_cast<std::uintmax_t>(datos.st_size);
    const auto listado = prefijo.empty() ? listado_.find(nombre) : listado_.end();
    // Listed sizes apply only at the top level, since the listing is keyed by top-level names.
    if (tamano >= tope_ || (listado != listado_.end() && tamano > listado->second))
      return MotivoExtraccion{MotivoExtraccion::Tipo::MiembroGrande, {std::string(nombre)}};
    // Taking off the old size first keeps suma_ equal to the sum over vistos_; a new entry's old
    // size is 0.
    suma_ = suma_ - visto->second.tamano + tamano;
    visto->second.quieto = !nuevo && tamano == visto->second.tamano;
    visto->second.tamano = tamano;
  }
  return std::nullopt;
}

}  // namespace plataforma
