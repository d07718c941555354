/*
 * Implements plataforma::SalidaAudio by forwarding each of its virtual calls, unchanged, to an
 * inner device it owns. Subclasses reach that device through the protected real() accessors. They
 * can therefore wrap one call with their own work, such as counting, and still pass it on.
 */
#pragma once
// An output device that passes every call on to the one beneath it; a fake overrides only what it
// changes.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "sonido/SalidaAudio.h"

namespace prueba {

class SalidaAudioDelegada : public plataforma::SalidaAudio {
 public:
  explicit SalidaAudioDelegada(std::unique_ptr<plataforma::SalidaAudio> real) : real_(std::move(real)) {}

  bool abre(plataforma::Renderizador& r) override { return real_->abre(r); }
  bool abrePausada(plataforma::Renderizador& r) override { return real_->abrePausada(r); }
  void cierra() override { real_->cierra(); }
  bool abierta() const override { return real_->abierta(); }
  bool reanuda() override { return real_->reanuda(); }
  bool enMarcha() const override { return real_->enMarcha(); }
  bool cerradaEnReposo() const override { return real_->cerradaEnReposo(); }
  bool enPausa(const std::function<void()>& tarea) override { return real_->enPausa(tarea); }
  bool perdida() override { return real_->perdida(); }
  std::size_t framesLatencia() const override { return real_->framesLatencia(); }
  std::vector<plataforma::LineaDiagnostico> diagnostico() const override { return real_->diagnostico(); }

 protected:
  plataforma::SalidaAudio& real() { return *real_; }
  const plataforma::SalidaAudio& real() const { return *real_; }

 private:
  // The device beneath, owned and destroyed with this one; every forwarded call reaches it through
  // this pointer.
  std::unique_ptr<plataforma::SalidaAudio> real_;
};

}  // namespace prueba
