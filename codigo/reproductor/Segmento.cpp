/*
 * Turns the messages, tempo changes and time signatures gathered by ConstructorSegmento into a
 * Segmento, and converts between ticks, microseconds and music time over its maps. The builder
 * collects everything unsorted. termina sorts and folds the tempo and time-signature changes into
 * maps that start with a default entry at tick 0. It then orders the events and stamps each with
 * its microseconds through usDeTick, so the tempo map must be folded before the events are timed.
 * Lookups find the last change at or before a tick by binary search, relying on the maps being
 * sorted by tick.
 */
#include "Segmento.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace reproductor {

namespace {

// Picks the last entry whose tick is at most `tick`, or the first entry when every entry lies
// later; the maps of a built segment start at tick 0, so there the first entry always qualifies.
template <typename T>
auto ultimoHasta(const std::vector<T>& v, std::uint64_t tick) {
  auto it = std::upper_bound(v.begin(), v.end(), tick,
                             [](std::uint64_t t, const T& c) { return t < c.tick; });
  return it == v.begin() ? v.begin() : it - 1;
}

}  // namespace

std::int64_t Segmento::usDeTick(std::uint64_t tick) const {
  if (division_ <= 0) return 0;
  const auto& c = *ultimoHasta(tempos_, tick);
  // At division 480 and the default tempo 500000, tick 960 gives 960 x 500000 = 480000000, and
  // dividing by 480 gives 1000000 us.
  const std::uint64_t total = c.acumulado + (tick - c.tick) * c.tempo;
  return static_cast<std::int64_t>(total / static_cast<std::uint64_t>(division_));
}

std::uint64_t Segmento::tickDeUs(std::int64_t us) const {
  if (division_ <= 0 || us < 0) return 0;
  // The largest tick t with floor(total(t) / division) <= us, i.e. total(t) <= limite.
  const std::uint64_t limite =
      (static_cast<std::uint64_t>(us) + 1) * static_cast<std::uint64_t>(division_) - 1;
  // Searches by acumulado rather than by tick, since limite is in those units; at division 480 and
  // tempo 500000, us 1000000 gives limite 480000479 and tick 960, because tick 961 would need
  // 480500000.
  auto it = std::upper_bound(tempos_.begin(), tempos_.end(), limite,
                             [](std::uint64_t l, const CambioTempo& c) { return l < c.acumulado; });
  const auto& c = *(it == tempos_.begin() ? it : it - 1);
  return c.tick + (limite - c.acumulado) / c.tempo;
}

std::uint32_t Segmento::tempoEn(std::uint64_t tick) const { return ultimoHasta(tempos_, tick)->tempo; }

CambioCompas Segmento::compasEn(std::uint64_t tick) const { return *ultimoHasta(compases_, tick); }

std::uint64_t Segmento::tickAdelantado(std::uint64_t tick, double us) const {
  // adelanto turns the lead into ticks at a given tempo, rounded: at division 480, a lead of
  // 500000 us at tempo 500000 is 480 ticks, so with one tempo the result is tick + 480.
  const double ticksPorTempo = static_cast<double>(division_) * us;
  auto adelanto = [&](std::uint32_t tempo) { return static_cast<std::uint64_t>(std::llround(ticksPorTempo / tempo)); };
  auto it = std::upper_bound(tempos_.begin(), tempos_.end(), tick,
                             [](std::uint64_t t, const CambioTempo& c) { return t < c.tick; });
  // Starts at the stretch holding `tick` and walks forward; a P computed at a stretch's tempo
  // counts only if it falls inside that stretch.
  for (it = it == tempos_.begin() ? it : it - 1; it != tempos_.end(); ++it) {
    const std::uint64_t p = tick + adelanto(it->tempo);
    if (p < it->tick) {
      // Of the last tick before the slower stretch and its first one, the one that lands
      // nearer to `tick`.
      const std::uint64_t antes = it->tick - 1 - adelanto((it - 1)->tempo);
      return tick - antes < it->tick - adelanto(it->tempo) - tick ? it->tick - 1 : it->tick;
    }
    // The last stretch reaches to the end, so it accepts any P that is not before its start.
    if (it + 1 == tempos_.end() || p < (it + 1)->tick) return p;
  }
  return tick;
}

