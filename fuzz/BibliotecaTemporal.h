#pragma once
// A library on an empty data folder of its own (one per fuzzing process), as at start-up.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "Biblioteca.h"

// Removed when the fuzzer ends normally.
struct CarpetaFuzz {
  std::filesystem::path ruta = std::filesystem::temp_directory_path() /
                               ("vocalindorex-fuzz-" + std::to_string(getpid()));
  CarpetaFuzz() { std::filesystem::create_directories(ruta / "canciones"); }
  ~CarpetaFuzz() {
    std::error_code ec;
    std::filesystem::remove_all(ruta, ec);
  }
};

inline std::unique_ptr<TBiblioteca> BibliotecaTemporal() {
  static const CarpetaFuzz carpeta;
  auto biblioteca = std::make_unique<TBiblioteca>(carpeta.ruta.string() + "/");
  biblioteca->Contexto.Hoy = [] { return 46000; };
  return biblioteca;
}
