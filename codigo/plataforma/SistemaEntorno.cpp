/*
 * Reads variables straight from the process environment, and picks the user's language from the
 * usual locale variables.
 */
#include "SistemaEntorno.h"

#include <cstdlib>

namespace plataforma {

std::optional<std::string> EntornoProceso::Variable(std::string_view nombre) const {
  const char* valor = std::getenv(std::string(nombre).c_str());
  if (!valor) return std::nullopt;
  return std::string(valor);
}

std::string IdiomaDelEntorno(const EntornoSistema& entorno) {
  for (const char* nombre : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // A variable that is set but empty counts as unset, so the search goes on to the next name.
    if (auto valor = entorno.Variable(nombre); valor && !valor->empty()) return *valor;
  }
  return {};
}

}  // namespace plataforma
