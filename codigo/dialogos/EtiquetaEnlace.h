#pragma once
// A link label: underlined navy text with a hand cursor; a left click runs the given action, as
// Enter or Space do when it has the keyboard focus, which the style's focus mark shows. The
// about box and the MIDI port dialog open their addresses through it.

#include <QLabel>

#include <functional>

class EtiquetaEnlace final : public QLabel {
 public:
  explicit EtiquetaEnlace(QWidget* padre = nullptr);

  void PonAccion(std::function<void()> accion) { accion_ = std::move(accion); }
  // What a click does, also for tests and keyboard users.
  void Pulsa();

 protected:
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;

 private:
  std::function<void()> accion_;
};
