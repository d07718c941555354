#pragma once
// Drives the performance from a clock when no audio device does: for an external MIDI port
// (ALSA sends the events as they fall due) and for a play with no port at all, which then
// runs into silence and still ends. It sleeps to absolute deadlines of the steady clock and
// hands the core the real time that passed, so no error accumulates.

#include <chrono>
#include <thread>

namespace reproductor {

class ConductorInterpretacion;

class HiloReloj {
 public:
  static constexpr std::chrono::microseconds kPeriodo{1000};
  // While nothing plays the thread only waits for a command.
  static constexpr std::chrono::microseconds kPeriodoEnReposo{10000};

  // The conductor must outlive the thread.
  explicit HiloReloj(ConductorInterpretacion& conductor);
  // Stops the thread and waits for it.
  ~HiloReloj();
  HiloReloj(const HiloReloj&) = delete;
  HiloReloj& operator=(const HiloReloj&) = delete;

 private:
  static void bucle(std::stop_token parada, ConductorInterpretacion& conductor) noexcept;

  std::jthread hilo_;
};

}  // namespace reproductor
