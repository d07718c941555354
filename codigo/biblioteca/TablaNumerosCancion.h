#pragma once
// Song numbers 1..65534 and the installed song that holds each, rebuilt from the index at every
// start and kept up to date as songs come and go. Numbers are handed out lowest-free-first.

#include <map>
#include <vector>

class TArchivoInst;

class TablaNumerosCancion {
 public:
  static constexpr int NumeroMaximo = 65534;

  TablaNumerosCancion();

  void Limpia();
  // The lowest free number, now held by the entry; 0 when every number is in use.
  int AsignaNumeroLibre(TArchivoInst* entrada);
  // Whether a number is free, without taking it.
  bool HayNumeroLibre();
  // The table shows the entry under the number, whatever it showed before. A number outside
  // 1..65534 counts as no number: false, nothing changes.
  bool RegistraNumero(int numero, TArchivoInst* entrada);
  // Frees the number only as far as it belongs to this entry. When a damaged index gave the
  // same number to several entries, the slot passes to another holder instead of becoming
  // free, so a number is never handed out while an entry still holds it.
  void LiberaNumero(int numero, const TArchivoInst* entrada);
  TArchivoInst* DameCancion(int numero) const;

 private:
  static bool EnRango(int numero) { return numero >= 1 && numero <= NumeroMaximo; }

  std::vector<TArchivoInst*> ranuras_;
  // Entries that hold a number the table shows for another entry (damaged indexes only).
  std::map<int, std::vector<TArchivoInst*>> repetidos_;
  int menorPosibleLibre_ = 1;
};
