/*
 * Implements the walking rule over a song file held in memory. readsmfheader finds the "MThd"
 * marker and decodes the header, timing turns its division into ticks per quarter note, and
 * chunkat frames each chunk from firstchunk onward. A trackwalker built on a track chunk then
 * yields one smfstep per nextevent call, keeping the running status, the absolute tick and a
 * cached position of the next 0xF7 across calls. Once a step is broken, the end of track is met or
 * the data run out, every later nextevent returns false.
 */
#include "smfstep.h"

#include <algorithm>
#include <cstring>

namespace midiio {

namespace {

// Big-endian read with no bounds check: the caller must ensure at + 3 lies inside the file.
std::uint32_t be32(bytes f, std::size_t at) {
  return (std::uint32_t{f[at]} << 24) | (std::uint32_t{f[at + 1]} << 16) |
         (std::uint32_t{f[at + 2]} << 8) | std::uint32_t{f[at + 3]};
}

std::uint16_t be16(bytes f, std::size_t at) {
  return static_cast<std::uint16_t>((f[at] << 8) | f[at + 1]);
}

}  // namespace

long findheader(bytes file) {
  static constexpr std::uint8_t marca[] = {'M', 'T', 'h', 'd'};
  const auto it = std::search(file.begin(), file.end(), std::begin(marca), std::end(marca));
  return it == file.end() ? -1 : static_cast<long>(it - file.begin());
}

// Needs 14 bytes from the marker and a declared header length of at least 6; a longer header is
// skipped by placing firstchunk at its declared end, clamped to the file size.
std::optional<smfheader> readsmfheader(bytes file) {
  const long at = findheader(file);
  if (at < 0) return std::nullopt;
  const auto a = static_cast<std::size_t>(at);
  if (file.size() - a < 14) return std::nullopt;
  smfheader h;
  h.at = a;
  h.length = be32(file, a + 4);
  if (h.length < 6) return std::nullopt;
  h.format = be16(file, a + 8);
  h.ntracks = be16(file, a + 10);
  h.division = be16(file, a + 12);
  const std::uint64_t fin = std::uint64_t{a} + 8 + h.length;
  h.firstchunk = static_cast<std::size_t>(std::min<std::uint64_t>(fin, file.size()));
  return h;
}

smftiming timing(const smfheader& header) {
  smftiming t;
  if (header.format > 2) {
    t.refusal = smfrefusal::format;
    return t;
  }
  // Top bit clear: the division is ticks per quarter note, and the tempo is left as smftiming
  // starts it.
  if ((header.division & 0x8000) == 0) {
    t.ticksperquarter = header.division;
    if (t.ticksperquarter == 0) t.refusal = smfrefusal::division;
    return t;
  }
  // The high byte is the frame rate negated in two's complement: division 0xE728 gives int8 -25,
  // so 25 frames of 40 ticks, 1000 ticks per quarter at 1,000,000 microseconds, that is 1000 ticks
  // a second.
  const int frames = -static_cast<std::int8_t>(header.division >> 8);
  const std::uint32_t ticksperframe = header.division & 0xFFu;
  if (frames != 24 && frames != 25 && frames != 29 && frames != 30) {
    t.refusal = smfrefusal::framerate;
  } else if (ticksperframe == 0) {
    t.refusal = smfrefusal::division;
  } else {
    // 29.97 frames a second are 30 frames of 1.001 s / 30 each.
    t.ticksperquarter = (frames == 29 ? 30u : static_cast<std::uint32_t>(frames)) * ticksperframe;
    t.tempo = frames == 29 ? 1'001'000u : 1'000'000u;
    t.fixed = true;
  }
  return t;
}

// Fewer than 8 bytes left yields no chunk; a declared length past the file sets cut and clamps end
// to the file size.
std::optional<smfchunk> chunkat(bytes file, std::size_t pos) {
  if (pos > file.size() || file.size() - pos < 8) return std::nullopt;
  smfchunk c;
  c.start = pos;
  std::memcpy(c.id.data(), &file[pos], 4);
  // Needs pos >= 1 to step back; after the shift the length field at start + 4 still lies within
  // the 8 bytes checked at pos.
  if (std::memcmp(c.id.data(), "Trk\0", 4) == 0 && pos >= 1) {
    // The previous length was one byte too long: this chunk began one byte earlier.
    c.start = pos - 1;
    std::memcpy(c.id.data(), "MTrk", 4);
  }
  c.track = std::memcmp(c.id.data(), "MTrk", 4) == 0;
  c.declared = be32(file, c.start + 4);
  c.data = c.start + 8;
  const std::uint64_t fin = std::uint64_t{c.data} + c.declared;
  c.cut = fin > file.size();
  c.end = static_cast<std::size_t>(std::min<std::uint64_t>(fin, file.size()));
  return c;
}

// System statuses (high nibble 0xF) yield 0 here; nextevent frames them separately.
int channeldatabytes(std::uint8_t status) {
  switch (status >> 4) {
    case 0x8: case 0x9: case 0xA: case 0xB: case 0xE: return 2;
    case 0xC: case 0xD: return 1;
    default: return 0;
  }
}

trackwalker::trackwalker(bytes file, const smfchunk& chunk)
    : file_(file), pos_(chunk.data), end_(std::min(chunk.end, file.size())) {}

// False only when the data end before a byte ends the number; a fourth byte with its top bit set
// is still taken, and smfmeter detects it as a stray by checking the byte before s.at.
bool trackwalker::varlen(std::uint32_t& value, std::uint8_t& count) {
  value = 0;
  count = 0;
  while (count < 4) {
    if (pos_ >= end_) return false;
    const std::uint8_t b = file_[pos_++];
    ++count;
    value = (value << 7) | (b & 0x7Fu);
    if ((b & 0x80) == 0) return true;
  }
  return true;  // a fourth byte ends the number whatever its top bit
}

bool trackwalker::broken(smfstep& s) {
  s.kind = stepkind::broken;
  ended_ = true;
  return true;
}

// Order of trust: a fitting prefix whose data end in 0xF7; for an 0xF7 event, a fitting prefix
// alone; otherwise the span up to the next 0xF7, prefix bytes included (prefixbytes 0, scanned);
// else a fitting prefix; else the step is broken.
bool trackwalker::sysexbody(smfstep& s) {
  const std::size_t start = pos_;
  const std::size_t limit = end_ - start;
  // Length prefix, complete when one of its first four bytes ends it.
  std::uint32_t len = 0;
  std::uint8_t m = 0;
  bool complete = false;
  for (std::size_t i = 0; i < 4 && i < limit; ++i) {
    const std::uint8_t b = file_[start + i];
    len = (len << 7) | (b & 0x7Fu);
    ++m;
    if ((b & 0x80) == 0 || i == 3) {
      complete = (b & 0x80) == 0;
      break;
    }
  }
  const bool fits = complete && std::uint64_t{m} + len <= limit;
  auto take = [&](std::size_t data, std::uint32_t length, std::uint8_t prefix, bool scanned) {
    s.data = data;
    s.length = length;
    s.prefixbytes = prefix;
    s.scanned = scanned;
    pos_ = data + length;
    return true;
  };
  if (fits && len > 0 && file_[start + m + len - 1] == 0xF7) return take(start + m, len, m, false);
  if (fits && s.status == 0xF7) return take(start + m, len, m, false);
  if (const std::size_t f7 = nextf7(start); f7 != end_) {
    return take(start, static_cast<std::uint32_t>(f7 - start) + 1, 0, true);
  }
  if (fits) return take(start + m, len, m, false);
  return false;
}

// The cache holds because pos_ only advances: a later call with from not past f7_ still has no
// 0xF7 between from and f7_, and f7_ == end_ records that none remains.
std::size_t trackwalker::nextf7(std::size_t from) {
  if (!f7known_ || from > f7_) {
    // A pointer, not an element: `from` may be the very end of the file.
    const std::uint8_t* b = file_.data();
    f7_ = static_cast<std::size_t>(std::find(b + from, b + end_, std::uint8_t{0xF7}) - b);
    f7known_ = true;
    searched_ += f7_ - from;
  }
  return f7_;
}

bool trackwalker::nextevent(smfstep& s) {
  if (ended_) return false;
  if (pos_ >= end_) {
    ended_ = true;
    return false;
  }
  // Field by field: a whole-struct assignment here compiles to a copy through the stack that
  // stalls on every event.
  s.delta = 0;
  s.tick = 0;
  s.at = 0;
  s.kind = stepkind::broken;
  s.status = 0;
  s.type = 0;
  s.running = false;
  s.data = 0;
  s.length = 0;
  s.prefixbytes = 0;
  s.scanned = false;
  std::uint8_t n = 0;
  if (!varlen(s.delta, n)) return broken(s);
  tick_ += s.delta;
  s.tick = tick_;
  s.at = pos_;
  if (pos_ >= end_) return broken(s);

  const std::uint8_t b = file_[pos_];
  // A data byte with no running status is one invalid step of a single byte; with running status
  // it is not consumed but read as the first data byte.
  if (b < 0x80) {
    if (running_ < 0) {
      ++pos_;
      s.kind = stepkind::invalid;
      s.status = b;
      s.data = pos_;
      return true;
    }
    s.status = static_cast<std::uint8_t>(running_);
    s.running = true;
  } else {
    s.status = b;
    ++pos_;
  }

  if (s.status < 0xF0) {
    const auto len = static_cast<std::size_t>(channeldatabytes(s.status));
    // Missing data bytes break the step, which ends the walk of the track.
    if (end_ - pos_ < len) return broken(s);
    s.kind = stepkind::channel;
    s.data = pos_;
    s.length = static_cast<std::uint32_t>(len);
    pos_ += len;
    // Only channel messages set the running status; system and meta events leave it as it was.
    running_ = s.status;
    return true;
  }

  switch (s.status) {
    case 0xF0:
    case 0xF7:
      s.kind = stepkind::sysex;
      if (!sysexbody(s)) return broken(s);
      return true;
    case 0xFF: {
      if (pos_ >= end_) return broken(s);
      s.type = file_[pos_++];
      std::uint32_t len = 0;
      if (!varlen(len, s.prefixbytes)) return broken(s);
      if (end_ - pos_ < len) return broken(s);
      s.data = pos_;
      s.length = len;
      pos_ += len;
      s.kind = stepkind::meta;
      // End of track stops the walk even if bytes of the chunk remain.
      if (s.type == 0x2F) {
        s.kind = stepkind::endoftrack;
        ended_ = true;
      }
      return true;
    }
    case 0xF2:
    case 0xF3: {
      const std::size_t len = s.status == 0xF2 ? 2 : 1;
      if (end_ - pos_ < len) return broken(s);
      s.kind = stepkind::common;
      s.data = pos_;
      s.length = static_cast<std::uint32_t>(len);
      pos_ += len;
      return true;
    }
    case 0xF6: case 0xF8: case 0xFA: case 0xFB: case 0xFC: case 0xFE:
      s.kind = stepkind::common;
      s.data = pos_;
      return true;
    // An undefined status is invalid; only its status byte is consumed.
    default:  // F1 F4 F5 F9 FD
      s.kind = stepkind::invalid;
      s.data = pos_;
      return true;
  }
}

}  // namespace midiio
