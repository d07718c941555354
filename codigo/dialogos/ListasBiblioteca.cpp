/*
 * Fills the classification combo and maps its items, or a song number, back to live library
 * objects. RellenaComboClasificaciones reads the display names and folder names from the
 * repository. It sorts them by the language's text order and stores the folder name as each item's
 * data. The lookups scan the repository afresh each time, so they return nothing for what has
 * since gone.
 */
#include "ListasBiblioteca.h"

#include <QComboBox>

#include <algorithm>
#include <utility>
#include <vector>

#include "TRepositorio.h"
#include "Texto.h"
#include "qt/OrdenTextos.h"

void RellenaComboClasificaciones(QComboBox& combo, const TRepositorio& repositorio, std::string_view idioma) {
  ListaTextos<TClasificacion> lista;
  repositorio.RellenaClasificaciones(lista);
  std::vector<std::pair<std::string, std::string>> elementos;
  for (const auto& e : lista.Elementos()) elementos.emplace_back(e.Texto, e.Objeto->Nombre);
  const plataforma::OrdenTextos orden(idioma);
  // The stable sort keeps the repository's order among equal display names.
  std::stable_sort(elementos.begin(), elementos.end(),
                   [&orden](const auto& a, const auto& b) { return orden(a.first, b.first); });
  combo.clear();
  for (const auto& [visible, nombre] : elementos)
    combo.addItem(QString::fromStdString(visible), QString::fromStdString(nombre));
}

TClasificacion* ClasificacionElegida(const QComboBox& combo, const TRepositorio& repositorio) {
  const QVariant dato = combo.currentData();
  // No current item, or an item without data, gives null.
  if (combo.currentIndex() < 0 || !dato.isValid()) return nullptr;
  return ClasificacionDeNombre(repositorio, dato.toString().toStdString());
}

TClasificacion* ClasificacionDeNombre(const TRepositorio& repositorio, const std::string& nombre) {
  // Linear search; the first classification with that folder name wins.
  for (const auto& c : repositorio.Clasificaciones)
    if (c->Nombre == nombre) return c.get();
  return nullptr;
}

const TArchivoInst* CancionDeNumero(const TRepositorio& repositorio, int numero) {
  // Numbers of zero or below never match. Otherwise the first song found with the number, across
  // all classifications, is returned.
  if (numero <= 0) return nullptr;
  for (const auto& c : repositorio.Clasificaciones)
    for (const auto& a : c->Archivos)
      if (a->Numero == numero) return a.get();
  return nullptr;
}
