#pragma once
// Lets a refresh through at most once per interval: the first call, then the first call once
// the interval has passed since the last one let through. Long work on the user-interface
// thread uses it so that showing its progress does not cost more than the work.

#include <QElapsedTimer>

class Ritmo {
 public:
  explicit Ritmo(qint64 intervaloMs) : intervaloMs_(intervaloMs) {}
  bool Toca() {
    if (reloj_.isValid() && reloj_.elapsed() < intervaloMs_) return false;
    reloj_.start();
    return true;
  }

 private:
  qint64 intervaloMs_;
  QElapsedTimer reloj_;
};
