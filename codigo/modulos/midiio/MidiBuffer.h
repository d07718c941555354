#pragma once
// The byte source of the MIDI reader module: opens a song file (or borrows an open stream),
// learns its length and hands out runs of bytes at absolute offsets, either from the whole
// file held in memory or from a small window refilled on demand. It also carries the
// module's two diagnostic outputs, which every reader class sends its messages through.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class MidiBuffer {
 public:
  enum : std::uint8_t { window = 0, wholefile = 1 };

  MidiBuffer(const char* name, std::FILE* file, std::uint8_t mode);
  virtual ~MidiBuffer();
  MidiBuffer(const MidiBuffer&) = delete;
  MidiBuffer& operator=(const MidiBuffer&) = delete;

  // True when a stream is in use (and, in whole-file mode, the file was loaded).
  virtual bool open(const char* name, std::FILE* file, std::uint8_t mode);
  virtual void close();
  virtual void error(const char* message);
  virtual void warning(const char* message);

  long midilength() const { return length_; }
  std::uint32_t bufsize() const { return bufsize_; }
  // How many bytes starting at pos one fetch can deliver.
  std::uint32_t available(long pos) const;
  // n bytes of the file at pos, or null; valid until the next fetch (a refill overwrites them).
  const std::uint8_t* get(long pos, std::uint32_t n);

  // The stream in use; null when the file did not open.
  std::FILE* file() const { return file_; }
  // The whole file is in memory: every fetch is served without touching the stream.
  bool wholeloaded() const { return file_ != nullptr && winpos_ == 0 && winlen_ == length_; }

 private:
  bool allocate(std::uint32_t size);

  std::string name_;  // kept for the reader's own use; the caller need not keep it alive
  std::FILE* file_ = nullptr;
  std::unique_ptr<std::uint8_t[]> storage_;  // the owned buffer (whole file or window)
  std::uint8_t* buffer_ = nullptr;
  std::uint32_t bufsize_ = 0;
  std::uint32_t winlen_ = 0;
  long winpos_ = 0;
  std::uint8_t smallbuf_[16] = {};
  bool ownfile_ = false;
  long length_ = 0;
};
