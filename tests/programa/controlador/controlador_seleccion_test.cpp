// Choosing classifications, letters and titles, the information lines, and what the controller
// lends the library (numbered texts, questions, the scan's information line, paints only).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

#include "Biblioteca.h"
#include "TArchivoInst.h"
#include "TArchivoKar.h"
#include "falsos_programa.h"

namespace {

class Seleccion : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(e.Arranca()); }
  TForm1& f() { return *e.form; }
  QComboBox& clasificaciones() { return *e.vista.cboClasificacion(); }
  QComboBox& titulos() { return *e.vista.cboTitulos(); }
  // Looks the classification up by its visible text, failing the test if the combo does not list
  // it (findText gives -1), then tells the controller through CambiaClasificacion after setting
  // the index.
  void EligeClasificacion(const std::string& texto) {
    const int i = clasificaciones().findText(QString::fromStdString(texto));
    ASSERT_GE(i, 0) << texto;
    clasificaciones().setCurrentIndex(i);
    f().CambiaClasificacion();
  }
  // Reads every item of the titles combo in its order, so comparisons also check the sorting.
  std::vector<std::string> Titulos() {
    std::vector<std::string> r;
    for (int i = 0; i < titulos().count(); ++i) r.push_back(titulos().itemText(i).toStdString());
    return r;
  }

  falsos::EntornoControlador e;
};

// At start the letter is 'A', which lists two titles.
TEST_F(Seleccion, LettersListTheirTitlesAndStarListsTheRest) {
  EXPECT_EQ(Titulos(), (std::vector<std::string>{"A Twinkle", "Alle meine Entchen"}));
  EXPECT_EQ(e.vista.letra, 'A');
  f().CambiaLetra('F', false);
  EXPECT_EQ(Titulos(), std::vector<std::string>{"Frere Jacques"});
  EXPECT_EQ(e.vista.letra, 'F');
  // '9' lists no titles at all.
  f().CambiaLetra('9', false);
  EXPECT_TRUE(Titulos().empty());
  EXPECT_EQ(e.vista.letra, '9');
  // An empty letter keeps the previous selection; play then plays the loaded song and the
  // caption has no title.
  EXPECT_EQ(f().ArchivoSeleccionado()->DameNombreVisible(), "Frere Jacques");
  f().PlayCancion();
  // With no title selected for the caption, it shows the program name alone, without the " :
  // title" part.
  EXPECT_EQ(e.vista.titulo, "Vocalindorex");
  EXPECT_EQ(f().ArchivoCargado()->DameNombreVisible(), "Frere Jacques");
}

TEST_F(Seleccion, TheSameLetterUnforcedDoesNothing) {
  // Index 1 picks the second title; an unforced 'A' must keep it, while a forced 'A' reselects and
  // changes the number.
  titulos().setCurrentIndex(1);
  f().SeleccionaTitulo();
  const int numero = f().NumeroSeleccionado();
  f().CambiaLetra('A', false);
  EXPECT_EQ(f().NumeroSeleccionado(), numero);
  f().CambiaLetra('A', true);
  EXPECT_NE(f().NumeroSeleccionado(), numero);
}

TEST_F(Seleccion, FavouritesButtonsFollowTheNameOfTheClassification) {
  EXPECT_FALSE(e.vista.favoritos);
  EligeClasificacion(e.idiomas.DameTexto("013"));
  EXPECT_TRUE(e.vista.favoritos);
  EligeClasificacion(e.idiomas.DameTexto("DE"));
  EXPECT_FALSE(e.vista.favoritos);
  EXPECT_EQ(Titulos(), std::vector<std::string>{"Alle meine Entchen"});
}

TEST_F(Seleccion, AnEmptyClassificationKeepsThePreviousSelection) {
  const int numero = f().NumeroSeleccionado();
  EligeClasificacion(e.idiomas.DameTexto("IT"));
  EXPECT_TRUE(Titulos().empty());
  EXPECT_EQ(f().NumeroSeleccionado(), numero);
  EXPECT_NE(f().Cancion(), nullptr);
}

TEST_F(Seleccion, SelectingATitleShowsItsNumberAndLoadsIt) {
  titulos().setCurrentIndex(1);
  f().SeleccionaTitulo();
  EXPECT_EQ(e.vista.numeroCancion, std::to_string(f().ArchivoSeleccionado()->Numero));
  EXPECT_EQ(f().ArchivoCargado(), f().ArchivoSeleccionado());
  EXPECT_EQ(e.vista.titulo, "Vocalindorex : Alle meine Entchen");
  EXPECT_EQ(e.vista.ruta, f().ArchivoCargado()->RutaMostrada());
  EXPECT_GT(e.vista.rellenaVoces, 0);
}

