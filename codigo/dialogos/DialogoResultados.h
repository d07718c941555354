#pragma once
// The results window of one installation batch: one line per song file handed to the library
// and the closing lines, read by the user once the whole batch is done. A sizeable tool window
// with no buttons; the user closes it with its close box.

#include <QDialog>

#include <string>
#include <vector>

class QPlainTextEdit;

class TDialogoResultados : public QDialog {
 public:
  explicit TDialogoResultados(QWidget* dueno = nullptr);

  void PonTitulo(const std::string& titulo);
  // A line longer than any real one is shown cut, with a mark at its end.
  void AnadeLinea(const std::string& linea);
  // The lines as shown.
  const std::vector<std::string>& Lineas() const { return lineas_; }
  // Shows the window centred on the screen and waits until the user closes it.
  void Muestra();

  QPlainTextEdit* Memo() const { return Memo_; }

 private:
  QPlainTextEdit* Memo_;
  std::vector<std::string> lineas_;
};
