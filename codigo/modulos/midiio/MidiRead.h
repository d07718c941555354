#pragma once
// The event-driven parser of the MIDI reader module. It walks a Standard MIDI File by the
// shared walking rule (smfstep.h), decodes each event and reports it through one virtual
// operation per kind; a derived class overrides the ones it needs. While a track is walked
// the parser keeps an exact clock (ticks and milliseconds from the start of the track), so an
// override always knows when its event happens: unit() and ms().
//
// Walking needs the whole file in memory: whole-file mode, or window mode for a file that
// fits in the window. Messages go through MidiBuffer::error and MidiBuffer::warning; an error
// makes the read's result false but, like the walking rule, never stops the walk: every event
// that can be framed is still reported. A complaint about single events (an invalid byte, a
// data value out of range, a long pause) is told once per track, however often it recurs. A
// song beyond the bound of smfbound.h is refused whole before any of its events is reported.

#include <cstdint>
#include <cstdio>
#include <optional>

#include "MidiBuffer.h"
#include "smfbound.h"
#include "smfstep.h"

class MidiRead : public MidiBuffer {
 public:
  MidiRead(const char* name, std::FILE* file, std::uint8_t mode);
  ~MidiRead() override;

  bool open(const char* name, std::FILE* file, std::uint8_t mode) override;

  // The whole file: header, then the declared number of track chunks (alien chunks skipped).
  // False when the header is unusable, the song is beyond the bound, tracks are missing or any
  // error was reported.
  virtual bool read();
  virtual bool readheader();
  virtual bool readtrack(int n);
  // Decodes and dispatches one framed event of the current track.
  virtual bool readevent(const midiio::smfstep& step);

  // Event interface; every default does nothing unless said otherwise.
  virtual void header(int format, int ntracks, int division);
  virtual void trackstart(int n, std::uint32_t length, int channel);
  virtual void trackend(int n);
  virtual void deltatime(std::uint32_t delta);
  virtual void rawevent(int status, std::uint32_t length, const std::uint8_t* data);
  virtual void rawlongevent(int status, std::FILE* file, long position, std::uint32_t length);
  virtual void meta(int type, std::uint32_t length, const std::uint8_t* data);
  virtual void longmeta(int type, std::FILE* file, long position, std::uint32_t length);
  virtual void text(int type, std::uint32_t length, const char* name, const std::uint8_t* data);
  virtual void endoftrack();
  virtual void channelprefix(int channel);
  virtual void port(int port);
  virtual void sequencenumber(int number);
  virtual void smpteoffset(int rate, int hour, int minute, int second, int frame, int hundredths);
  virtual void timesignature(int numerator, int denominator, int clocks, int thirtyseconds);
  virtual void tempo(std::uint32_t microseconds);
  virtual void keysignature(int sharps, int minor);
  virtual void program(int channel, int program);
  virtual void control(int channel, int controller, int value);
  // Per-controller operations; each calls control() with its controller number.
  virtual void bankselect(int channel, int value);
  virtual void modulation(int channel, int value);
  virtual void breath(int channel, int value);
  virtual void foot(int channel, int value);
  virtual void portamentotime(int channel, int value);
  virtual void dataentry(int channel, int value);
  virtual void volume(int channel, int value);
  virtual void pan(int channel, int value);
  virtual void expression(int channel, int value);
  virtual void bankselectlsb(int channel, int value);
  virtual void sustain(int channel, int value);
  virtual void reverb(int channel, int value);
  virtual void chorus(int channel, int value);
  virtual void dataincrement(int channel, int value);
  virtual void datadecrement(int channel, int value);
  virtual void rpnlsb(int channel, int value);
  virtual void rpnmsb(int channel, int value);
  // Registered parameter 0/0 set in one go; replays it as rpnmsb, rpnlsb and dataentry.
  virtual void pitchbendsensitivity(int channel, int value);
  virtual void noteon(int channel, int note, int velocity);
  virtual void noteoff(int channel, int note, int velocity);
  virtual void pitchbend(int channel, int value);
  virtual void polyaftertouch(int channel, int note, int pressure);
  virtual void channelaftertouch(int channel, int pressure);
  virtual void songposition(int position);
  virtual void songselect(int song);
  virtual void tunerequest();
  virtual void clock();
  virtual void start();
  virtual void resume();
  virtual void stop();
  virtual void activesensing();
  virtual void sysex(std::uint32_t length, const std::uint8_t* data);
  virtual void longsysex(std::FILE* file, long position, std::uint32_t length);
  virtual void xgsystemon();
  virtual void gmsystemon();
  virtual void gsreset();
  virtual void gsexit();
  virtual void endoffile();
  // Default: the warning "Unrealistic large pause found", once per track.
  virtual void largepause(std::uint32_t delta);
  virtual void progress(int percent);
  // The next count bytes at the read position without moving; null when they cannot be had.
  virtual const std::uint8_t* peek(std::uint32_t count);

