// The recorder's cycle as the player drives it: modes, the end of a take at the song's tempo,
// saving on stop, replay through the mixer with the lyrics in song time, and the failures that
// must keep the old take or be reported.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "ComoUsuario.h"
#include "EscritorSmf.h"
#include "GrabadorWav.h"
#include "sonido/ArchivoWav.h"
#include "voz_falsos.h"
#include "../plataforma/voz_apoyo.h"

namespace {

using namespace std::chrono_literals;

// One warning as the recorder's callback delivers it. The callback appends them in order, so a
// test can check both how many came and what each carried: the title, the words or path, the kind,
// and the error number.
struct Aviso {
  std::string titulo, texto;
  GrabadorWav::TipoAviso tipo;
  int error = 0;
};

// Members are built in declaration order, so carpeta, captura, salida and avisos exist before
// grabador's constructor takes their addresses, and grabador is destroyed first. The factory gives
// each new CapturaFalsa the same captura, so every device the recorder makes reports into one
// place that the test reads and feeds.
class Grabador : public ::testing::Test {
 protected:
  // What the player does on a stop (the recorder's part of it).
  void detienePlayer() {
    // The replay is checked first, so stopping a replay only stops it and never writes the file;
    // only a take still recording is saved.
    if (grabador.DameModoWAV() == GrabadorWav::kReproduciendo)
      grabador.DetieneWAV();
    else if (grabador.Grabando())
      grabador.GuardaWAV();
  }

