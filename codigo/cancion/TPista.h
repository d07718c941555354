#pragma once
// One track of a song: its syllables (what the lyrics display shows, in order) and every other
// meta event (track name, "@" tags, tempo, markers, ...). Channel messages are not kept.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TEvento.h"

// Ends one event of a track. Every event lives in its track's own store: it is destroyed, its
// room going with the store.
struct DestruyeEvento {
  void operator()(TEvento* e) const noexcept { e->~TEvento(); }
};
using PunteroEvento = std::unique_ptr<TEvento, DestruyeEvento>;

class TPista {
 public:
  TPista(int numero, int division);

  // Files the event, moved into the track's store, as a syllable (a lyric, or a text that is
  // not an "@" tag) or as another event.
  void AnadeEvento(std::unique_ptr<TEvento> evento);
  // Makes the event in the track's own store (one allocation for many events, not one each)
  // and files it as AnadeEvento does.
  TEvento& CreaEvento(int tipo, std::int64_t tiempo, std::string_view datos, int longitud,
                      plataforma::CodigoPagina pagina = plataforma::CodigoPagina::Windows1252);
  // Makes room for up to `eventos` events made by CreaEvento in one block (the reader knows an
  // upper bound from the track's bytes), so a long track is neither copied nor spread.
  void ReservaEventos(std::size_t eventos);
  // Counts the breaks of the syllables filed since the last call, in order; the reader calls
  // it after each event, while the syllable is fresh in the cache. Finaliza does the rest.
  void PreparaSilabas();
  // Counts every syllable's breaks and applies the spacing rule, once.
  void Finaliza();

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

 private:
  // Room for the events the track makes, in blocks that double in size or in one block of a
  // size given beforehand. Declared before the lists, so it is freed after every event in them
  // has been destroyed.
  class Almacen {
   public:
    void* Reserva();
    // The next blocks hold at least n events, the first of them in one.
    void Prepara(std::size_t n);

   private:
    std::vector<std::unique_ptr<std::byte[]>> bloques_;
    std::size_t capacidad_ = 0;  // events in the last block
    std::size_t usados_ = 0;
  };
  Almacen almacen_;
  void Archiva(PunteroEvento evento);
  void PreparaSilaba();
  // One spacing convention for all songs: words end with a blank, "-" joins syllables; a
  // track that already spaces its words keeps its own.
  void NormalizaSilabas(bool yaEspaciada);
  std::size_t preparadas_ = 0;  // syllables whose breaks are counted, from the first
  int lineasArrastradas_ = 0;   // breaks the last of them moved to the next one
  int paginasArrastradas_ = 0;
  bool trasRetorno_ = false;    // the last of them ended with a CR
  bool hayEspaciada_ = false;   // one of them starts or ends with a blank

 public:
  std::vector<PunteroEvento> Eventos;
  std::vector<PunteroEvento> Silabas;
  bool Finalizada = false;
};
