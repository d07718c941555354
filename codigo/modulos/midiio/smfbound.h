#pragma once
// The bound every reader of the system holds a song file to before it keeps anything of it:
// how many events the song holds and how long it lasts. It lies far above any real song (the
// largest karaoke files hold a few hundred thousand events and last minutes), and it keeps
// what a load costs in memory and time within a known reach for any file of the accepted size.
//
// The song is measured by the walking rule (smfstep.h) over the tracks every reader reads:
// the header's number of track chunks, alien chunks skipped. Every step counts as an event
// but the one that finds a track broken and a single byte that starts no event: such bytes are
// strays, counted apart, and a song holding more of them than the bound of events is damaged.
// An event after a delta whose fourth byte does not end it, which no file writes, is read as
// the rule reads it and counts as a stray too; so does a song whose count passes the bound of
// events mostly in strays: bytes such as a run of 0x80, each event a note-off whose data are
// more of them, are damage, not music.
// The walk stops as soon as a count passes the bound, so a file of millions of steps costs no
// more than one at the bound. The length is that of the tempo map (the tempo changes of every
// track in every format, none for a song timed in frames: temposcount) at the latest tick at
// which a track ends, the length the player shows.
//
// Every step takes at least two bytes of its track, so only a file of more than twice the
// bound of events in bytes can pass either count (countfirst): a reader measures such a file
// before it keeps anything of it, and any other as it reads it (smfmeter), which spares a
// second walk of every ordinary song.

#include <cstdint>
#include <utility>
#include <vector>

#include "smfstep.h"

namespace midiio {

inline constexpr std::uint64_t maxevents = 1'000'000;
inline constexpr std::uint64_t maxhours = 4;
inline constexpr std::uint64_t maxlengthms = maxhours * 3600 * 1000;

enum class smfexcess : std::uint8_t {
  none,
  events,   // more than maxevents
  length,   // longer than maxlengthms
  damaged,  // more than maxevents strays, or more events than the bound, mostly strays
};

struct smfmeasure {
  smfexcess excess = smfexcess::none;
  std::uint64_t events = 0;  // counted up to maxevents + 1
  // Single bytes that start no event and events after a delta that does not end, up to
  // maxevents + 1.
  std::uint64_t strays = 0;
  // Meta events (end of track included) of each track walked, in file order: a reader can make
  // room for a track's events at once. Complete unless the events are in excess.
  std::vector<std::uint32_t> metas;
  std::uint64_t endtick = 0;   // the latest tick at which a track ends
  std::uint64_t lengthms = 0;  // the tempo map at endtick; 0 when the events are in excess
};

// Measures a song whose header is `header` (from readsmfheader of the same bytes). Its timing
// need not be playable: a song without ticks has length 0.
smfmeasure measure(bytes file, const smfheader& header);

// Whether the file is large enough to pass the bound of events or of strays: it must then be
// measured before anything of it is kept.
inline bool countfirst(bytes file) { return file.size() / 2 > maxevents; }

// The measure taken step by step by a reader that walks every track measure() walks, in the
// same order: begintrack, the track's steps (channel messages walked by
// trackwalker::channels may be given as a run), endtrack.
class smfmeter {
 public:
  explicit smfmeter(const smfheader& header);

  void begintrack();
  // A step that is not broken; false once a count has passed the bound.
  bool add(bytes file, const smfstep& s) {
    end_ = s.tick;
    switch (s.kind) {
      case stepkind::invalid:
        return ++m_.strays <= maxevents || pass(smfexcess::damaged);
      case stepkind::meta:
      case stepkind::endoftrack:
        ++metas_;
        if (s.type == metatempo && tempomap_) tempo(file, s);
        break;
      default:
        break;
    }
    // The last byte of a delta has its top bit clear unless it is a fourth that did not end it.
    if (file[s.at - 1] >= 0x80 && ++m_.strays > maxevents) return pass(smfexcess::damaged);
    return ++m_.events <= maxevents || passevents();
  }
  // `n` channel messages walked one after another, the last at `tick`. Callers walk the run
  // in a statement of its own before they read its tick: in one call's arguments the tick could
  // be read first, where the run began.
  bool addchannels(std::uint64_t n, std::uint64_t tick) {
    if (n == 0) return true;
    end_ = tick;
    return (m_.events += n) <= maxevents || passevents();
  }
  void endtrack();
  // How many more events the bound allows, and one: a walk of channel messages stops there.
  std::uint64_t room() const { return maxevents + 1 - m_.events; }
  bool past() const { return m_.excess != smfexcess::none; }
  // The measure of all that was given, its length with it.
  smfmeasure finish();

 private:
  bool pass(smfexcess why) {
    m_.excess = why;
    return false;
  }
  bool passevents() { return pass(m_.strays > m_.events / 2 ? smfexcess::damaged : smfexcess::events); }
  void tempo(bytes file, const smfstep& s);

  smfmeasure m_;
  smftiming timing_;
  bool tempomap_ = false;  // temposcount
  std::uint32_t metas_ = 0;
  std::uint64_t end_ = 0;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> tempos_;
};

// Adds delta ticks at tempo to a time kept as whole milliseconds plus a remainder in units of
// 1/divisor (divisor = ticks per quarter note x 1000): exact, 64-bit, saturating instead of
// wrapping: the tempo map's arithmetic, so that the length measured here is the one it gives.
void advanceclock(std::uint64_t& ms, std::uint64_t& rest, std::uint64_t delta, std::uint32_t tempo,
                  std::uint64_t divisor);

}  // namespace midiio
