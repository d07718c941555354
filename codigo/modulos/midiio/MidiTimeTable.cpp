#include "MidiTimeTable.h"

#include <algorithm>

MidiTimeTable::MidiTimeTable(const char* name, std::FILE* file)
    : MidiRead(name, file, wholefile) {
  // Aftertouch, pitch wheel and control changes cost no decoding: nothing here needs them.
  routing_ = rawpolyaftertouch | rawcontrol;
  routing2_ = rawchannelaftertouch | rawpitchbend;
  buildanchors();
}

MidiTimeTable::~MidiTimeTable() = default;

bool MidiTimeTable::read() {
  reading_ = true;
  const bool ok = MidiRead::read();
  reading_ = false;
  // Tracks were read one after another; at equal ticks the earlier track, then file order, wins.
  const auto byunit = [](const auto& a, const auto& b) { return a.unit < b.unit; };
  std::stable_sort(tempochanges_.begin(), tempochanges_.end(), byunit);
  std::stable_sort(tactchanges_.begin(), tactchanges_.end(), byunit);
  buildanchors();
  maxms_ = unittoms(maxunit_);
  return ok;
}

void MidiTimeTable::trackend(int) { maxunit_ = std::max(maxunit_, unit_); }

void MidiTimeTable::timesignature(int numerator, int denominator, int, int) {
  addtactchange(unit_, numerator, denominator);
}

void MidiTimeTable::tempo(std::uint32_t microseconds) { addtempochange(unit_, microseconds); }

void MidiTimeTable::addtempochange(std::uint64_t unit, std::uint32_t tempo) {
  tempochanges_.push_back({unit, tempo});
  if (!reading_) buildanchors();
}

void MidiTimeTable::addtactchange(std::uint64_t unit, int numerator, int denominator) {
  tactchanges_.push_back({unit, numerator, denominator});
}

void MidiTimeTable::cleartempochanges() {
  tempochanges_.clear();
  buildanchors();
}

void MidiTimeTable::cleartactchanges() { tactchanges_.clear(); }

void MidiTimeTable::buildanchors() {
  anchors_.clear();
  anchor a;
  a.tempo = timing_.tempo;
  anchors_.push_back(a);
  for (const auto& c : tempochanges_) {
    // A change listed before an earlier tick takes effect where the previous one did.
    const std::uint64_t u = std::max(c.unit, a.unit);
    advanceclock(a.ms, a.rest, u - a.unit, a.tempo, msdivisor_);
    a.unit = u;
    a.tempo = c.tempo;
    anchors_.push_back(a);
  }
}

std::uint64_t MidiTimeTable::unittoms(std::uint64_t tick) const {
  if (msdivisor_ == 0) return 0;
  // The last segment that starts at or before the tick: a change at the tick itself adds no
  // time, and of several changes at one tick the last is in force.
  const auto it = std::upper_bound(anchors_.begin(), anchors_.end(), tick,
                                   [](std::uint64_t t, const anchor& a) { return t < a.unit; });
  anchor a = *std::prev(it);
  advanceclock(a.ms, a.rest, tick - a.unit, a.tempo, msdivisor_);
  return a.ms;
}
