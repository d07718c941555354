#pragma once
// The bound every reader of the system holds a song file to before it keeps anything of it:
// how many events the song holds and how long it lasts. It lies far above any real song (the
// largest karaoke files hold a few hundred thousand events and last minutes), and it keeps
// what a load costs in memory and time within a known reach for any file of the accepted size.
//
// The song is measured by the walking rule (smfstep.h) over the tracks every reader reads:
// the header's number of track chunks, alien chunks skipped. Every step counts as an event
// but the one that finds a track broken; the walk stops as soon as the count passes the bound,
// so a file of millions of events costs no more than one at the bound. The length is that of
// the tempo map (the tempo changes of every track in every format, none for a song timed in
// frames: temposcount) at the latest tick at which a track ends, the length the player shows.

#include <cstdint>
#include <vector>

#include "smfstep.h"

namespace midiio {

inline constexpr std::uint64_t maxevents = 1'000'000;
inline constexpr std::uint64_t maxhours = 4;
inline constexpr std::uint64_t maxlengthms = maxhours * 3600 * 1000;

enum class smfexcess : std::uint8_t {
  none,
  events,  // more than maxevents
  length,  // longer than maxlengthms
};

struct smfmeasure {
  smfexcess excess = smfexcess::none;
  std::uint64_t events = 0;  // counted up to maxevents + 1
  // Meta events (end of track included) of each track walked, in file order: a reader can make
  // room for a track's events at once. Complete unless the events are in excess.
  std::vector<std::uint32_t> metas;
  std::uint64_t endtick = 0;   // the latest tick at which a track ends
  std::uint64_t lengthms = 0;  // the tempo map at endtick; 0 when the events are in excess
};

// Measures a song whose header is `header` (from readsmfheader of the same bytes). Its timing
// need not be playable: a song without ticks has length 0.
smfmeasure measure(bytes file, const smfheader& header);

// Adds delta ticks at tempo to a time kept as whole milliseconds plus a remainder in units of
// 1/divisor (divisor = ticks per quarter note x 1000): exact, 64-bit, saturating instead of
// wrapping: the tempo map's arithmetic, so that the length measured here is the one it gives.
void advanceclock(std::uint64_t& ms, std::uint64_t& rest, std::uint64_t delta, std::uint32_t tempo,
                  std::uint64_t divisor);

}  // namespace midiio
