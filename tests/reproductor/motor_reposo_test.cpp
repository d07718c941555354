// The output device costs nothing while nothing plays: opened paused, running while a song or
// a voice plays, paused again by itself once all has stopped and the sound has died away, and
// closed after resting a while until something plays again. On
// SDL's dummy driver (real time, no sound card); every wait has a generous limit and nothing
// asserts how long anything took.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include <QTimer>

#include "Compuerta.h"
#include "DirectMusicX.h"
#include "EscritorSmf.h"
#include "KaraokePlayerDirectX.h"
#include "SalidaAudioContada.h"
#include "SalidaAudioDelegada.h"
#include "TArchivoKar.h"
#include "TRegistroVoz.h"
#include "aplicacion_qt.h"
#include "motor_salida_grabadora.h"
#include "voz_falsos.h"
#include "sonido/ArchivoWav.h"
#include "sonido/FuenteVoz.h"
#include "sonido/ObreroAudio.h"
#include "sonido/SalidaAudioSdl.h"
#include "sonido/SalidaAudioVigilada.h"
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

// A short rest before the device closes, so the tests see it close.
constexpr std::chrono::milliseconds kReposo{300};

class MotorReposo : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto s = std::make_unique<SinteFalso>();
    sinte = s.get();
    std::vector<std::unique_ptr<plataforma::SalidaMidi>> v;
    v.push_back(std::move(s));
    motor = std::make_unique<CDirectMusicX>(
        std::move(v), std::make_unique<prueba::SalidaAudioContada>(
                          std::make_unique<plataforma::SalidaAudioSdl>(kReposo), aperturas));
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

  void cargaYDetiene(int veces) {
    for (int i = 0; i < veces; ++i) {
      ASSERT_EQ(motor->LoadSegment(cancion(480)), CDirectMusicX::kOk);
      ASSERT_EQ(motor->Stop(), CDirectMusicX::kOk);
    }
  }

  // Nothing is rendered for a while: the count stays where it was.
  bool nadaSeRenderiza() {
    const auto antes = sinte->renderizados.load();
    std::this_thread::sleep_for(100ms);
    return sinte->renderizados.load() == antes;
  }

  prueba::CarpetaTemporal carpeta;
  SinteFalso* sinte = nullptr;
  std::shared_ptr<int> aperturas = std::make_shared<int>(0);  // of the SDL device
  std::unique_ptr<CDirectMusicX> motor;

 private:
  int n_ = 0;
};

// Listing the ports opens the device, paused, and the port chosen then plays through that same
// opening (on a sound server every close waits for the stream); left alone, it still closes
// after its rest.
TEST_F(MotorReposo, ListarLosPuertosAbreElDispositivoUnaVezParaElPuertoElegido) {
  ASSERT_TRUE(motor->EnumPorts());
  EXPECT_EQ(motor->Ports[0].Description, "Sinte");  // the device opened: the port is offered
  EXPECT_TRUE(audio().abierta());
  EXPECT_FALSE(audio().enMarcha());
  ASSERT_TRUE(motor->SelectPort("Sinte"));
  EXPECT_TRUE(audio().abierta());
  EXPECT_FALSE(audio().enMarcha());
  EXPECT_EQ(*aperturas, 1);
  EXPECT_TRUE(esperaQue([&] { return audio().cerradaEnReposo(); }));
  EXPECT_EQ(*aperturas, 1);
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
  cargaYDetiene(600);  // more loads than the command queue holds
  EXPECT_FALSE(audio().enMarcha());
  EXPECT_EQ(sinte->renderizados.load(), 0U);
  ASSERT_EQ(motor->LoadSegment(cancion(480)), CDirectMusicX::kOk);
  ASSERT_EQ(motor->Play(), CDirectMusicX::kOk);
  ASSERT_TRUE(esperaQue([&] { return sinte->sono.load(); }));
}

