// Background pictures in the main window: the list of the backgrounds folder, the chosen
// picture on the display, pictures that cannot be read, renaming, deleting, and the random bag.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <filesystem>
#include <fstream>
#include <set>

#include "LDisplayExtra.h"
#include "bmp_comun.h"
#include "UnitKar.h"
#include "ventana_comun.h"

namespace {

namespace fs = std::filesystem;
using ventana_prueba::EntornoVentana;
using ventana_prueba::Qs;

fs::path Fondos(const EntornoVentana& e) { return e.carpeta.ruta() / "Fondos"; }

// Draws a solid dark-blue picture of the given size and saves it as BMP whatever the extension, so
// the width and height become the size the tests later compare with ImagenFondo. The ASSERT_TRUE
// returns from this helper only, and the calling test goes on.
void Dibujo(const fs::path& ruta, int ancho, int alto) {
  QImage imagen(ancho, alto, QImage::Format_RGB32);
  imagen.fill(Qt::darkBlue);
  ASSERT_TRUE(imagen.save(QString::fromStdString(ruta.string()), "BMP"));
}

// Copies every item's text in order, so one QStringList comparison checks item 0, the names and
// their order together.
QStringList Items(QComboBox* lista) {
  QStringList items;
  for (int i = 0; i < lista->count(); ++i) items << lista->itemText(i);
  return items;
}

// A window over a backgrounds folder holding three drawable pictures, a metafile, and files
// that are no pictures.
void AbreConFondos(EntornoVentana& e) {
  e.Abre([&] {
    const fs::path f = Fondos(e);
    Dibujo(f / "b.bmp", 30, 20);
    Dibujo(f / "A.bmp", 40, 30);
    Dibujo(f / "C.BMP", 50, 40);
    // d.emf holds a single byte yet is still listed, as the first test shows, while x.txt, the
    // dot-named picture and the folder called carpeta.bmp are left out.
    std::ofstream(f / "d.emf") << "x";
    std::ofstream(f / "x.txt") << "x";
    Dibujo(f / ".oculta.bmp", 10, 10);
    fs::create_directories(f / "carpeta.bmp");
  });
}

TEST(VentanaFondos, ListaElegirYUnaImagenQueNoSeLee) {
  EntornoVentana e;
  AbreConFondos(e);
  auto* lista = e.C<QComboBox>("comboImagenes");
  // Names appear without extension and sorted without regard to letter case (A, b, C, d), with the
  // V26 text always first.
  EXPECT_EQ(Items(lista), (QStringList{Qs(e.Texto("V26")), "A", "b", "C", "d"}));
  EXPECT_EQ(lista->currentIndex(), 0);
  EXPECT_EQ(e.ventana->Display().ImagenFondo, nullptr);

  e.Elige("comboImagenes", QStringLiteral("A"));
  // A.bmp was drawn at 40 x 30, so that size shows this file, and no other, reached the display.
  ASSERT_NE(e.ventana->Display().ImagenFondo, nullptr);
  EXPECT_EQ(e.ventana->Display().ImagenFondo->size(), QSize(40, 30));

  // The metafile cannot be drawn here: a message, and the display keeps its picture.
  e.Elige("comboImagenes", QStringLiteral("d"));
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  // rfind(x, 0) == 0 only checks that the message starts with the first 10 characters of VM7,
  // since the rest carries the reason and path.
  EXPECT_EQ(e.dialogos.mensajes[0].texto.rfind(e.Texto("VM7").substr(0, 10), 0), 0u);
  ASSERT_NE(e.ventana->Display().ImagenFondo, nullptr);
  EXPECT_EQ(e.ventana->Display().ImagenFondo->size(), QSize(40, 30));

  e.Elige("comboImagenes", Qs(e.Texto("V26")));
  EXPECT_EQ(e.ventana->Display().ImagenFondo, nullptr);

  // By name, as after adding pictures.
  e.ventana->SeleccionaFondo("c");
  EXPECT_EQ(lista->currentText(), QStringLiteral("C"));
  ASSERT_NE(e.ventana->Display().ImagenFondo, nullptr);
  EXPECT_EQ(e.ventana->Display().ImagenFondo->size(), QSize(50, 40));
}


TEST(VentanaFondos, ElMotivoDeUnaImagenQueNoSeLeeVaEnElIdiomaConSuRuta) {
  EntornoVentana e;
  AbreConFondos(e);
  const std::string ruta = (Fondos(e) / "d.emf").string();
  struct Caso {
    const char* idioma;
    std::string texto;
  };
  // Each expected text is the whole message: the translated lead, the translated reason, then the
  // quoted path.
  for (const auto& caso :
       {Caso{"DE", "Das Bild kann nicht angezeigt werden: Metadatei-Bilder können auf diesem System nicht "
                   "gezeichnet werden: \"" + ruta + "\""},
        Caso{"FR", "L'image ne peut pas être affichée : Les images métafichier ne peuvent pas être dessinées sur "
                   "ce système : \"" + ruta + "\""}}) {
    SCOPED_TRACE(caso.idioma);
    e.idiomas.PonIdiomaActual(caso.idioma);
    // Clearing first leaves only this language's message at index 0.
    e.dialogos.mensajes.clear();
    e.Elige("comboImagenes", QStringLiteral("A"));
    e.Elige("comboImagenes", QStringLiteral("d"));
    ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
    EXPECT_EQ(e.dialogos.mensajes[0].texto, caso.texto);
  }
}
TEST(VentanaFondos, UnaCarpetaVaciaOQueFaltaDaSoloNinguna) {
  EntornoVentana e(false);
  // The folder is removed before the window is built, so the list holds only item 0.
  e.Abre([&] { fs::remove_all(Fondos(e)); });
  EXPECT_EQ(e.C<QComboBox>("comboImagenes")->count(), 1);
  // Neither the button nor a direct FondoAleatorio call with an empty list moves the choice away
  // from item 0.
  e.C<QAbstractButton>("btnFondosAleatorio")->click();
  e.ventana->FondoAleatorio();
  EXPECT_EQ(e.C<QComboBox>("comboImagenes")->currentIndex(), 0);
}

TEST(VentanaFondos, CambiarElNombre) {
  EntornoVentana e;
  AbreConFondos(e);
  auto* lista = e.C<QComboBox>("comboImagenes");
  e.Elige("comboImagenes", QStringLiteral("A"));
  // Answers to the text prompt are queued before the press that asks for them.
  e.dialogos.textos.push_back("Zeta");
  e.Pulsa("SB_NombreFondo");
  // The recorded question is the V24 text and the current name joined by "|".
  EXPECT_EQ(e.dialogos.preguntas.back(), e.Texto("V24") + "|A");
  // The extension stays: the file is renamed to Zeta.bmp, not Zeta.
  EXPECT_TRUE(fs::exists(Fondos(e) / "Zeta.bmp"));
  EXPECT_FALSE(fs::exists(Fondos(e) / "A.bmp"));
  EXPECT_EQ(lista->currentText(), QStringLiteral("Zeta"));
  // The renamed entry is re-sorted, so Zeta ends up last.
  EXPECT_EQ(Items(lista), (QStringList{Qs(e.Texto("V26")), "b", "C", "d", "Zeta"}));

  // Refused: a path instead of a name, another picture's name, an empty or cancelled answer,
  // the same name in other letter case.
  for (const char* malo : {"../fuera", "sub/nombre", "..", "a\tb", "b"}) {
    SCOPED_TRACE(malo);
    e.dialogos.mensajes.clear();
    e.dialogos.textos.push_back(std::string(malo));
    e.Pulsa("SB_NombreFondo");
    ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
    // Only "b" is refused with VM2, because it names another picture; the path parts, ".." and the
    // tab get VM1.
    EXPECT_EQ(e.dialogos.mensajes[0].texto, e.Texto(std::string(malo) == "b" ? "VM2" : "VM1"));
    EXPECT_EQ(lista->currentText(), QStringLiteral("Zeta"));
    EXPECT_TRUE(fs::exists(Fondos(e) / "Zeta.bmp"));
    // The clash with b leaves b.bmp in place rather than overwriting it.
    EXPECT_TRUE(fs::exists(Fondos(e) / "b.bmp"));
  }
  e.dialogos.mensajes.clear();
  // An empty answer, a cancelled prompt (empty optional) and "ZETA" all pass without any message,
  // and the file keeps its name.
  for (std::optional<std::string> nada : {std::optional<std::string>{""}, std::optional<std::string>{},
                                          std::optional<std::string>{"ZETA"}}) {
    e.dialogos.textos.push_back(nada);
    e.Pulsa("SB_NombreFondo");
  }
  EXPECT_TRUE(e.dialogos.mensajes.empty());
  EXPECT_TRUE(fs::exists(Fondos(e) / "Zeta.bmp"));
  // "../fuera" never created a file above the backgrounds folder.
  EXPECT_FALSE(fs::exists(e.carpeta.ruta() / "fuera.bmp"));
}

TEST(VentanaFondos, NombresQueOcultanOSonGemelosDeOtraImagen) {
  EntornoVentana e;
  e.Abre([&] {
    for (const char* nombre : {"Alfa.bmp", "ПЕСНЯ.bmp", "ΣΟΦΟΣ.bmp", "Straße.bmp", "Beta.bmp"}) {
      // u8path reads the literal as UTF-8, so the Cyrillic, Greek and German names reach the file
      // system as written.
      Dibujo(Fondos(e) / fs::u8path(nombre), 8, 8);
    }
  });
  auto* lista = e.C<QComboBox>("comboImagenes");
  // Saved so that each refusal can be shown to add or remove no entry.
  const int imagenes = lista->count();
  e.Elige("comboImagenes", QStringLiteral("Beta"));
  // A hidden name would vanish from the list; a name equal to another picture's without regard
  // to case (Cyrillic, Greek final sigma, German sharp s both ways) would hand it the choice.
  struct Caso {
    const char* nombre;
    const char* mensaje;
  };
  const Caso casos[] = {{".beta", "VP1"},   {".Gamma", "VP1"},   {"alfa", "VM2"},
                        {"песня", "VM2"},   {"σοφος", "VM2"},    {"STRASSE", "VM2"},
                        {"STRAẞE", "VM2"},  {"straße", "VM2"}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    e.dialogos.mensajes.clear();
    e.dialogos.textos.push_back(std::string(caso.nombre));
    e.Pulsa("SB_NombreFondo");
    ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
    EXPECT_EQ(e.dialogos.mensajes[0].texto, e.Texto(caso.mensaje));
    // After each refusal the choice stays on Beta and the count is unchanged.
    EXPECT_EQ(lista->currentText(), QStringLiteral("Beta"));
    EXPECT_EQ(lista->count(), imagenes);
    EXPECT_TRUE(fs::exists(Fondos(e) / "Beta.bmp"));
  }

  // A name of its own is taken, and the renamed picture stays chosen.
  e.dialogos.mensajes.clear();
  // A name that shares only its first word with ПЕСНЯ and contains spaces is accepted.
  e.dialogos.textos.push_back("Песня о море");
  e.Pulsa("SB_NombreFondo");
  EXPECT_TRUE(e.dialogos.mensajes.empty());
  EXPECT_TRUE(fs::exists(Fondos(e) / fs::u8path("Песня о море.bmp")));
  EXPECT_EQ(lista->currentText(), QStringLiteral("Песня о море"));
  EXPECT_NE(e.ventana->Display().ImagenFondo, nullptr);
}

TEST(VentanaFondos, UnJpegDanadoDejaLaImagenAnterior) {
  EntornoVentana e;
  e.Abre([&] {
    Dibujo(Fondos(e) / "buena.bmp", 40, 30);
    // A progressive JPEG header claiming 65000 x 1200 followed by a few bytes of data.
    QImage semilla(32, 8, QImage::Format_RGB32);
    semilla.fill(Qt::red);
    QByteArray bytes;
    {
      // The scope closes the writer and buffer before the bytes are searched and edited.
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QImageWriter escritor(&buffer, "jpeg");
      escritor.setProgressiveScanWrite(true);
      ASSERT_TRUE(escritor.write(semilla));
    }
    // 0xFF 0xC2 is the progressive frame-header marker that the progressive write produces.
    const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC2", 2));
    ASSERT_GE(sof, 0);
    // Offset 5 skips the marker (2 bytes), the length (2) and the precision (1), landing on height
    // then width, two bytes each.
    bytes.replace(sof + 5, 4, QByteArray("\x04\xB0\xFD\xE8", 4));
    // Cutting the file to half its length leaves the header intact but removes the scan data.
    bytes.truncate(bytes.size() / 2);
    std::ofstream(Fondos(e) / "rota.jpg", std::ios::binary).write(bytes.constData(), bytes.size());
  });
  e.Elige("comboImagenes", QStringLiteral("buena"));
  ASSERT_NE(e.ventana->Display().ImagenFondo, nullptr);
  e.Elige("comboImagenes", QStringLiteral("rota"));
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto.rfind(e.Texto("VM7").substr(0, 10), 0), 0u);
  ASSERT_NE(e.ventana->Display().ImagenFondo, nullptr);
  EXPECT_EQ(e.ventana->Display().ImagenFondo->size(), QSize(40, 30));
}

