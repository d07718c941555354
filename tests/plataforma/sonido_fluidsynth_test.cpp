/*
 * Drives the FluidSynth synthesizer as an internal MIDI output that is also an audio source. MIDI
 * bytes go in through envia(), and the sound comes out of mezcla(), which adds into a float
 * buffer. The fixture opens the single port, or skips when no General MIDI SoundFont is found. The
 * tests then measure RMS energy: silence without notes, sound after a note-on, near silence with
 * channel volume at zero, and no harm from a system exclusive message. With a missing SoundFont,
 * nothing is offered, nothing opens, and nothing is added.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "sonido/SintetizadorFluid.h"

namespace {

using plataforma::SintetizadorFluid;

// Returns the RMS over every interleaved sample. The buffer starts at zero because mezcla adds
// into it.
double energia(SintetizadorFluid& s, std::size_t frames) {
  std::vector<float> buf(frames * plataforma::kCanalesMezcla, 0.0f);
  s.mezcla(buf.data(), frames);
  double suma = 0.0;
  for (float x : buf) suma += static_cast<double>(x) * x;
  return std::sqrt(suma / static_cast<double>(buf.size()));
}

void envia(SintetizadorFluid& s, std::initializer_list<std::uint8_t> m) {
  const std::vector<std::uint8_t> v(m);
  s.envia(v);
}

class SonidoFluidSynth : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skips rather than fails, because the synthesizer depends on a SoundFont installed on the
    // machine.
    if (s.soundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    ASSERT_EQ(s.listaPuertos().size(), 1U);
    ASSERT_TRUE(s.abre(0));
  }
  SintetizadorFluid s;
};

TEST_F(SonidoFluidSynth, UnPuertoInternoDeSalida) {
  const auto p = s.listaPuertos().front();
  EXPECT_EQ(p.clase, plataforma::kClasePuertoSalida);
  EXPECT_EQ(p.banderas, 0U);
  EXPECT_FALSE(p.nombre.empty());
  EXPECT_EQ(s.fuenteAudio(), &s);
}

TEST_F(SonidoFluidSynth, UnaNotaSuenaYSinNotasHaySilencio) {
  EXPECT_LT(energia(s, 4410), 1e-6);
  envia(s, {0xC0, 0});
  envia(s, {0x90, 60, 110});
  EXPECT_GT(energia(s, 4410), 1e-3);
}

TEST_F(SonidoFluidSynth, UnCanalConVolumenCeroCalla) {
  // Sets controller 7 to zero on channel 0 before the note, so the note should stay below 1e-5.
  envia(s, {0xB0, 7, 0});
  envia(s, {0x90, 60, 110});
  EXPECT_LT(energia(s, 4410), 1e-5);
}

TEST_F(SonidoFluidSynth, ElMensajeDeSistemaExclusivoNoRompeNada) {
  envia(s, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
  envia(s, {0x90, 60, 110});
  EXPECT_GT(energia(s, 4410), 1e-3);
}

TEST(SonidoFluidSynthSinSoundFont, NoOfrecePuertoNiAbre) {
  SintetizadorFluid s({"/no/existe.sf2"});
  EXPECT_TRUE(s.listaPuertos().empty());
  EXPECT_FALSE(s.abre(0));
  EXPECT_FALSE(s.abierta());
  // There are 128 floats for 64 frames, which holds two channels' worth for the check below.
  std::vector<float> buf(128, 0.0f);
  s.mezcla(buf.data(), 64);  // closed: adds nothing
  for (float x : buf) EXPECT_EQ(x, 0.0f);
  const std::vector<std::uint8_t> nota{0x90, 60, 100};
  s.envia(nota);
}

}  // namespace
