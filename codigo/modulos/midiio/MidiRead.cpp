/*
 * Reads a standard MIDI file held by the MidiBuffer base and reports its contents through virtual
 * event methods, whose defaults here do nothing, forward to control, or warn. read loads the whole
 * file into data_, parses and checks the header, and measures the song's bounds. It then walks
 * each track chunk with a midiio::trackwalker, and readevent passes every step by kind to the
 * channel, sysex, meta or common dispatcher. Bits in routing_ and routing2_ send groups of events
 * to the raw callbacks instead. fail counts every error in errors_, failed_ stops the walk, and
 * told_ keeps each kind of warning to one per track; open must come before read.
 */
#include "MidiRead.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace {

// Deltas at or above 2^24 = 16777216 ticks are also reported through largepause: 0x1000000
// triggers it, 0xFFFFFF does not.
constexpr std::uint32_t largedelta = 1u << 24;

// Known system-exclusive messages, stored without their F0. A device byte (1n) is compared
// on its high nibble only.
struct knownsysex {
  // Bytes past length stay zero and are never compared, because matches first requires the exact
  // length.
  std::array<std::uint8_t, 10> bytes;
  std::uint8_t length;
  bool device;
};
constexpr knownsysex gmon{{0x7E, 0x7F, 0x09, 0x01, 0xF7}, 5, false};
constexpr knownsysex gsresetmsg{
    {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}, 10, true};
constexpr knownsysex gsexitmsg{
    {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x7F, 0x42, 0xF7}, 10, true};
constexpr knownsysex xgon{{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, 8, true};

// A message matches only when its length equals the entry's; with device set, index 1 is compared
// after masking with 0xF0, so 0x13 matches a stored 0x10.
bool matches(const knownsysex& k, const std::uint8_t* d, std::uint32_t n) {
  if (n != k.length) return false;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (k.device && i == 1 ? (d[i] & 0xF0) != k.bytes[i] : d[i] != k.bytes[i]) return false;
  }
  return true;
}

// Indexed by meta type minus one, so only types 1 to 7 get a name; dispatchmeta indexes it only in
// that range.
constexpr const char* textnames[] = {"text", "copyright", "trackname", "instrument",
                                     "lyric", "marker", "cuepoint"};

}  // namespace

// addtime passes the track's clock, the current tempo and msdivisor_, which is ticks per quarter
// times 1000.
void MidiRead::advanceclock(std::uint64_t& ms, std::uint64_t& rest, std::uint64_t delta,
                            std::uint32_t tempo, std::uint64_t divisor) {
  midiio::advanceclock(ms, rest, delta, tempo, divisor);
}

// The base is built with nothing to open, so the file is opened once, by MidiRead::open, after the
// reader's own state has been reset.
MidiRead::MidiRead(const char* name, std::FILE* file, std::uint8_t mode)
    : MidiBuffer(nullptr, nullptr, mode) {
  MidiRead::open(name, file, mode);
}

MidiRead::~MidiRead() = default;

// Clears position, header and timing state so the reader can be reused for another file; errors_
// and progress are reset by read, and told_ by readtrack.
bool MidiRead::open(const char* name, std::FILE* file, std::uint8_t mode) {
  pos_ = eventstart_ = chunkstart_ = 0;
  trackchannel_ = -1;
  unit_ = ms_ = msrest_ = msdivisor_ = 0;
  tempo_ = 0;
  track_ = division_ = ntracks_ = format_ = 0;
  timing_ = {};
  chunklen_ = 0;
  stoptrack_ = failed_ = false;
  data_ = {};
  return MidiBuffer::open(name, file, mode);
}

// Only counts and reports; parsing goes on unless the caller also sets failed_, but any counted
// error makes read return false.
void MidiRead::fail(const char* message) {
  ++errors_;
  error(message);
}

// told_ is cleared at the start of each track, so each kind of warning appears at most once per
// track.
void MidiRead::warnonce(std::uint8_t what, const char* message) {
  if ((told_ & what) != 0) return;
  told_ |= what;
  warning(message);
}

