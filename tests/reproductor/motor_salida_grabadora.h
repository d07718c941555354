#pragma once
// Fakes of the engine's outputs: a MIDI output that offers the ports it is given and records
// every message sent to it, with the moment (as the test defines it) at which it arrived; and
// an audio device that the test pulls by hand.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sonido/SalidaAudio.h"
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
  std::vector<plataforma::LineaDiagnostico> diagnostico() const override { return {{{}, {"recording output"}}}; }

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

class SalidaAudioManual final : public plataforma::SalidaAudio {
 public:
  bool abre(plataforma::Renderizador& r) override {
    renderizador_ = &r;
    frames_ = framesAlAbrir;
    return true;
  }
  void cierra() override { renderizador_ = nullptr; }
  bool abierta() const override { return renderizador_ != nullptr; }
  // As after a rest: closed until reanuda() opens it again, with the buffer of that moment.
  void cierraEnReposo() { cerrada_ = abierta(); }
  bool cerradaEnReposo() const override { return cerrada_; }
  bool reanuda() override {
    if (cerrada_) frames_ = framesAlAbrir;
    cerrada_ = false;
    return abierta();
  }
  std::size_t framesLatencia() const override { return frames_; }
  std::vector<plataforma::LineaDiagnostico> diagnostico() const override { return {{{}, {"manual"}}}; }
  // What the device would play next.
  std::vector<float> toca(std::size_t frames) {
    std::vector<float> d(2 * frames);
    if (renderizador_ != nullptr && !cerrada_) renderizador_->renderiza(d.data(), frames);
    return d;
  }

  std::size_t framesAlAbrir = 1024;  // the buffer each opening gets

 private:
  plataforma::Renderizador* renderizador_ = nullptr;
  std::size_t frames_ = 0;
  bool cerrada_ = false;
};

inline plataforma::PuertoMidi Puerto(std::string nombre, std::uint32_t banderas = 0, std::uint32_t clase = 1) {
  plataforma::PuertoMidi p;
  p.nombre = std::move(nombre);
  p.banderas = banderas;
  p.clase = clase;
  return p;
}

}  // namespace motor
