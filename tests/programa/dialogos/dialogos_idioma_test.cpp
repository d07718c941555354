// The language chooser: captions that follow the selected language, the flag of the choice,
// and what it answers on OK and on Cancel.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <string>

#include "AplicacionQt.h"
#include "Banderas.h"
#include "GestorIdiomas.h"
#include "TablaIdiomas.h"
#include "UnitIdioma.h"

namespace {

// The chooser's texts in French, Italian and German, the eight names in each; Italian lacks
// "F300".
constexpr const char* kTabla =
    "codigo\tFR\tIT\tDE\n"
    "F300\tLangues disponibles\t-\tVerfügbare Sprachen\n"
    "F301\tLangue choisie\tLingua selezionata\tGewählte Sprache\n"
    "F302\tChoisissez la langue\tScegli la lingua\tSprache wählen\n"
    "036\tOK\tOK\tOK\n"
    "037\tAnnuler\tAnnulla\tAbbrechen\n"
    "ES\tEspagnol\tSpagnolo\tSpanisch\n"
    "EN\tAnglais\tInglese\tEnglisch\n"
    "NL\tNéerlandais\tOlandese\tNiederländisch\n"
    "FR\tFrançais\tFrancese\tFranzösisch\n"
    "IT\tItalien\tItaliano\tItalienisch\n"
    "DE\tAllemand\tTedesco\tDeutsch\n"
    "PT\tPortugais\tPortoghese\tPortugiesisch\n"
    "HU\tHongrois\tUngherese\tUngarisch\n";

TGestorIdiomas GestorDePrueba() {
  TGestorIdiomas g;
  TGestorIdiomas tabla = LeeTablaIdiomas(kTabla);
  for (const auto& idioma : tabla.Idiomas()) {
    auto copia = std::make_unique<TIdioma>(idioma->Codigo());
    for (const auto& t : idioma->Textos())
      if (!(idioma->Codigo() == "IT" && t->Codigo() == "F300"))
        copia->AnadeTexto(std::make_unique<TTextoIdioma>(t->Codigo(), t->Texto()));
    g.AnadeIdioma(std::move(copia));
  }
  return g;
}

// The widgets need the application object before they are made.
struct AplicacionQt {
  AplicacionQt() { prueba::AseguraAplicacion(); }
};

class SelectorIdioma : public testing::Test {
 protected:
  template <class T>
  T* Control(const char* nombre) {
    T* control = dialogo_.findChild<T*>(nombre);
    EXPECT_NE(control, nullptr) << nombre;
    return control;
  }
  std::string Texto(const char* nombre) { return Control<QLabel>(nombre)->text().toStdString(); }
  std::string Titulo(const char* nombre) {
    return Control<QGroupBox>(nombre)->title().toStdString();
  }
  void Pulsa(const char* nombre) { Control<QAbstractButton>(nombre)->click(); }

  // Runs the chooser; the steps run inside its modal loop, the last one closes it.
  std::string Elige(std::function<void()> pasos) {
    QTimer::singleShot(0, &dialogo_, std::move(pasos));
    return dialogo_.EligeIdioma(gestor_);
  }

