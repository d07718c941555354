#pragma once
// One MIDI output backend: the ports it offers, one open port and the messages sent to it.
// The engine picks its backends from the static table below; tests use fakes of their own.
//
// Threads: listaPuertos, abre, cierra and diagnostico are called on the GUI thread while
// nothing plays through the object. envia is called by the one thread that drives playback
// (the audio callback or the clock thread) and never locks, allocates, logs or throws.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "LineaDiagnostico.h"

namespace plataforma {

class FuenteAudio;

inline constexpr std::uint32_t kClasePuertoSalida = 1;     // an output port
inline constexpr std::uint32_t kBanderaPuertoExterno = 0x2;  // drives a device outside the program

struct PuertoMidi {
  std::string nombre;  // UTF-8, as shown to the user and stored in the configuration
  std::uint32_t banderas = 0;
  std::uint32_t clase = kClasePuertoSalida;
  std::uint32_t tipo = 0;
  std::uint32_t maxCanalesAudio = 0;
  std::uint32_t maxVoces = 0;
  std::uint32_t maxGruposCanales = 1;
  std::uint32_t efectos = 0;
};

class SalidaMidi {
 public:
  virtual ~SalidaMidi() = default;

  // The ports available now; empty when the backend has none (that is not an error).
  virtual std::vector<PuertoMidi> listaPuertos() = 0;
  // Opens the port at that index of the last listaPuertos(); false with the reason in
  // diagnostico(). A port already open is closed first.
  virtual bool abre(std::size_t puerto) = 0;
  virtual void cierra() = 0;
  virtual bool abierta() const = 0;
  // One complete message: a channel message (1 to 3 bytes) or F0 ... F7. Ignored while closed.
  virtual void envia(std::span<const std::uint8_t> mensaje) noexcept = 0;
  // The sound this port makes inside the program, to be mixed by the output device; null for
  // a port that sounds elsewhere. Owned by the backend.
  virtual FuenteAudio* fuenteAudio() noexcept { return nullptr; }
  // Status lines for the diagnostics dialog.
  virtual std::vector<LineaDiagnostico> diagnostico() const = 0;
};

struct FabricaSalidaMidi {
  const char* nombre;
  std::unique_ptr<SalidaMidi> (*crea)();
};

// The backends of this build, in port order: the software synthesizer first.
std::span<const FabricaSalidaMidi> fabricasSalidaMidi();

}  // namespace plataforma