// The whole file must come from one fetch: in window mode bufsize is 1024, so a 2000-byte file
// gets the warning and the read fails. An empty file leaves data_ empty and returns true.
bool MidiRead::loaddata() {
  const long n = midilength();
  if (n <= 0) {
    data_ = {};
    return true;
  }
  if (static_cast<std::uint64_t>(n) > bufsize()) {
    warning("midi event larger than internal bufsize ignored");
    return false;
  }
  const std::uint8_t* p = get(0, static_cast<std::uint32_t>(n));
  if (p == nullptr) {
    fail("unexpected end of file");
    failed_ = true;
    return false;
  }
  data_ = midiio::bytes(p, static_cast<std::size_t>(n));
  return true;
}

bool MidiRead::read() {
  progressat_ = 0;
  failed_ = false;
  errors_ = 0;
  eventstart_ = pos_;
  // The header must come first: it sets pos_ to the first chunk, which readtrack continues from.
  if (!readheader()) return false;
  if (!withinbound()) return false;
  eventstart_ = pos_;
  // track_ doubles as the loop counter so that dispatchmeta can name the current track in its
  // warning.
  for (track_ = 1; track_ <= ntracks_; ++track_) {
    if (!readtrack(track_)) return false;
  }
  // Progress is forced to 100 only when the last track ended at or past the file's end; trailing
  // bytes leave it lower.
  if (pos_ >= midilength()) {
    percent_ = 100;
    progress(100);
  }
  // Any counted error, even one the walk went past, makes the read fail, and endoffile is then not
  // called.
  if (errors_ != 0) return false;
  endoffile();
  return true;
}

bool MidiRead::readheader() {
  failed_ = false;
  if (file() == nullptr) return false;
  if (!loaddata()) return false;
  const long at = midiio::findheader(data_);
  if (at < 0) {
    fail("missing midi header MThd");
    return false;
  }
  chunkstart_ = at;
  // A header needs 14 bytes from where MThd was found: the tag, the length and three 16-bit
  // fields.
  if (data_.size() - static_cast<std::size_t>(at) < 14) {
    fail("unexpected end of file");
    failed_ = true;
    return false;
  }
  const auto h = midiio::readsmfheader(data_);
  if (!h) {
    fail("illegal midi header");
    return false;
  }
  chunklen_ = h->length;
  // What cannot be played is refused here, for every reader alike.
  timing_ = midiio::timing(*h);
  switch (timing_.refusal) {
    case midiio::smfrefusal::none: break;
    case midiio::smfrefusal::format: fail("invalid midi version"); return false;
    case midiio::smfrefusal::division: fail("invalid midi division"); return false;
    case midiio::smfrefusal::framerate: fail("invalid smpte frame rate"); return false;
  }
  format_ = h->format;
  ntracks_ = h->ntracks;
  division_ = h->division;
  // For example 96 ticks per quarter gives 96000.
  msdivisor_ = std::uint64_t{timing_.ticksperquarter} * 1000;
  tempo_ = timing_.tempo;
  // A format 0 file with several tracks is only warned about; every declared track is still read.
  if (format_ == 0 && ntracks_ > 1) warning("wrong midi type");
  header(format_, ntracks_, division_);
  pos_ = static_cast<long>(h->firstchunk);
  chunkstart_ = 0;
  return true;
}

bool MidiRead::withinbound() {
  // Measured before any event is reported, so that no reader keeps anything of a song beyond it.
  const auto h = midiio::readsmfheader(data_);
  // Measured over all of data_, so any excess fails the whole read before a single track is
  // walked.
  excess_ = h ? midiio::measure(data_, *h).excess : midiio::smfexcess::none;
  switch (excess_) {
    case midiio::smfexcess::none: return true;
    case midiio::smfexcess::events: fail("more events than any song holds"); break;
    case midiio::smfexcess::length: fail("longer than any song lasts"); break;
    case midiio::smfexcess::damaged: fail("more stray bytes than a song holds events: damaged"); break;
  }
  failed_ = true;
  return false;
}

