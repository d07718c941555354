#pragma once
// What the engine's benchmarks share: an output device that the benchmark itself pulls (so
// rendering runs as fast as it can, or paced by the benchmark), an engine on the real
// synthesizer, and generated songs.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DirectMusicX.h"
#include "../tests/reproductor/motor_salida_grabadora.h"
#include "EscritorSmf.h"
#include "sonido/SintetizadorFluid.h"

namespace motor {

inline constexpr std::size_t kFramesBuffer = 1024;  // as the manual device reports

// The device the benchmark pulls by hand, one buffer at a time, appended to `audio`.
inline void buffer(SalidaAudioManual& salida, std::vector<float>& audio) {
  const auto b = salida.toca(kFramesBuffer);
  audio.insert(audio.end(), b.begin(), b.end());
}

struct Banco {
  std::unique_ptr<CDirectMusicX> motor;
  SalidaAudioManual* salida = nullptr;
};

// The engine on FluidSynth with the manual device; empty when there is no SoundFont.
inline Banco creaBanco() {
  Banco b;
  plataforma::SintetizadorFluid prueba;
  if (prueba.soundFont().empty()) return b;
  std::vector<std::unique_ptr<plataforma::SalidaMidi>> v;
  v.push_back(std::make_unique<plataforma::SintetizadorFluid>());
  auto salida = std::make_unique<SalidaAudioManual>();
  b.salida = salida.get();
  b.motor = std::make_unique<CDirectMusicX>(std::move(v), std::move(salida));
  b.motor->EnumPorts();
  PortInfo info;
  if (b.motor->GetDefaultPort(info) < 0 || !b.motor->SelectPort(info.Description)) b.motor.reset();
  return b;
}

// Short claves (percussion, sharp attack) every `paso` ticks at division 480, with the tempo
// changing every four notes so the map has segments; the onsets are easy to find in the sound.
// Each clave has its syllable, in a track named for the words.
struct CancionGolpes {
  std::string ruta;
  std::vector<std::uint64_t> ticks;
};

inline CancionGolpes golpes(const std::filesystem::path& carpeta, int cuantos, std::uint32_t paso = 480) {
  static const std::uint32_t tempos[] = {500000, 600000, 450000, 520000};
  prueba::PistaSmf p;
  CancionGolpes c;
  std::uint64_t tick = 480;
  p.nombre(0, "Words").tempo(0, tempos[0]);
  p.evento(480, {0x99, 75, 127}).letra(0, "la");
  c.ticks.push_back(tick);
  for (int i = 1; i < cuantos; ++i) {
    p.evento(48, {0x89, 75, 0});
    if (i % 4 == 0) p.tempo(0, tempos[(i / 4) % 4]);
    p.evento(paso - 48, {0x99, 75, 127}).letra(0, "la");
    tick += paso;
    c.ticks.push_back(tick);
  }
  p.evento(48, {0x89, 75, 0}).fin(480);
  prueba::EscritorSmf smf;
  smf.cabecera(0, 1, 480).pista(p);
  c.ruta = (carpeta / ("golpes" + std::to_string(cuantos) + ".mid")).string();
  smf.guarda(c.ruta);
  return c;
}

// Frames where a sound rises above the threshold after 100 ms without any sample above it.
inline std::vector<std::size_t> inicios(const std::vector<float>& audio) {
  std::vector<std::size_t> r;
  constexpr std::size_t kPausa = 44100 / 10;
  std::size_t ultimo = 0;
  bool alguno = false;
  for (std::size_t f = 0; f * 2 < audio.size(); ++f) {
    const float x = std::max(std::abs(audio[2 * f]), std::abs(audio[2 * f + 1]));
    if (x <= 0.02f) continue;
    if (!alguno || f - ultimo > kPausa) r.push_back(f);
    ultimo = f;
    alguno = true;
  }
  return r;
}

}  // namespace motor
