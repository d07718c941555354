/*
 * Converts between the paths the index stores, with '\', and file-system paths with '/', by
 * swapping every separator character. It also judges from the first characters whether a stored
 * path is absolute.
 */
#include "RutaGuardada.h"

#include <algorithm>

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
