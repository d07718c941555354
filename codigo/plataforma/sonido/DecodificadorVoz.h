#pragma once
// Turning a voice-track file (".mp3", ".wav", ".wma") into sound the mixer can play:
// interleaved stereo float at the mixer's rate, the whole file in memory. Called on the
// user-interface thread; each call stands alone.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

// Why a file could not be played: this system's own reasons, which the window words in the
// user's language, or FFmpeg's and the system's own words (Sistema), which stay as they are.
enum class MotivoVoz { Sistema, NoEsArchivo, SinSonido, FormatoDesconocido, SinMemoria };

// The English wording of a reason, for `error` and the logs.
std::string_view PlantillaInglesa(MotivoVoz motivo);

struct AudioDecodificado {
  bool ok = false;
  std::string error;  // why the file could not be played: its path, then the reason in English
  std::vector<float> muestras;  // interleaved stereo at kFrecuenciaMezcla
  MotivoVoz motivo = MotivoVoz::Sistema;
};

class DecodificadorVoz {
 public:
  virtual ~DecodificadorVoz() = default;
  virtual AudioDecodificado decodifica(const std::filesystem::path& archivo) = 0;
};

// The real decoder through FFmpeg (libavformat, libavcodec, libswresample).
std::unique_ptr<DecodificadorVoz> creaDecodificadorFfmpeg();

}  // namespace plataforma