  prueba::CarpetaTemporal carpeta;
  prueba::EstadoCaptura captura;
  prueba::SalidaFalsa salida;
  std::vector<Aviso> avisos;
  GrabadorWav grabador{&salida,
                       [this](GrabadorWav::TipoAviso tipo, const std::string& t, const std::string& x, int error) {
                         avisos.push_back({t, x, tipo, error});
                       },
                       [this] { return std::make_unique<prueba::CapturaFalsa>(captura); }};
};

// Mode 0 means nothing is open: before arming, position and length are also 0.
TEST_F(Grabador, ModosALoLargoDelCiclo) {
  EXPECT_EQ(grabador.DameModoWAV(), 0);
  EXPECT_EQ(grabador.DamePosicionWAV(), 0);
  EXPECT_EQ(grabador.DameLongitudWAV(), 0);
  grabador.ActivaGrabacionWAV(true, (carpeta / "toma.wav").string());
  // A 1000 ms song at tempo 100 gives a take that ends at 1000 + 5000 = 6000 ms, as the comment
  // below says.
  ASSERT_TRUE(grabador.IniciaTomaWAV(1000, 100));
  EXPECT_EQ(grabador.DameModoWAV(), GrabadorWav::kGrabando);
  EXPECT_TRUE(grabador.Grabando());
  // At the default quality the device runs at 44100 Hz, so 44100 frames are 1000 ms.
  captura.entra(44100);
  EXPECT_EQ(grabador.DamePosicionWAV(), 1000);
  captura.entra(10 * 44100);  // stops by itself at 1000 + 5000 ms
  EXPECT_EQ(grabador.DameModoWAV(), GrabadorWav::kDetenido);
  // entra stops at the limit of 6000 ms × 44.1 = 264600 frames, so the extra frames are dropped
  // and capturando() turns false.
  EXPECT_EQ(grabador.DameLongitudWAV(), 6000);

  detienePlayer();  // saves
  EXPECT_FALSE(grabador.Grabando());
  const auto wav = plataforma::leeWav(carpeta / "toma.wav");
  ASSERT_TRUE(wav);
  // Two channels × 6 s × 44100 frames = 529200 samples.
  EXPECT_EQ(wav->muestras.size(), 2u * 6 * 44100);
  // The fake writes frame i as (i, -i), so the left sample of frame 1234 is 1234.
  EXPECT_EQ(wav->muestras[2 * 1234], 1234);
  EXPECT_EQ(grabador.DameModoWAV(), GrabadorWav::kDetenido);

  ASSERT_TRUE(grabador.ReproduceWAV());
  EXPECT_EQ(grabador.DameModoWAV(), GrabadorWav::kReproduciendo);
  EXPECT_EQ(grabador.DamePosicionWAV(), 0);
  ASSERT_EQ(salida.fuentes.size(), 1u);
  const auto oido = salida.mezcla(4);
  // oido[2] and oido[3] are frame 1, which is (1, -1) scaled by 1/32768.
  EXPECT_FLOAT_EQ(oido[2], 1.0f / 32768);
  EXPECT_FLOAT_EQ(oido[3], -1.0f / 32768);
  salida.mezcla(3 * 44100);
  // 3 × 44100 frames pulled at 44100 Hz advance the replay by 3000 ms.
  EXPECT_EQ(grabador.DamePosicionWAV(), 3000);
  salida.mezcla(3 * 44100);
  EXPECT_EQ(grabador.DameModoWAV(), GrabadorWav::kDetenido);  // the replay reached its end
  // Closing detaches the replay source from the output, so the fake's list empties.
  grabador.CierraWAV();
  EXPECT_EQ(grabador.DameModoWAV(), 0);
  EXPECT_TRUE(salida.fuentes.empty());
}

// A take lasts the song at the tempo it is played, plus 5 s; there is room for the slowest
// tempo from the start.
TEST_F(Grabador, ElFinDeLaTomaSigueAlTempo) {
  struct Caso {
    int velocidad;
    std::int64_t finMs;
  };
  // The song lasts 60000 ms. At tempo 80 it lasts 60000 / 0.8 = 75000 ms, plus 5000 gives 80000.
  // At 50 it gives 120000 + 5000 = 125000. Each pass starts a fresh take on the same recorder.
  for (const Caso c : {Caso{100, 65000}, Caso{80, 80000}, Caso{150, 45000}, Caso{50, 125000}}) {
    grabador.ActivaGrabacionWAV(true, (carpeta / "t.wav").string());
    ASSERT_TRUE(grabador.IniciaTomaWAV(60000, c.velocidad));
    EXPECT_EQ(captura.limite, static_cast<std::size_t>(c.finMs * 44100 / 1000)) << c.velocidad;
    // The capacity is the same at every tempo: the 125000 ms of the tempo-50 case, so the buffer
    // never has to grow when the tempo later drops.
    EXPECT_EQ(captura.capacidad, std::size_t{125000} * 44100 / 1000);
  }
}

TEST_F(Grabador, UnCambioDeTempoMueveElFinYLaLetraDeLaRepeticion) {
  // Quality 2 selects 11025 Hz, so the limits below are counted at 11025 frames per second.
  grabador.FijaCalidadWAV(2);
  grabador.ActivaGrabacionWAV(true, (carpeta / "t.wav").string());
  ASSERT_TRUE(grabador.IniciaTomaWAV(10000, 100));
  captura.entra(4 * 11025);
  // After 4000 ms at tempo 100, 6000 ms of song remain. At 50 they take 12000 ms, so the end is
  // 4000 + 12000 + 5000 = 21000 ms.
  grabador.AnotaVelocidadWAV(50);  // 6000 ms of song left take 12000 ms now
  EXPECT_EQ(captura.limite, std::size_t{21000} * 11025 / 1000);
  captura.entra(100 * 11025);
  detienePlayer();
  ASSERT_TRUE(grabador.ReproduceWAV());
  // 8 s of replay cover 4000 ms at tempo 100, which is 4000 ms of song, and 4000 ms at tempo 50,
  // which is 2000 ms of song. That gives lyrics at 6000.
  salida.mezcla(8 * 44100);
  EXPECT_EQ(grabador.DamePosicionWAV(), 8000);
  EXPECT_EQ(grabador.DamePosicionLetraWAV(), 6000);
}

TEST_F(Grabador, LaLetraDeLaRepeticionVaAlTempoDeLaGrabacion) {
  grabador.ActivaGrabacionWAV(true, (carpeta / "t.wav").string());
  ASSERT_TRUE(grabador.IniciaTomaWAV(10000, 120));
  captura.entra(3 * 44100);
  detienePlayer();
  ASSERT_TRUE(grabador.ReproduceWAV());
  salida.mezcla(44100);
  EXPECT_EQ(grabador.DamePosicionWAV(), 1000);
  // At tempo 120, 1000 ms of replay are 1200 ms of song.
  EXPECT_EQ(grabador.DamePosicionLetraWAV(), 1200);
}

TEST_F(Grabador, DetenerGrabandoGuardaYDetenerRepitiendoNo) {
  const auto ruta = carpeta / "t.wav";
  grabador.ActivaGrabacionWAV(true, ruta.string());
  ASSERT_TRUE(grabador.IniciaTomaWAV(60000, 100));
  captura.entra(500);
  ASSERT_EQ(grabador.DameModoWAV(), GrabadorWav::kGrabando);
  detienePlayer();
  ASSERT_TRUE(std::filesystem::exists(ruta));
  // 500 frames × 2 channels = 1000 samples.
  EXPECT_EQ(plataforma::leeWav(ruta)->muestras.size(), 1000u);

  std::filesystem::remove(ruta);
  // The replay starts with the file deleted, so it plays the take held in memory. Stopping it must
  // not write the file back.
  ASSERT_TRUE(grabador.ReproduceWAV());
  ASSERT_EQ(grabador.DameModoWAV(), GrabadorWav::kReproduciendo);
  detienePlayer();
  EXPECT_EQ(grabador.DameModoWAV(), GrabadorWav::kDetenido);
  EXPECT_FALSE(std::filesystem::exists(ruta));
}

// The file holds bytes from an earlier take. A refused open must leave them as they are and report
// only through DameErrorWAV: no warning reaches the callback.
TEST_F(Grabador, SinMicrofonoSeConservaLaTomaAnterior) {
  const auto ruta = carpeta / "t.wav";
  prueba::guardaBytes(ruta, {1, 2, 3});
  captura.hayDispositivo = false;
  grabador.ActivaGrabacionWAV(true, ruta.string());
  EXPECT_FALSE(grabador.IniciaTomaWAV(1000, 100));
  EXPECT_EQ(grabador.DameModoWAV(), 0);
  EXPECT_FALSE(grabador.Grabando());
  EXPECT_EQ(grabador.DameErrorWAV().orden, "MCI_OPEN");  // for the player to show
  EXPECT_EQ(grabador.DameErrorWAV().texto, "no hay micrófono");
  EXPECT_EQ(grabador.DameErrorWAV().tipo, GrabadorWav::TipoAviso::Grabacion);
  detienePlayer();
  EXPECT_EQ(prueba::leeBytes(ruta), (prueba::Bytes{1, 2, 3}));
  EXPECT_TRUE(avisos.empty());
}

TEST_F(Grabador, UnaSegundaTomaBorraLaPrimeraAlEmpezar) {
  const auto ruta = carpeta / "t.wav";
  grabador.ActivaGrabacionWAV(true, ruta.string());
  ASSERT_TRUE(grabador.IniciaTomaWAV(1000, 100));
  captura.entra(100);
  detienePlayer();
  ASSERT_TRUE(std::filesystem::exists(ruta));
  // Starting again deletes the saved take before anything new is saved and opens the device a
  // second time.
  ASSERT_TRUE(grabador.IniciaTomaWAV(1000, 100));
  EXPECT_FALSE(std::filesystem::exists(ruta));
  EXPECT_EQ(captura.abiertos, 2);
}

TEST_F(Grabador, UnGuardadoFallidoSeAvisaYCierraElDispositivo) {
  // The folder "no" is never created, so the write fails with the system's own words, which name
  // the file.
  grabador.ActivaGrabacionWAV(true, (carpeta / "no" / "t.wav").string());
  ASSERT_TRUE(grabador.IniciaTomaWAV(1000, 100));
  captura.entra(100);
  EXPECT_FALSE(grabador.GuardaWAV());
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos[0].titulo, "MCI_SAVE");
  EXPECT_EQ(avisos[0].tipo, GrabadorWav::TipoAviso::Grabacion);  // the system's words
  EXPECT_NE(avisos[0].texto.find("t.wav"), std::string::npos);
  // A failed save also closes the device, leaving mode 0.
  EXPECT_EQ(grabador.DameModoWAV(), 0);
}

