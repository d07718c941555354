#pragma once
// The singer's recorder, the player's "waveaudio" device: it records a take into memory from
// the capture device while the song plays, saves it as a WAV file and plays it back through
// the mixer while the lyrics follow. The player owns one and forwards its recorder
// operations to it. Every call comes from the user-interface thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sonido/CapturaAudio.h"

namespace plataforma {
class FuenteVoz;
}
class SalidaVoz;

class GrabadorWav {
 public:
  // Device modes as the player compares them.
  enum Modo : int {
    kNoPreparado = 0,
    kDetenido = 1,
    kReproduciendo = 2,
    kGrabando = 3,
    kBuscando = 4,
    kEnPausa = 5,
    kAbierto = 6
  };

  using FabricaCaptura = std::function<std::unique_ptr<plataforma::CapturaAudio>()>;
  // What a warning is about: the window words its text by this. A recorder warning names in its
  // caption the device command that failed (kOrden...), from which the window says what failed
  // under a caption of its own; its text is the system's words (Grabacion), the seconds waited
  // for a sound server (GrabacionSinRespuesta), nothing or, for a take too long, the file. A voice
  // track's caption is the track's title, its text the file and the reason in the decoder's words
  // (PistaVoz) or, for this system's own reasons, the file alone. The output device's warnings
  // have no caption: the window gives them its own.
  enum class TipoAviso {
    Grabacion,
    GrabacionSinRespuesta,
    GrabacionSinDispositivo,
    GrabacionSinMemoria,
    GrabacionSinNombre,
    GrabacionDemasiadoLarga,
    // The take's file could not be written for a cause every refused write names; the text is
    // the path, the error number the cause. Any other cause comes as Grabacion, in the system's
    // words.
    GrabacionNoEscrita,
    PistaVoz,
    PistaVozNoEsArchivo,
    PistaVozSinSonido,
    PistaVozFormatoDesconocido,
    PistaVozSinMemoria,
    DispositivoAudio,  // the output device did not open again; the text is the system's reason
    // The output device did not open again: its server did not answer; the text is the seconds.
    DispositivoSinRespuesta,
    DispositivoPerdido,  // the output device stopped during a song or a replay, which stopped too
  };
  // The device commands a recorder warning names: opening the capture device and starting a
  // take (the take does not start), setting its format, saving the take.
  static constexpr const char* kOrdenAbre = "MCI_OPEN";
  static constexpr const char* kOrdenGraba = "MCI_RECORD";
  static constexpr const char* kOrdenFormato = "MCI_SET";
  static constexpr const char* kOrdenGuarda = "MCI_SAVE";

  // Shows a warning to the user (kind, caption, text, and the system's error number of a take
  // not written, 0 for any other); the player routes it to its prompts.
  using Aviso =
      std::function<void(TipoAviso tipo, const std::string& titulo, const std::string& texto, int error)>;

  // `salida` (borrowed, may be null: then nothing can be replayed) is where replays are heard.
  explicit GrabadorWav(SalidaVoz* salida, Aviso aviso = {},
                       FabricaCaptura fabrica = plataforma::creaCapturaSdl);
  ~GrabadorWav();
  GrabadorWav(const GrabadorWav&) = delete;
  GrabadorWav& operator=(const GrabadorWav&) = delete;

  // Enabled: the next armed play records into `archivo`. Disabled: the device is closed and
  // the name stays.
  void ActivaGrabacionWAV(bool activa, const std::string& archivo);
  // 0, 1, 2: 44100, 22050, 11025 Hz for the next device opened.
  void FijaCalidadWAV(int calidad);

  bool AbreWAV();
  void CierraWAV();
  // Records a fresh take that stops by itself at `finMs`.
  bool GrabaWAV(std::int64_t finMs);
  // Ends the take and writes it to ArchivoWAV(); a failure is shown through the warning.
  bool GuardaWAV();
  bool ReproduceWAV();
  bool DetieneWAV();
  bool FijaFormatoWAV();
  int DamePosicionWAV() const;
  int DameLongitudWAV() const;
  int DameModoWAV() const;

  // The take of an armed play of a song `longitudCancionMs` long (by its tempo map) played at
  // `velocidad` percent: closes the previous device, opens the capture device and only then
  // deletes the previous take's file, and records until the song's end at that tempo plus 5 s.
  // False, with the old file untouched, when there is no capture device; DameErrorWAV() then
  // says why.
  bool IniciaTomaWAV(std::int64_t longitudCancionMs, int velocidad);
  // The tempo percentage changed while the take runs: its end moves with the song's, and the
  // replay's lyrics will follow the same changes.
  void AnotaVelocidadWAV(int velocidad);
  // The replay's position in the song's own milliseconds, for the lyrics.
  int DamePosicionLetraWAV() const;

  // Why the last take could not start, as a warning: the device command that failed, the kind
  // of reason and the capture device's own words.
  struct ErrorWAV {
    std::string orden;
    std::string texto;
    TipoAviso tipo = TipoAviso::Grabacion;
  };
  const ErrorWAV& DameErrorWAV() const { return error_; }

  bool GrabacionActiva() const { return GrabacionActiva_; }
  const std::string& ArchivoWAV() const { return ArchivoWAV_; }
  int CalidadWAV() const { return CalidadWAV_; }
  bool Grabando() const { return Grabando_; }
  bool HayDispositivo() const { return DispositivoWAV_ != nullptr; }

  static int FrecuenciaDeCalidad(int calidad);

 private:
  struct Dispositivo;
  struct Tramo {
    std::int64_t desdeMs;  // take time at which this tempo began
    int velocidad;
  };

  bool inicia(std::int64_t capacidadMs, std::int64_t finMs);
  void recogeToma();
  bool falla();
  static ErrorWAV fallaCaptura(const char* orden, const plataforma::CapturaAudio* captura);
  std::int64_t msDeCancion(std::int64_t msToma) const;
  std::int64_t finDeToma(std::int64_t desdeMs, std::int64_t cancionMs, int velocidad) const;

  SalidaVoz* salida_;
  Aviso aviso_;
  FabricaCaptura fabrica_;
  bool GrabacionActiva_ = false;
  std::string ArchivoWAV_;
  std::unique_ptr<Dispositivo> DispositivoWAV_;
  int CalidadWAV_ = 0;
  bool Grabando_ = false;
  ErrorWAV error_;
};
