#pragma once
// The search window: the songs of one classification, or of all, whose display name holds a
// text, without regard to case; a double click goes to the song found and plays it. Not modal
// and always on top, so the main window stays usable between searches. Rows keep the song's
// number and name, never the library's entry, so a song deleted meanwhile is never touched.

#include <QDialog>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;
class TGestorIdiomas;
class TRepositorio;

class TfrmBusqueda final : public QDialog {
 public:
  // The controller's operations a double click runs: go to the song with this number (and load
  // it unless a song plays), then play.
  using SeleccionaNumero = std::function<void(int numero)>;
  using PlayCancion = std::function<void()>;

  TfrmBusqueda(const TGestorIdiomas& idiomas, const TRepositorio& repositorio,
               SeleccionaNumero selecciona, PlayCancion play, QWidget* padre = nullptr);

  // Also refills the classifications: the controller calls it after a regeneration.
  void AplicaIdioma(const std::string& codigo);
  // Shows the window without waiting.
  void Muestra();

  void Button1Click();
  void lbResultadoDblClick();

 private:
  const TGestorIdiomas& idiomas_;
  const TRepositorio& repositorio_;
  SeleccionaNumero selecciona_;
  PlayCancion play_;
  bool colocada_ = false;

  QWidget* Panel1;
  QLabel* lblClasificacion;
  QComboBox* cboClasifica;
  QLabel* lblBuscar;
  QLineEdit* txtCadenaBuscar;
  QPushButton* Button1;
  QListWidget* lbResultado;
};
