// Every caption of the main window fits its control in every language of the tables: a text
// cut at an edge hides what the control is for.

#include <gtest/gtest.h>

#include <QLabel>

#include <utility>
#include <vector>

#include "GestorIdiomas.h"
#include "TArchivoInst.h"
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

// The information line is narrower than most of its texts, which it shows cut; but the turns
// that say a chosen song cannot be played, and why, are its whole point, so each fits in every
// language, with the largest song number and for every reason a chosen song is refused for.
TEST(VentanaMedidas, LosTurnosDeUnaCancionQueNoSePuedeTocarCabenEnLaLineaDeInformacion) {
  EntornoVentana e;
  e.Abre();
  auto* info = e.ventana->findChild<QLabel*>(QStringLiteral("lblInfo"));
  ASSERT_NE(info, nullptr);
  std::vector<std::pair<MotivoRechazo, RechazoCancion>> motivos;
  for (MotivoRechazo motivo : {MotivoRechazo::NoEsCancion, MotivoRechazo::NoExiste, MotivoRechazo::NoLegible,
                               MotivoRechazo::SinPermiso, MotivoRechazo::Danada, MotivoRechazo::DemasiadosEventos,
                               MotivoRechazo::DemasiadoLarga, MotivoRechazo::SinMemoria})
    motivos.emplace_back(motivo, RechazoCancion::Ninguno);
  for (RechazoCancion examen : {RechazoCancion::Ninguno, RechazoCancion::DemasiadoGrande, RechazoCancion::SinCabecera,
                                RechazoCancion::CabeceraDanada, RechazoCancion::FormatoDesconocido,
                                RechazoCancion::SinBaseDeTiempo, RechazoCancion::FotogramasDesconocidos})
    motivos.emplace_back(MotivoRechazo::Examinada, examen);
  const auto cabe = [&](const std::string& texto, const std::string& idioma) {
    info->setText(QString::fromStdString(texto));
    EXPECT_FALSE(texto.empty()) << idioma;
    EXPECT_LE(medidas_prueba::AnchoNecesario(info), info->width())
        << idioma << " " << texto << " needs " << medidas_prueba::AnchoNecesario(info) << " of " << info->width();
  };
  for (const auto& idioma : e.idiomas.Idiomas()) {
    e.idiomas.PonIdiomaActual(idioma->Codigo());
    cabe(plataforma::RellenaHuecos(e.idiomas.DameTexto("WC1"), {"65534"}), idioma->Codigo());
    for (const auto& [motivo, examen] : motivos) cabe(e.form->TextoRechazoEnLinea(motivo, examen), idioma->Codigo());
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
