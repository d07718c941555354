/*
 * Builds a group box holding a grid of radio buttons joined in one exclusive QButtonGroup, each
 * registered with its index as its id. Reading the choice asks the group for the checked id, and
 * setting it checks the button at that index. Either a user click or a call to PonItemIndex
 * reaches AlCambiar through the group's toggle signal.
 */
#include "GrupoRadio.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TGrupoRadio::TGrupoRadio(const QString& nombre, int elementos, int columnas, QWidget* padre)
    : QGroupBox(padre), grupo_(new QButtonGroup(this)) {
  setObjectName(nombre);
  auto* capa = new QGridLayout(this);
  // Rows are rounded up and items fill column by column: 5 items in 2 columns give 3 rows, so item
  // 3 sits at row 0, column 1.
  const int filas = (elementos + columnas - 1) / columnas;
  for (int i = 0; i < elementos; ++i) {
    auto* boton = new QRadioButton(this);
    boton->setObjectName(nombre + QLatin1Char('_') + QString::number(i));
    // The id is the index, so checkedId returns the index, or -1 while nothing is checked.
    grupo_->addButton(boton, i);
    capa->addWidget(boton, i % filas, i / filas);
    botones_.push_back(boton);
  }
  // idToggled fires for the button turned off as well as the one turned on; reacting only to the
  // checked one runs AlCambiar once per change.
  connect(grupo_, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
    if (marcado && AlCambiar) AlCambiar();
  });
}

int TGrupoRadio::ItemIndex() const { return grupo_->checkedId(); }

void TGrupoRadio::PonItemIndex(int indice) {
  // An index out of range is ignored and the current choice stays. Checking a button that is
  // already checked emits nothing.
  if (indice >= 0 && indice < static_cast<int>(botones_.size())) botones_[static_cast<std::size_t>(indice)]->setChecked(true);
}

void TGrupoRadio::PonTextos(const std::string& titulo, const std::vector<std::string>& elementos) {
  setTitle(QString::fromStdString(titulo));
  // Surplus texts are ignored, and buttons without a text keep their old caption.
  for (std::size_t i = 0; i < elementos.size() && i < botones_.size(); ++i)
    botones_[i]->setText(QString::fromStdString(elementos[i]));
}

QRadioButton* TGrupoRadio::Boton(int indice) const {
  return indice >= 0 && indice < static_cast<int>(botones_.size()) ? botones_[static_cast<std::size_t>(indice)]
                                                                   : nullptr;
}
