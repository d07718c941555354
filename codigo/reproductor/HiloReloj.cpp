#include "HiloReloj.h"

#include "ConductorInterpretacion.h"

namespace reproductor {

HiloReloj::HiloReloj(ConductorInterpretacion& conductor)
    : hilo_([&conductor](std::stop_token parada) { bucle(parada, conductor); }) {}

HiloReloj::~HiloReloj() {
  hilo_.request_stop();
  if (hilo_.joinable()) hilo_.join();
}

void HiloReloj::bucle(std::stop_token parada, ConductorInterpretacion& conductor) noexcept {
  using reloj = std::chrono::steady_clock;
  auto contado = reloj::now();  // the instant up to which time was handed over
  auto plazo = contado;
  auto periodo = kPeriodo;
  while (!parada.stop_requested()) {
    plazo += periodo;
    std::this_thread::sleep_until(plazo);
    const auto ahora = reloj::now();
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(ahora - contado);
    contado += us;
    conductor.avanzaUs(us.count());
    periodo = conductor.estado().reproduciendo ? kPeriodo : kPeriodoEnReposo;
    // After a long stall (a suspended machine) the deadlines restart from now.
    if (ahora - plazo > std::chrono::milliseconds(100)) plazo = ahora;
  }
  conductor.avanzaUs(0);  // commands sent while stopping are applied, stop included
}

}  // namespace reproductor
