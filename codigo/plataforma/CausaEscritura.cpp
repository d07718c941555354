#include "CausaEscritura.h"

#include <cerrno>
#include <cstring>

namespace plataforma {

CausaEscritura CausaDeEscritura(int error) {
  using T = CausaEscritura::Tipo;
  switch (error) {
    case 0: return {T::SinMotivo, {}};
    case ENOSPC: return {T::DiscoLleno, {}};
    // EPERM: an immutable file, or a folder whose files may only be added to.
    case EACCES:
    case EPERM: return {T::SinPermiso, {}};
    case EROFS: return {T::SoloLectura, {}};
    case EIO: return {T::FalloDisco, {}};
    default: return {T::Sistema, {std::strerror(error)}};
  }
}

}  // namespace plataforma
