// The watched output device over a device that hangs: its opening, waking and closing never
// hold the caller past their time, what a device given up on still does reaches no renderer,
// and the worker closes it on its own once it answers; a device that no longer plays is let go
// while something should play, and the next wake opens a new one. Nothing asserts how long
// anything took.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Compuerta.h"
#include "sonido/ObreroAudio.h"
#include "sonido/SalidaAudioVigilada.h"

namespace {

using namespace std::chrono_literals;
using plataforma::ObreroAudio;
using plataforma::SalidaAudioVigilada;
using Etiqueta = plataforma::LineaDiagnostico::Etiqueta;

// What the test sees of the fake devices and sets for them; it outlives each of them, since the
// last of a device may happen on the worker after the test has let it go.
struct Control {
  prueba::Compuerta apertura, reanudacion, cierre;
  std::atomic<int> creados{0}, cerrados{0}, destruidos{0};
  std::atomic<bool> quitado{false};  // the system took the device away, as SDL reports it
  std::mutex mutex;
  plataforma::Renderizador* renderizador = nullptr;  // what the newest open device renders with

  // One buffer of the newest device: its callback, as the sound library's thread would make it.
  void toca() {
    const std::lock_guard lock(mutex);
    float buffer[2 * 64];
    if (renderizador != nullptr) renderizador->renderiza(buffer, 64);
  }
};

class SalidaFalsa final : public plataforma::SalidaAudio {
 public:
  explicit SalidaFalsa(std::shared_ptr<Control> control) : control_(std::move(control)) { ++control_->creados; }
  ~SalidaFalsa() override {
    {
      const std::lock_guard lock(control_->mutex);
      if (control_->renderizador == renderizador_) control_->renderizador = nullptr;
    }
    ++control_->destruidos;
  }

  bool abre(plataforma::Renderizador& r) override {
    abrePausada(r);
    enMarcha_ = true;
    return true;
  }
  bool abrePausada(plataforma::Renderizador& r) override {
    control_->apertura.pasa();
    renderizador_ = &r;
    const std::lock_guard lock(control_->mutex);
    control_->renderizador = &r;
    return true;
  }
  void cierra() override {
    if (renderizador_ == nullptr) return;
    control_->cierre.pasa();
    {
      const std::lock_guard lock(control_->mutex);
      if (control_->renderizador == renderizador_) control_->renderizador = nullptr;
    }
    renderizador_ = nullptr;
    ++control_->cerrados;
  }
  bool abierta() const override { return renderizador_ != nullptr; }
  bool reanuda() override {
    control_->reanudacion.pasa();
    enMarcha_ = true;
    return true;
  }
  bool enMarcha() const override { return abierta() && enMarcha_; }
  bool perdida() override { return control_->quitado.load(); }
  std::size_t framesLatencia() const override { return 64; }
  std::vector<plataforma::LineaDiagnostico> diagnostico() const override { return {{Etiqueta::Valor, {"falsa"}}}; }

