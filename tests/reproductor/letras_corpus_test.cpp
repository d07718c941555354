// Real song files through the lyrics display: attached, played through tick by tick and
// painted outlined and antialiased whenever the display asks for it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QWidget>

#include "letras_comun.h"

namespace {

TEST(LetrasCorpus, CadaCancionSeCantaEnteraYSePinta) {
  const auto archivos = prueba::archivosCorpus();
  if (archivos.empty()) GTEST_SKIP() << "no corpus";
  prueba::AseguraAplicacion();
  QWidget ventana;
  ventana.resize(800, 600);
  QWidget caja(&ventana);
  caja.setGeometry(0, 0, 800, 600);
  ventana.show();

  int conLetra = 0;
  for (const auto& ruta : archivos) {
    SCOPED_TRACE(ruta.filename().string());
    TArchivoKar cancion(ruta.string());
    if (!cancion.CargaArchivo()) continue;  // damaged files are the reader's business
    letras::Display d(&ventana, &caja);
    d.TipoLetra = "DejaVu Sans";
    d.LineasTexto = 0;
    d.AjusteAutomatico = true;
    d.AsociaCancion(&cancion);
    d.Reinicia();
    TPista* pista = cancion.DamePistaLetra();
    if (!pista) continue;
    ++conLetra;

    int pasos = 0;
    for (const auto& s : pista->Silabas) pasos += s->SaltosLinea + 2 * s->SaltosPagina;
    const auto fin = pista->Silabas.back()->Tiempo + 2 * cancion.Division;  // past the lead of 1.68 beats
    for (std::int64_t posicion = 0; posicion <= fin; posicion += 40) {
      bool cambiado = false;
      d.AvanzaTicks(posicion, 100, 120.0f, cambiado);
      ASSERT_GE(d.Progreso, 0);
      ASSERT_LE(d.Progreso, 100);
      if (cambiado) d.Pinta();
    }
    EXPECT_EQ(d.SilabaSiguiente, static_cast<int>(pista->Silabas.size()));
    EXPECT_EQ(d.LineaActual, pasos);
    EXPECT_FALSE(d.Bitmap.isNull());
    EXPECT_FALSE(d.LineaMasLarga.empty());
  }
  EXPECT_GT(conLetra, 0);
}

}  // namespace
