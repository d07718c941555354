// The terminal player as a developer runs it, through SDL's dummy driver (in real time, so
// that its lyrics follow the song).
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <string>

#include "EscritorSmf.h"

namespace {

// Syllables that hold no text (an empty one, one of a line break only) print nothing and the
// song plays to its end.
TEST(HerramientaToca, UnaSilabaSinTextoNoEscribeNada) {
  prueba::CarpetaTemporal carpeta;
  prueba::PistaSmf p;
  p.nombre(0, "Words").notaOn(0, 0, 60);
  for (int i = 0; i < 20; ++i) p.letra(10, i % 4 == 1 ? "" : i % 4 == 3 ? "/" : "la ");
  // The song goes on until the lyrics' lead has passed every syllable.
  p.notaOff(1500, 0, 60);
  const auto ruta = carpeta / "vacias.kar";
  prueba::EscritorSmf().cabecera(1, 1, 480).pista(p.fin()).guarda(ruta);

  QProcess toca;
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert("SDL_AUDIODRIVER", "dummy");
  toca.setProcessEnvironment(entorno);
  toca.start(VOCALINDOREX_TOCA, {"--segundos", "20", QString::fromStdString(ruta.string())});
  ASSERT_TRUE(toca.waitForFinished(60000));
  const std::string salida = toca.readAllStandardOutput().toStdString();
  EXPECT_EQ(toca.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(toca.exitCode(), 0) << toca.readAllStandardError().toStdString();
  EXPECT_NE(salida.find("la la \nla la \n"), std::string::npos) << salida;
  EXPECT_NE(salida.find("silabas 20 de 20"), std::string::npos) << salida;
}

}  // namespace
