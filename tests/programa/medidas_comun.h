#pragma once
// How much room a control's caption needs: a caption wider than its control is cut at an edge.

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

namespace medidas_prueba {

// 0 for controls without a caption of their own, or whose picture stands for it.
inline int AnchoNecesario(QWidget* control) {
  const QFontMetrics medidas(control->font());
  if (auto* etiqueta = qobject_cast<QLabel*>(control)) {
    if (etiqueta->text().isEmpty() || etiqueta->wordWrap()) return 0;
    int ancho = 0;
    for (const QString& linea : etiqueta->text().split(QLatin1Char('\n')))
      ancho = std::max(ancho, medidas.horizontalAdvance(linea));
    return ancho;
  }
  if (auto* casilla = qobject_cast<QCheckBox*>(control)) return casilla->sizeHint().width();
  if (auto* boton = qobject_cast<QAbstractButton*>(control)) {
    if (boton->text().isEmpty() || !boton->icon().isNull()) return 0;
    return medidas.horizontalAdvance(boton->text()) + 4;
  }
  return 0;
}

}  // namespace medidas_prueba
