/*
 * Keeps one slot per song number, indexed by the number itself, plus a list of extra holders for
 * numbers that several entries share, and a hint below which every number is known to be taken.
 * Assignment scans upward from the hint. Registering and freeing keep the extra holders
 * consistent, so a slot empties only when its last holder frees it, and freeing lowers the hint.
 */
#include "TablaNumerosCancion.h"

#include <algorithm>

// Slot 0 is never used, so the vector has NumeroMaximo + 1 entries and a number indexes it
// directly.
TablaNumerosCancion::TablaNumerosCancion() : ranuras_(NumeroMaximo + 1, nullptr) {}

void TablaNumerosCancion::Limpia() {
  std::fill(ranuras_.begin(), ranuras_.end(), nullptr);
  repetidos_.clear();
  menorPosibleLibre_ = 1;
}

int TablaNumerosCancion::AsignaNumeroLibre(TArchivoInst* entrada) {
  for (int n = menorPosibleLibre_; n <= NumeroMaximo; ++n) {
    if (ranuras_[n] == nullptr) {
      ranuras_[n] = entrada;
      menorPosibleLibre_ = n + 1;
      return n;
    }
  }
  // With every number taken, the hint is moved past the end so later calls skip the scan at once.
  menorPosibleLibre_ = NumeroMaximo + 1;
  return 0;
}

bool TablaNumerosCancion::HayNumeroLibre() {
  // The hint only ever moves past numbers in use, so the next assignment starts there too.
  while (menorPosibleLibre_ <= NumeroMaximo && ranuras_[menorPosibleLibre_] != nullptr) ++menorPosibleLibre_;
  return menorPosibleLibre_ <= NumeroMaximo;
}

bool TablaNumerosCancion::RegistraNumero(int numero, TArchivoInst* entrada) {
  if (!EnRango(numero)) return false;
  TArchivoInst*& ranura = ranuras_[numero];
  // The entry shown so far is kept once as an extra holder rather than lost; the new entry is then
  // dropped from that list, since it now holds the slot itself.
  if (ranura != nullptr && ranura != entrada) {
    auto& otros = repetidos_[numero];
    if (std::find(otros.begin(), otros.end(), ranura) == otros.end()) otros.push_back(ranura);
  }
  if (auto it = repetidos_.find(numero); it != repetidos_.end()) {
    std::erase(it->second, entrada);
    if (it->second.empty()) repetidos_.erase(it);
  }
  ranura = entrada;
  return true;
}

void TablaNumerosCancion::LiberaNumero(int numero, const TArchivoInst* entrada) {
  if (!EnRango(numero)) return;
  auto it = repetidos_.find(numero);
  if (ranuras_[numero] == entrada) {
    if (it != repetidos_.end()) {
      // A shared number passes to the most recently kept extra holder instead of becoming free.
      ranuras_[numero] = it->second.back();
      it->second.pop_back();
      if (it->second.empty()) repetidos_.erase(it);
    } else {
      ranuras_[numero] = nullptr;
      menorPosibleLibre_ = std::min(menorPosibleLibre_, numero);
    }
  } else if (it != repetidos_.end()) {
    std::erase(it->second, entrada);
    if (it->second.empty()) repetidos_.erase(it);
  }
}

TArchivoInst* TablaNumerosCancion::DameCancion(int numero) const {
  return EnRango(numero) ? ranuras_[numero] : nullptr;
}
