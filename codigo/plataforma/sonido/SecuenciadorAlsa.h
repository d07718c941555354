#pragma once
// External MIDI ports: the writable ports of the ALSA sequencer, named "client: port". A
// machine without the sequencer simply offers none.

#include <memory>

#include "SalidaMidi.h"

namespace plataforma {

class SecuenciadorAlsa final : public SalidaMidi {
 public:
  SecuenciadorAlsa();
  ~SecuenciadorAlsa() override;
  SecuenciadorAlsa(const SecuenciadorAlsa&) = delete;
  SecuenciadorAlsa& operator=(const SecuenciadorAlsa&) = delete;

  std::vector<PuertoMidi> listaPuertos() override;
  bool abre(std::size_t puerto) override;
  void cierra() override;
  bool abierta() const override;
  void envia(std::span<const std::uint8_t> mensaje) noexcept override;
  std::vector<LineaDiagnostico> diagnostico() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plataforma
