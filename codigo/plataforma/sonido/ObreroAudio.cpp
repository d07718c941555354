#include "ObreroAudio.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace plataforma {

namespace {

using Reloj = ObreroAudio::Reloj;

struct Encargo {
  std::function<void()> tarea;
  std::function<void()> limpieza;
  Reloj::time_point plazo;  // past it, the errand is stuck
  bool abandonado = false;  // whoever waited for it has gone on
  bool cierre = false;      // runs in its turn even when given up on
  bool hecho = false;
};

// One for the process, as the sound library's own state is. Each worker thread holds it too,
// so a thread still stuck in a call at the program's end never finds it gone.
struct Turnos {
  std::mutex mutex;
  std::condition_variable cambio;  // an errand ended
  std::deque<std::shared_ptr<Encargo>> cola;
  std::shared_ptr<Encargo> enCurso;
  bool trabajando = false;  // a thread takes the errands
};

std::shared_ptr<Turnos> turnos() {
  static const auto t = std::make_shared<Turnos>();
  return t;
}

// Some errand waiting or running has outlived its time.
bool atascado(const Turnos& t, Reloj::time_point ahora) {
  if (t.enCurso && t.enCurso->plazo < ahora) return true;
  for (const auto& e : t.cola)
    if (e->plazo < ahora) return true;
  return false;
}

void corre(const std::function<void()>& f) noexcept {
  if (!f) return;
  try {
    f();
  } catch (...) {
    // A call of the sound library does not throw; a cleanup that did has nothing to tell.
  }
}

void trabaja(std::shared_ptr<Turnos> t) {
  std::unique_lock lock(t->mutex);
  while (!t->cola.empty()) {
    auto e = std::move(t->cola.front());
    t->cola.pop_front();
    t->enCurso = e;
    // An opening given up on before its turn: nobody wants it now.
    const bool salta = e->abandonado && !e->cierre;
    lock.unlock();
    if (!salta) corre(e->tarea);
    lock.lock();
    e->hecho = true;
    const bool limpia = e->abandonado;
    lock.unlock();
    t->cambio.notify_all();
    if (limpia) corre(e->limpieza);
    // What the errand holds (a device, say) goes here, before the next one's turn.
    e->tarea = nullptr;
    e->limpieza = nullptr;
    lock.lock();
    t->enCurso.reset();
    t->cambio.notify_all();
  }
  t->trabajando = false;
}

// Held: the thread started here waits for the lock, so it finds the errand.
void pone(const std::shared_ptr<Turnos>& t, std::shared_ptr<Encargo> e) {
  if (!t->trabajando) {
    std::thread(trabaja, t).detach();
    t->trabajando = true;
  }
  t->cola.push_back(std::move(e));
}

}  // namespace

ObreroAudio::Resultado ObreroAudio::Ejecuta(std::function<void()> tarea, std::function<void()> limpieza,
                                            Reloj::time_point hasta) {
  const auto t = turnos();
  std::unique_lock lock(t->mutex);
  if (atascado(*t, Reloj::now())) return Resultado::Atascado;
  auto e = std::make_shared<Encargo>();
  e->tarea = std::move(tarea);
  e->limpieza = std::move(limpieza);
  e->plazo = hasta;
  pone(t, e);
  if (t->cambio.wait_until(lock, hasta, [&] { return e->hecho; })) return Resultado::Hecho;
  e->abandonado = true;
  return Resultado::SinRespuesta;
}

ObreroAudio::Resultado ObreroAudio::Cierra(std::function<void()> cierre, Reloj::duration plazo, Espera espera) {
  const auto t = turnos();
  std::unique_lock lock(t->mutex);
  const auto ahora = Reloj::now();
  const bool detras = atascado(*t, ahora);  // behind a call that does not end: nobody waits
  auto e = std::make_shared<Encargo>();
  e->tarea = std::move(cierre);
  e->plazo = ahora + plazo;
  e->cierre = true;
  pone(t, e);
  if (detras) return Resultado::Atascado;
  if (espera == Espera::Plazo && t->cambio.wait_until(lock, e->plazo, [&] { return e->hecho; }))
    return Resultado::Hecho;
  e->abandonado = true;
  return Resultado::SinRespuesta;
}

bool ObreroAudio::Atascado() {
  const auto t = turnos();
  const std::lock_guard lock(t->mutex);
  return atascado(*t, Reloj::now());
}

bool ObreroAudio::Libre() {
  const auto t = turnos();
  const std::lock_guard lock(t->mutex);
  return t->cola.empty() && !t->enCurso;
}

bool ObreroAudio::EsperaLibre(Reloj::time_point hasta) {
  const auto t = turnos();
  std::unique_lock lock(t->mutex);
  return t->cambio.wait_until(lock, hasta, [&] { return t->cola.empty() && !t->enCurso; });
}

}  // namespace plataforma
