// Every caption of the main window fits its control in every language of the tables: a text
// cut at an edge hides what the control is for.

#include <gtest/gtest.h>

#include <QLabel>

#include "GestorIdiomas.h"
#include "Texto.h"
#include "medidas_comun.h"
#include "ventana_comun.h"

namespace {

using ventana_prueba::EntornoVentana;

TEST(VentanaMedidas, CadaTextoCabeEnSuControlEnCadaIdioma) {
  EntornoVentana e;
  e.Abre();
  for (const auto& idioma : e.idiomas.Idiomas()) {
    const std::string codigo = idioma->Codigo();
    e.idiomas.PonIdiomaActual(codigo);
    e.ventana->AplicaIdioma(codigo);
    for (QWidget* control : e.ventana->findChildren<QWidget*>()) {
      if (control->objectName().isEmpty() || control->objectName() == QLatin1String("lblTitulo") ||
          control->objectName() == QLatin1String("lblInfo"))
        continue;
      const int necesario = medidas_prueba::AnchoNecesario(control);
      EXPECT_LE(necesario, control->width())
          << codigo << " " << control->objectName().toStdString() << " needs " << necesario;
    }
  }
}

// The information line is narrower than most of its texts, which it shows cut; but the turn
// that says a chosen song cannot be played is its whole point, so it fits in every language
// with the largest song number.
TEST(VentanaMedidas, ElTurnoDeUnaCancionQueNoSePuedeTocarCabeEnLaLineaDeInformacion) {
  EntornoVentana e;
  e.Abre();
  auto* info = e.ventana->findChild<QLabel*>(QStringLiteral("lblInfo"));
  ASSERT_NE(info, nullptr);
  for (const auto& idioma : e.idiomas.Idiomas()) {
    e.idiomas.PonIdiomaActual(idioma->Codigo());
    info->setText(QString::fromStdString(plataforma::RellenaHuecos(e.idiomas.DameTexto("WC1"), {"65534"})));
    EXPECT_LE(medidas_prueba::AnchoNecesario(info), info->width())
        << idioma->Codigo() << " " << info->text().toStdString() << " needs " << medidas_prueba::AnchoNecesario(info) << " of " << info->width();
  }
}

// Controls side by side on one panel never cover one another.
TEST(VentanaMedidas, NingunControlTapaAOtroDeSuPanel) {
  EntornoVentana e;
  e.Abre();
  for (const char* nombre : {"pSuperior", "pFondos", "pPantalla2", "pGrabacion", "pGrabacion2", "pMidi",
                             "pMidi2", "pMidi3", "pDisplay", "pDisplay2", "pTelevision", "pControles"}) {
    QWidget* panel = e.C(nombre);
    const QList<QWidget*> hijos = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < hijos.size(); ++i) {
      for (qsizetype j = i + 1; j < hijos.size(); ++j) {
        EXPECT_FALSE(hijos[i]->geometry().intersects(hijos[j]->geometry()))
            << nombre << ": " << hijos[i]->objectName().toStdString() << " / "
            << hijos[j]->objectName().toStdString();
      }
    }
  }
}

}  // namespace
