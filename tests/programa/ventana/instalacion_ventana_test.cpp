// A ZIP of songs dropped on the real main window: the drop returns at once, and the batch
// that follows from the event loop installs the songs, numbers them and selects one to play.
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <cerrno>
#include <cstring>

#include "TArchivoInst.h"
#include "UnitKar.h"
#include "qt/ExtractorZip.h"
#include "TArchivoKar.h"
#include "TClasificacion.h"
#include "Texto.h"
#include "instalacion_comun.h"
#include "ventana_comun.h"

namespace {

using namespace instalacion_prueba;

const TArchivoInst* Instalada(TForm1& f, const std::string& archivo) {
  for (const auto& c : f.Repositorio()->Clasificaciones)
    for (const auto& a : c->Archivos)
      if (a->Ruta.ends_with("\\" + archivo)) return a.get();
  return nullptr;
}

TEST(InstalacionVentana, AZipDroppedOnTheMainWindowIsInstalledNumberedAndPlayable) {
  ventana_prueba::EntornoVentana e;
  e.Abre();
  CapturaResultados captura;
  prueba::CarpetaTemporal usuario;
  prueba::guardaBytes(usuario / "primera.kar", CancionKar("Primera", 3));
  prueba::guardaBytes(usuario / "segunda.kar", CancionKar("Segunda", 5));
  ASSERT_TRUE(Zip(usuario.ruta(), {"canciones.zip", "primera.kar", "segunda.kar"}));

  QMimeData datos;
  datos.setUrls({QUrl::fromLocalFile(QString::fromStdString((usuario / "canciones.zip").string()))});
  QDropEvent suelta(QPointF(20, 20), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
  // Straight to the window's handler, as the desktop's drop reaches it.
  static_cast<QObject*>(e.ventana.get())->event(&suelta);
  EXPECT_TRUE(suelta.isAccepted());
  // Nothing ran inside the drop.
  EXPECT_EQ(Instalada(*e.form, "primera.kar"), nullptr);
  EXPECT_TRUE(captura.mostradas.empty());

  ASSERT_TRUE(EsperaHasta([&] { return !captura.mostradas.empty(); }));
  const TArchivoInst* primera = Instalada(*e.form, "primera.kar");
  const TArchivoInst* segunda = Instalada(*e.form, "segunda.kar");
  ASSERT_NE(primera, nullptr);
  ASSERT_NE(segunda, nullptr);
  EXPECT_GT(primera->Numero, 0);
  EXPECT_GT(segunda->Numero, primera->Numero);
  ASSERT_GE(captura.mostradas[0].lineas.size(), 2u);
  EXPECT_TRUE(captura.mostradas[0].lineas[0].starts_with("[+] " + std::to_string(primera->Numero) + " - "));
  EXPECT_TRUE(captura.mostradas[0].lineas[1].starts_with("[+] " + std::to_string(segunda->Numero) + " - "));

  // The last song of the archive is selected and plays.
  EXPECT_EQ(e.form->NumeroSeleccionado(), segunda->Numero);
  e.form->PlayCancion();
  EXPECT_EQ(e.form->EstadoReproduccion(), kEstadoPlay);
  ASSERT_NE(e.form->Cancion(), nullptr);
  EXPECT_EQ(e.player().cancion, e.form->Cancion());
  EXPECT_TRUE(e.form->Cancion()->NombreArchivo.ends_with("segunda.kar"));
  e.form->StopCancion();
}

// Local files dropped on the window, as the desktop hands them over.
void Suelta(QWidget& ventana, const std::vector<fs::path>& archivos) {
  QMimeData datos;
  QList<QUrl> urls;
  for (const auto& a : archivos) urls.append(QUrl::fromLocalFile(QString::fromStdString(a.string())));
  datos.setUrls(urls);
  QDropEvent suelta(QPointF(20, 20), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
  static_cast<QObject&>(ventana).event(&suelta);
  EXPECT_TRUE(suelta.isAccepted());
}

// The real window with a folder of the user's files beside its data folder.
class SueltaEnVentana : public ::testing::Test {
 protected:
  void SetUp() override { e.Abre(); }
  // The user's choice of the classification whose folder is `carpeta`.
  void EligeClasificacion(const std::string& carpeta) {
    auto* combo = e.C<QComboBox>("cboClasificacion");
    const int i = combo->findData(QString::fromStdString(carpeta), TForm1::kRolDato);
    ASSERT_GE(i, 0) << carpeta;
    combo->setCurrentIndex(i);
    emit combo->activated(i);
  }
  ventana_prueba::EntornoVentana e;
  CapturaResultados captura;
  prueba::CarpetaTemporal usuario;
  const fs::path u = usuario.ruta();
};

// The names the desktop gives and the sizes of the files are taken as they are.
TEST_F(SueltaEnVentana, ADropOfOddNamesAndAnOversizedSong) {
  prueba::guardaBytes(u / "AC\\DC Song.kar", CancionKar("Ace", 3));
  prueba::guardaBytes(u / "grande.kar", CancionKar("Grande", 4));
  Alarga(u / "grande.kar", kTamanoMaximoCancion + 1);
  prueba::guardaBytes(u / "m1.kar", CancionKar("Eme uno", 5));
  prueba::guardaBytes(u / "m2.kar", CancionKar("Eme dos", 6));
  ZipLlamado(u, "mixA.zip", {"m2.kar"});
  const fs::path mezcla = ZipLlamado(u, "mix?.zip", {"m1.kar"});

  QImage(2, 2, QImage::Format_RGB32).save(QString::fromStdString((u / "AC\\DC.bmp").string()), "BMP");

  Suelta(*e.ventana, {u / "AC\\DC Song.kar", u / "grande.kar", mezcla, u / "AC\\DC.bmp"});
  ASSERT_TRUE(EsperaHasta([&] { return !captura.mostradas.empty(); }));
  const auto& lineas = captura.mostradas[0].lineas;
  ASSERT_GE(lineas.size(), 3u);
  EXPECT_TRUE(lineas[0].starts_with("[+] ") && lineas[0].ends_with("   ( ac\\dc song.kar )  ")) << lineas[0];
  EXPECT_EQ(lineas[1],
            "[!] " + plataforma::RellenaHuecos(e.idiomas.DameTexto("VZ1"), {"64 MB"}) + "   ( grande.kar )  ");
  EXPECT_TRUE(lineas[2].starts_with("[+] ") && lineas[2].ends_with("   ( m1.kar )  ")) << lineas[2];
  EXPECT_NE(Instalada(*e.form, "AC_DC Song.kar"), nullptr);
  EXPECT_EQ(Instalada(*e.form, "grande.kar"), nullptr);
  EXPECT_NE(Instalada(*e.form, "m1.kar"), nullptr);
  EXPECT_EQ(Instalada(*e.form, "m2.kar"), nullptr);
  EXPECT_TRUE(fs::exists(e.carpeta.ruta() / "Fondos" / "AC\\DC.bmp"));
  EXPECT_EQ(e.C<QComboBox>("comboImagenes")->currentText(), QStringLiteral("AC\\DC"));
}

// A busy program takes the drop after input that followed it: a choice of another
// classification made then does not move the songs there.
TEST_F(SueltaEnVentana, ADropGoesToTheClassificationItWasDroppedOn) {
  prueba::guardaBytes(u / "uno.kar", CancionKar("Uno", 3));
  const fs::path canciones = e.carpeta.ruta() / "canciones";
  EligeClasificacion("EN");
  Suelta(*e.ventana, {u / "uno.kar"});
  EligeClasificacion("Favoritos");
  ASSERT_TRUE(EsperaHasta([&] { return !captura.mostradas.empty(); }));
  EXPECT_TRUE(fs::exists(canciones / "EN" / "uno.kar"));
  EXPECT_FALSE(fs::exists(canciones / "Favoritos" / "uno.kar"));
}

// A drag source that waits for the window's answer before it drops lets clicks made meanwhile
// reach a busy window first: the songs go to the classification shown when the window last
// answered the drag over it.
TEST_F(SueltaEnVentana, ADropGoesWhereTheWindowLastAnsweredTheDrag) {
  prueba::guardaBytes(u / "uno.kar", CancionKar("Uno", 3));
  const fs::path canciones = e.carpeta.ruta() / "canciones";
  QMimeData datos;
  datos.setUrls({QUrl::fromLocalFile(QString::fromStdString((u / "uno.kar").string()))});
  QObject& ventana = *e.ventana;
  EligeClasificacion("DE");
  QDragEnterEvent entra(QPoint(20, 20), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
  ventana.event(&entra);
  EligeClasificacion("EN");
  QDragMoveEvent mueve(QPoint(30, 30), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
  ventana.event(&mueve);
  ASSERT_TRUE(mueve.isAccepted());
  EligeClasificacion("Favoritos");
  QDropEvent suelta(QPointF(30, 30), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
  ventana.event(&suelta);
  EXPECT_TRUE(suelta.isAccepted());
  ASSERT_TRUE(EsperaHasta([&] { return !captura.mostradas.empty(); }));
  EXPECT_TRUE(fs::exists(canciones / "EN" / "uno.kar"));
  EXPECT_FALSE(fs::exists(canciones / "DE" / "uno.kar"));
  EXPECT_FALSE(fs::exists(canciones / "Favoritos" / "uno.kar"));

  // A drag that left the window answers nothing for a later drop.
  captura.mostradas.clear();
  prueba::guardaBytes(u / "dos.kar", CancionKar("Dos", 4));
  datos.setUrls({QUrl::fromLocalFile(QString::fromStdString((u / "dos.kar").string()))});
  EligeClasificacion("EN");
  QDragEnterEvent otra(QPoint(20, 20), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
  ventana.event(&otra);
  QDragLeaveEvent sale;
  ventana.event(&sale);
  EligeClasificacion("DE");
  Suelta(*e.ventana, {u / "dos.kar"});
  ASSERT_TRUE(EsperaHasta([&] { return !captura.mostradas.empty(); }));
  EXPECT_TRUE(fs::exists(canciones / "DE" / "dos.kar"));
}

// Closing the window while unzip works ends the batch and the program at once: unzip is
// stopped and its work folder removed.
TEST_F(SueltaEnVentana, ClosingWhileAnArchiveUnpacksStopsUnzip) {
  prueba::guardaBytes(u / "uno.kar", CancionKar("Uno", 3));
  const fs::path zip = ZipLlamado(u, "uno.zip", {"uno.kar"});
  plataforma::ExtractorZip lento(UnzipLento(u, u / "terminado").string());
  e.form->PonExtractor(&lento);
  const fs::path datos = e.carpeta.ruta();
  // The window is closed once unzip has begun.
  QTimer cierra;
  QObject::connect(&cierra, &QTimer::timeout, [&] {
    for (const auto& carpeta : EntradasQueEmpiezan(datos, ".vocalindorex-temp"))
      if (fs::exists(datos / carpeta / "contenido" / "empezado.kar")) {
        cierra.stop();
        e.ventana->close();
      }
  });
  cierra.start(10);
  Suelta(*e.ventana, {zip});
  ASSERT_TRUE(EsperaHasta([&] { return e.form->Finalizado() && !e.form->InstalandoLote(); }));
  EXPECT_FALSE(cierra.isActive());
  EXPECT_TRUE(EntradasQueEmpiezan(datos, ".vocalindorex-temp").empty());
  EXPECT_FALSE(fs::exists(u / "terminado"));
  EXPECT_TRUE(captura.mostradas.empty());
  for (const auto& entrada : fs::recursive_directory_iterator(datos / "canciones"))
    EXPECT_NE(entrada.path().filename(), "uno.kar");
  e.form->PonExtractor(nullptr);
}

// Songs the library refuses say why, each on its own line of the results window.
TEST_F(SueltaEnVentana, ADropOfSongsTheLibraryRefusesSaysWhyForEach) {
  prueba::guardaBytes(u / "corta.kar", CancionKar("Corta", 3, "Someone", 16));
  prueba::guardaBytes(u / "cortada.kar", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96});
  Suelta(*e.ventana, {u / "corta.kar", u / "cortada.kar"});
  ASSERT_TRUE(EsperaHasta([&] { return !captura.mostradas.empty(); }));
  const auto& lineas = captura.mostradas[0].lineas;
  ASSERT_GE(lineas.size(), 2u);
  EXPECT_EQ(lineas[0], "[!] " + plataforma::RellenaHuecos(e.idiomas.DameTexto("VR9"), {"16"}) + "   ( corta.kar )  ");
  EXPECT_EQ(lineas[1], "[!] " + e.idiomas.DameTexto("VR8") + "   ( cortada.kar )  ");
  EXPECT_EQ(Instalada(*e.form, "corta.kar"), nullptr);
}

// A drop whose index cannot be written says so in the results window and in a box; the song
// stays installed, pending for the next save.
TEST_F(SueltaEnVentana, AnIndexThatCannotBeWrittenAfterADropIsTold) {
  const fs::path indice = e.carpeta.ruta() / "repositorio.dat";
  fs::remove(indice);
  fs::create_directories(indice / "x");
  prueba::guardaBytes(u / "uno.kar", CancionKar("Uno", 3));
  Suelta(*e.ventana, {u / "uno.kar"});
  ASSERT_TRUE(EsperaHasta([&] { return !captura.mostradas.empty() && !e.dialogos.mensajes.empty(); }));
  const auto& lineas = captura.mostradas[0].lineas;
  ASSERT_GE(lineas.size(), 3u);
  EXPECT_TRUE(lineas[0].starts_with("[+] ")) << lineas[0];
  EXPECT_EQ(lineas[2], plataforma::RellenaHuecos(e.idiomas.DameTexto("WE7"), {std::strerror(EISDIR)}));
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto, plataforma::RellenaHuecos(e.idiomas.DameTexto("WE5"), {indice.string(), std::strerror(EISDIR)}));
  EXPECT_NE(Instalada(*e.form, "uno.kar"), nullptr);
  EXPECT_GT(e.form->Repositorio()->Cambios, 0);
  fs::remove_all(indice);
  e.Cierra();
  EXPECT_TRUE(fs::is_regular_file(indice));
}

// Counts the times a modal window blocked the window it watches.
struct CuentaBloqueos : QObject {
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::WindowBlocked) ++veces;
    return QObject::eventFilter(objeto, evento);
  }
  int veces = 0;
};

// While the results of one drop show, the main window is blocked by no modal window (Qt would
// refuse every drag over it before the window saw one): a drop on it then waits for its turn and
// goes to the classification it was dropped on. The results still wait as a modal window does.
TEST(InstalacionVentana, ADropWhileTheResultsOfAnotherShowWaitsForItsTurn) {
  ventana_prueba::EntornoVentana e;
  e.Abre();
  prueba::CarpetaTemporal usuario;
  const fs::path u = usuario.ruta();
  prueba::guardaBytes(u / "uno.kar", CancionKar("Uno", 3));
  prueba::guardaBytes(u / "dos.kar", CancionKar("Dos", 4));
  const fs::path canciones = e.carpeta.ruta() / "canciones";
  const auto elige = [&](const char* carpeta) {
    auto* combo = e.C<QComboBox>("cboClasificacion");
    const int i = combo->findData(QString::fromLatin1(carpeta), TForm1::kRolDato);
    combo->setCurrentIndex(i);
    emit combo->activated(i);
  };
  CuentaBloqueos bloqueos;
  e.ventana->installEventFilter(&bloqueos);
  std::vector<std::vector<std::string>> mostradas;
  QTimer mira;
  QObject::connect(&mira, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = dynamic_cast<TDialogoResultados*>(w);
      if (d == nullptr || !d->isVisible()) continue;
      EXPECT_EQ(QApplication::activeModalWidget(), d);
      mostradas.push_back(d->Lineas());
      if (mostradas.size() == 1) {
        // Dropped on one classification, another chosen before the drop is handed on, a third
        // shown when it runs (the first drop's): it goes where it was dropped.
        elige("DE");
        Suelta(*e.ventana, {u / "dos.kar"});
        elige("Favoritos");
        QCoreApplication::processEvents();
        EXPECT_FALSE(fs::exists(canciones / "DE" / "dos.kar"));
      }
      d->done(0);
    }
  });
  mira.start(5);
  elige("EN");
  Suelta(*e.ventana, {u / "uno.kar"});
  ASSERT_TRUE(EsperaHasta([&] { return mostradas.size() == 2; }));
  EXPECT_EQ(bloqueos.veces, 0);
  EXPECT_TRUE(fs::exists(canciones / "EN" / "uno.kar"));
  EXPECT_TRUE(fs::exists(canciones / "DE" / "dos.kar"));
  EXPECT_FALSE(fs::exists(canciones / "EN" / "dos.kar"));
  EXPECT_FALSE(fs::exists(canciones / "Favoritos" / "dos.kar"));
}

// Whatever the drag source proposes, the window answers a copy, so a file manager never
// deletes the user's file; a source that cannot copy is refused.
TEST(InstalacionVentana, DropsAreTakenAsCopiesOnly) {
  ventana_prueba::EntornoVentana e;
  e.Abre();
  QMimeData datos;
  // No extension: a drop of it installs nothing and shows nothing.
  datos.setUrls({QUrl::fromLocalFile(QStringLiteral("/vocalindorex-no-such-folder/sin-extension"))});
  struct Caso {
    Qt::DropActions ofrecidas;
    Qt::KeyboardModifiers teclas;  // Shift makes the source propose a move
    bool aceptada;
  };
  const Caso casos[] = {{Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier, true},
                        {Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::NoModifier, true},
                        {Qt::CopyAction, Qt::NoModifier, true},
                        {Qt::MoveAction, Qt::NoModifier, false},
                        {Qt::LinkAction, Qt::NoModifier, false}};
  QObject& ventana = *e.ventana;
  for (const Caso& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.ofrecidas));
    QDragEnterEvent entra(QPoint(20, 20), c.ofrecidas, &datos, Qt::LeftButton, c.teclas);
    entra.ignore();
    ventana.event(&entra);
    QDragMoveEvent mueve(QPoint(30, 30), c.ofrecidas, &datos, Qt::LeftButton, c.teclas);
    mueve.ignore();
    ventana.event(&mueve);
    QDropEvent suelta(QPointF(30, 30), c.ofrecidas, &datos, Qt::LeftButton, c.teclas);
    suelta.ignore();
    ventana.event(&suelta);
    for (const QDropEvent* evento : {static_cast<QDropEvent*>(&entra), static_cast<QDropEvent*>(&mueve), &suelta}) {
      EXPECT_EQ(evento->isAccepted(), c.aceptada);
      if (c.aceptada) {
        EXPECT_EQ(evento->dropAction(), Qt::CopyAction);
      }
    }
  }
  QCoreApplication::processEvents();
}

}  // namespace
