// The song's voice track: the three accepted formats play beside the music from their start
// on every play, the volume is the gain, and a file that cannot be played is an answer, not
// an exception.

#include <gtest/gtest.h>

#include <cmath>

#include "EscritorSmf.h"
#include "KaraokeVoz.h"
#include "TRegistroVoz.h"
#include "voz_falsos.h"
#include "../plataforma/voz_apoyo.h"

namespace {

double energia(const std::vector<float>& v) {
  double e = 0;
  for (float x : v) e += static_cast<double>(x) * x;
  return e;
}

class PistaVoz : public ::testing::TestWithParam<const char*> {};

TEST_P(PistaVoz, SuenaDesdeElPrincipioEnCadaReproduccion) {
  prueba::CarpetaTemporal carpeta;
  const auto ruta = carpeta / (std::string("voz") + GetParam());
  if (!prueba::creaPistaVoz(ruta)) GTEST_SKIP() << "ffmpeg cannot write " << GetParam();
  prueba::SalidaFalsa salida;
  TKaraokeVoz voz(&salida);
  EXPECT_EQ(voz.DameModo(), TKaraokeVoz::kSinArchivo);

  ASSERT_TRUE(voz.Abre(ruta.string())) << voz.DameError();
  EXPECT_EQ(voz.DameModo(), TKaraokeVoz::kDetenido);
  ASSERT_EQ(salida.fuentes.size(), 1u);
  EXPECT_EQ(energia(salida.mezcla(4410)), 0.0);  // opened, not playing
  voz.Reproduce();
  EXPECT_EQ(voz.DameModo(), TKaraokeVoz::kReproduciendo);
  const auto primera = salida.mezcla(22050);
  EXPECT_GT(energia(primera), 1.0);
  voz.Detiene();
  EXPECT_EQ(voz.DameModo(), TKaraokeVoz::kDetenido);
  EXPECT_EQ(voz.DamePosicionMs(), 500);
  voz.Reproduce();  // from where it stopped
  salida.mezcla(4410);
  EXPECT_EQ(voz.DamePosicionMs(), 600);
  voz.Detiene();

  // The next play opens the track anew: it starts again at its beginning.
  ASSERT_TRUE(voz.Abre(ruta.string()));
  ASSERT_EQ(salida.fuentes.size(), 1u);
  EXPECT_EQ(voz.DamePosicionMs(), 0);
  voz.Reproduce();
  EXPECT_EQ(salida.mezcla(22050), primera);

  // Volume 500 halves the gain.
  ASSERT_TRUE(voz.Abre(ruta.string()));
  voz.FijaVolumen(500);
  EXPECT_FLOAT_EQ(voz.DameGanancia(), 0.5f);
  voz.Reproduce();
  const auto mitad = salida.mezcla(22050);
  for (std::size_t i = 0; i < mitad.size(); i += 97) ASSERT_FLOAT_EQ(mitad[i], 0.5f * primera[i]);

  voz.Cierra();
  EXPECT_EQ(voz.DameModo(), TKaraokeVoz::kSinArchivo);
  EXPECT_TRUE(salida.fuentes.empty());
}

INSTANTIATE_TEST_SUITE_P(Formatos, PistaVoz, ::testing::Values(".mp3", ".wav", ".wma"));

// A decoder that counts its calls and gives a short ramp.
class DecodificadorContado final : public plataforma::DecodificadorVoz {
 public:
  explicit DecodificadorContado(int& llamadas) : llamadas_(llamadas) {}
  plataforma::AudioDecodificado decodifica(const std::filesystem::path&) override {
    ++llamadas_;
    return {true, {}, std::vector<float>(2 * 4410, 0.25f)};
  }

 private:
  int& llamadas_;
};

TEST(KaraokeVoz, SinPistaCierraLaQueQuedoDetenida) {
  prueba::CarpetaTemporal carpeta;
  prueba::guardaBytes(carpeta / "v.wav", {0});
  prueba::SalidaFalsa salida;
  int llamadas = 0;
  TKaraokeVoz voz(&salida, std::make_unique<DecodificadorContado>(llamadas));
  ASSERT_TRUE(voz.Abre((carpeta / "v.wav").string()));
  voz.Reproduce();
  EXPECT_TRUE(voz.Abre(std::nullopt));  // still playing: left alone
  EXPECT_EQ(voz.DameModo(), TKaraokeVoz::kReproduciendo);
  voz.Detiene();
  EXPECT_TRUE(voz.Abre(std::nullopt));
  EXPECT_EQ(voz.DameModo(), TKaraokeVoz::kSinArchivo);
  EXPECT_TRUE(salida.fuentes.empty());
  // Every operation is harmless without a file.
  voz.Reproduce();
  voz.Detiene();
  voz.FijaVolumen(300);
  EXPECT_EQ(voz.DameModo(), TKaraokeVoz::kSinArchivo);
}

TEST(KaraokeVoz, ElMismoArchivoNoSeDecodificaDosVeces) {
  prueba::CarpetaTemporal carpeta;
  const auto ruta = carpeta / "v.mp3";
  prueba::guardaBytes(ruta, {0});
  prueba::SalidaFalsa salida;
  int llamadas = 0;
  TKaraokeVoz voz(&salida, std::make_unique<DecodificadorContado>(llamadas));
  ASSERT_TRUE(voz.Abre(ruta.string()));
  ASSERT_TRUE(voz.Abre(ruta.string()));
  EXPECT_EQ(llamadas, 1);
  prueba::guardaBytes(ruta, {0, 1});  // a changed file is read again
  ASSERT_TRUE(voz.Abre(ruta.string()));
  EXPECT_EQ(llamadas, 2);
  voz.Cierra();  // closing with the song forgets it
  ASSERT_TRUE(voz.Abre(ruta.string()));
  EXPECT_EQ(llamadas, 3);
}

TEST(KaraokeVoz, UnArchivoQueNoSeAbreDaUnMensajeClaro) {
  prueba::CarpetaTemporal carpeta;
  prueba::SalidaFalsa salida;
  TKaraokeVoz voz(&salida);
  const auto ruta = (carpeta / "no está.mp3").string();
  bool abierto = true;
  EXPECT_NO_THROW(abierto = voz.Abre(ruta));
  EXPECT_FALSE(abierto);
  EXPECT_NE(voz.DameError().find("no está.mp3"), std::string::npos);
  EXPECT_EQ(voz.DameModo(), TKaraokeVoz::kSinArchivo);
  EXPECT_TRUE(salida.fuentes.empty());
}

// The library gives the player the file of a track stored with "\" separators.
TEST(KaraokeVoz, LasRutasGuardadasConBarraInvertidaSeAbren) {
  prueba::CarpetaTemporal carpeta;
  std::filesystem::create_directory(carpeta / "voces");
  const auto ruta = carpeta / "voces" / "v.wav";
  if (!prueba::creaPistaVoz(ruta, 0.2)) GTEST_SKIP() << "no ffmpeg";
  TRegistroVoz registro;
  registro.ArchivoAudio = ruta.string();
  std::replace(registro.ArchivoAudio.begin(), registro.ArchivoAudio.end(), '/', '\\');
  TKaraokeVoz voz(nullptr);  // no output: opened, silent
  EXPECT_TRUE(voz.Abre(registro.RutaAudio(), registro.ArchivoAudio)) << voz.DameError();
}

}  // namespace