// A take refused for a cause every refused write names goes with the path and the error number,
// for the window to word the cause; one nothing names goes in the system's words (above).
TEST_F(Grabador, UnGuardadoRechazadoPorUnaCausaConNombreVaConSuNumero) {
  const auto cerrada = carpeta / "cerrada";
  std::filesystem::create_directories(cerrada);
  // The folder is readable and searchable but not writable, so a write into it is refused with
  // EACCES.
  std::filesystem::permissions(cerrada, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const auto ruta = (cerrada / "t.wav").string();
  grabador.ActivaGrabacionWAV(true, ruta);
  ASSERT_TRUE(grabador.IniciaTomaWAV(1000, 100));
  captura.entra(100);
  bool guardado = true;
  // ComoUsuario returning false means the permission could not be made to hold, so the test is
  // skipped rather than failed.
  if (!prueba::ComoUsuario([&] { guardado = grabador.GuardaWAV(); }))
    GTEST_SKIP() << "file permissions cannot be made to hold here";
  EXPECT_FALSE(guardado);
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos[0].titulo, "MCI_SAVE");
  EXPECT_EQ(avisos[0].tipo, GrabadorWav::TipoAviso::GrabacionNoEscrita);
  EXPECT_EQ(avisos[0].texto, ruta);
  EXPECT_EQ(avisos[0].error, EACCES);
  EXPECT_EQ(grabador.DameModoWAV(), 0);
}

