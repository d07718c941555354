#include "smfbound.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace midiio {

namespace {

std::uint64_t satadd(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r = 0;
  return __builtin_add_overflow(a, b, &r) ? std::numeric_limits<std::uint64_t>::max() : r;
}

std::uint64_t satmul(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r = 0;
  return __builtin_mul_overflow(a, b, &r) ? std::numeric_limits<std::uint64_t>::max() : r;
}

constexpr std::uint8_t kMetaTempo = 0x51;

// A tempo event's microseconds per quarter note; 0 (no change) when it holds fewer than three
// bytes.
std::uint32_t tempoof(bytes file, const smfstep& s) {
  if (s.length < 3) return 0;
  return std::uint32_t{file[s.data]} << 16 | std::uint32_t{file[s.data + 1]} << 8 | file[s.data + 2];
}

}  // namespace

void advanceclock(std::uint64_t& ms, std::uint64_t& rest, std::uint64_t delta, std::uint32_t tempo,
                  std::uint64_t divisor) {
  if (delta == 0 || divisor == 0) return;
  // delta x tempo / divisor without a 64-bit overflow: split delta at the divisor, so the
  // part that carries a remainder stays below divisor x tempo (< 2^58).
  ms = satadd(ms, satmul(delta / divisor, tempo));
  const std::uint64_t x = (delta % divisor) * tempo + rest;
  ms = satadd(ms, x / divisor);
  rest = x % divisor;
}

smfmeasure measure(bytes file, const smfheader& header) {
  smfmeasure m;
  const smftiming timing = midiio::timing(header);
  std::vector<std::pair<std::uint64_t, std::uint32_t>> tempos;
  m.metas.reserve(header.ntracks);
  std::size_t pos = header.firstchunk;
  std::uint64_t events = 0;  // kept apart from the result, where every step would store it
  for (int track = 0; track < header.ntracks; ++track) {
    std::optional<smfchunk> c;
    while ((c = chunkat(file, pos)) && !c->track) pos = c->end;
    if (!c) break;
    pos = c->end;
    const bool tempomap = temposcount(timing);
    std::uint32_t metas = 0;
    std::uint64_t end = 0;
    trackwalker w(file, *c);
    smfstep s;
    while (w.next(s) && s.kind != stepkind::broken) {
      end = s.tick;
      if (++events > maxevents) {
        m.events = events;
        m.excess = smfexcess::events;
        return m;
      }
      if (s.kind != stepkind::meta && s.kind != stepkind::endoftrack) continue;
      ++metas;
      if (tempomap && s.type == kMetaTempo) {
        if (const std::uint32_t t = tempoof(file, s); t != 0) tempos.emplace_back(s.tick, t);
      }
    }
    m.metas.push_back(metas);
    m.endtick = std::max(m.endtick, end);
  }
  m.events = events;

  // The tempo map's rule: by tick, file order kept at equal ticks, the last one in force.
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::uint64_t divisor = std::uint64_t{timing.ticksperquarter} * 1000;
  std::uint64_t tick = 0;
  std::uint64_t rest = 0;
  std::uint32_t tempo = timing.tempo;
  for (const auto& [at, t] : tempos) {
    advanceclock(m.lengthms, rest, at - tick, tempo, divisor);
    tick = at;
    tempo = t;
  }
  advanceclock(m.lengthms, rest, m.endtick - tick, tempo, divisor);
  if (m.lengthms > maxlengthms) m.excess = smfexcess::length;
  return m;
}

}  // namespace midiio
