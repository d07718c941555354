// A demo song from its selection to its end through the controller, with the real player and
// engine on SDL's dummy driver (real time, silence), the real timers and event loop; the
// start-up question when no sound output opens; and a sound output that falls silent during a
// song.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <vector>

#include "DirectMusicX.h"
#include "FabricaPlayer.h"
#include "KaraokePlayer.h"
#include "TArchivoInst.h"
#include "Texto.h"
#include "SalidaAudioDelegada.h"
#include "falsos_programa.h"
#include "sonido/SalidaAudio.h"
#include "sonido/SalidaAudioSdl.h"
#include "sonido/SalidaAudioVigilada.h"
#include "sonido/SintetizadorFluid.h"

namespace {

// SDL's device that says it is closed at rest until it is woken, and notes whether each wake
// from rest found the busy cursor.
struct Reposo {
  bool cerrada = false;
  std::vector<bool> cursorAlDespertar;
};

class SalidaQueDescansa final : public prueba::SalidaAudioDelegada {
 public:
  explicit SalidaQueDescansa(std::shared_ptr<Reposo> reposo)
      : SalidaAudioDelegada(std::make_unique<plataforma::SalidaAudioSdl>()), reposo_(std::move(reposo)) {}
  bool reanuda() override {
    if (std::exchange(reposo_->cerrada, false)) {
      const QCursor* cursor = QGuiApplication::overrideCursor();
      reposo_->cursorAlDespertar.push_back(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
    }
    return real().reanuda();
  }
  bool cerradaEnReposo() const override { return reposo_->cerrada; }

 private:
  std::shared_ptr<Reposo> reposo_;
};

// SDL's device that, once told, no longer passes its calls on, as one whose sound server went
// away while the song played (SDL's own PipeWire driver then calls nothing and says nothing).
struct Enmudecer {
  std::atomic<bool> callada{false};
  std::atomic<int> creadas{0};
};

class SalidaQueEnmudece final : public prueba::SalidaAudioDelegada {
 public:
  explicit SalidaQueEnmudece(std::shared_ptr<Enmudecer> estado)
      : SalidaAudioDelegada(std::make_unique<plataforma::SalidaAudioSdl>()), estado_(std::move(estado)) {
    ++estado_->creadas;
    relevo_.estado = estado_.get();
  }
  ~SalidaQueEnmudece() override { real().cierra(); }  // before the relay goes
  bool abre(plataforma::Renderizador& r) override {
    relevo_.renderizador = &r;
    return real().abre(relevo_);
  }
  bool abrePausada(plataforma::Renderizador& r) override {
    relevo_.renderizador = &r;
    return real().abrePausada(relevo_);
  }

 private:
  struct Relevo final : plataforma::Renderizador {
    void renderiza(float* destino, std::size_t frames) noexcept override {
      if (estado->callada) std::fill(destino, destino + 2 * frames, 0.0f);
      else renderizador->renderiza(destino, frames);
    }
    // Silent, it never rests: SDL's device runs on, calling nobody.
    bool enReposo() const noexcept override { return !estado->callada && renderizador->enReposo(); }
    plataforma::Renderizador* renderizador = nullptr;
    Enmudecer* estado = nullptr;
  };

