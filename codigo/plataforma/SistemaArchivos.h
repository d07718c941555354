#pragma once
// Whole-file reads and writes of the data files. A data file is written to a temporary file
// beside it, flushed to disk and renamed over the old one, so a crash or a full disk never
// leaves it empty or cut short. Called from the user-interface thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace plataforma {

class EErrorArchivo : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole regular file; none when it cannot be opened or read, or is no regular file (a
// folder, a pipe, a device), with the reason (naming the path) in *motivo when given.
std::optional<std::vector<std::uint8_t>> LeeArchivoCompleto(const std::filesystem::path& ruta,
                                                            std::string* motivo = nullptr);

// Replaces the file with these bytes, or leaves it as it was and throws EErrorArchivo
// ("Cannot create file <path>: <reason>" or a write error naming the path).
void EscribeArchivoSeguro(const std::filesystem::path& ruta, std::span<const std::uint8_t> datos);

}  // namespace plataforma
