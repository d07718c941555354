#pragma once
// The tempo map of a song: the tempo changes of the song file, merged from every track, and
// the exact conversion of any tick position into milliseconds. The player builds one per
// opened song and asks it for every syllable's time and for the playing position, every few
// milliseconds, so a conversion is a binary search and a few integer operations.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "MidiRead.h"

struct MidiTempoChange {
  std::uint64_t unit = 0;         // tick at which the tempo takes effect
  std::uint32_t tempo = 500000;   // microseconds per quarter note from that tick on
};

struct MidiTactChange {
  std::uint64_t unit = 0;
  int numerator = 4;
  int denominator = 4;  // note value of a beat (4 = quarter note), not the exponent
};

class MidiTimeTable : public MidiRead {
 public:
  // Opens the file by name (or borrows the stream) and loads it whole; read() then builds the map.
  MidiTimeTable(const char* name, std::FILE* file = nullptr);
  ~MidiTimeTable() override;

  // Milliseconds from the start of the song to tick t: floor of the sum over the tempo
  // segments before t of ticks x microseconds per quarter / (ticks per quarter x 1000), exact
  // (a song timed in frames has one segment). 0 for every tick when no header was read.
  std::uint64_t unittoms(std::uint64_t tick) const;

  void addtempochange(std::uint64_t unit, std::uint32_t tempo);
  void addtactchange(std::uint64_t unit, int numerator, int denominator);
  void cleartempochanges();
  void cleartactchanges();

  bool read() override;

  const std::vector<MidiTempoChange>& tempochanges() const { return tempochanges_; }
  const std::vector<MidiTactChange>& tactchanges() const { return tactchanges_; }
  int ntempochanges() const { return static_cast<int>(tempochanges_.size()); }
  int ntactchanges() const { return static_cast<int>(tactchanges_.size()); }
  std::uint64_t maxunit() const { return maxunit_; }
  std::uint64_t maxms() const { return maxms_; }

 protected:
  void trackend(int n) override;
  void timesignature(int numerator, int denominator, int clocks, int thirtyseconds) override;
  void tempo(std::uint32_t microseconds) override;

 private:
  // Where each tempo segment starts, in whole milliseconds plus the remainder in units of
  // 1/(division x 1000), so that a conversion starts from its segment and loses nothing.
  struct anchor {
    std::uint64_t unit = 0;
    std::uint32_t tempo = 500000;
    std::uint64_t ms = 0;
    std::uint64_t rest = 0;
  };
  void buildanchors();

  std::vector<MidiTempoChange> tempochanges_;
  std::uint64_t maxunit_ = 0;
  std::uint64_t maxms_ = 0;
  std::vector<MidiTactChange> tactchanges_;
  std::vector<anchor> anchors_;
  bool reading_ = false;
};
