/*
 * Checks two lookups and the trace sink. The General MIDI name lookup answers by channel and
 * program, and the range check accepts only channels 0–15 and programs 0–127. The TDebug trace
 * forwards a line to its list only while it is active and a list is set.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Instrumentos.h"
#include "TDebug.h"

namespace {

TEST(DameNombreInstrumento, NombresGeneralMidi) {
  struct Caso {
    int canal, programa;
    std::optional<std::string_view> nombre;
  };
  // Channel 9 answers "GM Drums" for any program 0–127. Program -1 on channel 0 still yields the
  // first name, although the range check rejects it. Program 128, channel 16, channel -1 and
  // channel 9 with program 200 give no name.
  const Caso casos[] = {
      {9, 0, "GM Drums"},          {9, 127, "GM Drums"},        {0, -1, "Acoustic Grand Piano"},
      {0, 0, "Acoustic Grand Piano"}, {0, 127, "Gunshot"},      {0, 128, std::nullopt},
      {16, 0, std::nullopt},       {-1, 0, std::nullopt},       {9, 200, std::nullopt},
      {3, 96, "Fx 1 (train)"},     {3, 116, "Taiko Drm"},       {1, 7, "Clavi"},
      {1, 16, "Drawbar Organ"},    {1, 31, "Guitar Harmonics"}, {1, 50, "Synthstrings 1"},
      {1, 51, "Synthstrings 2"},   {1, 54, "Synth Voice"},      {1, 62, "SynthBrass 1"},
      {1, 87, "Lead 8 (bass + lead)"}, {1, 103, "Fx 8 (sci-fi)"}, {1, 109, "Bag Pipe"},
      {1, 111, "Shanai"},          {15, 40, "Violin"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(DameNombreInstrumento(c.canal, c.programa), c.nombre) << c.canal << " " << c.programa;
  }
}

TEST(ValidaInstrumento, Limites) {
  EXPECT_TRUE(ValidaInstrumento(0, 0));
  EXPECT_TRUE(ValidaInstrumento(15, 127));
  EXPECT_FALSE(ValidaInstrumento(0, -1));
  EXPECT_FALSE(ValidaInstrumento(16, 0));
  EXPECT_FALSE(ValidaInstrumento(0, 128));
}

// A trace destination that keeps every line it receives, so the test can compare them in order.
struct Lista : DestinoTraza {
  void AnadeLinea(std::string_view l) override { lineas.emplace_back(l); }
  std::vector<std::string> lineas;
};

TEST(TDebug, SoloEncendidaAnadeUnaLineaPorLlamada) {
  Lista lista;
  TDebug traza(&lista);
  EXPECT_FALSE(traza.Activo);
  traza.AnadeLinea("uno");
  EXPECT_TRUE(lista.lineas.empty());
  traza.Activo = true;
  traza.AnadeLinea("dos");
  traza.AnadeLinea("tres");
  EXPECT_EQ(lista.lineas, (std::vector<std::string>{"dos", "tres"}));
  traza.Lista = nullptr;
  traza.AnadeLinea("cuatro");  // without a list nothing happens
  EXPECT_EQ(lista.lineas.size(), 2u);
}

TEST(TDebug, LaDelProcesoEmpiezaApagada) {
  // The process-wide trace is off by default, and each call to Traza returns the same object.
  EXPECT_FALSE(Traza().Activo);
  EXPECT_EQ(&Traza(), &Traza());
}

}  // namespace