TEST_F(MotorReposo, TrasElReposoSeCierraYTocarOUnaVozLoAbrenDeNuevo) {
  ASSERT_TRUE(motor->SelectPort("Sinte"));
  ASSERT_TRUE(esperaQue([&] { return audio().cerradaEnReposo(); }));
  cargaYDetiene(50);  // while closed: applied here, nothing opens
  EXPECT_TRUE(audio().cerradaEnReposo());
  EXPECT_EQ(sinte->renderizados.load(), 0U);

  ASSERT_EQ(motor->LoadSegment(cancion(960)), CDirectMusicX::kOk);
  ASSERT_EQ(motor->Play(), CDirectMusicX::kOk);
  EXPECT_FALSE(audio().cerradaEnReposo());
  EXPECT_TRUE(audio().enMarcha());
  ASSERT_TRUE(esperaQue([&] { return sinte->sono.load(); }));
  ASSERT_TRUE(esperaQue([&] { return sinte->colaAcabada.load(); }));
  ASSERT_TRUE(esperaQue([&] { return audio().cerradaEnReposo(); }));  // the song ended by itself
  ASSERT_TRUE(esperaQue([&] {
    motor->Poll();
    return motor->State == 4;
  }));

  auto muestras = std::make_shared<const std::vector<float>>(2 * 8820, 0.1f);  // 200 ms of voice
  plataforma::FuenteVoz voz(muestras);
  ASSERT_TRUE(motor->Mezclador().anadeFuente(&voz));
  voz.reproduce(true);
  ASSERT_TRUE(motor->DespiertaAudio());
  EXPECT_TRUE(audio().enMarcha());
  ASSERT_TRUE(esperaQue([&] { return !voz.reproduciendo(); }));
  EXPECT_EQ(voz.posicionMs(), 200);
  ASSERT_TRUE(esperaQue([&] { return audio().cerradaEnReposo(); }));
  motor->Mezclador().quitaFuente(&voz);
}

// The lyrics follow what is heard: the position runs behind the rendered sound by the buffers
// of the device as it is now, also when it opened again after a rest with another buffer.
TEST(MotorLatencia, SeMideEnCadaAperturaDelDispositivo) {
  prueba::CarpetaTemporal carpeta;
  prueba::PistaSmf p;
  p.tempo(0, 500000).notaOn(0, 0, 60).notaOff(480 * 120, 0, 60).fin();  // a minute
  prueba::EscritorSmf smf;
  smf.cabecera(0, 1, 480).pista(p);
  smf.guarda(carpeta / "c.mid");
  auto manual = std::make_unique<motor::SalidaAudioManual>();
  motor::SalidaAudioManual& audio = *manual;
  std::vector<std::unique_ptr<plataforma::SalidaMidi>> v;
  v.push_back(std::make_unique<SinteFalso>());
  CDirectMusicX m(std::move(v), std::move(manual));
  ASSERT_TRUE(m.SelectPort("Sinte"));
  ASSERT_EQ(m.LoadSegment((carpeta / "c.mid").string()), CDirectMusicX::kOk);
  for (const std::size_t frames : {1024U, 4096U, 256U}) {
    SCOPED_TRACE(frames);
    audio.cierraEnReposo();
    audio.framesAlAbrir = frames;
    ASSERT_EQ(m.Play(), CDirectMusicX::kOk);
    for (int i = 0; i < 40; ++i) audio.toca(frames);
    // Asked at the last advance, the heard position is two buffers behind; a buffer later,
    // one: the difference is one buffer of this opening.
    const std::int64_t alAvanzar = m.PosicionAudibleUs({});
    const std::int64_t despues = m.PosicionAudibleUs(std::chrono::steady_clock::now() + 1h);
    EXPECT_GT(alAvanzar, 0);
    EXPECT_EQ(despues - alAvanzar, static_cast<std::int64_t>(frames) * 1'000'000 / plataforma::kFrecuenciaMezcla);
    ASSERT_EQ(m.Stop(), CDirectMusicX::kOk);
    audio.toca(frames);
    ASSERT_EQ(m.LoadSegment((carpeta / "c.mid").string()), CDirectMusicX::kOk);
  }
}

