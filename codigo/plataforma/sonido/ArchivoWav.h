#pragma once
// RIFF WAVE files of 16-bit linear PCM, the format of a recorded take. Plain file work, any
// thread; nothing here is shared.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plataforma {

struct ResultadoWav {
  enum class Fallo {
    Sistema,         // `error` is the system's words, with the path
    SinNombre,       // no path was given
    DemasiadoLarga,  // more samples than a WAV file can hold; `error` is the path
  };
  bool ok = false;
  Fallo fallo = Fallo::Sistema;
  std::string error;
  int numeroError = 0;  // a Sistema failure's errno; 0 when the system did not say
};

// Writes interleaved 16-bit samples as a standard RIFF WAVE file. The file is written under a
// temporary name beside `ruta`, flushed to disk and renamed over it, so a failed save leaves
// whatever was at `ruta` untouched.
ResultadoWav guardaWav(const std::filesystem::path& ruta, int frecuencia, int canales,
                       std::span<const std::int16_t> muestras);

// What a RIFF WAVE file says about itself, and its samples when they are 16-bit PCM.
struct ArchivoWav {
  int formato = 0;
  int canales = 0;
  int frecuencia = 0;
  std::uint32_t bytesPorSegundo = 0;
  int alineacion = 0;
  int bitsPorMuestra = 0;
  std::uint32_t bytesDatos = 0;  // as declared by the "data" chunk
  std::vector<std::int16_t> muestras;
};

// Reads a RIFF WAVE file; nothing when it is not one or is cut short.
std::optional<ArchivoWav> leeWav(const std::filesystem::path& ruta);

}  // namespace plataforma
