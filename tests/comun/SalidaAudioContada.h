#pragma once
// An output device that counts how often the device beneath it is really opened: by abre,
// by abrePausada, and by reanuda when it had closed while resting. Everything passes through.

#include <memory>

#include "SalidaAudioDelegada.h"

namespace prueba {

class SalidaAudioContada final : public SalidaAudioDelegada {
 public:
  // `aperturas` outlives the engine that owns this device, so the test reads it afterwards.
  SalidaAudioContada(std::unique_ptr<plataforma::SalidaAudio> real, std::shared_ptr<int> aperturas)
      : SalidaAudioDelegada(std::move(real)), aperturas_(std::move(aperturas)) {}

  bool abre(plataforma::Renderizador& r) override {
    ++*aperturas_;
    return real().abre(r);
  }
  bool abrePausada(plataforma::Renderizador& r) override {
    ++*aperturas_;
    return real().abrePausada(r);
  }
  bool reanuda() override {
    if (real().cerradaEnReposo()) ++*aperturas_;
    return real().reanuda();
  }

 private:
  std::shared_ptr<int> aperturas_;
};

}  // namespace prueba
