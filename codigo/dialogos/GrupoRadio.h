#pragma once
// A radio group: a framed caption over a column (or columns) of exclusive choices, read and set
// by the index of the chosen item, as the library dialogs use them. Each button's objectName is
// the group's name followed by "_" and its index.

#include <QGroupBox>

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QRadioButton;

class TGrupoRadio : public QGroupBox {
 public:
  TGrupoRadio(const QString& nombre, int elementos, int columnas, QWidget* padre);

  int ItemIndex() const;
  // Choosing an item, by code or by the user, runs AlCambiar.
  void PonItemIndex(int indice);
  void PonTextos(const std::string& titulo, const std::vector<std::string>& elementos);
  QRadioButton* Boton(int indice) const;

  std::function<void()> AlCambiar;

 private:
  QButtonGroup* grupo_;
  std::vector<QRadioButton*> botones_;
};
