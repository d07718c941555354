#include "Rutas.h"

#include <algorithm>

namespace plataforma {

std::filesystem::path RutaDeSistema(std::string_view guardada) {
  std::string s(guardada);
  std::replace(s.begin(), s.end(), '\\', '/');
  return std::filesystem::path(s);
}

std::string RutaGuardada(const std::filesystem::path& ruta) {
  std::string s = ruta.string();
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

bool EsRutaAbsoluta(std::string_view ruta) {
  if (ruta.empty()) return false;
  if (ruta.front() == '/' || ruta.front() == '\\') return true;
  const char c = ruta.front();
  return ruta.size() >= 2 && ruta[1] == ':' && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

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
