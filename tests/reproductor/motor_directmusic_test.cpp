/*
 * Exercises the CDirectMusicX engine through the calls a player makes: list the ports, select one,
 * load a song, play it, poll, and stop. Banco wraps each list of ports in a SalidaGrabadora, so
 * the tests can read every MIDI message the engine sends. cancion writes a one-track standard MIDI
 * file into a temporary folder. esperaFin repeats the player's polling until playback ends by
 * itself. After a load the tests expect State 2, while playing 3, and after a stop or a natural
 * end 4. The last two tests use the real synthesizer behind an SDL audio output that is chosen
 * through environment variables.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "DirectMusicX.h"
#include "EscritorSmf.h"
#include "KaraokePlayerDirectX.h"
#include "aplicacion_qt.h"
#include "motor_salida_grabadora.h"
#include "sonido/SalidaAudioSdl.h"
#include "sonido/SintetizadorFluid.h"

namespace {

using namespace std::chrono_literals;
using motor::Puerto;
using motor::SalidaGrabadora;

// An engine over recording outputs (no audio device: every port runs on the clock thread).
struct Banco {
  // Each inner list becomes one recording output. Raw pointers are kept before ownership moves
  // into the engine, so they stay valid only while `motor` lives. The null second argument leaves
  // the engine with no audio output.
  explicit Banco(std::vector<std::vector<plataforma::PuertoMidi>> puertos) {
    std::vector<std::unique_ptr<plataforma::SalidaMidi>> v;
    for (auto& p : puertos) {
      auto s = std::make_unique<SalidaGrabadora>(std::move(p));
      salidas.push_back(s.get());
      v.push_back(std::move(s));
    }
    motor = std::make_unique<CDirectMusicX>(std::move(v), nullptr);
  }
  // Declared before `motor`, so it is destroyed after the engine, and the pointers never outlive
  // their owner.
  std::vector<SalidaGrabadora*> salidas;
  std::unique_ptr<CDirectMusicX> motor;
};

// Makes n external ports named by prefix and index. For example, puertos(3, "A ") gives "A 0", "A
// 1" and "A 2".
std::vector<plataforma::PuertoMidi> puertos(int n, const std::string& prefijo = "Puerto ") {
  std::vector<plataforma::PuertoMidi> v;
  for (int i = 0; i < n; ++i) v.push_back(Puerto(prefijo + std::to_string(i), plataforma::kBanderaPuertoExterno));
  return v;
}

// Polls like the player's tick until the engine has stopped by itself.
bool esperaFin(CDirectMusicX& m, std::chrono::seconds limite = 20s) {
  // Returns true only when State reached 4. The loop also stops at the deadline or on any other
  // state. Poll is what makes the engine act on its queued end notice, so without it State would
  // stay 3.
  const auto hasta = std::chrono::steady_clock::now() + limite;
  while (m.State == 3 && std::chrono::steady_clock::now() < hasta) {
    m.Poll();
    std::this_thread::sleep_for(2ms);
  }
  return m.State == 4;
}

class MotorDirectMusic : public ::testing::Test {
 protected:
  // One note on each channel at tick 0 and its note-off at `fin`, 4/4 at 120 bpm.
  std::string cancion(std::uint32_t fin, int division = 480, std::uint32_t tempo = 500000) {
    // Tempo at tick 0, then a note-on of key 60 on all 16 channels. After `fin` ticks comes a raw
    // channel-0 note-off, carrying that delta, followed at the same tick by note-offs on channels
    // 1 to 15. The last message is therefore 0x8F, which a later test waits for.
    prueba::PistaSmf p;
    p.tempo(0, tempo);
    for (int c = 0; c < 16; ++c) p.notaOn(0, c, 60);
    p.delta(fin).bytes({0x80, 60, 0});
    for (int c = 1; c < 16; ++c) p.notaOff(0, c, 60);
    p.fin();
    prueba::EscritorSmf smf;
    smf.cabecera(0, 1, division).pista(p);
    // The counter gives each call its own file (c0.mid, c1.mid, …), so a song that is already
    // loaded is never overwritten.
    const auto ruta = carpeta / ("c" + std::to_string(n_++) + ".mid");
    smf.guarda(ruta);
    return ruta.string();
  }
  prueba::CarpetaTemporal carpeta;

 private:
  int n_ = 0;
};

// With no ports, EnumPorts fails and LastPort is -1, yet FillPortCombo still succeeds and empties
// the combo. The 20 + 15 ports fill a table of 30, numbered 0 to 29. "A 0" to "A 19" take 0 to 19,
// and "B 0" to "B 9" take 20 to 29, so "B 9" is last and "B 10" is dropped.
TEST_F(MotorDirectMusic, UnPuertoNingunoYMasDeTreinta) {
  Banco uno({{Puerto("Sinte")}});
  EXPECT_TRUE(uno.motor->EnumPorts());
  EXPECT_EQ(uno.motor->LastPort, 0);

  // One output that offers no ports at all.
  Banco ninguno(std::vector<std::vector<plataforma::PuertoMidi>>(1));
  EXPECT_FALSE(ninguno.motor->EnumPorts());
  EXPECT_EQ(ninguno.motor->LastPort, -1);
  EXPECT_FALSE(ninguno.motor->CheckDirectX());
  // QComboBox can only be created once a QApplication exists.
  prueba::AseguraAplicacion();
  QComboBox combo;
  combo.addItem("viejo");
  EXPECT_TRUE(ninguno.motor->FillPortCombo(&combo));
  EXPECT_EQ(combo.count(), 0);
  EXPECT_EQ(combo.currentIndex(), -1);

  Banco muchos({puertos(20, "A "), puertos(15, "B ")});
  EXPECT_TRUE(muchos.motor->EnumPorts());
  EXPECT_EQ(muchos.motor->LastPort, 29);
  EXPECT_EQ(muchos.motor->Ports[29].Description, "B 9");
  EXPECT_TRUE(muchos.motor->SelectPort("B 9"));
  EXPECT_FALSE(muchos.motor->SelectPort("B 10"));  // the thirty-first is never listed
}

// Names must match exactly, including case and trailing spaces. "Entrada" is built with different
// arguments and is rejected because it is not an output. `abierto` is the index opened inside the
// one output: -1 before selecting and 1 for "Sinte". When opening fails, the previously open port
// is closed as well, back to -1.
TEST_F(MotorDirectMusic, SeleccionPorNombreExactoDeSalida) {
  auto lista = std::vector<plataforma::PuertoMidi>{Puerto("Entrada", 0, 2), Puerto("Sinte"), Puerto("Fallo")};
  Banco b({lista});
  b.salidas[0]->falla = false;
  EXPECT_FALSE(b.motor->SelectPort(""));
  EXPECT_FALSE(b.motor->SelectPort("sinte"));
  EXPECT_FALSE(b.motor->SelectPort("Sinte "));
  EXPECT_FALSE(b.motor->SelectPort("Entrada"));  // not an output port
  EXPECT_EQ(b.salidas[0]->abierto, -1);
  EXPECT_TRUE(b.motor->SelectPort("Sinte"));
  EXPECT_EQ(b.motor->SelectedPort, 1);
  EXPECT_EQ(b.salidas[0]->abierto, 1);
  b.salidas[0]->falla = true;  // listed but cannot be opened
  EXPECT_FALSE(b.motor->ChangePort("Fallo"));
  EXPECT_EQ(b.salidas[0]->abierto, -1);
}

// The default skips the external ALSA port, even though it is listed first, and picks "Sinte" at
// index 1. It answers -1 until EnumPorts has filled the table. The combo holds only the two
// outputs, each item's data is its table index, and refilling it selects the port in use.
TEST_F(MotorDirectMusic, ElPuertoPorDefectoEsElSintetizadorYLaListaSoloSalidas) {
  Banco b({{Puerto("ALSA: uno", plataforma::kBanderaPuertoExterno)}, {Puerto("Sinte"), Puerto("Entrada", 0, 2)}});
  PortInfo info;
  EXPECT_EQ(b.motor->GetDefaultPort(info), -1);  // the table is not filled yet
  ASSERT_TRUE(b.motor->EnumPorts());
  EXPECT_EQ(b.motor->GetDefaultPort(info), 1);
  EXPECT_EQ(info.Description, "Sinte");
  prueba::AseguraAplicacion();
  QComboBox combo;
  b.motor->FillPortCombo(&combo);
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.currentText(), "Sinte");
  EXPECT_EQ(combo.itemData(0).toInt(), 0);
  ASSERT_TRUE(b.motor->SelectPort("ALSA: uno"));
  b.motor->FillPortCombo(&combo);
  EXPECT_EQ(combo.currentText(), "ALSA: uno");
}

// With nothing loaded, Stop returns 1 and the getters report zero. A missing file fails and leaves
// State 0, and Play then fails too.
TEST_F(MotorDirectMusic, CargaLongitudYParadaSinNadaCargado) {
  Banco b({{Puerto("Sinte")}});
  EXPECT_EQ(b.motor->Stop(), 1);
  EXPECT_EQ(b.motor->State, 0);
  EXPECT_EQ(b.motor->GetSeek(), 0);
  EXPECT_EQ(b.motor->GetTempo(), 0.0);
  EXPECT_NE(b.motor->LoadSegment((carpeta / "no.mid").string()), 0);
  EXPECT_EQ(b.motor->State, 0);
  EXPECT_NE(b.motor->Play(), 0);
  // 4800 ticks at division 480 and 120 bpm: 7680 music time, 5000 ms.
  ASSERT_EQ(b.motor->LoadSegment(cancion(4800)), 0);
  EXPECT_EQ(b.motor->State, 2);
  EXPECT_EQ(b.motor->LengthMusicTime, 7680);
  EXPECT_EQ(b.motor->LengthMs, 5000);
  std::int64_t largo = 0;
  EXPECT_EQ(b.motor->GetSegmentLength(largo), 0);
  EXPECT_EQ(largo, 7680);
  EXPECT_DOUBLE_EQ(b.motor->GetTempo(), 120.0);
  EXPECT_EQ(b.motor->GetBeatsPerMeasure(), 4);
  // A tempo of 0 at the start counts as 120 bpm.
  ASSERT_EQ(b.motor->LoadSegment(cancion(4800, 480, 0)), 0);
  EXPECT_EQ(b.motor->LengthMs, 5000);
  // A loaded song that is not playing can still be stopped (0, State 4). A second Stop has nothing
  // to do and returns 1.
  EXPECT_EQ(b.motor->Stop(), 0);
  EXPECT_EQ(b.motor->State, 4);
  EXPECT_EQ(b.motor->Stop(), 1);
}

// 3840 ticks are eight quarter notes, two 4/4 measures. At master tempo 4 they last 1 s instead of
// 4 s. The transpose of -2 turns key 60 into 58 on the 15 melodic channels, while channel index 9,
// the percussion channel, keeps 60. borra() drops the messages sent while selecting and loading.
TEST_F(MotorDirectMusic, SuenaTranspuestoTerminaSoloYCuentaPulsos) {
  Banco b({{Puerto("Sinte")}});
  ASSERT_TRUE(b.motor->SelectPort("Sinte"));
  auto& salida = *b.salidas[0];
  ASSERT_EQ(b.motor->LoadSegment(cancion(3840)), 0);  // two 4/4 measures at four times the speed
  b.motor->SetMasterTempo(4.0f);
  b.motor->SendTranspose(-2);
  salida.borra();
  ASSERT_EQ(b.motor->Play(), 0);
  EXPECT_EQ(b.motor->State, 3);
  ASSERT_TRUE(esperaFin(*b.motor));
  // After a natural end the position returns to 0, and the counters hold the last beat of measure
  // 2.
  EXPECT_EQ(b.motor->GetSeek(), 0);
  EXPECT_EQ(b.motor->Measures, 2);
  EXPECT_EQ(b.motor->Beat, 4);
  EXPECT_EQ(b.motor->BeatsPerMeasure, 4);
  int transpuestas = 0, percusion = 0;
  for (const auto& m : salida.notas()) {
    if ((m.bytes[0] & 0xF0) != 0x90) continue;
    if ((m.bytes[0] & 0x0F) == 9) percusion += m.bytes[1] == 60;
    else transpuestas += m.bytes[1] == 58;
  }
  EXPECT_EQ(transpuestas, 15);
  EXPECT_EQ(percusion, 1);
  // Every note that sounded was released with the key it was sent with.
  int liberadas = 0;
  // Note-offs are matched against the key that was actually sent (58, or 60 on channel 9). That
  // gives 15 + 1 = 16 releases.
  for (const auto& m : salida.notas()) liberadas += (m.bytes[0] & 0xF0) == 0x80 && m.bytes[1] == ((m.bytes[0] & 0x0F) == 9 ? 60 : 58);
  EXPECT_EQ(liberadas, 16);
}

TEST_F(MotorDirectMusic, UnFinDeUnaReproduccionAnteriorNoDetieneLaNueva) {
  Banco b({{Puerto("Sinte")}});
  ASSERT_TRUE(b.motor->SelectPort("Sinte"));
  auto& salida = *b.salidas[0];
  // 48 ticks at division 480 and 120 bpm are a tenth of a 500 ms quarter note, which is 50 ms.
  const auto corta = cancion(48);  // 50 ms
  ASSERT_EQ(b.motor->LoadSegment(corta), 0);
  ASSERT_EQ(b.motor->Play(), 0);
  // Wait (without polling) until the song's last note went out: its end notice is queued.
  const auto limite = std::chrono::steady_clock::now() + 10s;
  auto ultimaEnviada = [&] {
    for (const auto& m : salida.notas())
      if (m.bytes[0] == 0x8F) return true;
    return false;
  };
  while (!ultimaEnviada() && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(ultimaEnviada());
  std::this_thread::sleep_for(20ms);
  ASSERT_EQ(b.motor->LoadSegment(cancion(48000)), 0);  // the user starts a long song
  ASSERT_EQ(b.motor->Play(), 0);
  b.motor->Poll();
  EXPECT_EQ(b.motor->State, 3);
  EXPECT_EQ(b.motor->Stop(), 0);
}

TEST_F(MotorDirectMusic, SinPuertoLaCancionTerminaEnSilencio) {
  // A failed change closes "Sinte" too, leaving no port. The 96-tick song (100 ms) must still
  // reach its end, with nothing recorded.
  Banco b({{Puerto("Sinte"), Puerto("Otro")}});
  ASSERT_TRUE(b.motor->SelectPort("Sinte"));
  b.salidas[0]->falla = true;
  EXPECT_FALSE(b.motor->ChangePort("Otro"));  // the engine is left without a port
  b.salidas[0]->borra();
  ASSERT_EQ(b.motor->LoadSegment(cancion(96)), 0);
  ASSERT_EQ(b.motor->Play(), 0);
  EXPECT_TRUE(esperaFin(*b.motor));
  EXPECT_TRUE(b.salidas[0]->mensajes().empty());
}

TEST_F(MotorDirectMusic, VolumenDeCanalLlegaAlPuerto) {
  Banco b({{Puerto("Sinte")}});
  ASSERT_TRUE(b.motor->SelectPort("Sinte"));
  ASSERT_EQ(b.motor->LoadSegment(cancion(48000)), 0);
  ASSERT_EQ(b.motor->Play(), 0);
  // Channels are numbered 0 to 15, so 16 is rejected. Channel 3 at 0 must reach the port as
  // controller 7 with value 0 (0xB3, 7, 0).
  EXPECT_EQ(b.motor->SendChannelVolume(3, 0), 0);
  EXPECT_NE(b.motor->SendChannelVolume(16, 0), 0);
  const auto limite = std::chrono::steady_clock::now() + 10s;
  auto llego = [&] {
    for (const auto& m : b.salidas[0]->mensajes())
      if (m.bytes == std::vector<std::uint8_t>{0xB3, 7, 0}) return true;
    return false;
  };
  while (!llego() && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(llego());
  // The position runs ahead of what is heard by the lead: 0.84 s at 120 bpm is 1290 music
  // time, less a tick of rounding.
  EXPECT_GE(b.motor->GetSeek(), 1280);
}

// The real synthesizer through the real SDL device, on its disk driver.
TEST_F(MotorDirectMusic, SuenaPorElDispositivoSdlDeDisco) {
  // Without a General MIDI SoundFont the test is skipped. The disk driver writes the mixed float
  // samples to `archivo` with no delay. The engine lives in an inner scope so that it is gone
  // before the file is read. A 960-tick song lasts one second, and more than 44100 floats with a
  // peak above 0.01 show that sound was written. Afterwards the driver is set back to "dummy" for
  // later tests.
  plataforma::SintetizadorFluid prueba;
  if (prueba.soundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  const auto archivo = carpeta / "salida.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", archivo.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  {
    std::vector<std::unique_ptr<plataforma::SalidaMidi>> v;
    v.push_back(std::make_unique<plataforma::SintetizadorFluid>());
    CDirectMusicX m(std::move(v), std::make_unique<plataforma::SalidaAudioSdl>());
    ASSERT_TRUE(m.CheckDirectX());
    ASSERT_EQ(m.Init(), 0);
    ASSERT_TRUE(m.EnumPorts());
    PortInfo info;
    ASSERT_EQ(m.GetDefaultPort(info), 0);
    ASSERT_TRUE(m.SelectPort(info.Description));
    ASSERT_EQ(m.LoadSegment(cancion(960)), 0);
    ASSERT_EQ(m.Play(), 0);
    EXPECT_TRUE(esperaFin(m));
    bool sdl = false;
    // At least one diagnostic line, in its English form, must name the "disk" driver.
    for (const auto& l : m.Diagnostico()) sdl = sdl || plataforma::EnIngles(l).find("disk") != std::string::npos;
    EXPECT_TRUE(sdl);
  }
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream f(archivo, std::ios::binary);
  std::vector<float> muestras;
  float x = 0;
  while (f.read(reinterpret_cast<char*>(&x), sizeof x)) muestras.push_back(x);
  ASSERT_GT(muestras.size(), 44100U);
  float pico = 0;
  for (float s : muestras) pico = std::max(pico, std::abs(s));
  EXPECT_GT(pico, 0.01f);
}

// With no output device that opens, the synthesizer would play in silence: it is not offered,
// so the player's engine does not start on it and selecting it fails, while an external port
// still plays.
TEST_F(MotorDirectMusic, SinDispositivoDeAudioElSintetizadorNoSeOfrece) {
  plataforma::SintetizadorFluid prueba;
  if (prueba.soundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  // The synthesizer's port name is read before SDL is pointed at a driver name that cannot open.
  // Both the bare engine and the player built from the factory `soloSinte` must refuse that port.
  // The second block adds an external recorder: its port becomes the only entry (index 0) and the
  // default, and a song played on it reaches the recorder.
  const std::string sinte = prueba.listaPuertos().at(0).nombre;
  ::setenv("SDL_AUDIODRIVER", "nada", 1);
  const auto soloSinte = [] {
    std::vector<std::unique_ptr<plataforma::SalidaMidi>> v;
    v.push_back(std::make_unique<plataforma::SintetizadorFluid>());
    return std::make_unique<CDirectMusicX>(std::move(v), std::make_unique<plataforma::SalidaAudioSdl>());
  };
  {
    auto m = soloSinte();
    EXPECT_FALSE(m->CheckDirectX());
    EXPECT_FALSE(m->EnumPorts());
    PortInfo info;
    EXPECT_EQ(m->GetDefaultPort(info), -1);
    EXPECT_FALSE(m->SelectPort(sinte));
    TKaraokePlayerDirectX player(nullptr, soloSinte);
    EXPECT_FALSE(player.CreaMotor());
    EXPECT_FALSE(player.SeleccionaPuerto(sinte));
  }
  {
    std::vector<std::unique_ptr<plataforma::SalidaMidi>> v;
    v.push_back(std::make_unique<plataforma::SintetizadorFluid>());
    auto externa = std::make_unique<SalidaGrabadora>(puertos(1, "ALSA: "));
    SalidaGrabadora* grabadora = externa.get();
    v.push_back(std::move(externa));
    CDirectMusicX m(std::move(v), std::make_unique<plataforma::SalidaAudioSdl>());
    EXPECT_TRUE(m.CheckDirectX());
    ASSERT_TRUE(m.EnumPorts());
    EXPECT_EQ(m.LastPort, 0);
    PortInfo info;
    ASSERT_EQ(m.GetDefaultPort(info), 0);
    EXPECT_EQ(info.Description, "ALSA: 0");
    EXPECT_FALSE(m.SelectPort(sinte));
    ASSERT_TRUE(m.SelectPort("ALSA: 0"));
    ASSERT_EQ(m.LoadSegment(cancion(480)), 0);
    ASSERT_EQ(m.Play(), 0);
    EXPECT_TRUE(esperaFin(m));
    EXPECT_FALSE(grabadora->notas().empty());
  }
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
