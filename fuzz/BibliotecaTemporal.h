#pragma once
// A library on an empty data folder of its own (one per fuzzing process), as at start-up.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Biblioteca.h"

inline std::unique_ptr<TBiblioteca> BibliotecaTemporal() {
  static const std::filesystem::path carpeta = [] {
    auto c = std::filesystem::temp_directory_path() / ("vocalindorex-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(c / "canciones");
    return c;
  }();
  auto biblioteca = std::make_unique<TBiblioteca>(carpeta.string() + "/");
  biblioteca->Contexto.Hoy = [] { return 46000; };
  return biblioteca;
}
