#pragma once
// The diagnostics window of the MIDI port dialog: what the engine reports about its ports,
// the synthesizer and its SoundFont, and the audio driver, as plain lines the user can select and
// copy into a question or a fault report. The wording is the user's language; the values stay as
// the back-ends found them.

#include <QDialog>

#include <string>
#include <vector>

#include "sonido/LineaDiagnostico.h"

class QPlainTextEdit;
class QPushButton;
class TGestorIdiomas;

class TfrmDiagnosticos final : public QDialog {
 public:
  TfrmDiagnosticos(const TGestorIdiomas& idiomas, QWidget* padre = nullptr);

  // Shows these lines (the window stays open beside its owner); no lines says that no engine
  // is running.
  void Muestra(const std::vector<plataforma::LineaDiagnostico>& lineas);
  std::string Texto() const;

 private:
  const TGestorIdiomas& idiomas_;
  QPlainTextEdit* memoDiagnostico;
  QPushButton* btnCerrar;
};
