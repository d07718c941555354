// The rules of the work the controller holds back, on the queue itself: the controller's tests
// (biblioteca_acciones_test.cpp, controlador_estados_test.cpp, instalacion_lotes_test.cpp) show
// them through the program's own actions.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AplicacionQt.h"
#include "ColaAplazada.h"

namespace {

// Lets events run for a while, as a box does.
void DejaCorrerEventos(int ms) {
  QElapsedTimer reloj;
  reloj.start();
  while (reloj.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Lets events run until the condition holds, with a deadline that only a hung queue reaches: a
// loaded machine may take longer than a box's pause to get to the next piece.
template <typename Condicion>
void CorreHasta(Condicion hecho) {
  QElapsedTimer reloj;
  reloj.start();
  while (!hecho() && reloj.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TrabajoAplazado Pieza(int n) {
  return TrabajoAplazado::SobreCancion(TrabajoAplazado::Tipo::EliminaCancion, n, std::to_string(n) + ".kar");
}

struct Cola {
  // Before the queue's timer.
  struct Aplicacion {
    Aplicacion() { prueba::AseguraAplicacion(); }
  } aplicacion;
  std::vector<int> hechas;
  std::vector<std::string> fallos;
  std::vector<ColaAplazada::AlTerminarInicio> finales;
  std::function<void(int)> alHacer;
  std::function<void()> alTerminarInicio;
  ColaAplazada cola{[this](const TrabajoAplazado& t) {
                      hechas.push_back(t.numero);
                      if (alHacer) alHacer(t.numero);
                    },
                    [this](ColaAplazada::AlTerminarInicio que) {
                      finales.push_back(que);
                      if (auto f = std::exchange(alTerminarInicio, nullptr)) f();
                    },
                    [this](const std::string& texto) { fallos.push_back(texto); }};
};

TEST(ColaAplazada, PiecesRunOneAtATimeInTheOrderAskedOnceNothingHoldsThem) {
  Cola c;
  std::optional<std::vector<int>> dentroDeLaPrimera;
  c.alHacer = [&](int n) {
    if (n == 1) {
      // A box of the first piece: what is queued meanwhile, and what waited, runs after it.
      c.cola.Aplaza(Pieza(3));
      DejaCorrerEventos(150);
      dentroDeLaPrimera = c.hechas;
    }
    if (n == 2) throw std::runtime_error("fallo de la 2");
  };
  {
    const ColaAplazada::Tramo lote = c.cola.Lote();
    c.cola.Aplaza(Pieza(1));
    c.cola.Aplaza(Pieza(2));
    c.cola.Aplaza(Pieza(1));  // waiting already
    EXPECT_TRUE(c.cola.EnLote());
    DejaCorrerEventos(100);
    EXPECT_TRUE(c.hechas.empty());
  }
  // Not inside the call that ended the batch: from the event loop.
  EXPECT_TRUE(c.hechas.empty());
  CorreHasta([&] { return c.hechas.size() >= 3; });
  DejaCorrerEventos(50);
  EXPECT_EQ(c.hechas, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(dentroDeLaPrimera, std::vector<int>{1});
  EXPECT_EQ(c.fallos, std::vector<std::string>{"fallo de la 2"});
}

// A stop, a close of the song and of the program asked during a play start: the strongest is
// done at its end, once; what was queued waits for it, and a failure there is shown after.
TEST(ColaAplazada, WhatAPlayStartLeftForItsEndIsDoneThenWithTheQueueHeld) {
  Cola c;
  std::vector<int> hechasDentro{-1};
  c.alTerminarInicio = [&] {
    DejaCorrerEventos(150);
    hechasDentro = c.hechas;
    throw std::runtime_error("no se pudo detener");
  };
  {
    const ColaAplazada::Tramo inicio = c.cola.InicioPlay();
    EXPECT_TRUE(c.cola.IniciandoPlay());
    c.cola.PideAlTerminarInicio(ColaAplazada::AlTerminarInicio::Detener);
    c.cola.PideAlTerminarInicio(ColaAplazada::AlTerminarInicio::CerrarCancion);
    c.cola.PideAlTerminarInicio(ColaAplazada::AlTerminarInicio::Detener);
    c.cola.Aplaza(Pieza(1));
  }
  EXPECT_FALSE(c.cola.IniciandoPlay());
  c.cola.TerminaInicioPlay();
  c.cola.TerminaInicioPlay();
  EXPECT_EQ(c.finales, std::vector<ColaAplazada::AlTerminarInicio>{ColaAplazada::AlTerminarInicio::CerrarCancion});
  EXPECT_TRUE(hechasDentro.empty());
  EXPECT_TRUE(c.fallos.empty());
  CorreHasta([&] { return !c.hechas.empty() && !c.fallos.empty(); });
  DejaCorrerEventos(50);
  EXPECT_EQ(c.hechas, std::vector<int>{1});
  EXPECT_EQ(c.fallos, std::vector<std::string>{"no se pudo detener"});
}

TEST(ColaAplazada, NothingRunsOrIsQueuedOnceTheProgramCloses) {
  Cola c;
  {
    const ColaAplazada::Tramo inicio = c.cola.InicioPlay();
    c.cola.Aplaza(Pieza(1));
    c.cola.PideAlTerminarInicio(ColaAplazada::AlTerminarInicio::Detener);
    c.cola.Cierra();
    EXPECT_FALSE(c.cola.IniciandoPlay());
  }
  c.cola.TerminaInicioPlay();
  c.cola.Aplaza(Pieza(2));
  DejaCorrerEventos(150);
  EXPECT_TRUE(c.hechas.empty());
  EXPECT_TRUE(c.finales.empty());
}

}  // namespace