  std::shared_ptr<Enmudecer> estado_;
  Relevo relevo_;
};

// Lets events run until the condition holds (at most 20 s); whether it held.
bool EsperaHasta(const std::function<bool()>& condicion) {
  QElapsedTimer reloj;
  reloj.start();
  while (!condicion() && reloj.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condicion();
}

TEST(ControladorReal, ADemoSongPlaysToItsEndThroughTheController) {
  // Silence in real time, whatever the test runner passed on.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  falsos::EntornoControlador e;
  TFabricaPlayerDirectX real;
  e.otraFabrica = &real;
  ASSERT_TRUE(e.Arranca());
  ASSERT_NE(e.form->Player(), nullptr);
  EXPECT_FALSE(e.form->NombrePuertoMidi().empty());

  // "Frere Jacques", chosen as the user would, played at the fastest tempo.
  e.form->CambiaLetra('F', false);
  ASSERT_EQ(e.vista.cboTitulos()->currentText().toStdString(), "Frere Jacques");
  ASSERT_NE(e.form->Cancion(), nullptr);
  e.form->CambiaTempo(150);
  e.form->PlayCancion();
  ASSERT_EQ(e.form->EstadoReproduccion(), kEstadoPlay);
  EXPECT_TRUE(e.form->Timer1.isActive());
  EXPECT_GT(e.vista.longitud, 0);

  QElapsedTimer reloj;
  reloj.start();
  QEventLoop bucle;
  QTimer mira;
  QObject::connect(&mira, &QTimer::timeout, [&] {
    if (e.form->EstadoReproduccion() == kEstadoStop || reloj.elapsed() > 180000) bucle.quit();
  });
  mira.start(50);
  bucle.exec();

  EXPECT_EQ(e.form->EstadoReproduccion(), kEstadoStop) << "still playing after " << reloj.elapsed() << " ms";
  EXPECT_FALSE(e.form->Timer1.isActive());
  EXPECT_FALSE(e.form->tmrCanales.isActive());
  ASSERT_FALSE(e.vista.tiempos.empty());
  // The elapsed seconds went up to the length and never past it.
  const auto& ultimo = e.vista.tiempos.back();
  EXPECT_LE(ultimo[1], ultimo[0] / 1000);
  EXPECT_GE(ultimo[1], ultimo[0] / 1000 - 2);
  EXPECT_FALSE(e.vista.compases.empty());
  EXPECT_GT(e.vista.posiciones, 10);
  EXPECT_EQ(e.vista.preparaStop, 1);
  EXPECT_TRUE(e.dialogos.mensajes.empty());
}

// No working sound output (here SDL_AUDIODRIVER names no driver) with the SoundFont
// installed: the start-up question names the output with SDL's reason, on a first start and
// on a stored port; with no SoundFont it still says that the synthesizer is missing.
TEST(ControladorReal, NoSoundOutputIsToldAsSuchInTheStartUpQuestion) {
  if (plataforma::SintetizadorFluid().soundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  const std::string sinte = plataforma::SintetizadorFluid().listaPuertos().at(0).nombre;
  struct Restaura {
    ~Restaura() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  } restaura;
  setenv("SDL_AUDIODRIVER", "ningun_controlador", 1);
  const std::vector<std::filesystem::path> sinSoundFont = {"/no/such/soundfont.sf2"};
  const struct {
    const char* caso;
    std::string pdx;
    bool conSoundFont;
  } casos[] = {{"first start", "", true}, {"stored port", sinte, true}, {"no SoundFont", "", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TFabricaPlayerDirectX real([&c, &sinSoundFont] {
      std::vector<std::unique_ptr<plataforma::SalidaMidi>> salidas;
      salidas.push_back(c.conSoundFont ? std::make_unique<plataforma::SintetizadorFluid>()
                                       : std::make_unique<plataforma::SintetizadorFluid>(sinSoundFont));
      return std::make_unique<CDirectMusicX>(std::move(salidas), std::make_unique<plataforma::SalidaAudioSdl>());
    });
    falsos::EntornoControlador e;
    e.config.BuscaConfig("GEN", "KAR")->PonValor("PDX", c.pdx);
    e.otraFabrica = &real;
    e.dialogos.respuestaMensaje = plataforma::kIdNo;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(e.CreaControlador());
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
    const std::string& texto = e.dialogos.mensajes[0].texto;
    const auto fallo = real.FalloSalidaAudio();
    if (c.conSoundFont) {
      ASSERT_TRUE(fallo.has_value());
      ASSERT_EQ(fallo->etiqueta, plataforma::LineaDiagnostico::Etiqueta::Error);
      ASSERT_EQ(fallo->valores.size(), 1u);
      const std::string& sdl = fallo->valores[0];
      EXPECT_NE(sdl.find("ningun_controlador"), std::string::npos) << sdl;  // SDL's own words
      EXPECT_EQ(texto, plataforma::RellenaHuecos(e.idiomas.DameTexto("VS1"), {sdl}) + "\n" +
                           e.idiomas.DameTexto("VS2") + "\n" + e.idiomas.DameTexto("DX06"));
    } else {
      EXPECT_FALSE(fallo.has_value());
      EXPECT_EQ(texto, e.idiomas.DameTexto("DX05") + "\n" + e.idiomas.DameTexto("DX06"));
    }
    EXPECT_EQ(e.dialogos.mensajes[0].banderas, 0x14u);
  }
}

// On a sound server a device closed at rest may still be draining when Play opens it again:
// that wait has the busy cursor, and the cursor is back once the song plays.
TEST(ControladorReal, PlayWakesADeviceClosedAtRestUnderTheBusyCursor) {
  if (plataforma::SintetizadorFluid().soundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto reposo = std::make_shared<Reposo>();
  TFabricaPlayerDirectX real([reposo] {
    std::vector<std::unique_ptr<plataforma::SalidaMidi>> salidas;
    salidas.push_back(std::make_unique<plataforma::SintetizadorFluid>());
    return std::make_unique<CDirectMusicX>(std::move(salidas), std::make_unique<SalidaQueDescansa>(reposo));
  });
  falsos::EntornoControlador e;
  e.otraFabrica = &real;
  ASSERT_TRUE(e.Arranca());
  e.form->CambiaLetra('F', false);
  ASSERT_NE(e.form->Cancion(), nullptr);
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE(vez);
    reposo->cerrada = true;
    e.form->PlayCancion();
    EXPECT_EQ(e.form->EstadoReproduccion(), kEstadoPlay);
    EXPECT_EQ(reposo->cursorAlDespertar, std::vector<bool>(static_cast<std::size_t>(vez), true));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    e.form->StopCancion();
  }
  EXPECT_TRUE(e.dialogos.mensajes.empty());
}

// A sound output that stops asking for sound in the middle of a song (its server went away)
// stops the song, and the user is told in a box under the synthesizer's caption; the next Play
// opens a new output device and the song is heard again.
TEST(ControladorReal, ASoundOutputThatFallsSilentStopsTheSongWithABoxAndPlayOpensANewOne) {
  if (plataforma::SintetizadorFluid().soundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto estado = std::make_shared<Enmudecer>();
  TFabricaPlayerDirectX real([estado] {
    std::vector<std::unique_ptr<plataforma::SalidaMidi>> salidas;
    salidas.push_back(std::make_unique<plataforma::SintetizadorFluid>());
    return std::make_unique<CDirectMusicX>(
        std::move(salidas),
        std::make_unique<plataforma::SalidaAudioVigilada>([estado] { return std::make_unique<SalidaQueEnmudece>(estado); }));
  });
  falsos::EntornoControlador e;
  e.otraFabrica = &real;
  ASSERT_TRUE(e.Arranca());
  e.form->CambiaLetra('F', false);
  ASSERT_NE(e.form->Cancion(), nullptr);
  e.form->PlayCancion();
  ASSERT_EQ(e.form->EstadoReproduccion(), kEstadoPlay);
  ASSERT_TRUE(EsperaHasta([&] { return e.form->Player()->DamePosicionMs() > 0; }));
  const int creadas = estado->creadas;

  estado->callada = true;
  ASSERT_TRUE(EsperaHasta([&] { return !e.dialogos.mensajes.empty(); }));
  EXPECT_EQ(e.form->EstadoReproduccion(), kEstadoStop);
  EXPECT_FALSE(e.form->Timer1.isActive());
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto, e.idiomas.DameTexto("WS1"));
  EXPECT_EQ(e.dialogos.mensajes[0].titulo, e.idiomas.DameTexto("008"));

  estado->callada = false;
  e.dialogos.mensajes.clear();
  e.form->PlayCancion();
  ASSERT_EQ(e.form->EstadoReproduccion(), kEstadoPlay);
  EXPECT_EQ(estado->creadas, creadas + 1);
  EXPECT_TRUE(EsperaHasta([&] { return e.form->Player()->DamePosicionMs() > 0; }));
  EXPECT_EQ(e.form->EstadoReproduccion(), kEstadoPlay);
  e.form->StopCancion();
  EXPECT_TRUE(e.dialogos.mensajes.empty());
}

}  // namespace