// This system's own reasons go as kinds with no words, for the window to word them; a sound
// server that did not answer goes with the seconds waited, as the output device's does.
TEST_F(Grabador, LasRazonesPropiasVanComoTipo) {
  using T = GrabadorWav::TipoAviso;
  // This recorder has no warning callback, and its factory yields an empty pointer, which the
  // recorder reports as no device, with no words.
  GrabadorWav sinFabrica{&salida, {}, [] { return std::unique_ptr<plataforma::CapturaAudio>(); }};
  sinFabrica.ActivaGrabacionWAV(true, (carpeta / "t.wav").string());
  EXPECT_FALSE(sinFabrica.IniciaTomaWAV(1000, 100));
  EXPECT_EQ(sinFabrica.DameErrorWAV().orden, "MCI_OPEN");
  EXPECT_EQ(sinFabrica.DameErrorWAV().tipo, T::GrabacionSinDispositivo);
  EXPECT_EQ(sinFabrica.DameErrorWAV().texto, "");

  // The seconds waited travel as text. The setting is reset afterwards so the next case gets past
  // the open.
  captura.sinRespuesta = 5;
  grabador.ActivaGrabacionWAV(true, (carpeta / "t.wav").string());
  EXPECT_FALSE(grabador.IniciaTomaWAV(1000, 100));
  EXPECT_EQ(grabador.DameErrorWAV().orden, "MCI_OPEN");
  EXPECT_EQ(grabador.DameErrorWAV().tipo, T::GrabacionSinRespuesta);
  EXPECT_EQ(grabador.DameErrorWAV().texto, "5");
  captura.sinRespuesta = 0;

  // The open succeeds but starting the take fails, so the error is filed under MCI_RECORD rather
  // than MCI_OPEN.
  captura.hayMemoria = false;
  grabador.ActivaGrabacionWAV(true, (carpeta / "t.wav").string());
  EXPECT_FALSE(grabador.IniciaTomaWAV(1000, 100));
  EXPECT_EQ(grabador.DameErrorWAV().orden, "MCI_RECORD");
  EXPECT_EQ(grabador.DameErrorWAV().tipo, T::GrabacionSinMemoria);
  EXPECT_EQ(grabador.DameErrorWAV().texto, "");

  captura.hayMemoria = true;
  // An empty path lets the take record but fails on save. This is the first warning through the
  // callback, because the earlier failures went only to DameErrorWAV.
  grabador.ActivaGrabacionWAV(true, "");
  ASSERT_TRUE(grabador.IniciaTomaWAV(1000, 100));
  captura.entra(100);
  EXPECT_FALSE(grabador.GuardaWAV());
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos[0].titulo, "MCI_SAVE");
  EXPECT_EQ(avisos[0].tipo, T::GrabacionSinNombre);
  EXPECT_EQ(avisos[0].texto, "");
}

