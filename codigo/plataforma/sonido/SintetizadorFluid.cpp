/*
 * Plays MIDI inside the program with FluidSynth. abre picks the first candidate SoundFont that
 * exists as a regular file, builds settings and a synthesizer at the mixer's rate and loads the
 * font. envia maps each channel message or system-exclusive body onto the synthesizer's calls, and
 * mezcla renders stereo in chunks through a scratch buffer, adding it into the mixer's block.
 * libera tears everything down and serves cierra, failed openings and the destructor; error keeps
 * the reason that diagnostico shows.
 */
#include "SintetizadorFluid.h"

#include <fluidsynth.h>

#include <algorithm>
#include <system_error>

namespace plataforma {

namespace {

constexpr const char* kNombrePuerto = "FluidSynth General MIDI";
// Bounds each fluid_synth_write_float call, so the scratch buffer is allocated once in abre and
// never while rendering.
constexpr std::size_t kFramesTrozo = 1024;  // frames rendered into the scratch buffer at once
// FluidSynth's own 0.2 leaves a song of a few instruments near -20 dBFS at its loudest. This
// is 3.5 dB more, while a full choir and orchestra still just fit; the mixer's limiter
// catches the densest songs.
constexpr double kGanancia = 0.3;

// FluidSynth warns from inside note-on (a missing preset, for instance), which would log on
// the audio thread; only its errors are kept.
void silenciaAvisos() {
  // Only these three levels get a null handler; errors still reach FluidSynth's default logging.
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

}  // namespace

struct SintetizadorFluid::Impl {
  std::vector<std::filesystem::path> candidatos;
  fluid_settings_t* ajustes = nullptr;
  fluid_synth_t* synth = nullptr;
  // Interleaved stereo, kFramesTrozo frames, sized in abre.
  std::vector<float> trozo;
  std::filesystem::path cargada;
  std::string error;

  void libera() {
    // The synthesizer goes before the settings it was built from; both pointers are then reset so
    // a second call does nothing.
    if (synth != nullptr) delete_fluid_synth(synth);
    if (ajustes != nullptr) delete_fluid_settings(ajustes);
    synth = nullptr;
    ajustes = nullptr;
    cargada.clear();
  }

