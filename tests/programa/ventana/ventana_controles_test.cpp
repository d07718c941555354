// The main window's controls that reach the controller: the two song-number entries, play,
// the channel buttons and check-box chains, the display methods, mixers and drops.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>

#include <filesystem>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QScrollBar>
#include <QUrl>

#include "Instrumentos.h"
#include "LDisplayExtra.h"
#include "TArchivoKar.h"
#include "UnitKar.h"
#include "ventana_comun.h"

namespace {

using ventana_prueba::EntornoVentana;

// Writes an 8 x 8 solid blue BMP at the given path. The ASSERT inside this void helper only ends
// the helper, so a failed save is recorded while the calling test goes on.
void Dibujo(const std::filesystem::path& ruta) {
  QImage imagen(8, 8, QImage::Format_RGB32);
  imagen.fill(Qt::blue);
  ASSERT_TRUE(imagen.save(QString::fromStdString(ruta.string()), "BMP"));
}
using ventana_prueba::Qs;

// Typing a number names that song in the title label and mirrors it into the search entry without
// selecting it; a first Enter selects it while stopped, and a second Enter plays it.
TEST(VentanaControles, NumeroTecleadoNombraLaCancionEnterLaEligeYOtroEnterLaToca) {
  EntornoVentana e;
  e.Abre();
  const int cargada = e.form->NumeroCargado();
  // OtroNumero returns 0 when no second song exists, so the two asserts require the demo library
  // to hold at least the loaded song and one more.
  const int otra = e.OtroNumero(cargada);
  ASSERT_NE(cargada, 0);
  ASSERT_NE(otra, 0);

  e.Teclea("txtUIDCancion", QString::number(otra));
  EXPECT_EQ(e.ventana->NumeroTecleado(), otra);
  EXPECT_EQ(e.C<QLabel>("lblTitulo")->text(), Qs(e.Cancion(otra)->DameNombreVisible()));
  EXPECT_EQ(e.C<QLineEdit>("editUIDCancion")->text(), QString::number(otra));
  EXPECT_EQ(e.form->NumeroSeleccionado(), cargada);  // named, not selected

  e.Tecla("txtUIDCancion", '1');  // any other key breaks a pair of Enters
  e.Teclea("txtUIDCancion", QString::number(otra));
  // This Enter follows a non-Enter key, so it counts as the first of a pair: it selects and leaves
  // playback stopped.
  e.Enter("txtUIDCancion");
  EXPECT_EQ(e.form->NumeroSeleccionado(), otra);
  EXPECT_EQ(e.form->EstadoReproduccion(), kEstadoStop);
  e.Enter("txtUIDCancion");
  EXPECT_EQ(e.form->EstadoReproduccion(), kEstadoPlay);
  EXPECT_EQ(e.form->NumeroCargado(), otra);
  // Stops the fake player so the test ends with nothing playing.
  e.Pulsa("sbStopCancion");
}

TEST(VentanaControles, UnNumeroSinCancionMuestra076YNadaSeToca) {
  EntornoVentana e;
  e.Abre();
  // Each text is treated as naming no song: one beyond the library, empty, non-numeric, zero and
  // 65535. Each must read as 0, show message 076 as the title, and start nothing through Play or
  // through a double Enter.
  for (const char* texto : {"9999", "", "abc", "0", "65535"}) {
    SCOPED_TRACE(texto);
    e.Teclea("txtUIDCancion", QString::fromLatin1(texto));
    EXPECT_EQ(e.ventana->NumeroTecleado(), 0);
    EXPECT_EQ(e.C<QLabel>("lblTitulo")->text(), Qs(e.Texto("076")));
    e.Pulsa("sbPlayCancion");
    EXPECT_EQ(e.form->EstadoReproduccion(), kEstadoStop);
    e.Enter("txtUIDCancion");
    e.Enter("txtUIDCancion");
    EXPECT_EQ(e.form->EstadoReproduccion(), kEstadoStop);
  }
}

// Play uses the typed number even though the selection is still the loaded song.
TEST(VentanaControles, PlayTocaElNumeroTecleadoAunqueOtraEsteElegida) {
  EntornoVentana e;
  e.Abre();
  const int cargada = e.form->NumeroCargado();
  const int otra = e.OtroNumero(cargada);
  e.Teclea("txtUIDCancion", QString::number(otra));
  e.Pulsa("sbPlayCancion");
  EXPECT_EQ(e.form->EstadoReproduccion(), kEstadoPlay);
  EXPECT_EQ(e.form->NumeroCargado(), otra);
  e.Pulsa("sbStopCancion");
}

TEST(VentanaControles, PlayDelNumeroCargadoNoTocaOtraCancionElegida) {
  EntornoVentana e;
  e.Abre();
  const int cargada = e.form->NumeroCargado();
  // While the loaded song plays the user browses to another title, then stops.
  e.Pulsa("sbPlayCancion");
  auto* titulos = e.C<QComboBox>("cboTitulos");
  int otra = -1;
  // Keeps the last list item whose stored number differs from the loaded song; -1 after the loop
  // means every title is the loaded one.
  for (int i = 0; i < titulos->count(); ++i)
    if (titulos->itemData(i, TForm1::kRolDato).toInt() != cargada) otra = i;
  ASSERT_GE(otra, 0);
  e.Elige("cboTitulos", titulos->itemText(otra));
  ASSERT_NE(e.form->NumeroSeleccionado(), cargada);
  e.Pulsa("sbStopCancion");
  // The loaded song's number typed and played plays that song, not the other selection.
  e.Teclea("txtUIDCancion", QString::number(cargada));
  e.Pulsa("sbPlayCancion");
  EXPECT_EQ(e.form->NumeroCargado(), cargada);
  EXPECT_EQ(e.form->NumeroSeleccionado(), cargada);
  e.Pulsa("sbStopCancion");
}

// Delete pressed while a play starts, then another title chosen: the song deleted is the one
// Delete was pressed for, and the title chosen stays chosen.
TEST(VentanaControles, BorrarMientrasEmpiezaUnPlayBorraLaCancionParaLaQueSePulso) {
  EntornoVentana e;
  e.Abre();
  const std::filesystem::path en = e.carpeta / "canciones" / "EN";
  e.Elige("cboTitulos", QStringLiteral("A Twinkle"));
  // The fake player runs this hook while Play is opening the song, so Delete and the new choice
  // land in the middle of starting playback.
  e.player().dentroDeAbreCancion = [&] {
    e.Pulsa("sbEliminarCancion");
    e.Elige("cboTitulos", QStringLiteral("Alle meine Entchen"));
  };
  // The scripted prompt answers Yes to the delete confirmation.
  e.dialogos.respuestaMensaje = plataforma::kIdYes;
  e.Pulsa("sbPlayCancion");
  // The deletion may complete only through queued events, so events are pumped in 10 ms slices up
  // to 200 times, about two seconds, stopping as soon as the file is gone.
  for (int i = 0; i < 200 && std::filesystem::exists(en / "A Twinkle.kar"); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_FALSE(std::filesystem::exists(en / "A Twinkle.kar"));
  EXPECT_TRUE(std::filesystem::exists(en / "Alle meine Entchen.kar"));
  EXPECT_EQ(e.C<QComboBox>("cboTitulos")->currentText(), QStringLiteral("Alle meine Entchen"));
  EXPECT_EQ(e.C<QLabel>("lblTitulo")->text(), QStringLiteral("Alle meine Entchen"));
  // Exactly one prompt was shown: the confirmation for the single delete.
  EXPECT_EQ(e.dialogos.mensajes.size(), 1u);
}

TEST(VentanaControles, BuscadorPorNumero) {
  EntornoVentana e;
  e.Abre();
  const int otra = e.OtroNumero(e.form->NumeroCargado());
  auto* buscador = e.C<QLineEdit>("editUIDCancion");
  // A key while the entry holds no positive number empties it first, then goes in.
  buscador->setText(QStringLiteral("00000"));
  e.Tecla("editUIDCancion", '7');
  EXPECT_EQ(buscador->text(), QStringLiteral("7"));

  buscador->setText(QString::number(otra));
  // Enter on the search entry selects the number and leaves the text as typed; a second Enter
  // plays it.
  e.Enter("editUIDCancion");
  EXPECT_EQ(e.form->NumeroSeleccionado(), otra);
  EXPECT_EQ(buscador->text(), QString::number(otra));
  e.Enter("editUIDCancion");
  EXPECT_EQ(e.form->EstadoReproduccion(), kEstadoPlay);
  EXPECT_EQ(e.form->NumeroCargado(), otra);
  e.Pulsa("sbStopCancion");

  // A number not in use plays nothing on a double Enter.
  buscador->setText(QStringLiteral("9999"));
  e.Enter("editUIDCancion");
  e.Enter("editUIDCancion");
  EXPECT_EQ(e.form->EstadoReproduccion(), kEstadoStop);
}

// Checking "all" also checks "multiple", and unchecking "multiple" clears "all"; the controller's
// SilencioVarios follows the "multiple" box.
TEST(VentanaControles, CasillasDeSilencioEnCadena) {
  EntornoVentana e;
  e.Abre();
  auto* varios = e.C<QCheckBox>("chkSilentMultiple");
  auto* todos = e.C<QCheckBox>("chkSilentTodos");
  todos->click();
  EXPECT_TRUE(varios->isChecked());
  EXPECT_TRUE(e.form->SilencioVarios());
  varios->click();
  EXPECT_FALSE(todos->isChecked());
  EXPECT_FALSE(e.form->SilencioVarios());
  // The captions toggle their boxes.
  e.Suelta("lblSilentMultiple");
  EXPECT_TRUE(varios->isChecked());
  EXPECT_TRUE(e.form->SilencioVarios());
}

TEST(VentanaControles, BotonesDeCanal) {
  EntornoVentana e;
  e.Abre();
  ASSERT_NE(e.form->Cancion(), nullptr);
  const auto instrumento = [](int canal, int programa) {
    return std::string(DameNombreInstrumento(canal, programa).value_or(""));
  };
  // The hint: the program's instrument and the program counted from 1; a used channel without
  // a program change shows program 0's instrument and the number 0; an unused one nothing.
  const struct {
    int canal;
    bool usado;
    // A programa of -1 stands for a channel with no program change.
    int programa;
    std::string pista;
  } casos[] = {
      {0, true, 0, instrumento(0, 0) + " - [GMIDI:1]"},
      {1, true, 40, instrumento(1, 40) + " - [GMIDI:41]"},
      {2, true, 127, instrumento(2, 127) + " - [GMIDI:128]"},
      {3, true, -1, instrumento(3, 0) + " - [GMIDI:0]"},
      {9, true, -1, "GM Drums - [GMIDI:0]"},
      {4, false, 7, ""},
  };
  // The song's channel table is written directly, and MuestraCanales then rebuilds the buttons
  // from it.
  auto& canales = e.form->Cancion()->Canales;
  for (const auto& c : casos) {
    canales[static_cast<std::size_t>(c.canal)].Usado = c.usado;
    canales[static_cast<std::size_t>(c.canal)].Programa = c.programa;
  }
  e.form->MuestraCanales();
  const auto boton = [&](int canal) {
    // Channel 0's button has no suffix; any other channel uses its number plus one, so channel 9
    // is "spbCanalMute10".
    const std::string nombre = canal == 0 ? "spbCanalMute" : "spbCanalMute" + std::to_string(canal + 1);
    return e.C<QAbstractButton>(nombre.c_str());
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.canal);
    EXPECT_EQ(boton(c.canal)->isEnabled(), c.usado);
    EXPECT_EQ(boton(c.canal)->toolTip().toStdString(), c.pista);
  }
  // The expected hints are only meaningful if these two instruments differ; otherwise a hint built
  // from the wrong program would still pass.
  EXPECT_NE(instrumento(0, 0), instrumento(1, 40));
  QAbstractButton* boton1 = boton(1);
  // A used channel's button toggles on each click.
  boton1->click();
  EXPECT_TRUE(boton1->isChecked());
  boton1->click();
  EXPECT_FALSE(boton1->isChecked());
}

// With no songs loaded, even a button forced enabled does not stay checked after a click.
TEST(VentanaControles, SinCancionUnBotonDeCanalQuedaArriba) {
  EntornoVentana e(false);
  e.Abre();
  auto* boton = e.C<QAbstractButton>("spbCanalMute3");
  boton->setEnabled(true);
  boton->click();
  EXPECT_FALSE(boton->isChecked());
}

TEST(VentanaControles, MetodosDeMuestra) {
  EntornoVentana e;
  e.Abre();
  TForm2& v = *e.ventana;
  // The tone bar is offset by 12: a tone of -3 puts it at 9, and zero is labelled with an explicit
  // "+0".
  v.MuestraTono(-3);
  EXPECT_EQ(e.C<QLabel>("lblTono")->text(), QStringLiteral("-3"));
  EXPECT_EQ(e.C<QScrollBar>("SBTono")->value(), 9);
  v.MuestraTono(0);
  EXPECT_EQ(e.C<QLabel>("lblTono")->text(), QStringLiteral("+0"));
  v.MuestraTempo(85);
  EXPECT_EQ(e.C<QLabel>("lblTempo")->text(), QStringLiteral("85%"));
  EXPECT_EQ(e.C<QScrollBar>("sbVelocidad")->value(), 85);
  // The voice volume is shown divided by ten: 555 gives 55%.
  v.MuestraVolumenVoz(555);
  EXPECT_EQ(e.C<QLabel>("lblVolumenVoz")->text(), QStringLiteral("55%"));
  // The time played first, the song's length in brackets.
  v.MuestraTiempo(125000, 61);
  EXPECT_EQ(e.C<QLabel>("lblTiempo")->text(), QStringLiteral("01:01 (02:05)"));
  v.MuestraCompas(120, 3, 2, 4);
  // A -1 argument leaves that value as shown, so after both calls tempo stays 120, beat stays 2
  // and the divisor stays "/ 4", while the bar becomes 4.
  v.MuestraCompas(-1, 4, -1, -1);
  EXPECT_EQ(e.C<QLabel>("lblInfoTempo")->text(), QStringLiteral("120"));
  EXPECT_EQ(e.C<QLabel>("lblCompas")->text(), QStringLiteral("4"));
  EXPECT_EQ(e.C<QLabel>("lblBeat")->text(), QStringLiteral("2"));
  EXPECT_EQ(e.C<QLabel>("lblMPB")->text(), QStringLiteral("/ 4"));
  v.MuestraLongitud(500);
  v.MuestraPosicion(250);
  EXPECT_EQ(e.C<QProgressBar>("pbProgreso")->maximum(), 500);
  EXPECT_EQ(e.C<QProgressBar>("pbProgreso")->value(), 250);
  v.MuestraFavoritos(true);
  EXPECT_FALSE(e.C("sbAnadirFavoritos")->isEnabled());
  EXPECT_TRUE(e.C("sbEliminarFavoritos")->isEnabled());
  // The '9' letter marks the "*" button, sbCambioLetra0; the letter buttons are exclusive, so
  // marking 'Q' unmarks it.
  v.MarcaLetra('9');
  EXPECT_TRUE(e.C<QAbstractButton>("sbCambioLetra0")->isChecked());
  v.MarcaLetra('Q');
  EXPECT_TRUE(e.C<QAbstractButton>("sbCLq")->isChecked());
  EXPECT_FALSE(e.C<QAbstractButton>("sbCambioLetra0")->isChecked());
  v.MuestraInfo("linea");
  v.MuestraRuta("/ruta/c.kar");
  EXPECT_EQ(e.C<QLabel>("lblInfo")->text(), QStringLiteral("linea"));
  EXPECT_EQ(e.C("lblInfo")->toolTip(), QStringLiteral("/ruta/c.kar"));
}

TEST(VentanaControles, ControlesQueLlamanAlControlador) {
  EntornoVentana e;
  e.Abre();
  e.Pulsa("SBControlSonido");
  e.Pulsa("sbControlGrabacion");
  e.Pulsa("SB_Fondos");
  // The fake desktop records each request in order, so the three buttons must produce entries 0, 1
  // and 2.
  ASSERT_GE(e.escritorio.peticiones.size(), 3u);
  EXPECT_EQ(e.escritorio.peticiones[0], "mezclador:reproduccion");
  EXPECT_EQ(e.escritorio.peticiones[1], "mezclador:grabacion");
  // rfind with position 0 only matches at the start, making this a prefix check for "carpeta:".
  EXPECT_EQ(e.escritorio.peticiones[2].rfind("carpeta:", 0), 0u);
  // Tone, tempo and voice volume through their bars and reset buttons.
  e.C<QScrollBar>("SBTono")->setValue(15);
  EXPECT_EQ(e.form->Tono(), 3);
  EXPECT_EQ(e.C<QLabel>("lblTono")->text(), QStringLiteral("+3"));
  e.Pulsa("sbResetTono");
  EXPECT_EQ(e.form->Tono(), 0);
  e.C<QScrollBar>("sbVelocidad")->setValue(120);
  EXPECT_EQ(e.form->Tempo(), 120);
  e.Pulsa("sbResetTempo");
  EXPECT_EQ(e.form->Tempo(), 100);
  e.C<QScrollBar>("SBVolumenVoz")->setValue(300);
  EXPECT_EQ(e.form->VolumenVoz(), 300);
  e.Pulsa("sbResetVolumenVoz");
  // The voice volume's reset value is 1000, which the label shows as 100%.
  EXPECT_EQ(e.form->VolumenVoz(), 1000);
  // The index buttons choose the letter; "*" passes '9'.
  e.Pulsa("sbCambioLetra0");
  EXPECT_EQ(e.form->LetraActual(), '9');
  e.Pulsa("sbCLb");
  EXPECT_EQ(e.form->LetraActual(), 'B');
}

TEST(VentanaControles, SoloArchivosLocalesSePuedenSoltar) {
  EntornoVentana e;
  e.Abre();
  const auto prueba = [&](const QList<QUrl>& urls) {
    QMimeData datos;
    datos.setUrls(urls);
    // Only the enter event decides acceptance; each call builds fresh mime data holding the given
    // URLs.
    QDragEnterEvent entra(QPoint(10, 10), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(e.ventana.get(), &entra);
    return entra.isAccepted();
  };
  EXPECT_TRUE(e.ventana->acceptDrops());
  EXPECT_TRUE(prueba({QUrl::fromLocalFile(QStringLiteral("/tmp/a.kar"))}));
  // A remote URL is refused even though it names a .kar file.
  EXPECT_FALSE(prueba({QUrl(QStringLiteral("https://example.org/a.kar"))}));
}

TEST(VentanaControles, LoSoltadoLlegaAlControladorDespuesDelSoltar) {
  EntornoVentana e;
  e.Abre();
  const std::filesystem::path fuera = e.carpeta / "fuera";
  std::filesystem::create_directories(fuera);
  QImage dibujo(16, 12, QImage::Format_RGB32);
  dibujo.fill(Qt::red);
  ASSERT_TRUE(dibujo.save(QString::fromStdString((fuera / "rojo.bmp").string()), "BMP"));
  QMimeData datos;
  datos.setUrls({QUrl::fromLocalFile(QString::fromStdString((fuera / "rojo.bmp").string()))});
  // As a real drag: it enters the window, then drops.
  QDragEnterEvent entra(QPoint(10, 10), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(e.ventana.get(), &entra);
  ASSERT_TRUE(entra.isAccepted());
  QDropEvent suelta(QPointF(10, 10), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(e.ventana.get(), &suelta);
  // Nothing happens inside the drop itself.
  EXPECT_FALSE(std::filesystem::exists(e.carpeta / "Fondos" / "rojo.bmp"));
  // The dropped picture is handled after the drop returns, so events are pumped, up to 200 times
  // of 10 ms each, until the copy appears in Fondos.
  for (int i = 0; i < 200 && !std::filesystem::exists(e.carpeta / "Fondos" / "rojo.bmp"); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(std::filesystem::exists(e.carpeta / "Fondos" / "rojo.bmp"));
  // The copied picture becomes the current list item under its name without the extension, and its
  // 16 x 12 image becomes the background.
  EXPECT_EQ(e.C<QComboBox>("comboImagenes")->currentText(), QStringLiteral("rojo"));
  ASSERT_NE(e.ventana->Display().ImagenFondo, nullptr);
  EXPECT_EQ(e.ventana->Display().ImagenFondo->size(), QSize(16, 12));
}

TEST(VentanaControles, RellenarUnaListaNoLlamaAlControlador) {
  EntornoVentana e;
  // The `antes` hook writes azul.bmp into Fondos before the window is built, so the picture list
  // has an item at index 1.
  e.Abre([&] { Dibujo(e.carpeta / "Fondos" / "azul.bmp"); });
  // Code changing a list's current item is no user's choice: nothing is applied.
  e.C<QComboBox>("comboImagenes")->setCurrentIndex(1);
  EXPECT_EQ(e.ventana->Display().ImagenFondo, nullptr);
  auto* clasificaciones = e.C<QComboBox>("cboClasificacion");
  const int antes = e.form->NumeroSeleccionado();
  // Stepping through every classification from code leaves the selection unchanged, as does the
  // title list's last item set from code.
  for (int i = 0; i < clasificaciones->count(); ++i) clasificaciones->setCurrentIndex(i);
  EXPECT_EQ(e.form->NumeroSeleccionado(), antes);
  auto* titulos = e.C<QComboBox>("cboTitulos");
  titulos->setCurrentIndex(titulos->count() - 1);
  EXPECT_EQ(e.form->NumeroSeleccionado(), antes);
}

}  // namespace
