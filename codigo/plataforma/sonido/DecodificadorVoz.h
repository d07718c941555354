#pragma once
// Turning a voice-track file (".mp3", ".wav", ".wma") into sound the mixer can play:
// interleaved stereo float at the mixer's rate, the whole file in memory. Called on the
// user-interface thread; each call stands alone.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace plataforma {

struct AudioDecodificado {
  bool ok = false;
  std::string error;          // why the file could not be played
  std::vector<float> muestras;  // interleaved stereo at kFrecuenciaMezcla
};

class DecodificadorVoz {
 public:
  virtual ~DecodificadorVoz() = default;
  virtual AudioDecodificado decodifica(const std::filesystem::path& archivo) = 0;
};

// The real decoder through FFmpeg (libavformat, libavcodec, libswresample).
std::unique_ptr<DecodificadorVoz> creaDecodificadorFfmpeg();

}  // namespace plataforma
