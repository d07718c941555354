#pragma once
// One track of a song: its syllables (what the lyrics display shows, in order) and every other
// meta event (track name, "@" tags, tempo, markers, ...). Channel messages are not kept.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TEvento.h"

class TPista {
 public:
  TPista(int numero, int division);

  // Files the event as a syllable (a lyric, or a text that is not an "@" tag) or as another event.
  void AnadeEvento(std::unique_ptr<TEvento> evento);
  // Counts every syllable's breaks and applies the spacing rule, once.
  void Finaliza();
  // One spacing convention for all songs: words end with a blank, "-" joins syllables.
  void NormalizaSilabas();

  TEvento* DameSilaba(std::size_t i);
  const TEvento* DameSilaba(std::size_t i) const;
  // The track name, or none.
  std::optional<std::string> DameNombre() const;
  // Leaves one track name: the given one.
  void CambiaNombre(std::string_view nombre);
  // Adds a track name only when the track has none.
  void AnadeNombre(std::string_view nombre);
  // The n-th "@<letra>" tag event (from 0), or none; its visible text is the whole tag.
  TEvento* DameEtiqueta(char letra, int n);
  const TEvento* DameEtiqueta(char letra, int n) const;
  // The name marks the track as the one that holds the words.
  bool EsPistaLetra() const;

  int Numero;
  int Division;
  std::vector<std::unique_ptr<TEvento>> Eventos;
  std::vector<std::unique_ptr<TEvento>> Silabas;
  bool Finalizada = false;
};
