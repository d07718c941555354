// How the player drives the recorder: the take's end at the tempo in force, the old take
// kept without a microphone, the take saved on stop, and a replay that ends when the
// recorder stops playing.

#include <gtest/gtest.h>

#include <QTimer>

#include "EscritorSmf.h"
#include "KaraokePlayerDirectX.h"
#include "TArchivoKar.h"
#include "TRegistroVoz.h"
#include "aplicacion_qt.h"
#include "motor_salida_grabadora.h"
#include "sonido/ArchivoWav.h"
#include "voz_falsos.h"

namespace {

class VozPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    prueba::AseguraAplicacion();
    player = std::make_unique<TKaraokePlayerDirectX>(
        &temporizador,
        [] {
          std::vector<std::unique_ptr<plataforma::SalidaMidi>> v;
          v.push_back(std::make_unique<motor::SalidaGrabadora>(std::vector{motor::Puerto("Sinte")}));
          return std::make_unique<CDirectMusicX>(std::move(v), std::make_unique<motor::SalidaAudioManual>());
        },
        [this](GrabadorWav::TipoAviso tipo, const std::string& titulo, const std::string& texto, int) {
          avisos.push_back(titulo + ": " + texto);
          tipos.push_back(tipo);
        },
        [this] { return std::make_unique<prueba::CapturaFalsa>(captura); });
    ASSERT_TRUE(player->CreaMotor());
    ASSERT_TRUE(player->SeleccionaPuerto("Sinte"));
    // 4800 ticks at division 480 and 120 bpm: 5000 ms.
    prueba::PistaSmf pista;
    pista.tempo(0, 500000).notaOn(0, 0, 60).notaOff(4800, 0, 60).fin();
    prueba::EscritorSmf smf;
    smf.cabecera(0, 1, 480).pista(pista);
    smf.guarda(carpeta / "c.mid");
    song = std::make_unique<TArchivoKar>((carpeta / "c.mid").string());
    ASSERT_TRUE(song->CargaArchivo());
  }

  void TearDown() override {
    if (player) player->CierraCancion();
  }

  std::vector<float> renderiza(std::size_t frames) {
    std::vector<float> d(2 * frames);
    player->DameMotor()->Mezclador().renderiza(d.data(), frames);
    return d;
  }

  prueba::CarpetaTemporal carpeta;
  prueba::EstadoCaptura captura;
  std::vector<std::string> avisos;
  std::vector<GrabadorWav::TipoAviso> tipos;
  QTimer temporizador;
  std::unique_ptr<TArchivoKar> song;
  std::unique_ptr<TKaraokePlayerDirectX> player;
};

TEST_F(VozPlayer, LaTomaDuraLaCancionAlTempoElegidoMasCincoSegundos) {
  ASSERT_TRUE(player->AbreCancion(song.get(), nullptr));
  player->FijaVelocidad(80);
  player->ActivaGrabacionWAV(true, (carpeta / "t.wav").string());
  player->Reproduce(true);
  EXPECT_EQ(player->DameModoWAV(), GrabadorWav::kGrabando);
  EXPECT_EQ(captura.limite, std::size_t{11250} * 44100 / 1000);  // 5000 / 0.8 + 5000
  player->Detiene();
}

TEST_F(VozPlayer, DetenerGuardaLaTomaYSinMicrofonoSeConservaLaAnterior) {
  const auto ruta = carpeta / "t.wav";
  ASSERT_TRUE(player->AbreCancion(song.get(), nullptr));
  player->ActivaGrabacionWAV(true, ruta.string());
  player->Reproduce(true);
  captura.entra(441);
  player->Detiene();
  ASSERT_TRUE(plataforma::leeWav(ruta));
  EXPECT_EQ(plataforma::leeWav(ruta)->muestras.size(), 882u);

  EXPECT_TRUE(avisos.empty());

  // Without a microphone the song still plays, the singer is told the take did not start, and
  // nothing pretends to record.
  captura.hayDispositivo = false;
  ASSERT_TRUE(player->AbreCancion(song.get(), nullptr));
  player->Reproduce(true);
  EXPECT_EQ(avisos, std::vector<std::string>{"MCI_OPEN: no hay micrófono"});
  EXPECT_TRUE(player->EstaReproduciendo());
  EXPECT_EQ(player->DameModoWAV(), 0);
  player->Detiene();
  EXPECT_EQ(plataforma::leeWav(ruta)->muestras.size(), 882u);
  ASSERT_TRUE(player->ReproduceGrabacion());
  EXPECT_FALSE(player->ProcesaTemporizador());  // no take to replay: over at once

  // With the microphone back, the next play records again.
  captura.hayDispositivo = true;
  ASSERT_TRUE(player->AbreCancion(song.get(), nullptr));
  player->Reproduce(true);
  EXPECT_EQ(player->DameModoWAV(), GrabadorWav::kGrabando);
  captura.entra(100);
  player->Detiene();
  EXPECT_EQ(plataforma::leeWav(ruta)->muestras.size(), 200u);
  EXPECT_EQ(avisos.size(), 1u);
}

// A voice track that cannot be played is reported by the kind of its reason, naming the file,
// and the song plays all the same.
TEST_F(VozPlayer, UnaPistaDeVozQueNoSeReproduceSeAvisaPorSuMotivo) {
  TRegistroVoz voz;
  voz.Titulo = "Mi toma";
  voz.ArchivoAudio = "/dev/zero";
  ASSERT_TRUE(player->AbreCancion(song.get(), &voz));
  EXPECT_EQ(tipos, std::vector{GrabadorWav::TipoAviso::PistaVozNoEsArchivo});
  EXPECT_EQ(avisos, std::vector<std::string>{"Mi toma: /dev/zero"});
  player->CierraCancion();
}

TEST_F(VozPlayer, LaRepeticionTerminaCuandoElGrabadorDejaDeSonar) {
  ASSERT_TRUE(player->AbreCancion(song.get(), nullptr));
  player->ActivaGrabacionWAV(true, (carpeta / "t.wav").string());
  player->Reproduce(true);
  captura.entra(4410);  // 100 ms
  player->Detiene();
  ASSERT_TRUE(player->ReproduceGrabacion());
  EXPECT_TRUE(player->ProcesaTemporizador());
  EXPECT_TRUE(temporizador.isActive());
  EXPECT_EQ(player->DameLongitudMs(), 100);
  renderiza(2205);
  EXPECT_EQ(player->DamePosicionMs(), 50);
  EXPECT_TRUE(player->ProcesaTemporizador());
  renderiza(4410);
  EXPECT_FALSE(player->ProcesaTemporizador());  // reached its end
  EXPECT_FALSE(temporizador.isActive());

  // Releasing the record button during a replay closes the recorder: the replay ends too.
  ASSERT_TRUE(player->ReproduceGrabacion());
  EXPECT_TRUE(player->ProcesaTemporizador());
  player->ActivaGrabacionWAV(false, "");
  EXPECT_FALSE(player->ProcesaTemporizador());
  EXPECT_FALSE(temporizador.isActive());
}

}  // namespace
