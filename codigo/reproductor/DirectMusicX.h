#pragma once
// The playback engine: the table of MIDI output ports, the one port in use, the loaded song
// (a segment) and its play, position, tempo, measure and beat. On Linux it stands on the
// sound platform: the software synthesizer (FluidSynth, the default port) heard through the
// one SDL2 output device, whose callback drives the song clock, and ALSA sequencer ports
// driven by a clock thread. Notices come back by polling.
//
// Threads: every operation is called on the GUI thread. The engine owns the driving thread
// (audio callback or clock thread) and talks to it only through ConductorInterpretacion.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ConductorInterpretacion.h"
#include "HiloReloj.h"
#include "Segmento.h"
#include "sonido/Mezclador.h"
#include "sonido/SalidaAudio.h"
#include "sonido/SalidaMidi.h"

class QComboBox;

struct PortInfo {
  std::string Description;  // UTF-8, at most 255 bytes
  std::uint32_t Flags = 0;  // 0x2: external
  std::uint32_t Class = 0;  // 1: output
  std::uint32_t Type = 0;
  std::uint32_t MaxAudioChannels = 0;
  std::uint32_t MaxVoices = 0;
  std::uint32_t MaxChannelGroups = 0;
  std::uint32_t EffectFlags = 0;
  std::array<std::uint8_t, 16> Guid{};  // identifies the port within this engine's backends
};

class CDirectMusicX {
 public:
  static constexpr int kMaxPuertos = 30;
  // Results, in the manner of the platform the callers were written for: 0 is success.
  static constexpr std::int32_t kOk = 0;
  static constexpr std::int32_t kNada = 1;              // nothing loaded / no more ports
  static constexpr std::int32_t kFallo = -1;
  static constexpr std::int32_t kErrorArchivo = -2;     // the song file cannot be read
  static constexpr std::int32_t kErrorPuerto = -3;      // the port cannot be opened
  static constexpr std::int32_t kErrorSinSegmento = -4;
  static constexpr std::int32_t kErrorOcupado = -5;     // the playing thread does not answer
  static constexpr std::int32_t kErrorAudio = -6;       // the output device does not open again
  // How far ahead of what is heard the position is reported: the lyrics display subtracts
  // this lead, so a syllable lights when its note is heard. Near the end the position runs
  // past the length by up to the lead.
  static constexpr std::int64_t kAdelantoUs = 840'000;

  // The backends of the build (software synthesizer, ALSA sequencer) and the SDL2 device.
  CDirectMusicX();
  // Given backends, in port order, and an output device (null: none, every port is then
  // driven by the clock thread).
  CDirectMusicX(std::vector<std::unique_ptr<plataforma::SalidaMidi>> salidas,
                std::unique_ptr<plataforma::SalidaAudio> audio);
  ~CDirectMusicX();
  CDirectMusicX(const CDirectMusicX&) = delete;
  CDirectMusicX& operator=(const CDirectMusicX&) = delete;

  // A synthesizer with a SoundFont and an output device that opens, or an external port, is
  // there to play on. The device is opened (paused) here, once, and kept for the port chosen.
  bool CheckDirectX();
  // The audio-path mode is kept for its callers and means nothing here.
  std::int32_t Init(int modoAudio = 0);
  std::int32_t EnumPort(int indice, PortInfo* info);
  bool EnumPorts();
  bool FillPortCombo(QComboBox* combo);
  bool SelectPort(const std::string& nombre);
  bool ChangePort(const std::string& nombre);
  int GetDefaultPort(PortInfo& info);
  std::int32_t CreatePort(PortInfo* info);
  std::int32_t LoadSegment(const std::filesystem::path& ruta);
  void CalcLength();
  std::int32_t Play();
  std::int32_t Stop();
  std::int32_t GetSegmentLength(std::int64_t& longitud);
  std::int64_t GetSeek();
  double GetTempo();
  int GetBeatsPerMeasure();
  void SetMasterTempo(float factor);
  float MasterTempo() const { return conductor_.factorTempo(); }
  void SendTranspose(std::int16_t semitonos);
  std::int32_t SendChannelVolume(int canal, std::uint8_t valor);
  void Poll();
  void ProcessNotifications();

