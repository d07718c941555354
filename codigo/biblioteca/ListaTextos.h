#pragma once
// A list of texts, each with the object it stands for: what the library fills for the user
// interface (titles of a letter, search rows, classification names) and for the HTML list.
// A sorted list orders its texts without regard to case and does not add a text equal to
// one it already holds.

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

template <class T>
class ListaTextos {
 public:
  explicit ListaTextos(bool ordenada = false) : ordenada_(ordenada) {}

  bool Ordenada() const { return ordenada_; }
  void PonOrdenada(bool ordenada) {
    ordenada_ = ordenada;
    if (ordenada_) {
      std::stable_sort(elementos_.begin(), elementos_.end(), Menor);
      elementos_.erase(std::unique(elementos_.begin(), elementos_.end(), Igual), elementos_.end());
    }
  }

  void Limpia() { elementos_.clear(); }
  // False when a sorted list already holds an equal text.
  bool Anade(std::string texto, T* objeto) {
    if (!ordenada_) {
      elementos_.push_back({std::move(texto), objeto});
      return true;
    }
    const auto it = std::lower_bound(
        elementos_.begin(), elementos_.end(), texto,
        [](const ElementoLista<T>& e, const std::string& t) {
          return plataforma::ComparaTextoSinCaso(e.Texto, t) < 0;
        });
    if (it != elementos_.end() && plataforma::IgualSinCaso(it->Texto, texto)) return false;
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
  std::vector<ElementoLista<T>> elementos_;
};
