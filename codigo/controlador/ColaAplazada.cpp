/*
 * Holds deferred work until the controller is free, then runs it from the event loop. Each play
 * start, batch, or handling of a play start's end holds a Tramo, which counts the span. Ending the
 * span calls Programa, and Programa arms a zero-delay single-shot timer. The timer's
 * EjecutaSiguiente runs one piece and then asks Programa again for the next.
 */
#include "ColaAplazada.h"

#include <algorithm>
#include <exception>
#include <utility>

ColaAplazada::ColaAplazada(std::function<void(const TrabajoAplazado&)> ejecuta,
                           std::function<void(AlTerminarInicio)> terminaInicio,
                           std::function<void(const std::string&)> muestraFallo)
    : ejecuta_(std::move(ejecuta)), terminaInicio_(std::move(terminaInicio)), muestraFallo_(std::move(muestraFallo)) {
  temporizador_.setSingleShot(true);
  // A zero-delay start fires only once control is back in the event loop, so a piece never runs
  // inside the call that queued it.
  QObject::connect(&temporizador_, &QTimer::timeout, &temporizador_, [this] { EjecutaSiguiente(); });
}

ColaAplazada::Tramo::Tramo(ColaAplazada& cola, int& cuenta) : cola_(cola), cuenta_(cuenta) { ++cuenta_; }

// Each busy spell ends here, so the queue asks again to run whatever waited meanwhile.
ColaAplazada::Tramo::~Tramo() {
  --cuenta_;
  cola_.Programa();
}

void ColaAplazada::PideAlTerminarInicio(AlTerminarInicio que) {
  // The enum is ordered from weakest to strongest, so a Detener followed by a Finalizar leaves
  // Finalizar.
  alTerminarInicio_ = std::max(alTerminarInicio_, que);
}

void ColaAplazada::TerminaInicioPlay() {
  // A play start inside another still holds the count, and the outermost one's end does the work.
  if (iniciosPlay_ > 0) return;
  // The request is cleared before it runs, so it is done once.
  const AlTerminarInicio que = std::exchange(alTerminarInicio_, AlTerminarInicio::Nada);
  if (que == AlTerminarInicio::Nada || cerrada_) return;
  // A stop may show a box (a take that could not be saved): nothing queued runs inside it.
  const Tramo fin(*this, terminandoInicio_);
  try {
    terminaInicio_(que);
  } catch (const std::exception& e) {
    // The Tramo still counts here, so this queues without starting; its destructor then schedules
    // the failure box.
    Aplaza(TrabajoAplazado::FalloDe(e.what()));
  }
}

void ColaAplazada::Aplaza(TrabajoAplazado trabajo) {
  // The comparison covers every field, so only an identical request is dropped.
  if (cerrada_ || std::find(pendientes_.begin(), pendientes_.end(), trabajo) != pendientes_.end()) return;
  pendientes_.push_back(std::move(trabajo));
  Programa();
}

void ColaAplazada::Cierra() {
  cerrada_ = true;
  pendientes_.clear();
  temporizador_.stop();
}

void ColaAplazada::Programa() {
  // From the event loop: once whatever asked has returned.
  if (!cerrada_ && !pendientes_.empty() && !Ocupada()) temporizador_.start(0);
}

void ColaAplazada::EjecutaSiguiente() {
  if (cerrada_ || pendientes_.empty() || Ocupada()) return;
  // The checks are repeated because the state may have changed between scheduling and the timer
  // firing.
  const TrabajoAplazado trabajo = std::move(pendientes_.front());
  pendientes_.pop_front();
  {
    // Its boxes let events run: the next piece waits until this one has returned.
    ejecutando_ = true;
    struct Fin {
      bool& ejecutando;
      ~Fin() { ejecutando = false; }
    } fin{ejecutando_};
    try {
      if (trabajo.tipo == TrabajoAplazado::Tipo::Fallo) muestraFallo_(trabajo.texto);
      else ejecuta_(trabajo);
    } catch (const std::exception& e) {
      if (!cerrada_) muestraFallo_(e.what());
    }
  }
  // The next piece waits for this one to return, including the events its boxes let run.
  Programa();
}
