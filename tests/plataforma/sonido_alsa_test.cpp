/*
 * Checks the ALSA sequencer MIDI output and the table of MIDI output factories. Every listed port
 * must be an external output whose name contains ": ". Where no sequencer device node exists, no
 * ports are listed and opening fails. Diagnostics are never empty, and sending while closed is
 * harmless. The table lists FluidSynth before ALSA, and each factory builds an output.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "sonido/SalidaMidi.h"
#include "sonido/SecuenciadorAlsa.h"

namespace {

// Ports from the ALSA sequencer are external output ports; without a sequencer there are
// none and nothing fails.
TEST(SonidoAlsa, PuertosExternosONinguno) {
  plataforma::SecuenciadorAlsa alsa;
  const auto puertos = alsa.listaPuertos();
  for (const auto& p : puertos) {
    EXPECT_EQ(p.clase, plataforma::kClasePuertoSalida);
    EXPECT_EQ(p.banderas & plataforma::kBanderaPuertoExterno, plataforma::kBanderaPuertoExterno);
    EXPECT_NE(p.nombre.find(": "), std::string::npos);
  }
  // Only a missing device node makes an empty list and a failed open required; with a sequencer,
  // zero ports is still valid.
  if (::access("/dev/snd/seq", F_OK) != 0) {
    EXPECT_TRUE(puertos.empty());
    EXPECT_FALSE(alsa.abre(0));
  }
  EXPECT_FALSE(alsa.diagnostico().empty());
  const std::uint8_t nota[3] = {0x90, 60, 100};
  alsa.envia(nota);  // closed: ignored
}

TEST(SonidoAlsa, LaTablaPoneElSintetizadorPrimero) {
  const auto tabla = plataforma::fabricasSalidaMidi();
  ASSERT_EQ(tabla.size(), 2U);
  EXPECT_EQ(std::string(tabla[0].nombre), "FluidSynth");
  EXPECT_EQ(std::string(tabla[1].nombre), "ALSA");
  for (const auto& f : tabla) EXPECT_NE(f.crea(), nullptr);
}

}  // namespace
