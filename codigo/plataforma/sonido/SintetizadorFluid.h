#pragma once
// The software synthesizer port: FluidSynth with a General MIDI SoundFont. Its sound is a
// FuenteAudio that the mixer renders right after the song clock has sent the block's events,
// so the synthesizer is only ever touched by one thread at a time (FluidSynth's own API lock
// is switched off).

#include <filesystem>
#include <memory>
#include <vector>

#include "FuenteAudio.h"
#include "SalidaMidi.h"

namespace plataforma {

class SintetizadorFluid final : public SalidaMidi, public FuenteAudio {
 public:
  // The Debian General MIDI SoundFonts, in order of preference.
  static std::vector<std::filesystem::path> soundFontsPorDefecto();

  SintetizadorFluid();
  explicit SintetizadorFluid(std::vector<std::filesystem::path> soundFonts);
  ~SintetizadorFluid() override;
  SintetizadorFluid(const SintetizadorFluid&) = delete;
  SintetizadorFluid& operator=(const SintetizadorFluid&) = delete;

  // One port, when one of the SoundFonts exists.
  std::vector<PuertoMidi> listaPuertos() override;
  bool abre(std::size_t puerto) override;
  void cierra() override;
  bool abierta() const override;
  void envia(std::span<const std::uint8_t> mensaje) noexcept override;
  FuenteAudio* fuenteAudio() noexcept override;
  std::vector<LineaDiagnostico> diagnostico() const override;

  // Audio thread (or the thread that renders without a device).
  void mezcla(float* destino, std::size_t frames) noexcept override;
  // Its notes are played by the song clock and die away by themselves: its sound tells.
  bool activa() const noexcept override { return false; }

  // The SoundFont that would be loaded; empty when there is none.
  std::filesystem::path soundFont() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plataforma