  // Reading primitives at the read position.
  const std::uint8_t* readbytes(std::uint32_t n);
  int read8();
  std::uint32_t read16();
  std::uint32_t read24();
  std::uint32_t read32();
  std::uint32_t readvarlen();
  bool skip(long n);
  void seek(long p);
  long findheader();

  // The clock of the current track: advances ms_ by delta ticks at the tempo in force,
  // exactly (the caller advances unit_).
  void addtime(std::uint64_t delta);

  // What an override may ask about the event being reported.
  std::uint64_t unit() const { return unit_; }
  std::uint64_t ms() const { return ms_; }
  std::uint32_t currenttempo() const { return tempo_; }
  int track() const { return track_; }
  int format() const { return format_; }
  int ntracks() const { return ntracks_; }
  int division() const { return division_; }  // as the header has it
  // How the song's ticks become time (ticks per quarter note, the tempo at the start).
  const midiio::smftiming& timing() const { return timing_; }
  long position() const { return pos_; }
  long eventstart() const { return eventstart_; }
  // Why the last read refused the song as beyond the bound; none when it did not.
  midiio::smfexcess excess() const { return excess_; }

 protected:
  // Routing flags, set A: events sent undecoded to rawevent (see the .cpp for the bits).
  enum : std::uint8_t {
    rawcontrolall = 0x01,  // every control change to control()
    skiptracks = 0x02,
    rawmeta = 0x04,        // meta events undecoded to meta()
    rawsysexall = 0x08,
    rawnotes = 0x10,
    rawpolyaftertouch = 0x20,
    rawcontrol = 0x40,
    rawprogram = 0x80,
  };
  // Routing flags, set B.
  enum : std::uint8_t {
    rawchannelaftertouch = 0x01,
    rawpitchbend = 0x02,
    rawsystem = 0x04,
  };

  // The channel of the track about to be read: 0-15, -1 (none) or -2 (several).
  int trackchannel(const midiio::smfchunk& chunk);

  // Adds delta ticks at tempo to a time kept as whole milliseconds plus a remainder in units
  // of 1/divisor (divisor = ticks per quarter note x 1000): exact, 64-bit, saturating instead of wrapping.
  static void advanceclock(std::uint64_t& ms, std::uint64_t& rest, std::uint64_t delta,
                           std::uint32_t tempo, std::uint64_t divisor);

  std::uint8_t routing_ = 0;
  std::uint8_t routing2_ = 0;
  int format_ = 0;
  int ntracks_ = 0;
  int division_ = 0;
  int track_ = 0;
  int trackchannel_ = -1;
  std::uint64_t unit_ = 0;
  std::uint64_t ms_ = 0;
  std::uint64_t msrest_ = 0;
  std::uint64_t msdivisor_ = 0;
  midiio::smftiming timing_{};
  std::uint32_t tempo_ = 0;
  int percent_ = -1;
  std::size_t progressat_ = 0;  // the file position from which the percentage changes
  int status_ = -1;
  std::uint32_t chunklen_ = 0;
  bool stoptrack_ = false;
  bool failed_ = false;
  long chunkstart_ = 0;
  long eventstart_ = 0;
  long pos_ = 0;
  std::uint8_t varlenbytes_ = 0;

 private:
  void fail(const char* message);
  // Complaints about single events, told once per track.
  enum : std::uint8_t {
    toldnote = 0x01,
    toldvelocity = 0x02,
    toldcontrol = 0x04,
    toldprogram = 0x08,
    toldpause = 0x10,
  };
  void warnonce(std::uint8_t what, const char* message);
  bool withinbound();
  bool loaddata();
  void reportprogress();
  bool pitchbendlookahead(int status, int& value);
  void dispatchchannel(const midiio::smfstep& s, const std::uint8_t* d);
  void dispatchcontrol(int channel, int controller, int value, int status);
  void dispatchsysex(const midiio::smfstep& s, const std::uint8_t* d);
  void dispatchmeta(const midiio::smfstep& s, const std::uint8_t* d);
  void dispatchcommon(const midiio::smfstep& s, const std::uint8_t* d);

  midiio::bytes data_{};                   // the whole file while a read runs
  std::optional<midiio::smfchunk> chunk_;  // the track chunk being read
  std::optional<midiio::trackwalker> walker_;
  int errors_ = 0;
  midiio::smfexcess excess_ = midiio::smfexcess::none;
  std::uint8_t told_ = 0;     // the complaints told in this track
  std::uint32_t invalid_ = 0;  // invalid bytes met in this track
};
