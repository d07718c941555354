#include "MidiBuffer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whole-file mode keeps offsets and sizes in 32 bits; a larger file is read through the window.
constexpr long maxwhole = INT32_MAX;
constexpr std::uint32_t windowsize = 1024;

// The file's length, measured from offset 0; the stream is left at offset 0.
long measure(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return 0;
  const long n = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  return n < 0 ? 0 : n;
}

// Only a regular file is a song file: a directory opens but reads nothing, a device or a named
// pipe has no end. Opened without blocking, so that a pipe without a writer cannot hold it up.
std::FILE* openregular(const char* name) {
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st {};
  std::FILE* f = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : nullptr;
  if (f == nullptr) ::close(fd);
  return f;
}

}  // namespace

MidiBuffer::MidiBuffer(const char* name, std::FILE* file, std::uint8_t mode) {
  MidiBuffer::open(name, file, mode);
}

MidiBuffer::~MidiBuffer() { MidiBuffer::close(); }

bool MidiBuffer::allocate(std::uint32_t size) {
  try {
    storage_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  buffer_ = storage_.get();
  bufsize_ = size;
  return true;
}

bool MidiBuffer::open(const char* name, std::FILE* file, std::uint8_t mode) {
  MidiBuffer::close();
  file_ = nullptr;
  name_ = name != nullptr ? name : "";
  bufsize_ = winlen_ = 0;
  winpos_ = 0;
  if (file != nullptr) {
    file_ = file;
    ownfile_ = false;
  } else {
    ownfile_ = true;
    file_ = name != nullptr ? openregular(name) : nullptr;
  }
  length_ = file_ != nullptr ? measure(file_) : 0;

  if (mode == wholefile && length_ > 0 && length_ <= maxwhole &&
      allocate(static_cast<std::uint32_t>(length_)) &&
      get(0, static_cast<std::uint32_t>(length_)) == nullptr) {
    // The file opened but cannot be read: it is as if it had not opened.
    MidiBuffer::close();
    file_ = nullptr;
    length_ = 0;
  }
  if (file_ != nullptr && buffer_ == nullptr) allocate(windowsize);
  if (buffer_ == nullptr) {
    buffer_ = smallbuf_;
    bufsize_ = sizeof smallbuf_;
  }
  return file_ != nullptr;
}

void MidiBuffer::close() {
  if (ownfile_ && file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  storage_.reset();
  buffer_ = nullptr;
  winlen_ = 0;
}

void MidiBuffer::error(const char* message) { std::fprintf(stderr, "error: %s\n", message); }

void MidiBuffer::warning(const char* message) { std::fprintf(stderr, "warning: %s\n", message); }

std::uint32_t MidiBuffer::available(long pos) const {
  if (pos < 0 || pos >= length_) return 0;
  return static_cast<std::uint32_t>(std::min<long>(bufsize_, length_ - pos));
}

const std::uint8_t* MidiBuffer::get(long pos, std::uint32_t n) {
  if (pos < 0 || buffer_ == nullptr || n > bufsize_) return nullptr;
  if (static_cast<std::uint64_t>(pos) + n > static_cast<std::uint64_t>(length_)) return nullptr;
  const auto inside = [&] {
    return pos >= winpos_ && static_cast<std::uint64_t>(pos) + n <=
                                 static_cast<std::uint64_t>(winpos_) + winlen_;
  };
  if (file_ != nullptr && !inside()) {
    winpos_ = pos;
    winlen_ = available(pos);
    if (winlen_ == 0 || std::fseek(file_, pos, SEEK_SET) != 0 ||
        std::fread(buffer_, winlen_, 1, file_) != 1) {
      winlen_ = 0;
      return nullptr;
    }
    return buffer_;
  }
  return inside() ? buffer_ + (pos - winpos_) : nullptr;
}
