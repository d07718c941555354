#pragma once
// The language chooser: a modal dialog with the flags of the eight interface languages. It
// only answers a language code; the caller makes it current. While it is open its own
// captions follow the language selected in it, and each language's name shows in that
// language itself.

#include <QDialog>
#include <array>
#include <string>
#include <string_view>

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class TGestorIdiomas;

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* padre = nullptr);

  // Shows the dialog modally starting at the manager's current code; answers the selected
  // code when confirmed, else the current code unchanged.
  std::string EligeIdioma(TGestorIdiomas& gestor);

  // The dialog's captions in the language of the code, and the selected flag when the code
  // is exactly one of the eight (otherwise the selected box keeps what it showed).
  void MuestraSeleccion(std::string_view codigo);

  const std::string& CodigoSeleccionado() const noexcept { return seleccionado_; }

  void LESpClick() { Selecciona("ES"); }
  void LENpClick() { Selecciona("EN"); }
  void LNLpClick() { Selecciona("NL"); }
  void LFRpClick() { Selecciona("FR"); }
  void LITpClick() { Selecciona("IT"); }
  void LDEpClick() { Selecciona("DE"); }
  void LPTpClick() { Selecciona("PT"); }
  void LHUpClick() { Selecciona("HU"); }

 private:
  struct Opcion {
    QToolButton* bandera = nullptr;
    QLabel* nombre = nullptr;
  };

  void CreaControles();
  void Selecciona(std::string_view codigo);

  std::string seleccionado_;
  TGestorIdiomas* gestor_ = nullptr;  // borrowed for one run of EligeIdioma

  QGroupBox* GroupBox1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  std::array<Opcion, 8> opciones_{};  // in the order of kCodigosIdioma
  QLabel* LSELp = nullptr;
  QLabel* LSEL = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
};
