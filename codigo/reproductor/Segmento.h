#pragma once
// A song as the performance plays it: the MIDI messages of every track merged into one list
// in play order, and the tempo and time-signature maps. Every time is exact integer
// arithmetic: an event at tick t sounds at floor(sum of ticks x tempo / division)
// microseconds, the same instant the song's tempo map gives in milliseconds.
//
// Same-tick rule: events at one tick keep file order, first by track, then within the track
// (a stable merge), so a note-off written before a note-on at the same tick stays before it.

#include <cstdint>
#include <span>
#include <vector>

namespace reproductor {

inline constexpr std::int64_t kTiempoMusicalNegra = 768;  // music time per quarter note
inline constexpr std::uint32_t kTempoPorDefecto = 500000;  // microseconds per quarter note
// Events past this tick (months of music) are dropped, which keeps every sum of ticks x tempo
// well inside 64 bits.
inline constexpr std::uint64_t kTickMaximo = std::uint64_t{1} << 32;

struct EventoSegmento {
  std::uint64_t tick = 0;
  std::int64_t us = 0;         // song microseconds at the song's own tempo
  std::uint32_t inicio = 0;    // first byte in the segment's byte store
  std::uint32_t longitud = 0;  // a channel message, or F0 ... F7
};

struct CambioTempo {
  std::uint64_t tick = 0;
  std::uint32_t tempo = kTempoPorDefecto;
  std::uint64_t acumulado = 0;  // sum of ticks x tempo before this tick (microseconds x division)
};

struct CambioCompas {
  std::uint64_t tick = 0;
  int numerador = 4;
  int denominador = 4;  // note value of a beat (4 = quarter note)
};

class Segmento {
 public:
  int division() const { return division_; }
  std::uint64_t tickFinal() const { return tickFinal_; }
  std::int64_t usFinal() const { return usDeTick(tickFinal_); }
  const std::vector<EventoSegmento>& eventos() const { return eventos_; }
  std::span<const std::uint8_t> mensaje(const EventoSegmento& e) const {
    return {bytes_.data() + e.inicio, e.longitud};
  }
  const std::vector<CambioTempo>& tempos() const { return tempos_; }
  const std::vector<CambioCompas>& compases() const { return compases_; }

  // Microseconds at a tick (floor), at the song's own tempo.
  std::int64_t usDeTick(std::uint64_t tick) const;
  // The last tick whose time is at most `us`.
  std::uint64_t tickDeUs(std::int64_t us) const;
  std::uint32_t tempoEn(std::uint64_t tick) const;
  CambioCompas compasEn(std::uint64_t tick) const;

  // The tick P ahead of `tick` such that P less `us` of song time at the tempo found at P is
  // `tick`: a display that subtracts a fixed lead at the tempo it reads then lands on `tick`,
  // also when the tempo changes within the lead. Where no such tick exists (a slower stretch
  // begins inside the lead), the tick on either side of its start that lands nearer.
  std::uint64_t tickAdelantado(std::uint64_t tick, double us) const;

  // Music time (768 per quarter note) and ticks, both truncated, in 64-bit integers.
  std::int64_t tiempoMusical(std::uint64_t tick) const;
  std::uint64_t tickDeTiempoMusical(std::int64_t tiempo) const;
  // The length in music time, rounded up so that it reaches the last tick.
  std::int64_t longitudTiempoMusical() const;

 private:
  friend class ConstructorSegmento;
  int division_ = 0;
  std::uint64_t tickFinal_ = 0;
  std::vector<EventoSegmento> eventos_;
  std::vector<std::uint8_t> bytes_;
  std::vector<CambioTempo> tempos_{CambioTempo{}};
  std::vector<CambioCompas> compases_{CambioCompas{}};
};

// Gathers a song track by track (in file order) and makes its segment.
class ConstructorSegmento {
 public:
  explicit ConstructorSegmento(int division);

  void mensaje(int pista, std::uint64_t tick, std::span<const std::uint8_t> bytes);
  // A tempo of 0 would stop time: it is ignored.
  void tempo(std::uint64_t tick, std::uint32_t microsegundos);
  void compas(std::uint64_t tick, int numerador, int denominador);
  void finPista(std::uint64_t tick);

  Segmento termina();

 private:
  struct Pendiente {
    std::uint64_t tick;
    int pista;
    std::uint32_t orden;
  };
  Segmento s_;
  std::vector<EventoSegmento> eventos_;
  std::vector<Pendiente> claves_;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> tempos_;
  std::vector<CambioCompas> compases_;
};

}  // namespace reproductor
