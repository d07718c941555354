#pragma once
// A gate a fake's call waits at while the test holds it shut: a call that never returns until
// the test lets it.

#include <condition_variable>
#include <mutex>

namespace prueba {

class Compuerta {
 public:
  void cierra() {
    const std::lock_guard lock(mutex_);
    cerrada_ = true;
  }
  void abre() {
    {
      const std::lock_guard lock(mutex_);
      cerrada_ = false;
    }
    cambio_.notify_all();
  }
  // Waits while shut.
  void pasa() {
    std::unique_lock lock(mutex_);
    cambio_.wait(lock, [this] { return !cerrada_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cambio_;
  bool cerrada_ = false;
};

}  // namespace prueba
