// What the window does while long library work runs on its thread: between the songs of an
// installation batch it paints and its timers run; a rebuild's scan shows the songs it finds
// at most every tenth of a second, keeping each one's name as the first information line.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "instalacion_comun.h"

namespace {

using namespace instalacion_prueba;

// Counts the paint events of the widgets it watches.
struct CuentaPintados final : QObject {
  int pintados = 0;
  bool eventFilter(QObject*, QEvent* evento) override {
    if (evento->type() == QEvent::Paint) ++pintados;
    return false;
  }
};

class Progreso : public ConControlador {
 protected:
  CapturaResultados captura;
};

TEST_F(Progreso, BetweenTheSongsOfABatchTheWindowPaintsAndTimersRun) {
  QWidget lienzo;
  CuentaPintados cuenta;
  lienzo.installEventFilter(&cuenta);
  lienzo.resize(40, 40);
  lienzo.show();
  QCoreApplication::processEvents();
  const int antes = cuenta.pintados;
  lienzo.update();
  bool temporizador = false;
  QTimer::singleShot(0, [&] { temporizador = true; });
  bool probado = false;
  // The warning for the second file comes after the first song was installed.
  e.dialogos.dentroDeMensaje = [&] {
    probado = true;
    EXPECT_TRUE(f().InstalandoLote());
    EXPECT_TRUE(temporizador);
    EXPECT_GT(cuenta.pintados, antes);
  };
  SueltaEnLaMostrada(f(), {Usuario("a.kar", CancionKar("Ae")), Usuario("x.txt", {'x'})});
  EXPECT_TRUE(probado);
}

TEST_F(Progreso, ARebuildShowsTheSongsItFindsAtMostEveryTenthOfASecond) {
  constexpr int kNuevas = 200;
  for (int i = 0; i < kNuevas; ++i) {
    const std::string n = std::to_string(1000 + i);
    prueba::guardaBytes(Canciones("EN") / ("n" + n + ".kar"), CancionKar("N" + n, 4 + i % 7));
  }
  const std::size_t antes = e.vista.infos.size();
  ASSERT_TRUE(f().Repositorio()->Regenera());
  // Reading 200 small songs takes a fraction of a second: the label changes a few times.
  EXPECT_LT(e.vista.infos.size() - antes, static_cast<std::size_t>(kNuevas / 2));
  EXPECT_EQ(f().LineasInformacion()[0], "N" + std::to_string(1000 + kNuevas - 1));
}

}  // namespace
