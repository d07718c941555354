// A ZIP archive's listing and the copy of its members for unzip on any bytes, and unzip's
// complaints on the same bytes read as its error text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "ListadoZip.h"
#include "QuejasUnzip.h"

namespace {

namespace fs = std::filesystem;

// One folder of the process's own, for the archive and its copy.
const fs::path& Carpeta() {
  static const fs::path carpeta = [] {
    std::string plantilla = (fs::temp_directory_path() / "fuzz-zip-XXXXXX").string();
    if (::mkdtemp(plantilla.data()) == nullptr) std::abort();
    return fs::path(plantilla);
  }();
  return carpeta;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  const std::string_view bytes(reinterpret_cast<const char*>(datos), tamano);
  const fs::path archivo = Carpeta() / "archivo.zip";
  std::ofstream(archivo, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(tamano));
  const auto listado = plataforma::LeeListadoZip(archivo);
  std::vector<const plataforma::MiembroZip*> miembros;
  for (const auto& m : listado.miembros) miembros.push_back(&m);
  std::vector<std::string> danados;
  std::string error;
  plataforma::CopiaMiembrosZip(archivo, miembros, Carpeta() / "copia.zip", danados, error);
  plataforma::LeeQuejasUnzip(bytes, "/w");
  return 0;
}
