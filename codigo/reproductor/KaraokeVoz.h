#pragma once
// The song's voice track: an audio file (".mp3", ".wav", ".wma") heard beside the music.
// The player owns one; it opens the track with the song, starts and stops it with the song
// and closes it with the song. Every call comes from the user-interface thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sonido/DecodificadorVoz.h"

namespace plataforma {
class FuenteVoz;
}
class SalidaVoz;

class TKaraokeVoz {
 public:
  enum Modo : int { kSinArchivo = 0, kDetenido = 1, kReproduciendo = 2 };

  // `salida` (borrowed, may be null: then the track is silent) is where the track is heard.
  explicit TKaraokeVoz(SalidaVoz* salida, std::unique_ptr<plataforma::DecodificadorVoz>
                                             decodificador = plataforma::creaDecodificadorFfmpeg());
  ~TKaraokeVoz();
  TKaraokeVoz(const TKaraokeVoz&) = delete;
  TKaraokeVoz& operator=(const TKaraokeVoz&) = delete;

  // With a track (its audio file, which messages name as `nombre`, or by the path itself when
  // it is empty): opens it anew, stopped at its start; false when it cannot be played, with
  // the reason in DameError(). Without a track: closes a track left stopped. Never throws.
  bool Abre(const std::optional<std::filesystem::path>& archivo, std::string_view nombre = {});
  void Cierra();
  // Plays from where the track stands (its start after Abre).
  void Reproduce();
  void Detiene();
  int DameModo() const;
  std::int64_t DamePosicionMs() const;
  // 0 to 1000, the gain in thousandths; kept for the tracks opened later.
  void FijaVolumen(int volumen);
  float DameGanancia() const { return ganancia_; }
  // Why the last Abre failed: the file and the reason, in English or in FFmpeg's words.
  const std::string& DameError() const { return error_; }
  // The same reason as a kind, when it is one of this system's own (else Sistema), and the
  // file it names, as given to Abre.
  plataforma::MotivoVoz DameMotivo() const { return motivo_; }
  const std::string& DameArchivoError() const { return archivoError_; }

 private:
  // The decoded file, kept until the track is closed so that playing the same song again
  // does not decode it again.
  struct Decodificado {
    std::filesystem::path ruta;
    std::filesystem::file_time_type fecha;
    std::uintmax_t tamano = 0;
    std::shared_ptr<const std::vector<float>> muestras;
  };

  std::shared_ptr<const std::vector<float>> decodifica(const std::filesystem::path& ruta);
  void sueltaFuente();

  SalidaVoz* salida_;
  std::unique_ptr<plataforma::DecodificadorVoz> decodificador_;
  std::unique_ptr<plataforma::FuenteVoz> fuente_;
  bool conectada_ = false;
  float ganancia_ = 1.0f;
  Decodificado ultimo_;
  std::string error_;
  plataforma::MotivoVoz motivo_ = plataforma::MotivoVoz::Sistema;
  std::string archivoError_;
};
