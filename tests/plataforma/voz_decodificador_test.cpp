// Voice tracks in the three accepted formats, made with the ffmpeg tool, decode to stereo
// float at the mixer's rate; a file that cannot be played says so with its path.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "sonido/DecodificadorVoz.h"
#include "EscritorSmf.h"
#include "sonido/FuenteAudio.h"
#include "voz_apoyo.h"

namespace {

class FormatoVoz : public ::testing::TestWithParam<const char*> {};

TEST_P(FormatoVoz, DecodificaUnSegundoDeTonoEnEstereo) {
  prueba::CarpetaTemporal carpeta;
  const auto ruta = carpeta / (std::string("pista á") + GetParam());
  if (!prueba::creaPistaVoz(ruta)) GTEST_SKIP() << "ffmpeg cannot write " << GetParam();
  const auto audio = plataforma::creaDecodificadorFfmpeg()->decodifica(ruta);
  ASSERT_TRUE(audio.ok) << audio.error;
  const double segundos =
      static_cast<double>(audio.muestras.size()) / 2 / plataforma::kFrecuenciaMezcla;
  EXPECT_NEAR(segundos, 1.0, 0.1);  // encoders add a little padding
  double energia = 0;
  for (std::size_t i = 0; i + 1 < audio.muestras.size(); i += 2) {
    ASSERT_FLOAT_EQ(audio.muestras[i], audio.muestras[i + 1]);  // mono on both sides
    energia += audio.muestras[i] * audio.muestras[i];
  }
  EXPECT_GT(std::sqrt(energia / (audio.muestras.size() / 2)), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Formatos, FormatoVoz, ::testing::Values(".mp3", ".wav", ".wma"));

TEST(DecodificadorVoz, LoQueNoSePuedeReproducirDaUnError) {
  prueba::CarpetaTemporal carpeta;
  auto decodificador = plataforma::creaDecodificadorFfmpeg();
  const auto falta = decodificador->decodifica(carpeta / "falta.mp3");
  EXPECT_FALSE(falta.ok);
  EXPECT_NE(falta.error.find("falta.mp3"), std::string::npos);
  prueba::guardaBytes(carpeta / "texto.wma", prueba::Bytes(300, 'x'));
  const auto texto = decodificador->decodifica(carpeta / "texto.wma");
  EXPECT_FALSE(texto.ok);
  EXPECT_TRUE(texto.muestras.empty());
  EXPECT_FALSE(texto.error.empty());
}

// A named pipe without a writer would hold the open up for ever, and a device would be read
// without end: neither is a voice track.
TEST(DecodificadorVoz, UnaTuberiaOUnDispositivoNoEsUnaPista) {
  prueba::CarpetaTemporal carpeta;
  const auto tuberia = carpeta / "tuberia.mp3";
  ASSERT_EQ(::mkfifo(tuberia.c_str(), 0600), 0);
  const auto dispositivo = carpeta / "dispositivo.wav";
  std::filesystem::create_symlink("/dev/zero", dispositivo);
  auto decodificador = plataforma::creaDecodificadorFfmpeg();
  for (const auto& ruta : {tuberia, dispositivo}) {
    const auto audio = decodificador->decodifica(ruta);
    EXPECT_FALSE(audio.ok) << ruta;
    EXPECT_TRUE(audio.muestras.empty()) << ruta;
    EXPECT_NE(audio.error.find(ruta.filename().string()), std::string::npos) << audio.error;
    EXPECT_EQ(audio.motivo, plataforma::MotivoVoz::NoEsArchivo) << ruta;
  }
  // FFmpeg's own words are kept as they are.
  EXPECT_EQ(decodificador->decodifica(carpeta / "falta.mp3").motivo, plataforma::MotivoVoz::Sistema);
}

}  // namespace
