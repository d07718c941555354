// The output device costs nothing while nothing plays: opened paused, running while a song or
// a voice plays, paused again by itself once all has stopped and the sound has died away. On
// SDL's dummy driver (real time, no sound card); every wait has a generous limit and nothing
// asserts how long anything took.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "DirectMusicX.h"
#include "EscritorSmf.h"
#include "sonido/FuenteVoz.h"
#include "sonido/SalidaAudioSdl.h"
#include "sonido/SintetizadorFluid.h"

namespace {

using namespace std::chrono_literals;

// A synthesizer stand-in: a port whose sound is a level while a note sounds and a short
// release after the last note-off. Like the real one, only its sound tells whether it plays.
class SinteFalso final : public plataforma::SalidaMidi, public plataforma::FuenteAudio {
 public:
  static constexpr std::size_t kFramesCola = 4410;  // 100 ms of release

  std::vector<plataforma::PuertoMidi> listaPuertos() override {
    plataforma::PuertoMidi p;
    p.nombre = "Sinte";
    return {p};
  }
  bool abre(std::size_t) override { return abierto_ = true; }
  void cierra() override { abierto_ = false; }
  bool abierta() const override { return abierto_; }
  void envia(std::span<const std::uint8_t> m) noexcept override {
    const int tipo = m[0] & 0xF0;
    if (tipo == 0x90 && m.size() > 2 && m[2] > 0) {
      ++notas_;
      sono.store(true);
    } else if ((tipo == 0x80 || tipo == 0x90) && notas_ > 0 && --notas_ == 0) {
      cola_ = kFramesCola;
    }
  }
  plataforma::FuenteAudio* fuenteAudio() noexcept override { return this; }
  std::vector<plataforma::LineaDiagnostico> diagnostico() const override { return {{{}, {"falso"}}}; }

  void mezcla(float* destino, std::size_t frames) noexcept override {
    for (std::size_t i = 0; i < frames; ++i) {
      float v = 0.0f;
      if (notas_ > 0) v = 0.25f;
      else if (cola_ > 0) v = 0.1f * static_cast<float>(cola_--) / kFramesCola;
      destino[2 * i] += v;
      destino[2 * i + 1] += v;
    }
    if (notas_ == 0 && cola_ == 0 && sono.load()) colaAcabada.store(true);
    renderizados.fetch_add(frames);
  }
  bool activa() const noexcept override { return false; }

  std::atomic<std::size_t> renderizados{0};
  std::atomic<bool> sono{false};         // a note has been heard
  std::atomic<bool> colaAcabada{false};  // ... and its release has been rendered to the end

