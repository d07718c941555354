#pragma once
// The performance core: plays one segment into a MIDI output when it is handed time. It owns
// no thread and reads no clock; avanza() is called by the audio callback (per rendered block),
// by the external-port clock thread, or by a test with explicit microseconds.
//
// Threads: every operation except sacaAviso runs on the one thread that drives playback.
// sacaAviso is the consumer side of a lock-free queue and runs on the GUI thread.

#include <array>
#include <cstdint>
#include <optional>

#include "sonido/ColaSpsc.h"
#include "Segmento.h"

namespace plataforma {
class SalidaMidi;
}

namespace reproductor {

struct AvisoInterpretacion {
  enum class Tipo : std::uint8_t { Inicio, Pulso, Fin };
  Tipo tipo = Tipo::Inicio;
  std::uint32_t juego = 0;      // the play it belongs to
  std::int64_t us = 0;          // song microseconds at which it happens
  int pulso = 0;                // beat within the measure, from 0
  int pulsosPorCompas = 0;      // of the time signature in force there
};

class Interpretacion {
 public:
  static constexpr int kCanalPercusion = 9;  // the tenth channel is never transposed

  explicit Interpretacion(plataforma::SalidaMidi* salida = nullptr) : salida_(salida) {
    for (auto& canal : sonando_) canal.fill(kSinNota);
  }

  // Null plays into silence; the song still runs and ends.
  void fijaSalida(plataforma::SalidaMidi* salida) { salida_ = salida; }
  plataforma::SalidaMidi* salida() const { return salida_; }

  // Starts the segment from its beginning, every channel reset first. The segment must stay
  // alive until detiene() or the next reproduce().
  void reproduce(const Segmento& segmento, std::uint32_t juego);
  // Silences every sounding note, resets the controllers and forgets the segment.
  void detiene();
  // Moves the song on by `microsegundos` of real time and sends what falls due before the
  // new position: at most kEventosPorAvance events and kPulsosPorAvance beats, so that the
  // thread that drives is back for the next command (a stop) within one block however many of
  // them a song puts at one instant. The events left go at the next advance, and the end
  // waits for them.
  void avanza(std::int64_t microsegundos);
  static constexpr std::size_t kEventosPorAvance = 1024;

  // Song time per real time: 1.0 is the song's own tempo.
  void fijaFactorTempo(double factor);
  // Semitones for the notes that start from now on; channel 10 is left alone.
  void fijaTransposicion(int canal, int semitonos);
  // Controller 7 (channel volume), sent at once.
  void volumenCanal(int canal, int valor);

  bool reproduciendo() const { return segmento_ != nullptr; }
  bool terminado() const { return terminado_; }
  std::uint32_t juego() const { return juego_; }
  // Song microseconds reached (at the song's own tempo).
  std::int64_t posicionUs() const { return posicionQ_ >> kBitsFactor; }
  const Segmento* segmento() const { return segmento_; }

  // GUI thread: the next notice, oldest first.
  std::optional<AvisoInterpretacion> sacaAviso() { return avisos_.saca(); }

 private:
  static constexpr int kBitsFactor = 16;
  static constexpr std::int16_t kSinNota = -1;     // key not sounding
  static constexpr std::int16_t kDescartada = -2;  // transposed out of range: never sent

  void envia(std::span<const std::uint8_t> mensaje);
  void envia(std::uint8_t a, std::uint8_t b, std::uint8_t c);
  void enviaEvento(std::span<const std::uint8_t> mensaje);
  void reiniciaCanales(bool silencia);
  void avisa(const AvisoInterpretacion& aviso);
  void emitePulsos(std::int64_t hasta);

  plataforma::SalidaMidi* salida_ = nullptr;
  const Segmento* segmento_ = nullptr;
  std::uint32_t juego_ = 0;
  std::int64_t posicionQ_ = 0;  // song microseconds x 2^16
  std::int64_t factorQ_ = std::int64_t{1} << kBitsFactor;
  std::size_t siguiente_ = 0;   // next event to send
  bool terminado_ = false;
  std::uint64_t pulsoTick_ = 0;  // tick of the next beat
  int pulso_ = 0;                // its place in the measure
  std::size_t compasSiguiente_ = 0;  // the first time signature after the beat's tick
  std::array<int, 16> transposicion_{};
  std::array<std::array<std::int16_t, 128>, 16> sonando_{};  // key sent per channel and written key
  static constexpr std::size_t kAvisos = 1024;
  // Beats past what the queue holds would be lost anyway.
  static constexpr std::size_t kPulsosPorAvance = 4 * kAvisos;
  plataforma::ColaSpsc<AvisoInterpretacion, kAvisos> avisos_;
};

}  // namespace reproductor