// A damaged picture, chosen after a picture or after none: the message, and both the display
// and the list stay on what was shown, already while the message is up.
TEST(VentanaFondos, UnBmpDanadoDejaLaImagenAnteriorYSuNombre) {
  EntornoVentana e;
  e.Abre([&] {
    Dibujo(Fondos(e) / "buena.bmp", 40, 30);
    std::ofstream(Fondos(e) / "rota.bmp", std::ios::binary) << bmp_prueba::BmpEnormeDePocosBytes();
  });
  auto* lista = e.C<QComboBox>("comboImagenes");
  const QString ninguna = Qs(e.Texto("V26"));
  // The same check runs from two prior states: a drawn picture and item 0 with nothing drawn.
  for (const QString& anterior : {QStringLiteral("buena"), ninguna}) {
    SCOPED_TRACE(anterior.toStdString());
    e.Elige("comboImagenes", anterior);
    const QImage* antes = e.ventana->Display().ImagenFondo;
    ASSERT_EQ(antes != nullptr, anterior != ninguna);
    e.dialogos.mensajes.clear();
    QString mientras;
    // Runs while the message is shown, to record which name the list holds at that moment.
    e.dialogos.dentroDeMensaje = [&] { mientras = lista->currentText(); };
    e.Elige("comboImagenes", QStringLiteral("rota"));
    ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
    // The text is exactly the part of VM7 before "%s" followed by the decoder's reason, with
    // nothing after it.
    EXPECT_EQ(e.dialogos.mensajes[0].texto, e.Texto("VM7").substr(0, e.Texto("VM7").find("%s")) +
                                                "Bitmap image is not valid");
    EXPECT_EQ(mientras.toStdString(), anterior.toStdString());
    EXPECT_EQ(lista->currentText().toStdString(), anterior.toStdString());
    // The pointer itself must be unchanged, not just the size, so the earlier QImage is kept.
    ASSERT_EQ(e.ventana->Display().ImagenFondo, antes);
    if (antes != nullptr) {
      EXPECT_EQ(antes->size(), QSize(40, 30));
    }
  }
}

