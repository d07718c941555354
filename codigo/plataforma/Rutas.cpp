/*
 * Cuts a path at its last "\" or "/", whichever comes later, so "a\b/c.kar" splits into the folder
 * "a\b/" and the name "c.kar".
 */
#include "Rutas.h"

namespace plataforma {

std::size_t UltimoSeparador(std::string_view ruta) { return ruta.find_last_of("\\/"); }

std::string_view CarpetaDeRuta(std::string_view ruta) {
  const auto p = UltimoSeparador(ruta);
  return p == std::string_view::npos ? std::string_view{} : ruta.substr(0, p + 1);
}

std::string_view NombreDeRuta(std::string_view ruta) {
  const auto p = UltimoSeparador(ruta);
  return p == std::string_view::npos ? ruta : ruta.substr(p + 1);
}

}  // namespace plataforma
