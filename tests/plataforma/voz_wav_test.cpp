// RIFF WAVE files of a take: the header each quality needs, the samples byte for byte, and
// a failed save that says why and leaves nothing behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sonido/ArchivoWav.h"
#include "EscritorSmf.h"

namespace {

// Samples spread over the whole int16 range and known in advance, so the byte checks catch swapped
// or misplaced bytes.
std::vector<std::int16_t> rampa(std::size_t muestras) {
  std::vector<std::int16_t> v(muestras);
  for (std::size_t i = 0; i < muestras; ++i)
    v[i] = static_cast<std::int16_t>(static_cast<int>(i * 7919 % 65536) - 32768);
  return v;
}

// The parameter is the sample rate of the take.
class CalidadWav : public ::testing::TestWithParam<int> {};

TEST_P(CalidadWav, CabeceraYMuestrasExactas) {
  const int frecuencia = GetParam();
  prueba::CarpetaTemporal carpeta;
  const auto ruta = carpeta / "toma.wav";
  // 2002 samples make 1001 stereo frames of 4 bytes each.
  const auto muestras = rampa(2 * 1001);
  const auto resultado = plataforma::guardaWav(ruta, frecuencia, 2, muestras);
  ASSERT_TRUE(resultado.ok) << resultado.error;

  const auto bytes = prueba::leeBytes(ruta);
  ASSERT_EQ(bytes.size(), 44u + 4 * 1001);
  // The top byte is widened to uint32 before the shift by 24, so that it cannot overflow an int.
  auto u32 = [&](std::size_t p) {
    return bytes[p] | bytes[p + 1] << 8 | bytes[p + 2] << 16 | std::uint32_t{bytes[p + 3]} << 24;
  };
  auto u16 = [&](std::size_t p) { return bytes[p] | bytes[p + 1] << 8; };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  // The RIFF size counts all but its first 8 bytes: 36 + 4004 = 4040.
  EXPECT_EQ(u32(4), 36u + 4 * 1001);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(u32(16), 16u);
  EXPECT_EQ(u16(20), 1);  // PCM
  EXPECT_EQ(u16(22), 2);
  EXPECT_EQ(u32(24), static_cast<std::uint32_t>(frecuencia));
  // Bytes per second are the rate times two channels times two bytes; for 22050 Hz that is 88200.
  EXPECT_EQ(u32(28), 4u * frecuencia);
  EXPECT_EQ(u16(32), 4);
  EXPECT_EQ(u16(34), 16);
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
  EXPECT_EQ(u32(40), 4u * 1001);
  // Each sample is stored little-endian, in order, right after the 44-byte header.
  for (std::size_t i = 0; i < muestras.size(); ++i) {
    const auto v = static_cast<std::uint16_t>(muestras[i]);
    ASSERT_EQ(bytes[44 + 2 * i], v & 0xFF) << i;
    ASSERT_EQ(bytes[45 + 2 * i], v >> 8) << i;
  }

  // Reading back must give the same rate, byte rate and samples that were written.
  const auto leido = plataforma::leeWav(ruta);
  ASSERT_TRUE(leido);
  EXPECT_EQ(leido->frecuencia, frecuencia);
  EXPECT_EQ(leido->bytesPorSegundo, 4u * frecuencia);
  EXPECT_EQ(leido->muestras, muestras);
}

INSTANTIATE_TEST_SUITE_P(Calidades, CalidadWav, ::testing::Values(44100, 22050, 11025));

TEST(ArchivoWav, UnaTomaVaciaEsUnArchivoValido) {
  prueba::CarpetaTemporal carpeta;
  ASSERT_TRUE(plataforma::guardaWav(carpeta / "v.wav", 44100, 2, {}).ok);
  const auto leido = plataforma::leeWav(carpeta / "v.wav");
  ASSERT_TRUE(leido);
  EXPECT_EQ(leido->bytesDatos, 0u);
  // An empty take is just the 44-byte header.
  EXPECT_EQ(prueba::leeBytes(carpeta / "v.wav").size(), 44u);
}

TEST(ArchivoWav, GuardarSustituyeElArchivoAnterior) {
  prueba::CarpetaTemporal carpeta;
  prueba::guardaBytes(carpeta / "t.wav", prueba::Bytes(5000, 0xAB));
  ASSERT_TRUE(plataforma::guardaWav(carpeta / "t.wav", 11025, 2, rampa(8)).ok);
  EXPECT_EQ(plataforma::leeWav(carpeta / "t.wav")->muestras, rampa(8));
  // One entry left means that no temporary file stayed beside the new one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta.ruta()), {}), 1);
}

TEST(ArchivoWav, UnGuardadoFallidoSeInformaYNoDejaRestos) {
  prueba::CarpetaTemporal carpeta;
  // No such folder: the temporary file cannot even be made.
  const auto sinCarpeta = plataforma::guardaWav(carpeta / "no" / "t.wav", 44100, 2, rampa(4));
  EXPECT_FALSE(sinCarpeta.ok);
  EXPECT_EQ(sinCarpeta.fallo, plataforma::ResultadoWav::Fallo::Sistema);
  EXPECT_NE(sinCarpeta.error.find("t.wav"), std::string::npos);
  // An empty path is reported as SinNombre, apart from system failures.
  const auto sinNombre = plataforma::guardaWav({}, 44100, 2, rampa(4));
  EXPECT_FALSE(sinNombre.ok);
  EXPECT_EQ(sinNombre.fallo, plataforma::ResultadoWav::Fallo::SinNombre);
  // A folder in the way: the rename fails after the data was written.
  std::filesystem::create_directory(carpeta / "ocupado.wav");
  prueba::guardaBytes(carpeta / "ocupado.wav" / "dentro", {1});
  const auto ocupado = plataforma::guardaWav(carpeta / "ocupado.wav", 44100, 2, rampa(4));
  EXPECT_FALSE(ocupado.ok);
  EXPECT_FALSE(ocupado.error.empty());
  // Only the folder remains, so the temporary file was removed after the rename failed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta.ruta()), {}), 1);
  // The folder in the way and what it holds are left untouched.
  EXPECT_TRUE(std::filesystem::exists(carpeta / "ocupado.wav" / "dentro"));
}

TEST(ArchivoWav, LeerRechazaLoQueNoEsWave) {
  prueba::CarpetaTemporal carpeta;
  // A RIFF header whose form type is not WAVE is refused.
  prueba::guardaBytes(carpeta / "x.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '});
  EXPECT_FALSE(plataforma::leeWav(carpeta / "x.wav"));
  EXPECT_FALSE(plataforma::leeWav(carpeta / "falta.wav"));
  // A data chunk that claims more than the file holds.
  ASSERT_TRUE(plataforma::guardaWav(carpeta / "c.wav", 44100, 2, rampa(40)).ok);
  auto bytes = prueba::leeBytes(carpeta / "c.wav");
  // Cutting 10 bytes leaves the data chunk claiming more than the file holds.
  bytes.resize(bytes.size() - 10);
  prueba::guardaBytes(carpeta / "c.wav", bytes);
  EXPECT_FALSE(plataforma::leeWav(carpeta / "c.wav"));
}

}  // namespace
