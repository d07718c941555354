// Channel mutes, their stored mask, transposition, tempo and voice volume.
#include <gtest/gtest.h>

#include "EscritorSmf.h"
#include "TArchivoInst.h"
#include "TArchivoKar.h"
#include "falsos_programa.h"

namespace {

class Canales : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(e.Arranca());
    ASSERT_NE(f().Cancion(), nullptr);
    // Every channel used, with a known restore volume.
    for (auto& c : f().Cancion()->Canales) {
      c.Usado = true;
      c.VolumenMax = 100;
      c.ConVolumen = true;
      c.Silenciado = false;
    }
  }
  TForm1& f() { return *e.form; }
  falsos::FalsoPlayer& p() { return e.player(); }
  bool Silenciado(int c) { return f().Cancion()->Canales[static_cast<std::size_t>(c)].Silenciado; }

  falsos::EntornoControlador e;
};

TEST_F(Canales, OneChannelModeKeepsAtMostOneChannelMuted) {
  EXPECT_TRUE(f().SilenciaCanal(3));
  EXPECT_TRUE(f().SilenciaCanal(5));
  EXPECT_FALSE(Silenciado(3));
  EXPECT_TRUE(Silenciado(5));
  EXPECT_FALSE(e.vista.canalPulsado[3]);
  // Channel 3's volume was restored when channel 5 was muted.
  const std::vector<std::pair<int, int>> enviados{{3, 0}, {3, 100}, {5, 0}};
  EXPECT_EQ(p().volumenesCanal, enviados);
  EXPECT_FALSE(f().SilenciaCanal(5));
  EXPECT_FALSE(Silenciado(5));
}

TEST_F(Canales, SeveralChannelsModeAndSwitchingItOff) {
  f().CambiaSilencioVarios(true);
  EXPECT_TRUE(e.vista.silencioVarios);
  f().SilenciaCanal(3);
  f().SilenciaCanal(5);
  EXPECT_TRUE(Silenciado(3));
  EXPECT_TRUE(Silenciado(5));
  f().CambiaSilencioVarios(false);
  EXPECT_FALSE(e.vista.silencioVarios);
  EXPECT_FALSE(Silenciado(3));
  EXPECT_FALSE(Silenciado(5));
  EXPECT_FALSE(e.vista.canalPulsado[3]);
  EXPECT_FALSE(e.vista.canalPulsado[5]);
}

TEST_F(Canales, MuteAllMutesEverySixteenUsedOrNot) {
  f().Cancion()->Canales[7].Usado = false;
  f().SilenciaTodos();
  for (int i = 0; i < 16; ++i) {
    EXPECT_TRUE(Silenciado(i)) << i;
    EXPECT_TRUE(e.vista.canalPulsado[static_cast<std::size_t>(i)]) << i;
  }
  // Only used channels count in the mask.
  EXPECT_EQ(f().DameMascaraSilencios(), 0xFFFF & ~(1 << 7));
}

TEST_F(Canales, ChannelsOneAndTenStoreMask513AndComeBackOnLoading) {
  f().CambiaSilencioVarios(true);
  f().SilenciaCanal(0);
  f().SilenciaCanal(9);
  EXPECT_EQ(f().DameMascaraSilencios(), 513);
  f().GuardaPropiedades();
  const int numero = f().NumeroCargado();
  EXPECT_EQ(f().ArchivoCargado()->CanalesSilenciados, 513);

  f().CambiaSilencioVarios(false);
  f().CierraCancion();
  f().SeleccionaTitulo();  // loads the same entry again
  ASSERT_EQ(f().NumeroCargado(), numero);
  EXPECT_TRUE(f().SilencioVarios());
  EXPECT_TRUE(e.vista.silencioVarios);
  const auto& canales = f().Cancion()->Canales;
  for (int i = 0; i < 16; ++i) {
    const bool esperado = canales[static_cast<std::size_t>(i)].Usado && (i == 0 || i == 9);
    EXPECT_EQ(canales[static_cast<std::size_t>(i)].Silenciado, esperado) << i;
    EXPECT_EQ(e.vista.canalPulsado[static_cast<std::size_t>(i)], esperado) << i;
  }
}

TEST_F(Canales, AMaskBitOfAnUnusedChannelIsIgnoredAndMaskZeroIsOneChannelMode) {
  f().ActivaCanales(-1);
  f().Cancion()->Canales[4].Usado = false;
  f().AplicaMascaraSilencios(1 << 4 | 1 << 2);
  EXPECT_TRUE(f().SilencioVarios());
  EXPECT_FALSE(Silenciado(4));
  EXPECT_TRUE(Silenciado(2));
  f().AplicaMascaraSilencios(0);
  EXPECT_FALSE(f().SilencioVarios());
}

