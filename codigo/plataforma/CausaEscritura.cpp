#include "CausaEscritura.h"

#include <cerrno>
#include <cstring>

#include <locale.h>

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

CausaEscritura CausaDePalabras(std::string_view palabras) {
  CausaEscritura causa{CausaEscritura::Tipo::Sistema, {std::string(palabras)}};
  const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t{});
  if (c == locale_t{}) return causa;
  // Linux's error numbers all lie below 256.
  for (int error = 1; error < 256; ++error) {
    if (palabras != ::strerror_l(error, c)) continue;
    if (CausaEscritura nombrada = CausaDeEscritura(error); nombrada.tipo != CausaEscritura::Tipo::Sistema)
      causa = std::move(nombrada);
    break;
  }
  ::freelocale(c);
  return causa;
}

}  // namespace plataforma