bool MidiRead::readtrack(int n) {
  chunkstart_ = pos_;
  // chunkstart_ is set first so that it still names where this track began when an earlier failure
  // stops the read.
  if (failed_) return false;
  stoptrack_ = false;
  told_ = 0;
  invalid_ = 0;
  unit_ = ms_ = msrest_ = 0;
  status_ = -1;
  eventstart_ = pos_;

  // The next track chunk; alien chunks on the way are skipped whole.
  std::optional<midiio::smfchunk> c;
  // Each non-track chunk is left by jumping to its end; the loop stops at the first track chunk,
  // or when chunkat finds no chunk.
  while ((c = midiio::chunkat(data_, static_cast<std::size_t>(pos_))) && !c->track) {
    pos_ = static_cast<long>(c->end);
  }
  if (!c) {
    fail("unexpected end of file");
    fail("missing midi track MTrk");
    return false;
  }
  chunk_ = c;
  chunklen_ = c->declared;
  pos_ = static_cast<long>(c->data);
  // Worked out before trackstart so that the callback already knows whether the track uses a
  // single channel.
  trackchannel_ = trackchannel(*c);
  trackstart(n, chunklen_, trackchannel_);
  chunkstart_ = eventstart_ = pos_;

  // With skiptracks the chunk is still found and announced through trackstart and trackend, but
  // none of its events are walked.
  if ((routing_ & skiptracks) == 0) {
    walker_.emplace(data_, *c);
    bool complete = false;  // ended by its end-of-track event, or reported broken
    midiio::smfstep paso;
    const midiio::smfstep* s = &paso;
    while (!stoptrack_) {
      reportprogress();
      // next returns false when the chunk's data runs out without an end-of-track event.
      if (!walker_->next(paso)) break;
      if (s->kind == midiio::stepkind::broken) {
        fail(s->status == 0xF0 || s->status == 0xF7 ? "end of sysex not found"
                                                    : "unexpected end of file");
        complete = true;
        break;
      }
      // Set again at every step, so it stays true only when the last step taken was the
      // end-of-track event.
      complete = s->kind == midiio::stepkind::endoftrack;
      // Every delta counts, however long; a very long one is only reported.
      if (s->delta >= largedelta) largepause(s->delta);
      deltatime(s->delta);
      // unit_ adds up the ticks since the start of the track.
      unit_ += s->delta;
      addtime(s->delta);
      readevent(*s);
      if (failed_) break;
    }
    // A track cut by the end of the file is read as far as it goes, and the file is damaged.
    if (c->cut && !complete && !stoptrack_ && !failed_) fail("unexpected end of file");
    walker_.reset();
    // The first invalid byte was told by fail; with 4 invalid bytes this line says 3 more.
    if (invalid_ > 1) {
      char line[80];
      std::snprintf(line, sizeof line, "%u more invalid bytes skipped in track %d", invalid_ - 1, n);
      error(line);
    }
  }
  chunk_.reset();
  if (failed_) return false;
  stoptrack_ = false;
  // pos_ moves to the chunk's declared end wherever the walk stopped, so the next track search
  // starts after this chunk.
  pos_ = eventstart_ = static_cast<long>(c->end);
  trackend(n);
  return true;
}

void MidiRead::reportprogress() {
  // Called at every event: the percentage is worked out again only where it can change.
  if (!walker_ || walker_->position() < progressat_) return;
  const long len = midilength();
  if (len <= 0) return;
  const auto whole = static_cast<std::uint64_t>(len);
  const auto p = static_cast<int>(static_cast<std::uint64_t>(walker_->position()) * 100 / whole);
  if (p != percent_) {
    percent_ = p;
    progress(p);
  }
  // With a length of 1000 and p = 12 the next threshold is (13 * 1000 + 99) / 100 = 130, and 130 *
  // 100 / 1000 gives 13.
  progressat_ = static_cast<std::size_t>((static_cast<std::uint64_t>(p + 1) * whole + 99) / 100);
}

bool MidiRead::readevent(const midiio::smfstep& s) {
  if (failed_) return false;
  // An event whose data would run past data_ is dropped without dispatch.
  if (s.data + s.length > data_.size()) return false;
  eventstart_ = static_cast<long>(s.at);
  // pos_ is left just after the event, so that peek and pitchbendlookahead see the bytes that
  // follow it.
  pos_ = static_cast<long>(s.data + s.length);
  const std::uint8_t* d = data_.data() + s.data;
  char line[64];
  switch (s.kind) {
    case midiio::stepkind::channel:
      status_ = s.status;
      dispatchchannel(s, d);
      break;
    case midiio::stepkind::sysex:
      dispatchsysex(s, d);
      break;
    case midiio::stepkind::meta:
    case midiio::stepkind::endoftrack:
      dispatchmeta(s, d);
      break;
    case midiio::stepkind::common:
      dispatchcommon(s, d);
      break;
    case midiio::stepkind::invalid:
      // The byte is skipped alone and the walk goes on with the next delta. The first one of a
      // track is told; the others are counted and told at its end.
      if (invalid_++ != 0) {
        // Later invalid bytes still count as errors, so the read fails even though only the first
        // is reported.
        ++errors_;
        break;
      }
      std::snprintf(line, sizeof line,
                    s.status < 0x80 ? "illegal midi command %02X" : "unexpected command byte %02X",
                    s.status);
      fail(line);
      break;
    case midiio::stepkind::broken:
      return false;
  }
  return !failed_;
}

