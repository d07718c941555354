// The manual's pictures of the main window show the window as it is. Beside each picture
// (web/imagenes/ventana_<code>.png) lies the description of the window it shows, written by the
// run that took it (tools/capturas.sh); the window built here in that language, at the picture's
// size and with the first-start configuration, must give the same description. When this fails
// the window changed: retake the pictures with tools/capturas.sh.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HuellaVentana.h"
#include "paginas_comun.h"
#include "ventana_comun.h"

namespace {

namespace fs = std::filesystem;
using ventana_prueba::EntornoVentana;

using paginas_prueba::Lee;
using paginas_prueba::Minusculas;

fs::path CarpetaImagenes() { return paginas_prueba::CarpetaWeb() / "imagenes"; }

// The lines of one description missing from the other ("-" the picture's, "+" today's), in
// order: what changed, without the hundred lines that did not.
std::string Diferencias(const std::string& foto, const std::string& hoy) {
  auto lineas = [](const std::string& t) {
    std::vector<std::string> r;
    std::istringstream flujo(t);
    for (std::string l; std::getline(flujo, l);) r.push_back(l);
    return r;
  };
  const auto a = lineas(foto), b = lineas(hoy);
  const std::set<std::string> enA(a.begin(), a.end()), enB(b.begin(), b.end());
  std::string r;
  for (const auto& l : a)
    if (!enB.contains(l)) r += "- " + l + "\n";
  for (const auto& l : b)
    if (!enA.contains(l)) r += "+ " + l + "\n";
  return r;
}

TEST(VentanaCapturas, CadaFotoDelManualMuestraLaVentanaDeHoy) {
  for (const std::string_view codigo : kCodigosIdioma) {
    const fs::path descripcion = CarpetaImagenes() / ("ventana_" + Minusculas(codigo) + ".txt");
    SCOPED_TRACE(descripcion.string() + " (retake the pictures: bash tools/capturas.sh)");
    ASSERT_TRUE(fs::is_regular_file(CarpetaImagenes() / ("ventana_" + Minusculas(codigo) + ".png")));
    const std::string guardada = Lee(descripcion);
    // The first line: the window's name and the picture's size.
    int ancho = 0, alto = 0;
    ASSERT_EQ(std::sscanf(guardada.c_str(), "Form2 %dx%d", &ancho, &alto), 2) << guardada.substr(0, 40);

    EntornoVentana e(true, std::string(codigo));
    // The configuration of a first start in that language, as the pictures were taken with, in
    // place of the test set-up's own.
    while (const TConfig* propia = e.config.BuscaConfig("GEN", "KAR")) e.config.EliminaConfig(propia);
    fs::copy_file(VOCALINDOREX_CONFIG_DAT, e.carpeta / "config.dat", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(e.config.LeeDeArchivo());
    TConfig* kar = e.config.BuscaConfig("GEN", "KAR");
    ASSERT_NE(kar, nullptr);
    kar->PonValor("IDI", std::string(codigo));
    kar->PonValor("PDX", "Synth");
    e.Abre({}, true);
    e.ventana->resize(ancho, alto);
    QCoreApplication::processEvents();
    const std::string hoy = HuellaVentana(*e.ventana);
    const std::string cambios = Diferencias(guardada, hoy);
    EXPECT_EQ(cambios, "");
    if (cambios.empty()) {
      EXPECT_TRUE(hoy == guardada) << "the same controls in another order";
    }
  }
}

// What the description notices, on a small window of its own: a caption, a place or a size
// changed, a control shown or hidden; and what it leaves out.
TEST(VentanaCapturas, LaDescripcionCambiaConLoQueLaFotoMuestra) {
  ventana_prueba::ConAplicacion aplicacion;
  QWidget ventana;
  ventana.setObjectName(QStringLiteral("Form2"));
  ventana.setAttribute(Qt::WA_DontShowOnScreen);
  ventana.resize(300, 200);
  auto* panel = new QWidget(&ventana);
  panel->setObjectName(QStringLiteral("pPanel"));
  panel->setGeometry(0, 100, 300, 100);
  auto* boton = new QToolButton(panel);
  boton->setObjectName(QStringLiteral("sbBoton"));
  boton->setGeometry(4, 4, 40, 20);
  boton->setText(QStringLiteral("Abc"));
  auto* etiqueta = new QLabel(QStringLiteral("dos\n\"lineas\""), panel);
  etiqueta->setObjectName(QStringLiteral("lblDos"));
  etiqueta->setGeometry(50, 4, 80, 32);
  auto* titulo = new QLabel(QStringLiteral("Twinkle"), panel);  // the song's, not the design's
  titulo->setObjectName(QStringLiteral("lblTitulo"));
  titulo->setGeometry(140, 4, 80, 16);
  new QCheckBox(QStringLiteral("sin nombre"), panel);
  auto* oculta = new QCheckBox(QStringLiteral("oculta"), panel);
  oculta->setObjectName(QStringLiteral("chkOculta"));
  oculta->hide();
  ventana.show();

  const std::string antes = HuellaVentana(ventana);
  EXPECT_EQ(antes,
            "Form2 300x200\n"
            "pPanel QWidget 0,100 300x100\n"
            "pPanel/sbBoton QToolButton 4,4 40x20 \"Abc\"\n"
            "pPanel/lblDos QLabel 50,4 80x32 \"dos\\n\\\"lineas\\\"\"\n"
            "pPanel/lblTitulo QLabel 140,4 80x16\n");
  titulo->setText(QStringLiteral("Frere Jacques"));
  EXPECT_EQ(HuellaVentana(ventana), antes);

  const std::pair<const char*, std::function<void()>> cambios[] = {
      {"caption", [&] { boton->setText(QStringLiteral("Abd")); }},
      {"place", [&] { boton->move(5, 4); }},
      {"size", [&] { panel->resize(300, 99); }},
      {"shown", [&] { oculta->show(); }},
      {"hidden", [&] { etiqueta->hide(); }},
      {"icon", [&] { boton->setIcon(QIcon(QPixmap(8, 8))); }},
      {"window size", [&] { ventana.resize(301, 200); }},
  };
  std::string previa = antes;
  for (const auto& [cambio, haz] : cambios) {
    haz();
    const std::string despues = HuellaVentana(ventana);
    EXPECT_NE(despues, previa) << cambio;
    previa = despues;
  }
}

}  // namespace