// The player on the real device: Play, a replay and a voice track open a closed device and
// are heard; a device that does not open again gives the player's warning and a play that
// ends, never a silent one. The disk driver stands for the sound card.
class PlayerReposo : public ::testing::Test {
 protected:
  void SetUp() override {
    prueba::AseguraAplicacion();
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", (carpeta / "salida.raw").c_str(), 1);
    ::unsetenv("SDL_DISKAUDIODELAY");
    player = std::make_unique<TKaraokePlayerDirectX>(
        &temporizador,
        [this] {
          auto s = std::make_unique<SinteFalso>();
          sinte = s.get();
          std::vector<std::unique_ptr<plataforma::SalidaMidi>> v;
          v.push_back(std::move(s));
          return std::make_unique<CDirectMusicX>(std::move(v), std::make_unique<plataforma::SalidaAudioSdl>(kReposo));
        },
        [this](GrabadorWav::TipoAviso tipo, const std::string& titulo, const std::string& texto, int) {
          // The device's warnings carry no caption: the window gives them its own.
          if (tipo == GrabadorWav::TipoAviso::DispositivoAudio && titulo.empty()) avisos.push_back(texto);
          else avisos.push_back("?" + titulo + ": " + texto);
        },
        [this] { return std::make_unique<prueba::CapturaFalsa>(captura); });
    ASSERT_TRUE(player->CreaMotor());
    ASSERT_TRUE(player->SeleccionaPuerto("Sinte"));
    prueba::PistaSmf pista;
    pista.tempo(0, 500000).notaOn(0, 0, 60).notaOff(480, 0, 60).fin();  // half a second
    prueba::EscritorSmf smf;
    smf.cabecera(0, 1, 480).pista(pista);
    smf.guarda(carpeta / "c.mid");
    song = std::make_unique<TArchivoKar>((carpeta / "c.mid").string());
    ASSERT_TRUE(song->CargaArchivo());
    ASSERT_TRUE(player->AbreCancion(song.get(), nullptr));
  }

  void TearDown() override {
    if (player) player->CierraCancion();
    player.reset();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  plataforma::SalidaAudio& audio() { return *player->DameMotor()->SalidaAudio(); }
  bool cerrado() { return esperaQue([&] { return audio().cerradaEnReposo(); }); }
  void sinDispositivo() { ::setenv("SDL_DISKAUDIOFILE", (carpeta / "no-existe" / "salida.raw").c_str(), 1); }

  prueba::CarpetaTemporal carpeta;
  prueba::EstadoCaptura captura;
  std::vector<std::string> avisos;
  QTimer temporizador;
  SinteFalso* sinte = nullptr;
  std::unique_ptr<TArchivoKar> song;
  std::unique_ptr<TKaraokePlayerDirectX> player;
};

TEST_F(PlayerReposo, PlayYUnaTomaConElDispositivoCerrado) {
  ASSERT_TRUE(cerrado());
  player->ActivaGrabacionWAV(true, (carpeta / "t.wav").string());
  ASSERT_TRUE(player->Reproduce(true));
  EXPECT_TRUE(audio().enMarcha());
  EXPECT_EQ(player->DameModoWAV(), GrabadorWav::kGrabando);  // the capture device records
  ASSERT_TRUE(esperaQue([&] { return sinte->sono.load(); }));
  captura.entra(4410);
  player->Detiene();
  EXPECT_TRUE(avisos.empty());

  // The replay of the take, once the device has closed again.
  ASSERT_TRUE(cerrado());
  ASSERT_TRUE(player->ReproduceGrabacion());
  EXPECT_TRUE(audio().enMarcha());
  ASSERT_TRUE(esperaQue([&] { return !player->ProcesaTemporizador(); }));
  EXPECT_EQ(player->DamePosicionMs(), 100);  // heard to its end
  EXPECT_TRUE(avisos.empty());
}

TEST_F(PlayerReposo, UnaPistaDeVozAbreElDispositivo) {
  const auto wav = carpeta / "voz.wav";
  ASSERT_TRUE(plataforma::guardaWav(wav, 44100, 2, std::vector<std::int16_t>(2 * 4410, 1000)).ok);
  TRegistroVoz voz;
  voz.Titulo = "voz";
  voz.ArchivoAudio = wav.string();
  ASSERT_TRUE(player->AbreCancion(song.get(), &voz));
  ASSERT_TRUE(cerrado());
  ASSERT_TRUE(player->Reproduce(true));
  EXPECT_TRUE(audio().enMarcha());
  ASSERT_TRUE(esperaQue([&] { return !player->ProcesaTemporizador(); }));
  EXPECT_TRUE(avisos.empty()) << avisos.front();
}

TEST_F(PlayerReposo, UnDispositivoQueNoAbreDeNuevoSeAvisaYLaCancionTermina) {
  ASSERT_TRUE(cerrado());
  sinDispositivo();
  ASSERT_TRUE(player->Reproduce(true));
  ASSERT_EQ(avisos.size(), 1U);
  EXPECT_FALSE(avisos[0].empty() || avisos[0].starts_with("?")) << avisos[0];  // SDL's reason
  EXPECT_FALSE(player->EstaReproduciendo());
  EXPECT_FALSE(player->ProcesaTemporizador());  // ends as a play that failed
  EXPECT_FALSE(temporizador.isActive());
  EXPECT_EQ(sinte->renderizados.load(), 0U);

  // A replay is told the same way.
  avisos.clear();
  player->ActivaGrabacionWAV(true, (carpeta / "t.wav").string());
  ::setenv("SDL_DISKAUDIOFILE", (carpeta / "salida.raw").c_str(), 1);
  ASSERT_TRUE(player->Reproduce(true));
  captura.entra(4410);
  player->Detiene();
  ASSERT_TRUE(cerrado());
  sinDispositivo();
  player->ReproduceGrabacion();
  ASSERT_EQ(avisos.size(), 1U);
  EXPECT_FALSE(avisos[0].empty() || avisos[0].starts_with("?")) << avisos[0];  // SDL's reason
  EXPECT_FALSE(player->ProcesaTemporizador());
}

// SDL's device whose wake the test holds, as on a sound server that stopped answering while
// the device rested.
class SalidaQueNoDespierta final : public prueba::SalidaAudioDelegada {
 public:
  explicit SalidaQueNoDespierta(std::shared_ptr<prueba::Compuerta> despertar)
      : SalidaAudioDelegada(std::make_unique<plataforma::SalidaAudioSdl>()), despertar_(std::move(despertar)) {}
  bool reanuda() override {
    despertar_->pasa();
    return real().reanuda();
  }