void MidiRead::dispatchchannel(const midiio::smfstep& s, const std::uint8_t* d) {
  const int n = s.status & 0x0F;
  const int a = d[0];
  // Program and channel aftertouch carry one data byte, so b stays 0 for them.
  const int b = s.length > 1 ? d[1] : 0;
  switch (s.status >> 4) {
    case 0x8:
    case 0x9:
      if (a >= 0x80) warnonce(toldnote, "invalid note value used");
      if (b >= 0x80) warnonce(toldvelocity, "invalid note velocity used");
      if (routing_ & rawnotes) {
        rawevent(s.status, 2, d);
      } else if ((s.status >> 4) == 0x9 && b > 0) {
        noteon(n, a, b);
      } else {
        noteoff(n, a, b);
      }
      break;
    case 0xA:
      if (routing_ & rawpolyaftertouch) {
        rawevent(s.status, 2, d);
      } else {
        polyaftertouch(n, a, b);
      }
      break;
    case 0xB:
      if (b >= 0x80) warnonce(toldcontrol, "invalid control value used");
      if (routing_ & rawcontrol) {
        rawevent(s.status, 2, d);
      } else {
        dispatchcontrol(n, a, b, s.status);
      }
      break;
    case 0xC:
      if (a >= 0x80) warnonce(toldprogram, "invalid program used");
      if (routing_ & rawprogram) {
        rawevent(s.status, 1, d);
      } else {
        program(n, a);
      }
      break;
    case 0xD:
      // Channel aftertouch and pitch bend are routed by routing2_, not routing_.
      if (routing2_ & rawchannelaftertouch) {
        rawevent(s.status, 1, d);
      } else {
        channelaftertouch(n, a);
      }
      break;
    default:  // 0xE
      if (routing2_ & rawpitchbend) {
        rawevent(s.status, 2, d);
      } else {
        // The two 7-bit bytes form a 14-bit value, low byte first: a = 0 and b = 64 give 8192.
        pitchbend(n, a + b * 128);
      }
      break;
  }
}

bool MidiRead::pitchbendlookahead(int status, int& value) {
  // Registered parameter 0/0 (pitch-bend sensitivity) written out in full:
  // 00 Bn 64 00, 00 Bn 06 vv right after "Bn 65 00", all inside this track.
  if (!walker_ || !chunk_ || static_cast<std::size_t>(pos_) + 8 > chunk_->end) return false;
  const std::uint8_t* p = peek(8);
  if (p == nullptr) return false;
  const std::uint8_t want[7] = {0x00, static_cast<std::uint8_t>(status), 0x64, 0x00,
                                0x00, static_cast<std::uint8_t>(status), 0x06};
  if (!std::equal(want, want + 7, p)) return false;
  value = p[7];
  // The two peeked events are consumed so they are not dispatched again, and pos_ moves 8 bytes to
  // match; both their deltas are 0, so the clock is unchanged.
  walker_->next();
  walker_->next();
  pos_ += 8;
  return true;
}

void MidiRead::dispatchcontrol(int n, int c, int v, int status) {
  // With rawcontrolall every controller number goes to control and no lookahead is tried.
  if (routing_ & rawcontrolall) {
    control(n, c, v);
    return;
  }
  switch (c) {
    case 0: bankselect(n, v); break;
    case 1: modulation(n, v); break;
    case 2: breath(n, v); break;
    case 4: foot(n, v); break;
    case 5: portamentotime(n, v); break;
    case 6: dataentry(n, v); break;
    case 7: volume(n, v); break;
    case 10: pan(n, v); break;
    case 11: expression(n, v); break;
    case 32: bankselectlsb(n, v); break;
    case 64: sustain(n, v); break;
    case 91: reverb(n, v); break;
    case 93: chorus(n, v); break;
    case 96: dataincrement(n, v); break;
    case 97: datadecrement(n, v); break;
    case 100: rpnlsb(n, v); break;
    case 101: {
      int sensitivity = 0;
      // Only controller 101 with value 0 tries the lookahead; otherwise it goes to rpnmsb as
      // usual.
      if (v == 0 && pitchbendlookahead(status, sensitivity)) {
        pitchbendsensitivity(n, sensitivity);
      } else {
        rpnmsb(n, v);
      }
      break;
    }
    default: control(n, c, v); break;
  }
}

