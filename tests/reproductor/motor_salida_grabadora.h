#pragma once
// A MIDI output for the engine's tests: it offers the ports it is given and records every
// message sent to it, with the moment (as the test defines it) at which it arrived.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sonido/SalidaMidi.h"

namespace motor {

struct MensajeGrabado {
  std::vector<std::uint8_t> bytes;
  std::int64_t instante = 0;
};

class SalidaGrabadora final : public plataforma::SalidaMidi {
 public:
  explicit SalidaGrabadora(std::vector<plataforma::PuertoMidi> puertos = {}) : puertos_(std::move(puertos)) {}

  std::vector<plataforma::PuertoMidi> listaPuertos() override { return puertos_; }
  bool abre(std::size_t puerto) override {
    if (puerto >= puertos_.size() || falla) return false;
    abierto = static_cast<int>(puerto);
    return true;
  }
  void cierra() override { abierto = -1; }
  bool abierta() const override { return abierto >= 0; }
  // The engine's clock thread sends while the test reads: the recording is guarded here, in
  // the fake only.
  void envia(std::span<const std::uint8_t> m) noexcept override {
    std::lock_guard bloqueo(mutex_);
    mensajes_.push_back({{m.begin(), m.end()}, instante});
  }
  std::vector<std::string> diagnostico() const override { return {"recording output"}; }

  std::vector<MensajeGrabado> mensajes() const {
    std::lock_guard bloqueo(mutex_);
    return mensajes_;
  }
  void borra() {
    std::lock_guard bloqueo(mutex_);
    mensajes_.clear();
  }
  // Only the notes (note-on with velocity, and note-off in either form).
  std::vector<MensajeGrabado> notas() const {
    std::vector<MensajeGrabado> r;
    for (auto& m : mensajes()) {
      const int tipo = m.bytes[0] & 0xF0;
      if (tipo == 0x80 || tipo == 0x90) r.push_back(m);
    }
    return r;
  }

  std::int64_t instante = 0;  // set by the test before each advance
  bool falla = false;         // abre() refuses
  int abierto = -1;

 private:
  std::vector<plataforma::PuertoMidi> puertos_;
  mutable std::mutex mutex_;
  std::vector<MensajeGrabado> mensajes_;
};

inline plataforma::PuertoMidi Puerto(std::string nombre, std::uint32_t banderas = 0, std::uint32_t clase = 1) {
  plataforma::PuertoMidi p;
  p.nombre = std::move(nombre);
  p.banderas = banderas;
  p.clase = clase;
  return p;
}

}  // namespace motor