// A channel unmuted sounds as before its mute: at the largest volume the song sets it to, or,
// where the song sets none, at the volume every song starts with. The same when "All" is
// ticked and "Several" cleared.
TEST_F(Canales, AChannelUnmutedSoundsAsBeforeItsMute) {
  prueba::PistaSmf pista;
  pista.programa(0, 0, 24).notaOn(1, 0, 60);   // a program change first, no volume
  pista.control(0, 1, 7, 90).notaOn(0, 1, 62);  // a volume of its own
  pista.notaOn(0, 2, 64).fin();                 // a note first, no volume
  const auto ruta = f().ArchivoCargado()->RutaArchivo();
  f().CierraCancion();
  prueba::EscritorSmf().cabecera(1, 1, 96).pista(pista).guarda(ruta);
  f().SeleccionaTitulo();
  ASSERT_NE(f().Cancion(), nullptr);
  constexpr int kInicial = TKaraokePlayer::kVolumenCanalInicial;
  const auto volumen = [](int canal) { return canal == 1 ? 90 : kInicial; };
  p().volumenesCanal.clear();
  std::vector<std::pair<int, int>> esperados;
  for (int canal : {0, 1, 2}) {
    EXPECT_TRUE(f().SilenciaCanal(canal));
    EXPECT_FALSE(f().SilenciaCanal(canal));
    esperados.insert(esperados.end(), {{canal, 0}, {canal, volumen(canal)}});
  }
  EXPECT_EQ(p().volumenesCanal, esperados);

  p().volumenesCanal.clear();
  esperados.clear();
  f().CambiaSilencioVarios(true);
  f().SilenciaTodos();
  f().CambiaSilencioVarios(false);
  for (int canal = 0; canal < 16; ++canal) esperados.emplace_back(canal, 0);
  for (int canal = 0; canal < 16; ++canal) esperados.emplace_back(canal, volumen(canal));
  EXPECT_EQ(p().volumenesCanal, esperados);
}

TEST_F(Canales, MutesAreSentAgainOnlyForMutedChannelsWhilePlaying) {
  f().CambiaSilencioVarios(true);
  f().SilenciaCanal(2);
  f().SilenciaCanal(11);
  f().PlayCancion();
  p().volumenesCanal.clear();
  f().tmrCanalesTimer();
  const std::vector<std::pair<int, int>> enviados{{2, 0}, {11, 0}};
  EXPECT_EQ(p().volumenesCanal, enviados);
}

TEST_F(Canales, WithoutASongMutingDoesNothingAndTheButtonComesBackUp) {
  f().CierraCancion();
  e.vista.canalPulsado.fill(true);
  EXPECT_FALSE(f().SilenciaCanal(3));
  f().SilenciaTodos();
  f().ActivaCanales(-1);
  for (bool b : e.vista.canalPulsado) EXPECT_FALSE(b);
  f().GuardaPropiedades();
  EXPECT_EQ(f().Repositorio()->Cambios, 0);
}

TEST_F(Canales, TranspositionTempoAndVoiceVolumeAreStoredShownAndSent) {
  f().CambiaTono(-3);
  EXPECT_EQ(e.vista.tono, -3);
  EXPECT_EQ(p().tono, -3);
  f().CambiaTempo(120);
  EXPECT_EQ(e.vista.tempo, 120);
  EXPECT_EQ(p().velocidad, 120);
  f().CambiaVolumenVoz(995);
  EXPECT_EQ(e.vista.volumenVoz, 995);
  EXPECT_EQ(p().volumenVoz, 995);
  // Storing keeps transposition and tempo with the song, not the voice volume.
  f().GuardaPropiedades();
  EXPECT_EQ(f().ArchivoCargado()->Transposicion, -3);
  EXPECT_EQ(f().ArchivoCargado()->Velocidad, 120);
  EXPECT_EQ(f().Repositorio()->Cambios, 1);
  // Loading the song again applies its stored values and resets the voice volume.
  f().CierraCancion();
  f().SeleccionaTitulo();
  EXPECT_EQ(f().Tono(), -3);
  EXPECT_EQ(f().Tempo(), 120);
  EXPECT_EQ(f().VolumenVoz(), 1000);
  // A play sends them again.
  p().tono = p().velocidad = 0;
  f().PlayCancion();
  EXPECT_EQ(p().tono, -3);
  EXPECT_EQ(p().velocidad, 120);
  EXPECT_EQ(p().volumenVoz, 1000);
}

}  // namespace
