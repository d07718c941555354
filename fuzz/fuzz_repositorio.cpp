// The library index on any bytes, read by a library on an empty data folder as at start-up.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "Biblioteca.h"
#include "LeeRaiz.h"

namespace {

const std::filesystem::path& Carpeta() {
  static const std::filesystem::path carpeta = [] {
    auto c = std::filesystem::temp_directory_path() / ("vocalindorex-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(c / "canciones");
    return c;
  }();
  return carpeta;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  TBiblioteca biblioteca(Carpeta().string() + "/");
  biblioteca.Contexto.Hoy = [] { return 46000; };
  LeeRaizDeBytes(datos, tamano, biblioteca.Repositorio);
  return 0;
}
