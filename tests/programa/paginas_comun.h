#pragma once
// The source tree's web/ folder in a test: where it is, a file of it read whole, and a
// language code as the file names spell it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace paginas_prueba {

inline std::filesystem::path CarpetaWeb() {
  return std::filesystem::path(VOCALINDOREX_CANCIONES_DEMO).parent_path().parent_path() / "web";
}

inline std::string Lee(const std::filesystem::path& ruta) {
  std::ifstream archivo(ruta, std::ios::binary);
  std::stringstream texto;
  texto << archivo.rdbuf();
  return texto.str();
}

inline std::string Minusculas(std::string_view t) {
  std::string r(t);
  for (auto& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

}  // namespace paginas_prueba
