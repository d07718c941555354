// The main window's make-up: every fixed control exists under its name, shows the text of its
// code, and takes the texts of another language when the language changes.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>

#include "GestorIdiomas.h"
#include "ventana_comun.h"

namespace {

using ventana_prueba::EntornoVentana;
using ventana_prueba::Qs;

// Every name here must resolve through findChild on the opened window; a missing control fails
// with its name streamed into the message, and the loop does not stop at the first miss.
constexpr const char* kControles[] = {
    "Panel3", "pSuperior", "LCombinacion", "ComboCombina", "pFondos", "LImagen", "comboImagenes",
    "SB_NombreFondo", "sbInsertarFondos", "SB_EliminaFondo", "SB_Fondos", "btnFondosAleatorio",
    "Panel1", "pPantalla", "pPantalla2", "lblCombinacion", "ECombinacion", "BColorFondo",
    "EColorFondo", "BColorLetra", "EColorLetra", "BColorSombra", "EColorSombra", "BCrear",
    "BModifica", "BEliminar", "LEjemplo1", "LEjemplo2", "chkAyudaColores", "Label1", "trbTiempo",
    "BTipoLetra", "LTipoLetra", "LTamLetra", "LTamanoLetra", "UpDown1", "CheckAjustarLetra",
    "CheckSombra", "LLineas", "ComboLineasTexto", "lblPantalla", "LTamaPantalla", "ComboTamano",
    "LMargenes", "LPorcentajeMargenes", "UpDown2", "Label9", "imgFondo", "PaintBox1",
    "pGrabacion", "pGrabacion2", "lblCalidadGrabacion", "cbCalidadWAV", "sbControlGrabacion",
    "sbSaveWAV", "sbPlayWAV", "sbMisCanciones", "sbCierraPGrabacion", "sbOcultaGrabacion",
    "pMidi", "pMidi2", "pMidi3", "lblSilenciar", "chkSilentMultiple", "lblSilentMultiple",
    "chkSilentTodos", "lblSilentTodos", "lblTonoTexto", "SBTono", "lblTono", "sbResetTono",
    "lblTempoTexto", "sbVelocidad", "lblTempo", "sbResetTempo", "sbDirectX", "SBControlSonido",
    "spbGuardaPropCancion", "lblVoces", "cboRegistrosVoz", "SBNuevoRegVoz", "SBEliminaRegVoz",
    "SBModificaRegVoz", "sbCarpetaVoces", "lblVolumenVozTxt", "SBVolumenVoz", "lblVolumenVoz",
    "sbResetVolumenVoz", "sbCierraPMidi", "sbOcultaMidi", "pDisplay", "pDisplay2",
    "cboClasificacion", "sbBuscar", "cboTitulos", "sbCambioLetra0", "editUIDCancion",
    "sbListadoCanciones", "sbLetraCancion", "sbAnadirCancion", "sbEliminarCancion",
    "sbLocalizaCanciones", "sbCambiaTitulo", "sbAnadirFavoritos", "sbEliminarFavoritos",
    "lblEstado", "lblTiempo", "Label8", "lblInfoTempo", "lblCompasTxt", "lblCompas", "lSepCompas",
    "lblBeat", "lblMPB", "lblInfo", "pbProgreso", "sbSelecIdioma", "sbRegeneraRep", "sbAyuda",
    "sbCierraPDisplay", "sbOcultaDisplay", "pTelevision", "txtUIDCancion", "lblTitulo",
    "sbCierraPTelevison", "pControles", "sbPlayCancion", "sbStopCancion", "sbPanelDisplay",
    "sbPanelMidi", "sbPanelGrabacion", "sbPanelTelevision", "sbPanelPantalla", "sbAcercaDe",
    "pbPaneles"};

// "name=code" shows the text; "?name=code" carries it as the hint.
constexpr const char* kTextos[] = {
    "LCombinacion=V01", "?SBControlSonido=016", "lblCombinacion=V01", "lblPantalla=V06",
    "BCrear=V07", "BEliminar=V08", "BColorFondo=V09", "BColorLetra=V10", "BColorSombra=V11",
    "CheckSombra=V30", "BTipoLetra=V12", "LTamLetra=V13", "LTamaPantalla=V13",
    "CheckAjustarLetra=V14", "LMargenes=V15", "LLineas=V17", "BModifica=V18", "LEjemplo1=V19",
    "LEjemplo2=V20", "LImagen=V21", "?SB_Fondos=V22", "?SB_EliminaFondo=V23",
    "?sbInsertarFondos=V57", "?SB_NombreFondo=V24", "?btnFondosAleatorio=V25",
    "chkAyudaColores=V31", "Label1=V32", "?trbTiempo=V33", "?sbPlayCancion=004",
    "?sbStopCancion=005", "?sbPanelTelevision=077", "?txtUIDCancion=077", "?editUIDCancion=077",
    "?sbDirectX=063", "?sbControlGrabacion=016", "lblTonoTexto=003", "lblTempoTexto=002",
    "?SBTono=009", "?sbVelocidad=066", "?sbResetTono=067", "?sbResetTempo=067",
    "?sbResetVolumenVoz=067", "?sbLetraCancion=044", "?spbGuardaPropCancion=069",
    "?sbCambiaTitulo=074", "lblSilentMultiple=065", "lblSilentTodos=V39",
    "?sbListadoCanciones=060", "?sbRegeneraRep=011", "?sbAyuda=028", "?sbEliminarCancion=021",
    "?sbAnadirCancion=V54", "?sbLocalizaCanciones=027", "lblSilenciar=064", "?cboTitulos=001",
    "lblCompasTxt=068", "?pbProgreso=041", "?cboClasificacion=000", "?sbSelecIdioma=038",
    "?sbAnadirFavoritos=006", "?sbEliminarFavoritos=007", "?sbAcercaDe=032",
    "lblCalidadGrabacion=059", "?sbSaveWAV=052", "?sbPlayWAV=053", "?sbMisCanciones=055",
    "?SBModificaRegVoz=V36", "lblVolumenVozTxt=V41", "SBEliminaRegVoz=V08",
    "SBNuevoRegVoz=V38", "?SBVolumenVoz=V43", "?sbCarpetaVoces=V47", "sbPanelDisplay=V48",
    "sbPanelMidi=V49", "sbPanelGrabacion=V50", "sbPanelPantalla=V51",
    "?sbCierraPGrabacion=V52", "?sbCierraPMidi=V52", "?sbCierraPDisplay=V52",
    "?sbCierraPTelevison=V52", "?sbOcultaGrabacion=V53", "?sbOcultaMidi=V53",
    "?sbOcultaDisplay=V53", "?sbBuscar=V59"};

// Reads the shown text of a label or any button; any other widget gives an empty string, so a
// plain "name=code" row in kTextos only passes when it names a label or a button.
QString TextoDe(QWidget* control) {
  if (auto* etiqueta = qobject_cast<QLabel*>(control)) return etiqueta->text();
  if (auto* boton = qobject_cast<QAbstractButton*>(control)) return boton->text();
  return {};
}

// A language whose every text is its own code.
void AnadeIdiomaEco(TGestorIdiomas& idiomas) {
  // The echo language takes its code list from the first registered language, so the manager must
  // already hold at least one language, and EC holds exactly those codes, each mapped to itself.
  auto eco = std::make_unique<TIdioma>("EC");
  for (const auto& texto : idiomas.Idiomas().front()->Textos())
    eco->AnadeTexto(std::make_unique<TTextoIdioma>(texto->Codigo(), texto->Codigo()));
  idiomas.AnadeIdioma(std::move(eco));
  // Making EC current before the window opens is what lets the test compare shown texts with raw
  // codes; calling this after Abre would leave the window in the previous language.
  idiomas.PonIdiomaActual("EC");
}

TEST(VentanaTextos, CadaControlConSuNombreYElTextoDeSuCodigo) {
  EntornoVentana e;
  AnadeIdiomaEco(e.idiomas);
  e.Abre();
  // Each lookup is an EXPECT, so all missing names are reported in one run.
  for (const char* nombre : kControles) EXPECT_NE(e.ventana->findChild<QWidget*>(nombre), nullptr) << nombre;
  for (int i = 1; i <= 16; ++i) {
    // The first mute button has no suffix and the rest carry their number: i=1 gives
    // "spbCanalMute", i=2 gives "spbCanalMute2", up to "spbCanalMute16", each showing its own
    // number.
    const std::string nombre = i == 1 ? "spbCanalMute" : "spbCanalMute" + std::to_string(i);
    auto* boton = e.C<QAbstractButton>(nombre.c_str());
    EXPECT_EQ(boton->text(), QString::number(i));
  }
  for (char letra = 'a'; letra <= 'z'; ++letra) {
    const std::string nombre = std::string("sbCL") + letra;
    // Subtracting 32 turns a lowercase ASCII letter into its capital: 'a' (97) becomes 'A' (65),
    // so "sbCLa" must show "A" and "sbCLz" must show "Z".
    EXPECT_EQ(e.C<QAbstractButton>(nombre.c_str())->text(), QString(QChar(letra - 32)));
  }
  EXPECT_EQ(e.C<QAbstractButton>("sbCambioLetra0")->text(), QStringLiteral("*"));

  // Each row is parsed on a copy: "?SB_Fondos=V22" drops the '?', finds '=' at index 9, and gives
  // the name "SB_Fondos" and the code "V22", which must match the tooltip rather than the shown
  // text.
  for (std::string fila : kTextos) {
    const bool ayuda = fila.front() == '?';
    if (ayuda) fila.erase(0, 1);
    const auto igual = fila.find('=');
    const std::string nombre = fila.substr(0, igual);
    const QString codigo = Qs(fila.substr(igual + 1));
    QWidget* control = e.C(nombre.c_str());
    EXPECT_EQ(ayuda ? control->toolTip() : TextoDe(control), codigo) << nombre;
  }
  // Not every fixed text comes from the table; this label keeps a literal that the echo language
  // still shows unchanged.
  EXPECT_EQ(e.C<QLabel>("lblVoces")->text(), QStringLiteral("VY1"));
  auto* calidad = e.C<QComboBox>("cbCalidadWAV");
  // An ASSERT rather than an EXPECT, so that itemText(2) below is only read when the third item
  // exists.
  ASSERT_EQ(calidad->count(), 3);
  EXPECT_EQ(calidad->itemText(0), QStringLiteral("056"));
  EXPECT_EQ(calidad->itemText(2), QStringLiteral("058"));
  EXPECT_EQ(e.C<QComboBox>("comboImagenes")->itemText(0), QStringLiteral("V26"));
  EXPECT_EQ(e.C<QComboBox>("cboRegistrosVoz")->itemText(0), QStringLiteral("V26"));
}

// A label ending in a colon: French puts a space before it, the other languages none.
TEST(VentanaTextos, LosRotulosConDosPuntosSiguenLaTipografiaDeCadaIdioma) {
  // Each language in kCodigosIdioma gets its own window; SCOPED_TRACE tags every failure with the
  // language it came from.
  for (const std::string_view codigo : kCodigosIdioma) {
    SCOPED_TRACE(std::string(codigo));
    EntornoVentana e(true, std::string(codigo));
    e.Abre();
    int rotulos = 0;
    for (const QWidget* control : e.ventana->findChildren<QWidget*>()) {
      QString texto;
      if (const auto* etiqueta = qobject_cast<const QLabel*>(control)) texto = etiqueta->text();
      // When a widget is both a label and a button, the button's text wins because it is read
      // second; a widget that is neither leaves the text empty, which the size check skips.
      if (const auto* boton = qobject_cast<const QAbstractButton*>(control)) texto = boton->text();
      // A colon alone separates numbers (bar:beat), it ends no label.
      if (texto.size() < 2 || !texto.endsWith(QLatin1Char(':'))) continue;
      ++rotulos;
      // Only FR may end with a space before the colon, and every other language must not, so a
      // stray space outside French fails just as a missing one does in French.
      EXPECT_EQ(texto.endsWith(QLatin1String(" :")), codigo == "FR")
          << control->objectName().toStdString() << " \"" << texto.toStdString() << "\"";
    }
    // Requiring at least three colon labels keeps the check from passing with nothing examined.
    EXPECT_GE(rotulos, 3);
  }
}

// The quality combo is set to index 2 before the switch, so the test shows that AplicaIdioma
// rewrites its item texts without resetting the choice.
TEST(VentanaTextos, OtroIdiomaReaplicaLosTextosYConservaLaCalidad) {
  EntornoVentana e;
  e.Abre();
  auto* calidad = e.C<QComboBox>("cbCalidadWAV");
  calidad->setCurrentIndex(2);
  // The window starts in EN, so the first check reads the EN text for the same code that is
  // checked again in DE.
  EXPECT_EQ(e.C<QLabel>("LCombinacion")->text(), Qs(e.idiomas.DameTextoIdioma("EN", "V01")));
  // Both the manager's current language and the window's AplicaIdioma are changed; the window's
  // texts are then compared with what the manager returns for DE.
  e.idiomas.PonIdiomaActual("DE");
  e.ventana->AplicaIdioma("DE");
  EXPECT_EQ(e.C<QLabel>("LCombinacion")->text(), Qs(e.idiomas.DameTextoIdioma("DE", "V01")));
  EXPECT_EQ(e.C<QAbstractButton>("sbPanelMidi")->text(), Qs(e.idiomas.DameTextoIdioma("DE", "V49")));
  EXPECT_EQ(e.C("sbPlayCancion")->toolTip(), Qs(e.idiomas.DameTextoIdioma("DE", "004")));
  EXPECT_EQ(calidad->currentIndex(), 2);
  EXPECT_EQ(calidad->itemText(0), Qs(e.idiomas.DameTextoIdioma("DE", "056")));
  EXPECT_EQ(e.C<QComboBox>("comboImagenes")->itemText(0), Qs(e.idiomas.DameTextoIdioma("DE", "V26")));
}

TEST(VentanaTextos, ElDisplayEstaRegistradoYSuPintadoLlegaAlPlayer) {
  EntornoVentana e;
  e.Abre();
  // The form and the player must both point at the window's own display object, and the player's
  // last registered display is this one.
  EXPECT_EQ(e.form->Display(), &e.ventana->Display());
  ASSERT_FALSE(e.player().displays.empty());
  EXPECT_EQ(e.player().displays.back(), &e.ventana->Display());
  const int antes = e.player().repintados;
  // repaint() paints at once, so the player's repaint count can be compared right after the call
  // without running the event loop.
  e.C("PaintBox1")->repaint();
  EXPECT_GT(e.player().repintados, antes);
  // The window is built whole: its lyrics area lies between the top row and the panels.
  EXPECT_GT(e.C("PaintBox1")->height(), 0);
}

}  // namespace
