/*
 * Lists the MIDI output back ends by name, FluidSynth first and then ALSA, each paired with a
 * function that makes a fresh instance.
 */
#include "SalidaMidi.h"
#include "SecuenciadorAlsa.h"
#include "SintetizadorFluid.h"

namespace plataforma {

namespace {

std::unique_ptr<SalidaMidi> creaFluid() { return std::make_unique<SintetizadorFluid>(); }
std::unique_ptr<SalidaMidi> creaAlsa() { return std::make_unique<SecuenciadorAlsa>(); }

constexpr FabricaSalidaMidi kFabricas[] = {
    {"FluidSynth", &creaFluid},
    {"ALSA", &creaAlsa},
};

}  // namespace

std::span<const FabricaSalidaMidi> fabricasSalidaMidi() { return kFabricas; }

}  // namespace plataforma