TEST_F(Grabador, UnaRepeticionQueNoSeOyeTerminaEnseguida) {
  grabador.ActivaGrabacionWAV(true, (carpeta / "t.wav").string());
  ASSERT_TRUE(grabador.IniciaTomaWAV(1000, 100));
  captura.entra(100);
  detienePlayer();
  // With the output refusing Conecta, the replay cannot start and the recorder ends up closed
  // (mode 0).
  salida.abierta = false;
  EXPECT_FALSE(grabador.ReproduceWAV());
  EXPECT_NE(grabador.DameModoWAV(), GrabadorWav::kReproduciendo);
  EXPECT_EQ(grabador.DameModoWAV(), 0);
}

TEST_F(Grabador, DesarmarCierraYGuardarDespuesNoHaceNada) {
  const auto ruta = carpeta / "t.wav";
  grabador.ActivaGrabacionWAV(true, ruta.string());
  ASSERT_TRUE(grabador.IniciaTomaWAV(1000, 100));
  captura.entra(100);
  // Disarming closes the device but keeps the path. The later save reports success without writing
  // anything.
  grabador.ActivaGrabacionWAV(false, "");
  EXPECT_EQ(grabador.DameModoWAV(), 0);
  EXPECT_EQ(grabador.ArchivoWAV(), ruta.string());
  EXPECT_TRUE(grabador.GuardaWAV());
  EXPECT_FALSE(std::filesystem::exists(ruta));
  EXPECT_FALSE(grabador.IniciaTomaWAV(1000, 100));  // disarmed: no take
  // With no device every operation is harmless.
  EXPECT_TRUE(grabador.GrabaWAV(1000));
  EXPECT_TRUE(grabador.ReproduceWAV());
  EXPECT_TRUE(grabador.DetieneWAV());
}

TEST_F(Grabador, LaCalidadEligeLaFrecuenciaDelDispositivo) {
  for (int calidad : {0, 1, 2}) {
    // Closing first makes each AbreWAV open anew at the chosen quality.
    grabador.CierraWAV();
    grabador.FijaCalidadWAV(calidad);
    ASSERT_TRUE(grabador.AbreWAV());
    EXPECT_EQ(captura.frecuencia, GrabadorWav::FrecuenciaDeCalidad(calidad));
  }
  EXPECT_EQ(GrabadorWav::FrecuenciaDeCalidad(0), 44100);
  EXPECT_EQ(GrabadorWav::FrecuenciaDeCalidad(1), 22050);
  EXPECT_EQ(GrabadorWav::FrecuenciaDeCalidad(2), 11025);
  // A new quality on an open device reopens it in that format.
  grabador.FijaCalidadWAV(0);
  // On an open device FijaFormatoWAV reopens it at the frequency of the current quality.
  EXPECT_TRUE(grabador.FijaFormatoWAV());
  EXPECT_EQ(captura.frecuencia, 44100);
  // When the new format cannot be had the device keeps the old one and says why.
  captura.hayDispositivo = false;
  grabador.FijaCalidadWAV(1);
  // The reopen fails, yet the call returns true. The failure goes out as an MCI_SET warning, and
  // the device stays open (kDetenido).
  EXPECT_TRUE(grabador.FijaFormatoWAV());
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos[0].titulo, "MCI_SET");
  EXPECT_EQ(avisos[0].texto, "no hay micrófono");
  EXPECT_EQ(grabador.DameModoWAV(), GrabadorWav::kDetenido);
}

// The real capture device on SDL's disk driver: a known input comes back byte for byte in
// the saved file, with the header of each quality.
class GrabadorSdl : public ::testing::TestWithParam<int> {};

