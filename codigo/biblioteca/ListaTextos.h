#pragma once
// A list of texts, each with the object it stands for: what the library fills for the user
// interface (titles of a letter, search rows, classification names) and for the HTML list.
// A sorted list orders its texts without regard to case and, unless made to keep them, does not
// add a text equal to one it already holds; kept equal texts stay in the order they came.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "Texto.h"

template <class T>
struct ElementoLista {
  std::string Texto;
  T* Objeto = nullptr;
};

enum class TextosIguales { SeDescartan, SeConservan };

template <class T>
class ListaTextos {
 public:
  explicit ListaTextos(bool ordenada = false, TextosIguales iguales = TextosIguales::SeDescartan)
      : ordenada_(ordenada), conservaIguales_(iguales == TextosIguales::SeConservan) {}

  bool Ordenada() const { return ordenada_; }
  void PonOrdenada(bool ordenada) {
    ordenada_ = ordenada;
    if (ordenada_) {
      std::stable_sort(elementos_.begin(), elementos_.end(), Menor);
      if (!conservaIguales_)
        elementos_.erase(std::unique(elementos_.begin(), elementos_.end(), Igual), elementos_.end());
    }
  }

  void Limpia() { elementos_.clear(); }
  // False when a sorted list that does not keep equal texts already holds one.
  bool Anade(std::string texto, T* objeto) {
    if (!ordenada_) {
      elementos_.push_back({std::move(texto), objeto});
      return true;
    }
    const auto menor = [](const ElementoLista<T>& e, const std::string& t) {
      return plataforma::ComparaTextoSinCaso(e.Texto, t) < 0;
    };
    const auto mayor = [](const std::string& t, const ElementoLista<T>& e) {
      return plataforma::ComparaTextoSinCaso(t, e.Texto) < 0;
    };
    const auto it = conservaIguales_ ? std::upper_bound(elementos_.begin(), elementos_.end(), texto, mayor)
                                     : std::lower_bound(elementos_.begin(), elementos_.end(), texto, menor);
    if (!conservaIguales_ && it != elementos_.end() && plataforma::IgualSinCaso(it->Texto, texto)) return false;
    elementos_.insert(it, {std::move(texto), objeto});
    return true;
  }

  std::size_t Cuenta() const { return elementos_.size(); }
  const ElementoLista<T>& operator[](std::size_t i) const { return elementos_[i]; }
  const std::vector<ElementoLista<T>>& Elementos() const { return elementos_; }

 private:
  static bool Menor(const ElementoLista<T>& a, const ElementoLista<T>& b) {
    return plataforma::ComparaTextoSinCaso(a.Texto, b.Texto) < 0;
  }
  static bool Igual(const ElementoLista<T>& a, const ElementoLista<T>& b) {
    return plataforma::IgualSinCaso(a.Texto, b.Texto);
  }

  bool ordenada_;
  bool conservaIguales_;
  std::vector<ElementoLista<T>> elementos_;
};