TEST(VentanaFondos, EliminarPreguntaPrimero) {
  EntornoVentana e;
  AbreConFondos(e);
  e.Elige("comboImagenes", QStringLiteral("b"));
  // Queued answer to the confirmation: No keeps the file and the picture.
  e.dialogos.respuestasMensaje.push_back(plataforma::kIdNo);
  e.Pulsa("SB_EliminaFondo");
  ASSERT_EQ(e.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(e.dialogos.mensajes[0].texto, e.Texto("V29"));
  EXPECT_EQ(e.dialogos.mensajes[0].titulo, e.form->DameTextoNumero(23));
  // Yes/No buttons with a warning icon, titled with form text 23.
  EXPECT_EQ(e.dialogos.mensajes[0].banderas, plataforma::kMbYesNo | plataforma::kMbIconWarning);
  EXPECT_TRUE(fs::exists(Fondos(e) / "b.bmp"));
  EXPECT_NE(e.ventana->Display().ImagenFondo, nullptr);

  e.dialogos.respuestasMensaje.push_back(plataforma::kIdYes);
  e.Pulsa("SB_EliminaFondo");
  EXPECT_FALSE(fs::exists(Fondos(e) / "b.bmp"));
  // Once b is deleted the list drops it, returns to item 0, and the display is cleared.
  EXPECT_EQ(Items(e.C<QComboBox>("comboImagenes")), (QStringList{Qs(e.Texto("V26")), "A", "C", "d"}));
  EXPECT_EQ(e.C<QComboBox>("comboImagenes")->currentIndex(), 0);
  EXPECT_EQ(e.ventana->Display().ImagenFondo, nullptr);

  // Item 0 is no picture: nothing is asked.
  e.Pulsa("SB_EliminaFondo");
  e.Pulsa("SB_NombreFondo");
  // Still the two earlier confirmations: neither button asked anything while item 0 was chosen.
  EXPECT_EQ(e.dialogos.mensajes.size(), 2u);
  EXPECT_EQ(e.dialogos.preguntas.size(), 0u);
}

TEST(VentanaFondos, BolsaAleatoriaEnCuatroComienzos) {
  EntornoVentana e;
  e.Abre([&] {
    Dibujo(Fondos(e) / "uno.bmp", 8, 8);
    Dibujo(Fondos(e) / "dos.bmp", 8, 8);
    Dibujo(Fondos(e) / "tres.bmp", 8, 8);
  });
  // Pressing the button fills the bag with all three names.
  e.Pulsa("btnFondosAleatorio");
  EXPECT_EQ(e.ventana->BolsaFondos().size(), 3u);
  std::set<std::string> vistas;
  // Each play start takes one name out of the bag, so three starts show every picture once and
  // leave the bag empty.
  for (int comienzo = 0; comienzo < 3; ++comienzo) {
    e.Pulsa("sbPlayCancion");
    ASSERT_EQ(e.form->EstadoReproduccion(), kEstadoPlay);
    vistas.insert(e.C<QComboBox>("comboImagenes")->currentText().toStdString());
    e.Pulsa("sbStopCancion");
  }
  EXPECT_EQ(vistas, (std::set<std::string>{"dos", "tres", "uno"}));
  EXPECT_TRUE(e.ventana->BolsaFondos().empty());
  // A fourth start refills the bag with three names and takes one, leaving two.
  e.Pulsa("sbPlayCancion");
  EXPECT_EQ(e.ventana->BolsaFondos().size(), 2u);
  EXPECT_NE(e.ventana->Display().ImagenFondo, nullptr);
  e.Pulsa("sbStopCancion");

  // Button up: no picture is drawn at the next start, and the bag keeps its names.
  e.Pulsa("btnFondosAleatorio");
  e.Elige("comboImagenes", Qs(e.Texto("V26")));
  e.Pulsa("sbPlayCancion");
  EXPECT_EQ(e.C<QComboBox>("comboImagenes")->currentIndex(), 0);
  EXPECT_EQ(e.ventana->BolsaFondos().size(), 2u);
  e.Pulsa("sbStopCancion");
}

}  // namespace