TEST_P(GrabadorSdl, LaEntradaConocidaVuelveExactaDelArchivo) {
  const int calidad = GetParam();
  const int frecuencia = GrabadorWav::FrecuenciaDeCalidad(calidad);
  prueba::CarpetaTemporal carpeta;
  // 2000 stereo 16-bit frames of 4 bytes each, filled from a byte pattern.
  prueba::Bytes entrada(4 * 2000);
  for (std::size_t i = 0; i < entrada.size(); ++i) entrada[i] = static_cast<std::uint8_t>(i * 13 + 5);
  prueba::guardaBytes(carpeta / "entrada.raw", entrada);
  // Per the suite's comment, SDL's disk driver serves entrada.raw as the capture input and writes
  // playback to salida.raw.
  prueba::AudioEnDisco disco(carpeta / "entrada.raw", carpeta / "salida.raw");

  // No voice output: this recorder only records and saves.
  GrabadorWav grabador(nullptr);
  grabador.FijaCalidadWAV(calidad);
  // The file name has a non-ASCII letter, so saving and reading back must handle it.
  grabador.ActivaGrabacionWAV(true, (carpeta / "toma á.wav").string());
  ASSERT_TRUE(grabador.AbreWAV());
  ASSERT_TRUE(grabador.GrabaWAV(400));
  // The real device finishes on its own thread, so the test polls for up to 20 s.
  const auto limite = std::chrono::steady_clock::now() + 20s;
  while (grabador.DameModoWAV() == GrabadorWav::kGrabando &&
         std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(2ms);
  ASSERT_EQ(grabador.DameModoWAV(), GrabadorWav::kDetenido);
  EXPECT_EQ(grabador.DameLongitudWAV(), 400);
  ASSERT_TRUE(grabador.GuardaWAV());

  const auto bytes = prueba::leeBytes(carpeta / "toma á.wav");
  // 400 ms of stereo 16-bit at 44100 Hz is 4 × 44100 × 0.4 = 70560 bytes, more than the 8000 bytes
  // of input.
  const std::size_t datos = 4u * static_cast<std::size_t>(frecuencia) * 400 / 1000;
  // The file is a 44-byte header followed by exactly the data.
  ASSERT_EQ(bytes.size(), 44 + datos);
  const auto wav = plataforma::leeWav(carpeta / "toma á.wav");
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->formato, 1);
  EXPECT_EQ(wav->canales, 2);
  EXPECT_EQ(wav->frecuencia, frecuencia);
  EXPECT_EQ(wav->bytesPorSegundo, 4u * frecuencia);
  EXPECT_EQ(wav->alineacion, 4);
  EXPECT_EQ(wav->bitsPorMuestra, 16);
  EXPECT_EQ(wav->bytesDatos, datos);
  EXPECT_TRUE(std::equal(entrada.begin(), entrada.end(), bytes.begin() + 44));
  // The input runs out before 400 ms, so the rest of the take must be silence.
  EXPECT_TRUE(std::all_of(bytes.begin() + 44 + entrada.size(), bytes.end(),
                          [](std::uint8_t b) { return b == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Calidades, GrabadorSdl, ::testing::Values(0, 1, 2));

TEST(GrabadorSdlSinDispositivo, LaTomaAnteriorSeConserva) {
  prueba::CarpetaTemporal carpeta;
  // The input file is never created, so opening the capture device fails.
  prueba::AudioEnDisco disco(carpeta / "no-hay-entrada.raw", carpeta / "salida.raw");
  prueba::guardaBytes(carpeta / "t.wav", {9, 9, 9});
  GrabadorWav grabador(nullptr);
  grabador.ActivaGrabacionWAV(true, (carpeta / "t.wav").string());
  EXPECT_FALSE(grabador.IniciaTomaWAV(1000, 100));
  EXPECT_EQ(grabador.DameModoWAV(), 0);
  EXPECT_EQ(prueba::leeBytes(carpeta / "t.wav"), (prueba::Bytes{9, 9, 9}));
}

}  // namespace