 private:
  bool abierto_ = false;
  int notas_ = 0;          // audio thread (or the GUI thread while the device is held)
  std::size_t cola_ = 0;
};

bool esperaQue(const std::function<bool()>& condicion, std::chrono::seconds limite = 20s) {
  const auto hasta = std::chrono::steady_clock::now() + limite;
  while (!condicion()) {
    if (std::chrono::steady_clock::now() > hasta) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

class MotorReposo : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto s = std::make_unique<SinteFalso>();
    sinte = s.get();
    std::vector<std::unique_ptr<plataforma::SalidaMidi>> v;
    v.push_back(std::move(s));
    motor = std::make_unique<CDirectMusicX>(std::move(v), std::make_unique<plataforma::SalidaAudioSdl>());
  }

  // One note from tick 0 to `fin` at 120 bpm, division 480.
  std::string cancion(std::uint32_t fin) {
    prueba::PistaSmf p;
    p.tempo(0, 500000).notaOn(0, 0, 60).notaOff(fin, 0, 60).fin();
    prueba::EscritorSmf smf;
    smf.cabecera(0, 1, 480).pista(p);
    const auto ruta = carpeta / ("c" + std::to_string(n_++) + ".mid");
    smf.guarda(ruta);
    return ruta.string();
  }

  plataforma::SalidaAudio& audio() { return *motor->SalidaAudio(); }

  // Nothing is rendered for a while: the count stays where it was.
  bool nadaSeRenderiza() {
    const auto antes = sinte->renderizados.load();
    std::this_thread::sleep_for(100ms);
    return sinte->renderizados.load() == antes;
  }

  prueba::CarpetaTemporal carpeta;
  SinteFalso* sinte = nullptr;
  std::unique_ptr<CDirectMusicX> motor;

 private:
  int n_ = 0;
};

TEST_F(MotorReposo, ListarLosPuertosNoRetieneElDispositivo) {
  ASSERT_TRUE(motor->EnumPorts());
  EXPECT_EQ(motor->Ports[0].Description, "Sinte");  // the device opened: the port is offered
  EXPECT_FALSE(audio().abierta());                   // ... and was let go again
  ASSERT_TRUE(motor->SelectPort("Sinte"));
  EXPECT_TRUE(audio().abierta());
  EXPECT_FALSE(audio().enMarcha());
}

TEST_F(MotorReposo, PausadoSinNadaQueTocarEnMarchaMientrasSuenaYPausadoTrasLaCola) {
  ASSERT_TRUE(motor->SelectPort("Sinte"));
  ASSERT_EQ(motor->LoadSegment(cancion(960)), CDirectMusicX::kOk);  // a note of half a second
  EXPECT_FALSE(audio().enMarcha());
  EXPECT_TRUE(nadaSeRenderiza());
  EXPECT_EQ(sinte->renderizados.load(), 0U);

  ASSERT_EQ(motor->Play(), CDirectMusicX::kOk);
  EXPECT_TRUE(audio().enMarcha());
  ASSERT_TRUE(esperaQue([&] { return sinte->sono.load(); }));
  // The song ends by itself; the device renders the release and then pauses, with no one
  // polling the engine.
  ASSERT_TRUE(esperaQue([&] { return !audio().enMarcha(); }));
  EXPECT_TRUE(sinte->colaAcabada.load());
  EXPECT_TRUE(nadaSeRenderiza());

  // The player's tick then sees the end; stopping a paused engine needs no device.
  ASSERT_TRUE(esperaQue([&] {
    motor->Poll();
    return motor->State == 4;
  }));
  EXPECT_FALSE(audio().enMarcha());
  EXPECT_TRUE(nadaSeRenderiza());
}

TEST_F(MotorReposo, TrasDetenerSeOyeLaColaYLuegoSePausa) {
  ASSERT_TRUE(motor->SelectPort("Sinte"));
  for (int vez = 0; vez < 2; ++vez) {
    sinte->sono.store(false);
    sinte->colaAcabada.store(false);
    ASSERT_EQ(motor->LoadSegment(cancion(480 * 600)), CDirectMusicX::kOk);  // five minutes
    EXPECT_FALSE(audio().enMarcha());
    ASSERT_EQ(motor->Play(), CDirectMusicX::kOk);
    ASSERT_TRUE(esperaQue([&] { return sinte->sono.load(); }));
    EXPECT_TRUE(audio().enMarcha());
    ASSERT_EQ(motor->Stop(), CDirectMusicX::kOk);
    ASSERT_TRUE(esperaQue([&] { return !audio().enMarcha(); }));
    EXPECT_TRUE(sinte->colaAcabada.load());
    EXPECT_TRUE(nadaSeRenderiza());
  }
}

TEST_F(MotorReposo, UnaVozDespiertaElDispositivoHastaQueAcaba) {
  ASSERT_TRUE(motor->SelectPort("Sinte"));
  auto muestras = std::make_shared<const std::vector<float>>(2 * 8820, 0.0f);  // 200 ms of quiet voice
  plataforma::FuenteVoz voz(muestras);
  ASSERT_TRUE(motor->Mezclador().anadeFuente(&voz));
  EXPECT_FALSE(audio().enMarcha());
  voz.reproduce(true);
  motor->DespiertaAudio();
  EXPECT_TRUE(audio().enMarcha());
  // A silent voice still plays: the device runs to its end, then pauses.
  ASSERT_TRUE(esperaQue([&] { return !audio().enMarcha(); }));
  EXPECT_FALSE(voz.reproduciendo());
  EXPECT_EQ(voz.posicionMs(), 200);
  motor->Mezclador().quitaFuente(&voz);
}

// With the real synthesizer, whose released notes and reverberation fade slowly, the device
// still comes to rest after a stop.
TEST_F(MotorReposo, ConFluidSynthTambienSePausaTrasDetener) {
  if (plataforma::SintetizadorFluid().soundFont().empty()) GTEST_SKIP() << "no SoundFont";
  std::vector<std::unique_ptr<plataforma::SalidaMidi>> v;
  v.push_back(std::make_unique<plataforma::SintetizadorFluid>());
  CDirectMusicX real(std::move(v), std::make_unique<plataforma::SalidaAudioSdl>());
  PortInfo info;
  ASSERT_TRUE(real.EnumPorts());
  ASSERT_GE(real.GetDefaultPort(info), 0);
  ASSERT_TRUE(real.SelectPort(info.Description));
  auto& salida = *real.SalidaAudio();
  ASSERT_EQ(real.LoadSegment(cancion(480 * 600)), CDirectMusicX::kOk);
  EXPECT_FALSE(salida.enMarcha());
  ASSERT_EQ(real.Play(), CDirectMusicX::kOk);
  EXPECT_TRUE(salida.enMarcha());
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(salida.enMarcha());  // a song is playing
  ASSERT_EQ(real.Stop(), CDirectMusicX::kOk);
  EXPECT_TRUE(esperaQue([&] { return !salida.enMarcha(); }));
}

// While the device rests, what the engine is told still happens (at once, on this thread).
TEST_F(MotorReposo, OrdenesConElDispositivoEnPausa) {
  ASSERT_TRUE(motor->SelectPort("Sinte"));
  for (int i = 0; i < 600; ++i) {  // more loads than the command queue holds
    ASSERT_EQ(motor->LoadSegment(cancion(480)), CDirectMusicX::kOk);
    ASSERT_EQ(motor->Stop(), CDirectMusicX::kOk);
  }
  EXPECT_FALSE(audio().enMarcha());
  EXPECT_EQ(sinte->renderizados.load(), 0U);
  ASSERT_EQ(motor->LoadSegment(cancion(480)), CDirectMusicX::kOk);
  ASSERT_EQ(motor->Play(), CDirectMusicX::kOk);
  ASSERT_TRUE(esperaQue([&] { return sinte->sono.load(); }));
}

}  // namespace
