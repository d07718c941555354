#pragma once
// The player the controller drives: it hides how a song becomes sound, how the singer is
// recorded and how the registered lyrics displays follow the music. Every call comes from the
// GUI thread. Positions and lengths answer in fixed time bases: song ticks, music time (768
// per quarter note) and milliseconds; while a recording is replayed, all of them answer in
// the recorder's milliseconds.

#include <cstdint>
#include <string>

class TArchivoKar;
class TLyricDisplay;
class TRegistroVoz;

class TKaraokePlayer {
 public:
  virtual ~TKaraokePlayer() = default;

  // The display is borrowed and stays registered; null is ignored.
  virtual void AnadeDisplay(TLyricDisplay* display) = 0;
  // The song (and the voice track, or null) are borrowed until CierraCancion. False when the
  // song file cannot be loaded for playback.
  virtual bool AbreCancion(TArchivoKar* cancion, TRegistroVoz* voz) = 0;
  virtual bool CierraCancion() = 0;
  // Song ticks at the play position.
  virtual int DamePosicion() = 0;
  // Song length in music time.
  virtual int DameLongitud() = 0;
  virtual int DamePosicionMs() = 0;
  virtual int DameLongitudMs() = 0;
  // The raw values for the progress bar (music time, or ms in replay).
  virtual int DamePosicionBarra() = 0;
  virtual int DameLongitudBarra() = 0;
  virtual bool Reproduce(bool reiniciaDisplays) = 0;
  virtual bool EstaReproduciendo() = 0;
  virtual bool ReproduceGrabacion() = 0;
  virtual bool Detiene() = 0;
  // One tick of the controller's timer; false when the song or the replay has ended.
  virtual bool ProcesaTemporizador() = 0;
  virtual void RepintaDisplays() = 0;
  virtual void ActivaGrabacionWAV(bool activa, const std::string& archivo) = 0;
  virtual void FijaCalidadWAV(int calidad) = 0;
  virtual void FijaTono(int) {}
  virtual void FijaVelocidad(int) {}
  virtual float DameTempo() { return 0.0f; }
  virtual void DameCompas(int& compases, int& pulso, int& pulsosPorCompas) {
    compases = pulso = pulsosPorCompas = 0;
  }
  // Sends controller 7 to a channel (0-127), only while a song plays.
  virtual void FijaVolumenCanal(int, int) {}
  // A channel's volume as every song starts: what a channel whose volume the song never sets
  // sounds at.
  static constexpr int kVolumenCanalInicial = 100;
  virtual void FijaVolumen(std::uint8_t, int) {}
  virtual int CalculaTiempos() = 0;

  // The recorder.
  virtual bool AbreWAV() = 0;
  virtual void CierraWAV() = 0;
  virtual bool GrabaWAV(std::int64_t finMs) = 0;
  virtual bool GuardaWAV() = 0;
  virtual bool ReproduceWAV() = 0;
  virtual bool DetieneWAV() = 0;
  virtual bool FijaFormatoWAV() = 0;
  virtual int DamePosicionWAV() = 0;
  virtual int DameLongitudWAV() = 0;
  virtual int DameModoWAV() = 0;
};