  // The first candidate that is a regular file now; the error_code overload lets a missing or
  // unreadable path just move on instead of throwing.
  std::filesystem::path elegida() const {
    for (const auto& ruta : candidatos) {
      std::error_code ec;
      if (std::filesystem::is_regular_file(ruta, ec)) return ruta;
    }
    return {};
  }
};

std::vector<std::filesystem::path> SintetizadorFluid::soundFontsPorDefecto() {
  return {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
          "/usr/share/sounds/sf3/default-GM.sf3"};
}

SintetizadorFluid::SintetizadorFluid() : SintetizadorFluid(soundFontsPorDefecto()) {}

SintetizadorFluid::SintetizadorFluid(std::vector<std::filesystem::path> soundFonts)
    : impl_(std::make_unique<Impl>()) {
  impl_->candidatos = std::move(soundFonts);
}

SintetizadorFluid::~SintetizadorFluid() { impl_->libera(); }

std::filesystem::path SintetizadorFluid::soundFont() const { return impl_->elegida(); }

std::vector<PuertoMidi> SintetizadorFluid::listaPuertos() {
  // No SoundFont on disk gives no port, which is not an error.
  if (soundFont().empty()) return {};
  PuertoMidi p;
  p.nombre = kNombrePuerto;
  p.maxCanalesAudio = kCanalesMezcla;
  p.maxVoces = 256;
  return {p};
}

bool SintetizadorFluid::abre(std::size_t puerto) {
  cierra();
  impl_->error.clear();
  const auto ruta = soundFont();
  // Only port 0 exists; any other index, or no SoundFont, fails with the same reason.
  if (puerto != 0 || ruta.empty()) {
    impl_->error = "no General MIDI SoundFont found";
    return false;
  }
  // Set before the synthesizer is built, so loading and every later note-on stay quiet below error
  // level.
  silenciaAvisos();
  impl_->ajustes = new_fluid_settings();
  if (impl_->ajustes == nullptr) {
    impl_->error = "FluidSynth settings could not be created";
    return false;
  }
  fluid_settings_setnum(impl_->ajustes, "synth.sample-rate", kFrecuenciaMezcla);
  // Lock off and a single core: calls come from one thread at a time and rendering adds no threads
  // of its own.
  fluid_settings_setint(impl_->ajustes, "synth.threadsafe-api", 0);
  fluid_settings_setint(impl_->ajustes, "synth.cpu-cores", 1);
  fluid_settings_setnum(impl_->ajustes, "synth.gain", kGanancia);
  impl_->synth = new_fluid_synth(impl_->ajustes);
  if (impl_->synth == nullptr) {
    impl_->error = "FluidSynth could not be started";
    impl_->libera();
    return false;
  }
  // The last argument 1 makes FluidSynth reset the channels' presets to the newly loaded font.
  if (fluid_synth_sfload(impl_->synth, ruta.c_str(), 1) == FLUID_FAILED) {
    impl_->error = "the SoundFont " + ruta.string() + " could not be loaded";
    impl_->libera();
    return false;
  }
  impl_->cargada = ruta;
  // Allocated here so mezcla never allocates.
  impl_->trozo.assign(kFramesTrozo * kCanalesMezcla, 0.0f);
  return true;
}

void SintetizadorFluid::cierra() { impl_->libera(); }

bool SintetizadorFluid::abierta() const { return impl_->synth != nullptr; }

void SintetizadorFluid::envia(std::span<const std::uint8_t> m) noexcept {
  fluid_synth_t* s = impl_->synth;
  if (s == nullptr || m.empty()) return;
  // Data bytes are masked to 7 bits and missing ones read as 0, so even a one-byte message reaches
  // its case. For example 93 3C 00 is a note-on on channel 3 with velocity 0, handled as a
  // note-off.
  const int estado = m[0];
  const int canal = estado & 0x0F;
  const int d1 = m.size() > 1 ? m[1] & 0x7F : 0;
  const int d2 = m.size() > 2 ? m[2] & 0x7F : 0;
  switch (estado & 0xF0) {
    case 0x80: fluid_synth_noteoff(s, canal, d1); break;
    case 0x90:
      if (d2 == 0) fluid_synth_noteoff(s, canal, d1);
      else fluid_synth_noteon(s, canal, d1, d2);
      break;
    case 0xA0: fluid_synth_key_pressure(s, canal, d1, d2); break;
    case 0xB0: fluid_synth_cc(s, canal, d1, d2); break;
    case 0xC0: fluid_synth_program_change(s, canal, d1); break;
    case 0xD0: fluid_synth_channel_pressure(s, canal, d1); break;
    // Joins the two 7-bit bytes low first: 00 40 gives 0x2000 = 8192, the centre.
    case 0xE0: fluid_synth_pitch_bend(s, canal, d1 | (d2 << 7)); break;
    case 0xF0:
      // The body between F0 and F7, as FluidSynth wants it.
      if (estado == 0xF0 && m.size() >= 2) {
        // For F0 01 02 03 F7 the size is 5 and fin is 4, so the 3 bytes from index 1 are passed;
        // without a trailing F7 the body runs to the end.
        const std::size_t fin = m.back() == 0xF7 ? m.size() - 1 : m.size();
        fluid_synth_sysex(s, reinterpret_cast<const char*>(m.data() + 1), static_cast<int>(fin - 1),
                          nullptr, nullptr, nullptr, 0);
      }
      break;
    default: break;
  }
}

// The synthesizer is its own audio source, so the mixer calls mezcla on this object.
FuenteAudio* SintetizadorFluid::fuenteAudio() noexcept { return this; }

void SintetizadorFluid::mezcla(float* destino, std::size_t frames) noexcept {
  fluid_synth_t* s = impl_->synth;
  // Closed: adds nothing, leaving the block as the mixer gave it.
  if (s == nullptr) return;
  float* trozo = impl_->trozo.data();
  while (frames > 0) {
    const std::size_t n = std::min(frames, kFramesTrozo);
    // Left and right go into the one interleaved buffer, offsets 0 and 1 with a stride of 2.
    fluid_synth_write_float(s, static_cast<int>(n), trozo, 0, 2, trozo, 1, 2);
    // Added, not copied, so other sources already in destino are kept; for 2500 frames the loop
    // renders 1024, 1024 and 452.
    for (std::size_t i = 0; i < n * kCanalesMezcla; ++i) destino[i] += trozo[i];
    destino += n * kCanalesMezcla;
    frames -= n;
  }
}

std::vector<LineaDiagnostico> SintetizadorFluid::diagnostico() const {
  using E = LineaDiagnostico::Etiqueta;
  std::vector<LineaDiagnostico> lineas;
  lineas.push_back({E::Valor, {std::string("FluidSynth ") + fluid_version_str()}});
  const auto ruta = soundFont();
  if (ruta.empty())
    lineas.push_back({E::SinSoundFont, {}});
  else
    lineas.push_back({E::SoundFont, {ruta.string()}});
  // The running line only while open; the error line stays from a failed abre until the next abre
  // clears it.
  if (abierta()) lineas.push_back({E::SintetizadorEnMarcha, {std::to_string(kFrecuenciaMezcla)}});
  if (!impl_->error.empty()) lineas.push_back({E::Error, {impl_->error}});
  return lineas;
}

}  // namespace plataforma
