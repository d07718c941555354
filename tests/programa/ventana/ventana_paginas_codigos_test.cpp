// Song files' 8-bit texts in the code page of the program's language, as the main window shows
// them: Windows-1250 in Hungarian (chosen at start or later), Windows-1252 otherwise.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "UnitIdioma.h"
#include "UnitKar.h"
#include "instalacion_comun.h"
#include "ventana_comun.h"

namespace {

using namespace instalacion_prueba;

TEST(VentanaPaginasCodigos, ASongTitleInWindows1250ReadsRightInHungarian) {
  // "Az őszi erdő" by "Fűzfa" as an older Hungarian file writes it.
  const std::string bytes = "Az \xF5szi erd\xF5";
  const struct {
    const char* inicial;
    bool eligeHungaro;
    const char* titulo;
  } casos[] = {
      {"HU", false, "Az őszi erdő"},
      {"EN", false, "Az õszi erdõ"},
      {"EN", true, "Az őszi erdő"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.inicial) + (c.eligeHungaro ? " then HU" : ""));
    ventana_prueba::EntornoVentana e(true, c.inicial);
    // Titles from the songs' own texts, not their file names.
    e.config.BuscaConfig("GEN", "KAR")->PonValor("STR", "0");
    e.Abre();
    TForm3 idioma;
    TDialogosControlador d = e.form->Dialogos();
    d.Form3 = &idioma;
    e.form->PonDialogos(d);
    if (c.eligeHungaro) {
      AlMostrarse<TForm3> hungaro([](TForm3& t) {
        t.LHUpClick();
        t.accept();
      });
      e.Pulsa("sbSelecIdioma");
      ASSERT_EQ(e.idiomas.DameIdiomaActual(), "HU");
    }

    // Installed with the "+" button, it is selected and loaded under its title.
    prueba::CarpetaTemporal usuario;
    prueba::guardaBytes(usuario / "erdo.kar", CancionKar(bytes, 4, "F\xFBzfa"));
    e.dialogos.archivosAbrir.push_back({(usuario / "erdo.kar").string()});
    CapturaResultados captura;
    e.Pulsa("sbAnadirCancion");
    ASSERT_EQ(captura.mostradas.size(), 1u);
    const QString titulo = QString::fromUtf8(c.titulo);
    EXPECT_EQ(e.C<QComboBox>("cboTitulos")->currentText(), titulo);
    EXPECT_EQ(e.C<QLabel>("lblTitulo")->text(), titulo);
    EXPECT_EQ(e.ventana->windowTitle(), QStringLiteral("Vocalindorex : ") + titulo);
  }
}

}  // namespace