void MidiRead::dispatchsysex(const midiio::smfstep& s, const std::uint8_t* d) {
  // An F7 event reports 0xF0 as its raw status too.
  if (routing_ & rawsysexall) {
    if (routing2_ & rawsystem) {
      rawevent(0xF0, s.length, d);
    } else {
      sysex(s.length, d);
    }
    return;
  }
  // d starts after the F0, and a known message must match its full length exactly; anything else
  // goes to sysex.
  if (matches(gmon, d, s.length)) {
    gmsystemon();
  } else if (matches(gsresetmsg, d, s.length)) {
    gsreset();
  } else if (matches(gsexitmsg, d, s.length)) {
    gsexit();
  } else if (matches(xgon, d, s.length)) {
    xgsystemon();
  } else {
    sysex(s.length, d);
  }
}

void MidiRead::dispatchmeta(const midiio::smfstep& s, const std::uint8_t* d) {
  const int type = s.type;
  const std::uint32_t len = s.length;
  // Checked before the routing tests, so the trailing-bytes warning is given whatever the routing.
  if (s.kind == midiio::stepkind::endoftrack && chunk_) {
    const std::size_t after = s.data + s.length;
    if (after < chunk_->end) {
      // What follows the end of the track inside its chunk is not read.
      char line[80];
      std::snprintf(line, sizeof line, "%ld bytes kaka al final de pista %d",
                    static_cast<long>(chunk_->end - after), track_);
      warning(line);
    }
  }
  if (routing2_ & rawsystem) {
    // Steps back over the length prefix and one byte more, so the raw event holds that byte, the
    // prefix and the data.
    const std::size_t from = s.data - (s.prefixbytes + 1u);
    rawevent(0xFF, len + s.prefixbytes + 1u, data_.data() + from);
    return;
  }
  if (s.kind == midiio::stepkind::endoftrack) {
    endoftrack();
    return;
  }
  if (routing_ & rawmeta) {
    meta(type, len, d);
    return;
  }
  switch (type) {
    case 0x00:
      // Two data bytes, high byte first.
      if (len == 2) return sequencenumber(d[0] << 8 | d[1]);
      break;
    case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07:
      return text(type, len, textnames[type - 1], d);
    case 0x08: case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x0E: case 0x0F:
      return text(type, len, nullptr, d);
    case 0x20:
      if (len == 1) return channelprefix(d[0]);
      break;
    case 0x21:
      if (len == 1) return port(d[0]);
      break;
    case midiio::metatempo: {
      // A tempo needs its three bytes and cannot be 0 (time would stand still).
      // A song timed in frames keeps its one tempo.
      const std::uint32_t t = midiio::tempovalue(d, len);
      // A zero or short tempo, or one in a song timed in frames, is not applied and reaches meta
      // below.
      if (t == 0 || !midiio::temposcount(timing_)) break;
      tempo_ = t;
      return tempo(t);
    }
    case 0x54:
      if (len == 5) return smpteoffset(d[0] >> 5, d[0] & 0x1F, d[1], d[2], d[3], d[4]);
      break;
    case 0x58:
      // The denominator is stored as a power of two: d[1] = 3 gives 8; masking with 31 keeps the
      // shift inside 32 bits.
      if (len == 4) return timesignature(d[0], static_cast<int>(1u << (d[1] & 31)), d[2], d[3]);
      break;
    case 0x59:
      if (len == 2) {
        const auto sf = static_cast<std::int8_t>(d[0]);
        const auto mi = static_cast<std::int8_t>(d[1]);
        // A key signature out of range, or of the wrong length, reaches meta instead.
        if (sf >= -7 && sf <= 7 && mi >= 0 && mi <= 1) return keysignature(sf, mi);
      }
      break;
    default:
      break;
  }
  // Any meta type not handled above, or with the wrong length, ends up here.
  meta(type, len, d);
}

