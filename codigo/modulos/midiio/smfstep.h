#pragma once
// The one rule by which every reader of the system walks a Standard MIDI File: where the
// header is, how chunks are framed and how long each event is. The song model, the tempo
// map and the player's loader all walk tracks through this file, so an event stands at the
// same tick whichever of them placed it.
//
// The rule, in short:
// - the header is the first "MThd" anywhere in the file (RIFF "RMID" wrappers and leading
//   bytes are passed over);
// - chunks follow the header back to back; "MTrk" chunks are tracks, any other identifier is
//   an alien chunk skipped by its length; the identifier 'T' 'r' 'k' 0 is a track chunk that
//   began one byte earlier (the previous length was one too long); a length that runs past
//   the end of the file is cut there;
// - ticks restart at 0 in each track and every delta counts (port events included); a
//   variable-length number has at most 4 bytes;
// - the tracks of every format sound together from tick 0, format 2 too (its tracks are not
//   played one after another), so the tempo events of every track time the song: temposcount;
// - running status is set by channel messages only and survives meta, system-exclusive and
//   system common events; a data byte without running status, and the undefined status
//   bytes F1 F4 F5 F9 FD, are single invalid bytes that are skipped;
// - F2 carries 2 data bytes, F3 one, F6 and the real-time bytes none;
// - a system-exclusive body (F0 or F7) is taken by its length when that ends on F7; an F7
//   escape is taken by its length; a body without a usable length runs to the first F7 in
//   the chunk; failing that, a length that fits the chunk is taken;
// - the end-of-track meta event ends the track: the rest of its chunk is not read;
// - an event that does not fit in what remains of its chunk ends the track before it.
// Nothing here allocates, and every length is checked against the bytes that remain.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace midiio {

using bytes = std::span<const std::uint8_t>;

// Offset of the first "MThd" in the file, or -1.
long findheader(bytes file);

struct smfheader {
  std::size_t at = 0;          // offset of "MThd"
  std::uint32_t length = 0;    // declared header length (at least 6)
  std::uint16_t format = 0;
  std::uint16_t ntracks = 0;
  std::uint16_t division = 0;
  std::size_t firstchunk = 0;  // offset just past the header chunk
};

// The header chunk at the first "MThd"; none when there is none or it is shorter than 6 bytes.
std::optional<smfheader> readsmfheader(bytes file);

// Why a song with a readable header still cannot be played.
enum class smfrefusal : std::uint8_t {
  none,
  format,     // a format other than 0, 1 and 2
  division,   // no ticks: a division of 0, or 0 ticks per frame
  framerate,  // timed in frames at a rate other than 24, 25, 29.97 and 30 frames per second
};

// How the ticks of a song become time, for every reader alike: a song is playable when
// `refusal` is none. A division with its high bit set counts ticks of frames: -frames per
// second in the high byte (-29 is 29.97 drop frame), ticks per frame in the low byte; such a
// song is read as `ticksperquarter` = nominal frames x ticks per frame at one fixed `tempo`
// of about a second per quarter, and its tempo events change nothing.
struct smftiming {
  smfrefusal refusal = smfrefusal::none;
  std::uint32_t ticksperquarter = 0;
  std::uint32_t tempo = 500000;  // microseconds per quarter note at the start
  bool fixed = false;            // timed in frames: `tempo` holds throughout
};

smftiming timing(const smfheader& header);

// Whether the song's tempo events change its time, those of every track in every format: the
// one condition every reader asks before it takes a tempo event. Not for a song timed in frames.
inline bool temposcount(const smftiming& timing) { return !timing.fixed; }

// The tempo meta event's type: every reader asks for it by this name.
inline constexpr std::uint8_t metatempo = 0x51;

// The microseconds per quarter note of a tempo meta event's data; 0, no change, when it holds
// fewer than three bytes.
inline std::uint32_t tempovalue(const std::uint8_t* data, std::uint32_t length) {
  if (length < 3) return 0;
  return std::uint32_t{data[0]} << 16 | std::uint32_t{data[1]} << 8 | data[2];
}

struct smfchunk {
  std::array<char, 4> id{};    // identifier; "MTrk" also for the 'T' 'r' 'k' 0 case
  std::size_t start = 0;       // offset of the identifier
  std::size_t data = 0;        // offset of the first data byte
  std::uint32_t declared = 0;  // length as declared
  std::size_t end = 0;         // data + declared, cut at the end of the file; the next chunk starts here
  bool track = false;
  bool cut = false;            // the declared length ran past the end of the file
};

// The chunk whose identifier starts at pos; none when fewer than 8 bytes remain.
std::optional<smfchunk> chunkat(bytes file, std::size_t pos);

enum class stepkind : std::uint8_t {
  channel,     // 80-EF, running status applied
  sysex,       // F0 or F7; data is the body after its length prefix (or from the first byte when scanned)
  meta,        // FF other than end of track
  common,      // F2 F3 F6 F8 FA FB FC FE
  invalid,     // one byte that starts no event; skipped
  endoftrack,  // FF 2F; the track ends
  broken,      // the event does not fit in its chunk; the track ends before it
};

struct smfstep {
  std::uint32_t delta = 0;
  std::uint64_t tick = 0;        // from the start of the track, this event's delta included
  stepkind kind = stepkind::broken;
  std::uint8_t status = 0;       // channel status, F0/F7, FF, the common status, or the invalid byte
  std::uint8_t type = 0;         // meta type
  bool running = false;          // channel message under running status
  std::size_t at = 0;            // offset of the event's first byte after its delta
  std::size_t data = 0;          // offset of the data bytes
  std::uint32_t length = 0;      // number of data bytes
  std::uint8_t prefixbytes = 0;  // bytes of a meta or system-exclusive length prefix
  bool scanned = false;          // system-exclusive body measured up to its F7
};