TEST_F(Seleccion, InformationLinesRotateInTheirOrderAndBlankTextsClearThem) {
  const std::vector<std::string> lineas{"one", "two", "three"};
  // Returns the lines shown in the information label since the first antes entries, that is, only
  // those from this test step.
  const auto desde = [&](std::size_t antes) {
    return std::vector<std::string>(e.vista.infos.begin() + static_cast<std::ptrdiff_t>(antes),
                                    e.vista.infos.end());
  };
  f().AsignaInformacion("  one ", "two", "three");
  EXPECT_EQ(std::vector<std::string>(f().LineasInformacion().begin(), f().LineasInformacion().end()),
            lineas);
  // Each turn shows the next line, 1, 2, 3, 1, ..., from wherever the turn stood.
  std::size_t antes = e.vista.infos.size();
  for (int i = 0; i < 6; ++i) f().tmrInfoTimer();
  const auto vistas = desde(antes);
  ASSERT_EQ(vistas.size(), 6u);
  // turno is where the first shown line sits in lineas; a shown line not in lineas gives 3 and
  // fails the next assertion.
  const auto turno = static_cast<std::size_t>(std::find(lineas.begin(), lineas.end(), vistas[0]) - lineas.begin());
  ASSERT_LT(turno, lineas.size());
  // For example, with turno 2 the six turns show three, one, two, three, one, two.
  for (std::size_t i = 0; i < vistas.size(); ++i) EXPECT_EQ(vistas[i], lineas[(turno + i) % 3]) << i;

  // A blank text clears its line and an empty one leaves it. The label is cleared, the line of
  // the next turn shows at once, and the turn of a blank line leaves the label as it is.
  antes = e.vista.infos.size();
  // The empty first and third texts leave "one" and "three", while the blank second one clears
  // "two".
  f().AsignaInformacion("", " ", "");
  f().tmrInfoTimer();
  f().tmrInfoTimer();
  EXPECT_EQ(f().LineasInformacion()[0], "one");
  EXPECT_EQ(f().LineasInformacion()[1], "");
  EXPECT_EQ(f().LineasInformacion()[2], "three");
  std::vector<std::string> esperadas{""};
  for (std::size_t i = 0; i < 3; ++i)
    if ((turno + i) % 3 != 1) esperadas.push_back(lineas[(turno + i) % 3]);
  EXPECT_EQ(desde(antes), esperadas);
}

TEST_F(Seleccion, TheLibraryAsksAndInformsThroughTheController) {
  auto& avisos = f().Biblioteca()->Contexto.Avisos;
  EXPECT_EQ(avisos.TextoNumero(22), e.idiomas.DameTexto("022"));
  // Answers are consumed in order, so the first question gets Yes and the second gets No.
  e.dialogos.respuestasMensaje = {plataforma::kIdYes, plataforma::kIdNo};
  EXPECT_TRUE(avisos.PreguntaSiNo("delete?", "title"));
  EXPECT_FALSE(avisos.PreguntaSiNo("delete?", "title"));
  // Questions from the library carry Yes/No buttons with the error icon.
  EXPECT_EQ(e.dialogos.mensajes.back().banderas, plataforma::kMbYesNo | plataforma::kMbIconError);
  avisos.Informacion("scanned.kar");
  EXPECT_EQ(f().LineasInformacion()[0], "scanned.kar");
  // Language texts reach the library through its context as well as through the warnings.
  EXPECT_EQ(f().Biblioteca()->Contexto.TextoIdioma("013"), e.idiomas.DameTexto("013"));
}

// Counts its paints.
class Lienzo final : public QWidget {
 public:
  // Counts each paintEvent, so a paint delivered by ProcesaPintado shows as a rise above antes.
  int pintados = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), Qt::white);
    ++pintados;
  }
};

TEST_F(Seleccion, TheScansPaintStepPaintsButRunsNoInputNorTimer) {
  Lienzo lienzo;
  lienzo.resize(50, 50);
  lienzo.show();
  QCoreApplication::processEvents();
  const int antes = lienzo.pintados;
  bool temporizador = false;
  // A zero-delay timer would fire on any full pass of the event loop; if it stays false,
  // ProcesaPintado ran no timers.
  QTimer::singleShot(0, [&] { temporizador = true; });
  int teclas = 0;
  struct Receptor final : QObject {
    int* n;
    explicit Receptor(int* n) : n(n) {}
    bool event(QEvent* ev) override {
      if (ev->type() == QEvent::KeyPress) ++*n;
      return QObject::event(ev);
    }
  } receptor(&teclas);
  // A queued key press: zero after ProcesaPintado and one after processEvents shows it was kept
  // for later, not consumed or dropped.
  QCoreApplication::postEvent(&receptor, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
  // Schedules the paint that ProcesaPintado must deliver.
  lienzo.update();
  f().Biblioteca()->Contexto.Avisos.ProcesaPintado();
  EXPECT_GT(lienzo.pintados, antes);
  EXPECT_FALSE(temporizador);
  EXPECT_EQ(teclas, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(teclas, 1);
}

}  // namespace