void MidiRead::dispatchcommon(const midiio::smfstep& s, const std::uint8_t* d) {
  if (routing2_ & rawsystem) {
    // A message with no data bytes gets a null pointer.
    rawevent(s.status, s.length, s.length != 0 ? d : nullptr);
    return;
  }
  switch (s.status) {
    // Two 7-bit bytes, low byte first.
    case 0xF2: songposition(d[0] + d[1] * 128); break;
    case 0xF3: songselect(d[0]); break;
    case 0xF6: tunerequest(); break;
    case 0xF8: clock(); break;
    case 0xFA: start(); break;
    case 0xFB: resume(); break;
    case 0xFC: stop(); break;
    default: activesensing(); break;  // 0xFE
  }
}

// Returns the channel when every channel event in the chunk uses the same one, -1 when there is
// none or with skiptracks, and -2 as soon as a second channel appears.
int MidiRead::trackchannel(const midiio::smfchunk& chunk) {
  if (routing_ & skiptracks) return -1;
  int result = -1;
  // The first channel seen is adopted; every later status must carry the same low nibble.
  const auto take = [&result](std::uint8_t status) {
    const int ch = status & 0x0F;
    if (result == -1) result = ch;
    return result == ch;
  };
  bool one = true;
  midiio::trackwalker w(data_, chunk);
  midiio::smfstep paso;
  for (;;) {
    // The statuses that channels hands over are checked too; one turns false on the first
    // mismatch.
    w.channels(std::numeric_limits<std::uint64_t>::max(), [&](std::uint8_t status, std::size_t) { one = take(status) && one; });
    if (!one) return -2;
    if (!w.next(paso)) return result;
    if (paso.kind == midiio::stepkind::channel && !take(paso.status)) return -2;
  }
}

void MidiRead::addtime(std::uint64_t delta) {
  advanceclock(ms_, msrest_, delta, tempo_, msdivisor_);
}

const std::uint8_t* MidiRead::readbytes(std::uint32_t n) {
  // Reads at pos_ and advances it only on success.
  const std::uint8_t* p = get(pos_, n);
  if (p == nullptr) {
    // An oversized read only warns and lets the walk go on; a short one fails and stops the track.
    if (n > bufsize()) {
      warning("midi event larger than internal bufsize ignored");
    } else if (n > 0) {
      fail("unexpected end of file");
      failed_ = true;
      stoptrack_ = true;
    }
    return nullptr;
  }
  pos_ += n;
  return p;
}

int MidiRead::read8() {
  const std::uint8_t* p = readbytes(1);
  return p != nullptr ? *p : -1;
}

namespace {
// A null pointer from a failed read gives 0.
std::uint32_t bigendian(const std::uint8_t* p, int n) {
  std::uint32_t v = 0;
  for (int i = 0; p != nullptr && i < n; ++i) v = v << 8 | p[i];
  return v;
}
}  // namespace

std::uint32_t MidiRead::read16() { return bigendian(readbytes(2), 2); }
std::uint32_t MidiRead::read24() { return bigendian(readbytes(3), 3); }
std::uint32_t MidiRead::read32() { return bigendian(readbytes(4), 4); }

// At most four bytes of seven bits each: 0x81 0x00 gives 128. After four bytes it stops even when
// the last still has its high bit set.
std::uint32_t MidiRead::readvarlen() {
  varlenbytes_ = 0;
  std::uint32_t value = 0;
  while (varlenbytes_ < 4) {
    const int b = read8();
    if (b < 0) {
      fail("unexpected end of file");
      failed_ = true;
      return 0;
    }
    ++varlenbytes_;
    value = value << 7 | (b & 0x7F);
    if ((b & 0x80) == 0) break;
  }
  return value;
}

bool MidiRead::skip(long n) {
  // Refuses a negative step or one past the file's end, leaving pos_ unchanged.
  if (n < 0 || n > midilength() - pos_) return false;
  pos_ += n;
  return true;
}

void MidiRead::seek(long p) {
  if (p >= 0) pos_ = p;
}

long MidiRead::findheader() {
  // Only the first fetch is searched, which in window mode is the first 1024 bytes; when no header
  // is found pos_ goes back to 0.
  const std::uint32_t n = available(0);
  const std::uint8_t* p = n != 0 ? get(0, n) : nullptr;
  const long at = p != nullptr ? midiio::findheader(midiio::bytes(p, n)) : -1;
  seek(at < 0 ? 0 : at);
  return at;
}