// Number of data bytes of a channel status (0 for anything that is not one).
int channeldatabytes(std::uint8_t status);

// Walks the events of one track chunk in file order.
class trackwalker {
 public:
  trackwalker(bytes file, const smfchunk& chunk);

  // The next event; none once the track has ended. A broken step is returned once, then none.
  std::optional<smfstep> next() {
    smfstep s;
    if (!next(s)) return std::nullopt;
    return s;
  }
  // The same written into `s` (every field set): false once the track has ended. Readers that
  // walk whole songs use this form, which copies nothing per event.
  bool next(smfstep& s) {
    // Most of a song: a channel message, or a meta event other than the end of the track with
    // a one-byte length, after a delta of one or two bytes, whole inside the chunk. Anything
    // else takes the full rule.
    if (!ended_ && pos_ < end_ && end_ - pos_ >= 3) {
      std::uint32_t delta = file_[pos_];
      std::size_t at = pos_ + 1;
      if (delta >= 0x80) delta = ((delta & 0x7Fu) << 7) | file_[at++];
      const std::uint8_t b = file_[at];
      const int status = b >= 0x80 ? b : running_;
      if (file_[at - 1] < 0x80 && status >= 0x80 && status < 0xF0) {
        const std::size_t data = at + (b >= 0x80 ? 1 : 0);
        const auto len = static_cast<std::uint32_t>((status & 0xE0) == 0xC0 ? 1 : 2);
        if (end_ - data >= len) {
          step(s, delta, stepkind::channel, static_cast<std::uint8_t>(status), 0, at, data, len, 0);
          s.running = b < 0x80;
          running_ = status;
          return true;
        }
      } else if (file_[at - 1] < 0x80 && b == 0xFF && end_ - at >= 3 && file_[at + 2] < 0x80 &&
                 file_[at + 1] != 0x2F && end_ - (at + 3) >= file_[at + 2]) {
        step(s, delta, stepkind::meta, 0xFF, file_[at + 1], at, at + 3, file_[at + 2], 1);
        return true;
      }
    }
    return nextevent(s);
  }

  // Walks on over the channel messages that next() would return now, one after another,
  // calling f(status, data) with the offset of each one's data bytes, and stops before any
  // other event, close to the end of the chunk, or after `limit` of them; returns how many it
  // walked. Most of a song is channel messages: a reader that wants only their status and data
  // walks them here with nothing else to keep per step, and takes the rest from next().
  template <class F>
  std::uint64_t channels(std::uint64_t limit, F&& f) {
    if (ended_) return 0;
    const std::uint8_t* file = file_.data();
    std::size_t pos = pos_;
    std::uint64_t tick = tick_;
    int running = running_;
    std::uint64_t n = 0;
    // Branches rather than arithmetic on the bytes: the next event's place is then guessed
    // ahead instead of waiting on each byte, and most songs repeat their shapes.
    while (n < limit && end_ - pos >= 3) {
      std::size_t p = pos;
      std::uint32_t delta = file[p++];
      if (delta >= 0x80) {
        if (file[p] >= 0x80) break;
        delta = ((delta & 0x7Fu) << 7) | file[p++];
      }
      int status = running;
      if (file[p] >= 0x80) {
        status = file[p++];
        if (status >= 0xF0) break;
      } else if (status < 0) {
        break;
      }
      if ((status & 0xE0) == 0xC0) {
        if (end_ - p < 1) break;
        f(static_cast<std::uint8_t>(status), p);
        ++p;
      } else {
        if (end_ - p < 2) break;
        f(static_cast<std::uint8_t>(status), p);
        p += 2;
      }
      running = status;
      tick += delta;
      pos = p;
      ++n;
    }
    pos_ = pos;
    tick_ = tick;
    running_ = running;
    return n;
  }

  std::uint64_t tick() const { return tick_; }
  std::size_t position() const { return pos_; }
  bool ended() const { return ended_; }
  // Bytes looked through so far for the F7 that ends a body: never more than the chunk holds.
  std::size_t searched() const { return searched_; }

 private:
  // Writes a whole step of the short path (not running, not scanned) and moves past it.
  void step(smfstep& s, std::uint32_t delta, stepkind kind, std::uint8_t status, std::uint8_t type,
            std::size_t at, std::size_t data, std::uint32_t length, std::uint8_t prefix) {
    tick_ += delta;
    s.delta = delta;
    s.tick = tick_;
    s.kind = kind;
    s.status = status;
    s.type = type;
    s.running = false;
    s.at = at;
    s.data = data;
    s.length = length;
    s.prefixbytes = prefix;
    s.scanned = false;
    pos_ = data + length;
  }
  bool nextevent(smfstep& s);
  bool varlen(std::uint32_t& value, std::uint8_t& count);
  bool sysexbody(smfstep& s);
  std::size_t nextf7(std::size_t from);
  bool broken(smfstep& s);

  bytes file_;
  std::size_t pos_;
  std::size_t end_;
  std::uint64_t tick_ = 0;
  int running_ = -1;
  bool ended_ = false;
  // The first F7 at or after where it was last looked for (end_ when there is none): the walk
  // only moves on, so each byte of the chunk is looked through once, whatever its bodies.
  std::size_t f7_ = 0;
  bool f7known_ = false;
  std::size_t searched_ = 0;
};

}  // namespace midiio