 private:
  std::shared_ptr<Control> control_;
  plataforma::Renderizador* renderizador_ = nullptr;
  bool enMarcha_ = false;
};

class Contador final : public plataforma::Renderizador {
 public:
  void renderiza(float*, std::size_t) noexcept override { ++llamadas; }
  std::atomic<int> llamadas{0};
};

// Asks until the answer is yes (at most 20 s); each answer is asked once.
bool esperaQue(const std::function<bool()>& condicion) {
  const auto hasta = std::chrono::steady_clock::now() + 20s;
  while (!condicion()) {
    if (std::chrono::steady_clock::now() > hasta) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

bool obreroLibre() { return ObreroAudio::EsperaLibre(std::chrono::steady_clock::now() + 20s); }

constexpr SalidaAudioVigilada::Plazos kPlazos{1000ms, 1000ms, 300ms};

class SalidaVigilada : public ::testing::Test {
 protected:
  void TearDown() override {
    // Nothing the test shut stays shut: the worker ends, and the next test finds it free.
    control->apertura.abre();
    control->reanudacion.abre();
    control->cierre.abre();
    EXPECT_TRUE(obreroLibre());
  }

  std::unique_ptr<SalidaAudioVigilada> nueva() {
    return std::make_unique<SalidaAudioVigilada>([c = control] { return std::make_unique<SalidaFalsa>(c); },
                                                 kPlazos);
  }
  // The reason the device gives last, as the window words it in English.
  static std::string motivo(const plataforma::SalidaAudio& s) { return plataforma::EnIngles(s.diagnostico().back()); }

  std::shared_ptr<Control> control = std::make_shared<Control>();
  Contador renderizador;
};

// An opening, or a wake, that the server never answers: the caller is told in time with the
// reason, the renderer is never reached from that device, whatever it does once it answers, and
// the worker closes and drops it by itself then. Meanwhile nothing more is asked of the server;
// afterwards a wake opens a new device.
TEST_F(SalidaVigilada, ADeviceThatDoesNotAnswerIsGivenUpOnAndCleansUpByItself) {
  for (const bool alAbrir : {true, false}) {
    SCOPED_TRACE(alAbrir ? "opening" : "waking");
    control = std::make_shared<Control>();
    renderizador.llamadas = 0;
    auto salida = nueva();
    if (alAbrir) {
      control->apertura.cierra();
      EXPECT_FALSE(salida->abrePausada(renderizador));
      EXPECT_FALSE(salida->abierta());
    } else {
      ASSERT_TRUE(salida->abrePausada(renderizador));
      control->reanudacion.cierra();
      EXPECT_FALSE(salida->reanuda());
      EXPECT_TRUE(salida->abierta());
      EXPECT_TRUE(salida->cerradaEnReposo());  // waking opens another
    }
    EXPECT_EQ(motivo(*salida), "the sound server did not answer within 1 seconds");
    // The call still hangs: the next is refused at once, without a device of its own.
    EXPECT_TRUE(ObreroAudio::Atascado());
    EXPECT_FALSE(alAbrir ? salida->abrePausada(renderizador) : salida->reanuda());
    EXPECT_EQ(control->creados, 1);

    // The server answers at last; the device plays while the worker is about to close it.
    control->cierre.cierra();
    control->apertura.abre();
    control->reanudacion.abre();
    ASSERT_TRUE(esperaQue([&] {
      const std::lock_guard lock(control->mutex);
      return control->renderizador != nullptr;
    }));
    control->toca();
    control->cierre.abre();
    ASSERT_TRUE(obreroLibre());
    EXPECT_EQ(control->cerrados, 1);
    EXPECT_EQ(control->destruidos, 1);
    EXPECT_EQ(renderizador.llamadas, 0);

    ASSERT_TRUE(alAbrir ? salida->abrePausada(renderizador) : true);
    ASSERT_TRUE(salida->reanuda());
    EXPECT_EQ(control->creados, 2);
    control->toca();
    EXPECT_EQ(renderizador.llamadas, 1);
    EXPECT_NE(salida->diagnostico().back().etiqueta, Etiqueta::SinRespuesta);
  }
}

// A close that never returns holds nobody, neither the caller nor the end of the device's
// owner; the renderer is free at once. A later opening waits behind it no longer than its time.
TEST_F(SalidaVigilada, ACloseThatNeverReturnsHoldsNobody) {
  auto salida = nueva();
  ASSERT_TRUE(salida->abrePausada(renderizador));
  ASSERT_TRUE(salida->reanuda());
  control->cierre.cierra();
  salida.reset();  // closes
  EXPECT_EQ(control->cerrados, 0);
  control->toca();
  EXPECT_EQ(renderizador.llamadas, 0);
  EXPECT_FALSE(ObreroAudio::Libre());

  salida = nueva();
  EXPECT_FALSE(salida->abrePausada(renderizador));
  EXPECT_EQ(motivo(*salida), "the sound server did not answer within 1 seconds");
  control->cierre.abre();
  ASSERT_TRUE(obreroLibre());
  EXPECT_EQ(control->cerrados, 1);
  EXPECT_TRUE(salida->abrePausada(renderizador));
}

// A close that waited its time behind an earlier call, still slow but within its own time, runs
// all the same once its turn comes: the device beneath is closed, not merely dropped.
TEST_F(SalidaVigilada, ACloseGivenUpOnBeforeItsTurnStillClosesTheDevice) {
  auto salida = nueva();
  ASSERT_TRUE(salida->abrePausada(renderizador));
  ASSERT_TRUE(salida->reanuda());
  prueba::Compuerta lenta;
  lenta.cierra();
  ObreroAudio::Cierra([&lenta] { lenta.pasa(); }, std::chrono::hours(1), ObreroAudio::Espera::Ninguna);
  salida->cierra();
  const int cerradosMientras = control->cerrados;
  lenta.abre();
  EXPECT_EQ(cerradosMientras, 0);
  control->toca();
  EXPECT_EQ(renderizador.llamadas, 0);
  ASSERT_TRUE(obreroLibre());
  EXPECT_EQ(control->cerrados, 1);
  EXPECT_EQ(control->destruidos, 1);
}

// A device that stops playing while it should, because it no longer asks for sound or because
// the system took it away, is found lost once and let go; one that rests is not. Meanwhile work
// is done on the caller's thread, and the next wake opens a new device, which plays.
TEST_F(SalidaVigilada, ADeviceThatStopsPlayingIsLetGoAndTheNextWakeOpensANewOne) {
  for (const bool quitado : {false, true}) {
    SCOPED_TRACE(quitado ? "taken away" : "silent");
    control = std::make_shared<Control>();
    renderizador.llamadas = 0;
    auto salida = nueva();
    ASSERT_TRUE(salida->abrePausada(renderizador));
    std::this_thread::sleep_for(2 * kPlazos.silencio);
    EXPECT_FALSE(salida->perdida());  // paused: it asks for nothing

    ASSERT_TRUE(salida->reanuda());
    control->toca();
    EXPECT_FALSE(salida->perdida());
    if (quitado) {
      control->quitado = true;
      EXPECT_TRUE(salida->perdida());
    } else {
      EXPECT_TRUE(esperaQue([&] { return salida->perdida(); }));
    }
    control->quitado = false;
    EXPECT_FALSE(salida->perdida());  // told once
    EXPECT_TRUE(salida->abierta());
    EXPECT_TRUE(salida->cerradaEnReposo());
    EXPECT_FALSE(salida->enMarcha());
    control->toca();
    EXPECT_EQ(renderizador.llamadas, 1);
    bool hecho = false;
    EXPECT_TRUE(salida->enPausa([&] { hecho = true; }));
    EXPECT_TRUE(hecho);

    ASSERT_TRUE(salida->reanuda());
    EXPECT_EQ(control->creados, 2);
    EXPECT_TRUE(salida->enMarcha());
    control->toca();
    EXPECT_EQ(renderizador.llamadas, 2);
    EXPECT_TRUE(obreroLibre());
    EXPECT_EQ(control->destruidos, 1);  // the lost one, closed on the worker
  }
}

}  // namespace

// A sound server may leave a stream it just took unasked for about two seconds (PulseAudio's
// null sink does); with the program's own limits that is no lost device, so no song stops.
TEST_F(SalidaVigilada, AServerThatIsSlowToAskIsNotALostDevice) {
  SalidaAudioVigilada salida([c = control] { return std::make_unique<SalidaFalsa>(c); });
  ASSERT_TRUE(salida.abre(renderizador));
  control->toca();
  std::this_thread::sleep_for(2s);
  EXPECT_FALSE(salida.perdida());
  control->toca();
  EXPECT_FALSE(salida.perdida());
  EXPECT_TRUE(salida.enMarcha());
  salida.cierra();
}
