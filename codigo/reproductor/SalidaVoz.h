#pragma once
// Where the singer's voice is heard: the engine's mixer, beside the music. The recorder's
// replay and the voice track attach their sources here from the user-interface thread.

namespace plataforma {
class FuenteAudio;
class Mezclador;
class SalidaAudio;
}  // namespace plataforma

class SalidaVoz {
 public:
  virtual ~SalidaVoz() = default;
  // False when the source cannot be heard (no output device, no free place in the mix).
  virtual bool Conecta(plataforma::FuenteAudio& fuente) = 0;
  // Once this returns the audio thread no longer touches the source, so it may be freed.
  virtual void Desconecta(plataforma::FuenteAudio& fuente) = 0;
};

// The real one: the engine's mixer, heard while its output device is open. Both are borrowed
// and must outlive this object.
class SalidaVozMezclador final : public SalidaVoz {
 public:
  SalidaVozMezclador(plataforma::Mezclador& mezclador, const plataforma::SalidaAudio& salida)
      : mezclador_(mezclador), salida_(salida) {}
  bool Conecta(plataforma::FuenteAudio& fuente) override;
  void Desconecta(plataforma::FuenteAudio& fuente) override;

 private:
  plataforma::Mezclador& mezclador_;
  const plataforma::SalidaAudio& salida_;
};