 private:
  std::shared_ptr<prueba::Compuerta> despertar_;
};

// Play on an output whose server does not answer is told in its time, with that reason, and
// ends like a play that failed; the next Play, once the server answers, opens a new device.
TEST(PlayerVigilado, APlayWhoseDeviceDoesNotAnswerIsToldAndTheNextPlayOpensANewOne) {
  prueba::AseguraAplicacion();
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  prueba::CarpetaTemporal carpeta;
  auto despertar = std::make_shared<prueba::Compuerta>();
  auto creadas = std::make_shared<int>(0);
  std::vector<std::pair<GrabadorWav::TipoAviso, std::string>> avisos;
  QTimer temporizador;
  SinteFalso* sinte = nullptr;
  TKaraokePlayerDirectX player(
      &temporizador,
      [&] {
        auto s = std::make_unique<SinteFalso>();
        sinte = s.get();
        std::vector<std::unique_ptr<plataforma::SalidaMidi>> v;
        v.push_back(std::move(s));
        return std::make_unique<CDirectMusicX>(
            std::move(v), std::make_unique<plataforma::SalidaAudioVigilada>(
                              [despertar, creadas] {
                                ++*creadas;
                                return std::make_unique<SalidaQueNoDespierta>(despertar);
                              },
                              plataforma::SalidaAudioVigilada::Plazos{1000ms, 1000ms, 1000ms}));
      },
      [&](GrabadorWav::TipoAviso tipo, const std::string&, const std::string& texto, int) {
        avisos.emplace_back(tipo, texto);
      });
  ASSERT_TRUE(player.CreaMotor());
  ASSERT_TRUE(player.SeleccionaPuerto("Sinte"));
  prueba::PistaSmf pista;
  pista.tempo(0, 500000).notaOn(0, 0, 60).notaOff(480 * 20, 0, 60).fin();  // ten seconds
  prueba::EscritorSmf smf;
  smf.cabecera(0, 1, 480).pista(pista);
  smf.guarda(carpeta / "c.mid");
  TArchivoKar song((carpeta / "c.mid").string());
  ASSERT_TRUE(song.CargaArchivo());
  ASSERT_TRUE(player.AbreCancion(&song, nullptr));

  despertar->cierra();
  ASSERT_TRUE(player.Reproduce(true));
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos[0].first, GrabadorWav::TipoAviso::DispositivoSinRespuesta);
  EXPECT_EQ(avisos[0].second, "1");  // the seconds waited
  EXPECT_FALSE(player.EstaReproduciendo());
  EXPECT_FALSE(player.ProcesaTemporizador());

  despertar->abre();
  ASSERT_TRUE(plataforma::ObreroAudio::EsperaLibre(plataforma::ObreroAudio::Reloj::now() + 20s));
  avisos.clear();
  ASSERT_TRUE(player.Reproduce(true));
  EXPECT_TRUE(avisos.empty());
  EXPECT_TRUE(player.EstaReproduciendo());
  EXPECT_EQ(*creadas, 2);
  EXPECT_TRUE(esperaQue([&] { return sinte->sono.load(); }));
  player.CierraCancion();
}

}  // namespace
