#pragma once
// An output device that counts how often the device beneath it is really opened: by abre,
// by abrePausada, and by reanuda when it had closed while resting. Everything passes through.

#include <memory>

#include "sonido/SalidaAudio.h"

namespace prueba {

class SalidaAudioContada final : public plataforma::SalidaAudio {
 public:
  // `aperturas` outlives the engine that owns this device, so the test reads it afterwards.
  SalidaAudioContada(std::unique_ptr<plataforma::SalidaAudio> real, std::shared_ptr<int> aperturas)
      : real_(std::move(real)), aperturas_(std::move(aperturas)) {}

  bool abre(plataforma::Renderizador& r) override {
    ++*aperturas_;
    return real_->abre(r);
  }
  bool abrePausada(plataforma::Renderizador& r) override {
    ++*aperturas_;
    return real_->abrePausada(r);
  }
  void cierra() override { real_->cierra(); }
  bool abierta() const override { return real_->abierta(); }
  bool reanuda() override {
    if (real_->cerradaEnReposo()) ++*aperturas_;
    return real_->reanuda();
  }
  bool enMarcha() const override { return real_->enMarcha(); }
  bool cerradaEnReposo() const override { return real_->cerradaEnReposo(); }
  bool enPausa(const std::function<void()>& tarea) override { return real_->enPausa(tarea); }
  std::size_t framesLatencia() const override { return real_->framesLatencia(); }
  std::vector<plataforma::LineaDiagnostico> diagnostico() const override { return real_->diagnostico(); }

 private:
  std::unique_ptr<plataforma::SalidaAudio> real_;
  std::shared_ptr<int> aperturas_;
};

}  // namespace prueba
