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

smfmeter::smfmeter(const smfheader& header)
    : timing_(midiio::timing(header)), tempomap_(temposcount(timing_)) {
  m_.metas.reserve(header.ntracks);
}

void smfmeter::begintrack() {
  metas_ = 0;
  end_ = 0;
}

void smfmeter::tempo(bytes file, const smfstep& s) {
  if (const std::uint32_t t = tempovalue(file.data() + s.data, s.length); t != 0) tempos_.emplace_back(s.tick, t);
}

void smfmeter::endtrack() {
  m_.metas.push_back(metas_);
  m_.endtick = std::max(m_.endtick, end_);
}

smfmeasure smfmeter::finish() {
  if (past()) {
    m_.metas.clear();
    return std::move(m_);
  }
  // The tempo map's rule: by tick, file order kept at equal ticks, the last one in force.
  std::stable_sort(tempos_.begin(), tempos_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::uint64_t divisor = std::uint64_t{timing_.ticksperquarter} * 1000;
  std::uint64_t tick = 0;
  std::uint64_t rest = 0;
  std::uint32_t tempo = timing_.tempo;
  for (const auto& [at, t] : tempos_) {
    advanceclock(m_.lengthms, rest, at - tick, tempo, divisor);
    tick = at;
    tempo = t;
  }
  advanceclock(m_.lengthms, rest, m_.endtick - tick, tempo, divisor);
  if (m_.lengthms > maxlengthms) m_.excess = smfexcess::length;
  return std::move(m_);
}

smfmeasure measure(bytes file, const smfheader& header) {
  smfmeter meter(header);
  std::size_t pos = header.firstchunk;
  for (int track = 0; track < header.ntracks; ++track) {
    std::optional<smfchunk> c;
    while ((c = chunkat(file, pos)) && !c->track) pos = c->end;
    if (!c) break;
    pos = c->end;
    meter.begintrack();
    trackwalker w(file, *c);
    smfstep s;
    for (;;) {
      // Channel messages only framed, the rest stepped through the full rule.
      // The run is walked before its tick is read: the tick is where the run ended.
      const std::uint64_t run = w.channels(meter.room(), [](std::uint8_t, std::size_t) {});
      if (!meter.addchannels(run, w.tick())) return meter.finish();
      if (!w.next(s) || s.kind == stepkind::broken) break;
      if (!meter.add(file, s)) return meter.finish();
    }
    meter.endtrack();
  }
  return meter.finish();
}

}  // namespace midiio