// Does not move pos_; the bytes are valid only until the next fetch.
const std::uint8_t* MidiRead::peek(std::uint32_t count) { return get(pos_, count); }

// Defaults of the event interface.
void MidiRead::header(int, int, int) {}
void MidiRead::trackstart(int, std::uint32_t, int) {}
void MidiRead::trackend(int) {}
void MidiRead::deltatime(std::uint32_t) {}
void MidiRead::rawevent(int, std::uint32_t, const std::uint8_t*) {}
void MidiRead::rawlongevent(int, std::FILE*, long, std::uint32_t) {}
void MidiRead::meta(int, std::uint32_t, const std::uint8_t*) {}
void MidiRead::longmeta(int, std::FILE*, long, std::uint32_t) {}
void MidiRead::text(int, std::uint32_t, const char*, const std::uint8_t*) {}
void MidiRead::endoftrack() {}
void MidiRead::channelprefix(int) {}
void MidiRead::port(int) {}
void MidiRead::sequencenumber(int) {}
void MidiRead::smpteoffset(int, int, int, int, int, int) {}
void MidiRead::timesignature(int, int, int, int) {}
void MidiRead::tempo(std::uint32_t) {}
void MidiRead::keysignature(int, int) {}
void MidiRead::program(int, int) {}
void MidiRead::control(int, int, int) {}
// Each named controller handler defaults to control with its own number, so a subclass overriding
// only control still sees every controller.
void MidiRead::bankselect(int channel, int value) { control(channel, 0, value); }
void MidiRead::modulation(int channel, int value) { control(channel, 1, value); }
void MidiRead::breath(int channel, int value) { control(channel, 2, value); }
void MidiRead::foot(int channel, int value) { control(channel, 4, value); }
void MidiRead::portamentotime(int channel, int value) { control(channel, 5, value); }
void MidiRead::dataentry(int channel, int value) { control(channel, 6, value); }
void MidiRead::volume(int channel, int value) { control(channel, 7, value); }
void MidiRead::pan(int channel, int value) { control(channel, 10, value); }
void MidiRead::expression(int channel, int value) { control(channel, 11, value); }
void MidiRead::bankselectlsb(int channel, int value) { control(channel, 32, value); }
void MidiRead::sustain(int channel, int value) { control(channel, 64, value); }
void MidiRead::reverb(int channel, int value) { control(channel, 91, value); }
void MidiRead::chorus(int channel, int value) { control(channel, 93, value); }
void MidiRead::dataincrement(int channel, int value) { control(channel, 96, value); }
void MidiRead::datadecrement(int channel, int value) { control(channel, 97, value); }
void MidiRead::rpnlsb(int channel, int value) { control(channel, 100, value); }
void MidiRead::rpnmsb(int channel, int value) { control(channel, 101, value); }
// By default the lookahead's sequence is sent again as three controller events with zero deltas
// between them, the way it was read.
void MidiRead::pitchbendsensitivity(int channel, int value) {
  rpnmsb(channel, 0);
  deltatime(0);
  rpnlsb(channel, 0);
  deltatime(0);
  dataentry(channel, value);
}
void MidiRead::noteon(int, int, int) {}
void MidiRead::noteoff(int, int, int) {}
void MidiRead::pitchbend(int, int) {}
void MidiRead::polyaftertouch(int, int, int) {}
void MidiRead::channelaftertouch(int, int) {}
void MidiRead::songposition(int) {}
void MidiRead::songselect(int) {}
void MidiRead::tunerequest() {}
void MidiRead::clock() {}
void MidiRead::start() {}
void MidiRead::resume() {}
void MidiRead::stop() {}
void MidiRead::activesensing() {}
void MidiRead::sysex(std::uint32_t, const std::uint8_t*) {}
void MidiRead::longsysex(std::FILE*, long, std::uint32_t) {}
void MidiRead::xgsystemon() {}
void MidiRead::gmsystemon() {}
void MidiRead::gsreset() {}
void MidiRead::gsexit() {}
void MidiRead::endoffile() {}
// Warned about once per track, since told_ is cleared by readtrack.
void MidiRead::largepause(std::uint32_t) { warnonce(toldpause, "Unrealistic large pause found"); }
void MidiRead::progress(int) {}
