// The captions of the dialogs laid out by hand fit their controls in every language.

#include <gtest/gtest.h>

#include <memory>

#include "UnitAcercaDe.h"
#include "UnitDirectX.h"
#include "dialogos_comun.h"
#include "falsos_dialogos.h"
#include "medidas_comun.h"

namespace {

using namespace dialogos_prueba;

// Looks at every named child that is not hidden; unnamed children are skipped. The failure message
// gives the language, the control's name and the width its caption needs, so one run lists every
// control that is too narrow in every language.
void CompruebaTextos(QWidget* dialogo, const std::string& idioma) {
  for (QWidget* control : dialogo->findChildren<QWidget*>()) {
    if (control->objectName().isEmpty() || control->isHidden()) continue;
    const int necesario = medidas_prueba::AnchoNecesario(control);
    EXPECT_LE(necesario, control->width())
        << idioma << " " << control->objectName().toStdString() << " needs " << necesario;
  }
}

// For each language the two dialogs are built anew with that language current, so their captions
// are in that language. The About box gets a link opener that answers true, and the port dialog
// gets empty engine and page callbacks with a temporary folder, because only the layout is
// measured.
TEST(DialogosMedidas, CadaTextoCabeEnCadaIdioma) {
  AseguraAplicacion();
  TGestorIdiomas idiomas = IdiomasReales();
  falsos::DialogosGuion prompts;
  for (const std::string_view codigo : kCodigosIdioma) {
    const std::string c(codigo);
    idiomas.PonIdiomaActual(c);
    TAboutBox acerca(idiomas, [](const std::string&) { return true; });
    CompruebaTextos(&acerca, c);
    TfrmDirectX puertos(idiomas, prompts, {}, {}, std::filesystem::path(::testing::TempDir()));
    CompruebaTextos(&puertos, c);
  }
}

}  // namespace
