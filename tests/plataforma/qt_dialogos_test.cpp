/*
 * Tests the Qt side of plataforma's dialogs. This covers the conversion helpers for filter
 * strings, message-box flags and answers, BGR colours and font style bits, and DialogosQt's modal
 * boxes. The boxes are driven by Responde: it queues a zero-delay timer, which fires inside the
 * box's own event loop, finds the active modal widget and answers it. Other tests check that
 * CursorEspera nests and that SinEntradaUsuario brings the window to be answered back in front.
 * Tests that build widgets, fonts or cursors call AseguraAplicacionQt first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <QGuiApplication>

#include "qt/CursorEspera.h"
#include "qt/DialogosQt.h"
#include "qt/SinEntradaUsuario.h"
#include "qt_apoyo.h"

namespace {

using namespace plataforma;

TEST(DialogosQt, FiltersGiveEveryPatternInBothSpellings) {
  struct Caso {
    std::string filtro;
    QStringList esperado;
  };
  // Filters are description|patterns pairs. Each pattern is given in lower and upper case ("*.Jpg"
  // becomes *.jpg *.JPG), spaces and empty pieces are dropped, and a description with no patterns
  // yields nothing.
  const Caso casos[] = {
      {"Songs (*.kar;*.mid;*.zip)|*.kar;*.mid;*.zip",
       {"Songs (*.kar;*.mid;*.zip) (*.kar *.KAR *.mid *.MID *.zip *.ZIP)"}},
      {"Pictures|*.Jpg;*.bmp|All|*.*", {"Pictures (*.jpg *.JPG *.bmp *.BMP)", "All (*.*)"}},
      {"Audio| *.mp3 ; *.MP3 ;", {"Audio (*.mp3 *.MP3)"}},
      {"", {}},
      {"Lonely description", {}},
  };
  for (const auto& c : casos) EXPECT_EQ(FiltrosQt(c.filtro), c.esperado) << c.filtro;
}

TEST(DialogosQt, FilterListsUpperCaseSongFiles) {
  // The patterns between the last parentheses, matched case-sensitively as a desktop's own
  // dialog may match them.
  const QString filtro = FiltrosQt("Songs|*.kar;*.mid").front();
  const qsizetype abre = filtro.lastIndexOf('(');
  // The patterns run from just after the last '(' to just before the final ')'; the extra 1 in the
  // minus-2 drops that ')'.
  const QStringList patrones = filtro.mid(abre + 1, filtro.size() - abre - 2).split(' ');
  const auto coincide = [&](const QString& nombre) {
    for (const QString& p : patrones) {
      // wildcardToRegularExpression matches case-sensitively by default, so "SONG.KAR" matches
      // only because the upper-case pattern is listed.
      const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p));
      if (re.match(nombre).hasMatch()) return true;
    }
    return false;
  };
  EXPECT_TRUE(coincide("SONG.KAR"));
  EXPECT_TRUE(coincide("song.mid"));
  EXPECT_FALSE(coincide("song.wav"));
}

TEST(DialogosQt, MessageFlagsAndAnswers) {
  EXPECT_EQ(IconoMensaje(kMbTaskModal | kMbIconWarning), QMessageBox::Warning);
  EXPECT_EQ(IconoMensaje(kMbYesNo | kMbIconError), QMessageBox::Critical);
  EXPECT_EQ(IconoMensaje(kMbIconQuestion), QMessageBox::Question);
  EXPECT_EQ(IconoMensaje(kMbIconInformation), QMessageBox::Information);
  EXPECT_EQ(IconoMensaje(kMbOk), QMessageBox::NoIcon);
  EXPECT_EQ(BotonesMensaje(0x2030), QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(BotonesMensaje(0x14), QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(BotonesMensaje(kMbOkCancel), QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(RespuestaMensaje(QMessageBox::Yes), kIdYes);
  EXPECT_EQ(RespuestaMensaje(QMessageBox::No), kIdNo);
  EXPECT_EQ(RespuestaMensaje(QMessageBox::Ok), kIdOk);
  EXPECT_EQ(RespuestaMensaje(QMessageBox::Cancel), kIdCancel);
  // Each \r\n pair becomes one \n and a lone \r becomes \n, so "\r\r" gives a blank line.
  EXPECT_EQ(TextoMensaje("one\r\rtwo\r\nthree"), QString("one\n\ntwo\nthree"));
}

TEST(DialogosQt, ColoursKeepRedInTheLowByte) {
  // Red is in the low byte, so 0x00336699 gives red 0x99, green 0x66 and blue 0x33. Values with a
  // zero top byte convert back unchanged.
  EXPECT_EQ(ColorDeBgr(0x000000FF), QColor(255, 0, 0));
  EXPECT_EQ(ColorDeBgr(0x00FF0000), QColor(0, 0, 255));
  EXPECT_EQ(ColorDeBgr(0x00336699), QColor(0x99, 0x66, 0x33));
  for (const std::uint32_t c : {0x00000000u, 0x00FFFFFFu, 0x00123456u, 0x000080FFu})
    EXPECT_EQ(BgrDeColor(ColorDeBgr(c)), c);
}

TEST(DialogosQt, FontStyleBitsRoundTrip) {
  prueba::AseguraAplicacionQt();
  // All 16 combinations of the bits are tried: 1 bold, 2 italic, 4 underline, 8 strike-out.
  for (int estilo = 0; estilo < 16; ++estilo) {
    const Fuente f{"DejaVu Sans", 24, estilo};
    const QFont q = FuenteQt(f);
    EXPECT_EQ(q.bold(), (estilo & 1) != 0);
    EXPECT_EQ(q.italic(), (estilo & 2) != 0);
    EXPECT_EQ(q.underline(), (estilo & 4) != 0);
    EXPECT_EQ(q.strikeOut(), (estilo & 8) != 0);
    const Fuente vuelta = FuenteDeQt(q);
    EXPECT_EQ(vuelta.nombre, f.nombre);
    EXPECT_EQ(vuelta.puntos, 24);
    EXPECT_EQ(vuelta.estilo, estilo);
  }
  QFont pixeles("DejaVu Sans");
  pixeles.setPixelSize(32);
  // A font sized in pixels reads back in points; the expected 24 is 32 × 72 / 96.
  EXPECT_EQ(FuenteDeQt(pixeles).puntos, 24);
}

// Answers the next modal box once it shows.
template <class Caja>
void Responde(std::function<void(Caja&)> accion) {
  // A zero-delay timer fires only once the event loop runs, which happens inside the modal box's
  // exec, so the box is already the active modal widget. ASSERT_NE leaves only the lambda.
  QTimer::singleShot(0, [accion] {
    auto* caja = qobject_cast<Caja*>(QApplication::activeModalWidget());
    ASSERT_NE(caja, nullptr);
    accion(*caja);
  });
}

// A box whose owner is not on screen yet (none, or the main window still being built) is
// centred on the screen at a place given outright, so that a window manager keeps it there;
// a box over a window on screen is centred over that window.
TEST(DialogosQt, ABoxBeforeTheWindowIsOnScreenIsCentredOnTheScreen) {
  prueba::AseguraAplicacionQt();
  DialogosQt dialogos;
  QWidget construida;  // built but not shown, in a corner, as the main window at start-up
  construida.setGeometry(0, 0, 300, 200);
  QWidget mostrada;
  mostrada.setGeometry(20, 30, 300, 200);
  mostrada.show();
  // The available geometry excludes panels, and its centre is where boxes without a shown owner
  // are expected.
  const QPoint centroPantalla = QGuiApplication::primaryScreen()->availableGeometry().center();
  const struct {
    const char* caso;
    QWidget* dueno;
    QPoint centro;
    bool lugarDado;
  } casos[] = {
      {"no owner", nullptr, centroPantalla, true},
      {"an owner not shown yet", &construida, centroPantalla, true},
      {"an owner on screen", &mostrada, mostrada.geometry().center(), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    QRect lugar;
    bool dado = false;
    Responde<QMessageBox>([&](QMessageBox& caja) {
      lugar = caja.geometry();
      // WA_Moved is set when a position was given explicitly.
      dado = caja.testAttribute(Qt::WA_Moved);
      caja.close();
    });
    dialogos.Mensaje(c.dueno, "Style damaged", "Vocalindorex", kMbIconError);
    // Two pixels of slack allow for the rounding of odd sizes when centring.
    EXPECT_LE((lugar.center() - c.centro).manhattanLength(), 2) << lugar.center().x() << "," << lugar.center().y();
    EXPECT_EQ(dado, c.lugarDado);
  }
}

TEST(DialogosQt, InputBoxCancelledGivesTheDefaultText) {
  prueba::AseguraAplicacionQt();
  DialogosQt dialogos;
  bool aceptado = true;
  Responde<QInputDialog>([](QInputDialog& c) {
    c.setTextValue("typed");
    c.reject();
  });
  // Cancelling returns the default text, even with other text typed, and sets the accepted flag to
  // false.
  EXPECT_EQ(dialogos.PideTexto(nullptr, "Title", "Name?", "Old name", &aceptado), "Old name");
  EXPECT_FALSE(aceptado);
  Responde<QInputDialog>([](QInputDialog& c) {
    c.setTextValue("New name");
    c.accept();
  });
  EXPECT_EQ(dialogos.PideTexto(nullptr, "Title", "Name?", "Old name", &aceptado), "New name");
  EXPECT_TRUE(aceptado);
}

TEST(DialogosQt, MessageBoxAnswersWithThePressedButton) {
  prueba::AseguraAplicacionQt();
  DialogosQt dialogos;
  for (const auto& [boton, esperado] : {std::pair{QMessageBox::Yes, kIdYes}, {QMessageBox::No, kIdNo}}) {
    Responde<QMessageBox>([boton](QMessageBox& c) {
      EXPECT_EQ(c.text(), "Delete?\n\nSure");
      EXPECT_EQ(c.icon(), QMessageBox::Critical);
      c.button(boton)->click();
    });
    // The "\r\r" in the text must reach the box as a blank line, and the clicked button maps back
    // to kIdYes or kIdNo.
    EXPECT_EQ(dialogos.Mensaje(nullptr, "Delete?\r\rSure", "Question", 0x14), esperado);
  }
  Responde<QMessageBox>([](QMessageBox& c) {
    EXPECT_EQ(c.windowModality(), Qt::ApplicationModal);
    c.close();
  });
  // Closing this Ok-only box answers kIdOk.
  EXPECT_EQ(dialogos.Mensaje(nullptr, "Warning", "Caption", 0x2030), kIdOk);
}

TEST(DialogosQt, FileDialogsAnswerPathsAndLeaveTheCurrentFolder) {
  prueba::AseguraAplicacionQt();
  namespace fs = std::filesystem;
  // The process id in the folder name keeps runs in parallel from sharing a folder.
  const fs::path carpeta = fs::temp_directory_path() / ("dialogos-" + std::to_string(::getpid()));
  fs::create_directories(carpeta);
  std::ofstream(carpeta / "SONG.KAR") << "x";
  const fs::path antes = fs::current_path();
  DialogosQt dialogos;
  PeticionArchivo abre{"Add songs", carpeta.string(), "", "Songs|*.kar;*.mid", "", true, false};
  Responde<QFileDialog>([&](QFileDialog& c) {
    EXPECT_EQ(c.windowTitle(), "Add songs");
    c.selectFile(QString::fromStdString((carpeta / "SONG.KAR").string()));
    QMetaObject::invokeMethod(&c, "accept");
  });
  EXPECT_EQ(dialogos.AbreArchivos(nullptr, abre), std::vector<std::string>{(carpeta / "SONG.KAR").string()});

  // Without a folder of its own the next dialog opens where the last choice was made.
  PeticionArchivo guarda{"Save", "", "style", "Styles|*.sty", "sty", false, true};
  Responde<QFileDialog>([&](QFileDialog& c) {
    EXPECT_EQ(fs::path(c.directory().absolutePath().toStdString()), carpeta);
    EXPECT_FALSE(c.testOption(QFileDialog::DontConfirmOverwrite));
    QMetaObject::invokeMethod(&c, "accept");
  });
  EXPECT_EQ(dialogos.GuardaArchivo(nullptr, guarda), (carpeta / "style.sty").string());
  Responde<QFileDialog>([](QFileDialog& c) { c.reject(); });
  // A rejected save answers nullopt.
  EXPECT_EQ(dialogos.GuardaArchivo(nullptr, guarda), std::nullopt);
  // Neither dialog may change the process's current directory.
  EXPECT_EQ(fs::current_path(), antes);
  fs::remove_all(carpeta);
}

TEST(CursorEspera, NestsAndRestores) {
  prueba::AseguraAplicacionQt();
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  {
    CursorEspera fuera;
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    {
      CursorEspera dentro;
      EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A window that must be answered first comes back in front when another window of the program
// is raised through the window manager (no click reaches the program then); a modal box raised
// over it stays in front.
TEST(SinEntradaUsuario, TheWindowToAnswerComesBackInFrontOfAnotherWindowRaised) {
  prueba::AseguraAplicacionQt();
  QWidget principal;
  QWidget salvo;
  QWidget caja;
  caja.setWindowModality(Qt::ApplicationModal);
  principal.setObjectName("principal");
  salvo.setObjectName("salvo");
  caja.setObjectName("caja");
  for (QWidget* w : {&principal, &salvo}) w->show();
  // While soloSalvo lives, salvo is the window that must be answered.
  const SinEntradaUsuario soloSalvo(&salvo);
  const auto activa = [](QWidget& w) {
    // WindowActivate is sent straight to the widget, as when the window manager raises a window,
    // without any click.
    QEvent activacion(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activacion);
    QCoreApplication::processEvents();
  };
  principal.activateWindow();
  activa(principal);
  ASSERT_NE(QApplication::activeWindow(), nullptr);
  // Activating principal brings salvo back in front.
  EXPECT_EQ(QApplication::activeWindow()->objectName(), "salvo");
  caja.show();
  caja.activateWindow();
  activa(caja);
  ASSERT_NE(QApplication::activeWindow(), nullptr);
  // A modal box shown over salvo keeps its place in front.
  EXPECT_EQ(QApplication::activeWindow()->objectName(), "caja");
}

}  // namespace