std::int64_t Segmento::tiempoMusical(std::uint64_t tick) const {
  if (division_ <= 0) return 0;
  // At division 480, tick 240 gives 240 x 768 / 480 = 384.
  return static_cast<std::int64_t>(tick * kTiempoMusicalNegra / static_cast<std::uint64_t>(division_));
}

std::uint64_t Segmento::tickDeTiempoMusical(std::int64_t tiempo) const {
  if (tiempo <= 0) return 0;
  // Both directions truncate, so a round trip can land a tick early: at division 480, tick 1 gives
  // music time 1, which maps back to tick 0.
  return static_cast<std::uint64_t>(tiempo) * static_cast<std::uint64_t>(division_) / kTiempoMusicalNegra;
}

std::int64_t Segmento::longitudTiempoMusical() const {
  if (division_ <= 0) return 0;
  const auto d = static_cast<std::uint64_t>(division_);
  // Adding d - 1 rounds up: tickFinal 1 at division 480 gives (768 + 479) / 480 = 2, where
  // tiempoMusical gives 1.
  return static_cast<std::int64_t>((tickFinal_ * kTiempoMusicalNegra + d - 1) / d);
}

ConstructorSegmento::ConstructorSegmento(int division) { s_.division_ = division; }

void ConstructorSegmento::mensaje(int pista, std::uint64_t tick, std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || tick > kTickMaximo) return;
  EventoSegmento e;
  e.tick = tick;
  // Bytes go into one shared store; each event keeps its offset and length in it, and its key
  // keeps its index in eventos_, so termina sorts small keys rather than events.
  e.inicio = static_cast<std::uint32_t>(s_.bytes_.size());
  e.longitud = static_cast<std::uint32_t>(bytes.size());
  s_.bytes_.insert(s_.bytes_.end(), bytes.begin(), bytes.end());
  claves_.push_back({tick, pista, static_cast<std::uint32_t>(eventos_.size())});
  eventos_.push_back(e);
  // Event ticks and finPista both only raise tickFinal_, never lower it.
  s_.tickFinal_ = std::max(s_.tickFinal_, tick);
}

void ConstructorSegmento::tempo(std::uint64_t tick, std::uint32_t microsegundos) {
  if (microsegundos == 0 || tick > kTickMaximo) return;
  tempos_.emplace_back(tick, microsegundos);
}

void ConstructorSegmento::compas(std::uint64_t tick, int numerador, int denominador) {
  if (numerador <= 0 || denominador <= 0 || tick > kTickMaximo) return;
  compases_.push_back({tick, numerador, denominador});
}

void ConstructorSegmento::finPista(std::uint64_t tick) {
  s_.tickFinal_ = std::max(s_.tickFinal_, std::min(tick, kTickMaximo));
}

Segmento ConstructorSegmento::termina() {
  // Maps: by tick, file order kept; of several changes at one tick the last one holds.
  std::stable_sort(tempos_.begin(), tempos_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Folding needs the default entry at tick 0 that s_ starts with: a change at tick 0 overwrites
  // its tempo, and each later change takes acumulado from the entry before it, e.g. a change at
  // tick 960 after tempo 500000 gets 960 x 500000 = 480000000.
  for (const auto& [tick, tempo] : tempos_) {
    auto& v = s_.tempos_;
    if (v.back().tick == tick) {
      v.back().tempo = tempo;
    } else {
      const auto& u = v.back();
      v.push_back({tick, tempo, u.acumulado + (tick - u.tick) * u.tempo});
    }
  }
  std::stable_sort(compases_.begin(), compases_.end(),
                   [](const auto& a, const auto& b) { return a.tick < b.tick; });
  for (const auto& c : compases_) {
    auto& v = s_.compases_;
    if (v.back().tick == c.tick) v.back() = c;
    else v.push_back(c);
  }
  // Events: by tick, then track, then their order within the track.
  std::stable_sort(claves_.begin(), claves_.end(), [](const Pendiente& a, const Pendiente& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.pista < b.pista;
  });
  s_.eventos_.reserve(eventos_.size());
  for (const auto& k : claves_) {
    EventoSegmento e = eventos_[k.orden];
    // Timing uses s_.usDeTick, which is why the tempo map is folded before this loop.
    e.us = s_.usDeTick(e.tick);
    s_.eventos_.push_back(e);
  }
  eventos_.clear();
  claves_.clear();
  return std::move(s_);
}

}  // namespace reproductor