  // Where voices are mixed beside the music (the recorder's replay, the voice track).
  plataforma::Mezclador& Mezclador() { return mezclador_; }
  // The output device is opened paused and renders only while something plays; it pauses
  // itself once all is over and the sound has died away, and closes after resting a while.
  // Play wakes it; a voice that starts (the recorder's replay, the voice track) wakes it with
  // this. False when the device would not open again (reason in Diagnostico()).
  bool DespiertaAudio();
  // The output device is closed, or still closing, while it rests, or it was let go after it
  // stopped playing: waking it opens it again.
  bool SalidaEnReposo() const { return audio_ && audio_->cerradaEnReposo(); }
  // Asked on every tick while something plays: the output device stopped playing (taken away
  // by the system, or no longer asking for sound) and was let go; a song it drove is stopped.
  // The next wake opens a new device.
  bool VigilaSalida();
  // The output device; null when the engine has none.
  plataforma::SalidaAudio* SalidaAudio() { return audio_.get(); }
  // The synthesizer has its SoundFont but is not offered, because the output device did not
  // open when the ports were listed; MotivoAudio() says why.
  bool SintetizadorSinSalida() const { return sinSalidaAudio_; }
  // Why the output device last failed: the library's words (an Error line), or a sound server
  // that did not answer in time (SinRespuesta); none when it did not fail.
  std::optional<plataforma::LineaDiagnostico> MotivoAudio() const;
  // Ports, SoundFont, audio driver: the lines of the diagnostics dialog.
  std::vector<plataforma::LineaDiagnostico> Diagnostico() const;
  // The song position that is being heard at `instante`, in song microseconds.
  std::int64_t PosicionAudibleUs(std::chrono::steady_clock::time_point instante);

  std::array<PortInfo, kMaxPuertos> Ports{};
  int LastPort = -1;
  int SelectedPort = -1;
  std::int64_t LengthMusicTime = 0;
  std::int64_t LengthMs = 0;  // by the tempo map
  int State = 0;  // 0 nothing loaded, 2 loaded, 3 playing, 4 stopped
  int Measures = 0;
  int Beat = 0;
  int BeatsPerMeasure = 0;

 private:
  enum class Conduccion { Ninguna, Mezcla, Hilo };
  struct Origen {
    PortInfo info;
    std::size_t salida;
    std::size_t puerto;
  };

  const std::vector<Origen>& todos();
  template <typename Orden>
  std::optional<std::uint64_t> manda(Orden orden);
  void retiraSegmento();
  void liberaRetirados();
  void conecta();
  void desconecta();
  void quitaPuerto();
  bool abreAudio();
  void mideLatencia();
  std::uint64_t tickInformado();

  std::vector<std::unique_ptr<plataforma::SalidaMidi>> salidas_;
  plataforma::Mezclador mezclador_;
  std::unique_ptr<plataforma::SalidaAudio> audio_;
  reproductor::ConductorInterpretacion conductor_;
  std::unique_ptr<reproductor::HiloReloj> hilo_;
  Conduccion conduccion_ = Conduccion::Ninguna;
  plataforma::SalidaMidi* salidaActiva_ = nullptr;
  plataforma::FuenteAudio* fuenteActiva_ = nullptr;
  std::vector<Origen> todos_;
  bool listados_ = false;
  bool sinSalidaAudio_ = false;  // the synthesizer was left out: the device did not open
  bool enumerados_ = false;
  std::unique_ptr<reproductor::Segmento> segmento_;
  std::vector<std::pair<std::uint64_t, std::unique_ptr<reproductor::Segmento>>> retirados_;
  std::uint32_t juego_ = 0;
  std::deque<reproductor::AvisoInterpretacion> pendientes_;
  std::int64_t ultimaAudible_ = 0;
  std::int64_t latenciaUs_ = 0;  // rendered ahead of what is heard, real time
  std::int64_t periodoUs_ = 0;   // real time between two advances
};