  AplicacionQt app_;
  TGestorIdiomas gestor_ = GestorDePrueba();
  TForm3 dialogo_;
};

TEST_F(SelectorIdioma, ControlesConSusNombres) {
  for (const char* bandera : {"LESp", "LENp", "LNLp", "LFRp", "LITp", "LDEp", "LPTp", "LHUp"}) {
    QToolButton* boton = Control<QToolButton>(bandera);
    ASSERT_NE(boton, nullptr);
    EXPECT_EQ(boton->iconSize(), QSize(54, 36));
    EXPECT_FALSE(boton->icon().isNull()) << bandera;
  }
  for (const char* etiqueta :
       {"LES", "LEN", "LNL", "LFR", "LIT", "LDE", "LPT", "LHU", "LSEL", "LSELp"})
    Control<QLabel>(etiqueta);
  Control<QGroupBox>("GroupBox1");
  Control<QGroupBox>("GroupBox2");
  Control<QPushButton>("Button1");
  Control<QPushButton>("Button2");
}

TEST_F(SelectorIdioma, CadaBanderaMideLoMismoYSoloHayOcho) {
  for (auto codigo : kCodigosIdioma) {
    const QPixmap bandera = BanderaIdioma(codigo);
    EXPECT_EQ(bandera.size(), QSize(54, 36)) << codigo;
  }
  EXPECT_TRUE(BanderaIdioma("es").isNull());
  EXPECT_TRUE(BanderaIdioma("JA").isNull());
}

TEST_F(SelectorIdioma, FrancesYCancelarDevuelveElActual) {
  gestor_.PonIdiomaActual("DE");
  const std::string elegido = Elige([&] {
    EXPECT_EQ(dialogo_.windowTitle().toStdString(), "Sprache wählen");
    EXPECT_EQ(Texto("LSEL"), "Deutsch");
    Pulsa("LFRp");
    EXPECT_EQ(dialogo_.windowTitle().toStdString(), "Choisissez la langue");
    EXPECT_EQ(Titulo("GroupBox2"), "Langue choisie");
    EXPECT_EQ(Texto("LSEL"), "Français");
    Pulsa("Button2");
  });
  EXPECT_EQ(elegido, "DE");
  EXPECT_EQ(gestor_.DameIdiomaActual(), "DE");
}

TEST_F(SelectorIdioma, FrancesItalianoYAceptar) {
  gestor_.PonIdiomaActual("DE");
  const std::string elegido = Elige([&] {
    // Each language's name is in that language itself.
    EXPECT_EQ(Texto("LFR"), "Français");
    EXPECT_EQ(Texto("LIT"), "Italiano");
    EXPECT_EQ(Texto("LDE"), "Deutsch");
    EXPECT_EQ(Texto("LES"), "Sin definir");
    Pulsa("LFRp");
    EXPECT_EQ(Control<QPushButton>("Button2")->text().toStdString(), "Annuler");
    Pulsa("LITp");
    EXPECT_EQ(Control<QPushButton>("Button2")->text().toStdString(), "Annulla");
    EXPECT_EQ(Titulo("GroupBox2"), "Lingua selezionata");
    // Italian lacks the caption of the box of languages.
    EXPECT_EQ(Titulo("GroupBox1"), "Sin definir");
    EXPECT_EQ(Texto("LSEL"), "Italiano");
    EXPECT_EQ(dialogo_.CodigoSeleccionado(), "IT");
    Pulsa("Button1");
  });
  EXPECT_EQ(elegido, "IT");
}

TEST_F(SelectorIdioma, CodigoQueNoEsDeLosOcho) {
  // A first run leaves German in the box of the chosen language.
  gestor_.PonIdiomaActual("DE");
  Elige([&] { Pulsa("Button2"); });
  ASSERT_EQ(Texto("LSEL"), "Deutsch");

  gestor_.PonIdiomaActual("fr");
  const std::string elegido = Elige([&] {
    // The captions find French whatever the case; the chosen box does not.
    EXPECT_EQ(dialogo_.windowTitle().toStdString(), "Choisissez la langue");
    EXPECT_EQ(Texto("LSEL"), "Deutsch");
    Pulsa("Button1");
  });
  EXPECT_EQ(elegido, "fr");
}

TEST_F(SelectorIdioma, CerrarLaVentanaEsCancelar) {
  gestor_.PonIdiomaActual("IT");
  const std::string elegido = Elige([&] {
    Pulsa("LHUp");
    dialogo_.close();
  });
  EXPECT_EQ(elegido, "IT");
  // A new run starts again at the current language.
  Elige([&] {
    EXPECT_EQ(dialogo_.CodigoSeleccionado(), "IT");
    Pulsa("Button2");
  });
}

}  // namespace
