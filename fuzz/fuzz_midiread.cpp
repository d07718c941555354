// The MIDI reader module on any bytes: the tempo map (whole file) and the bare event parser in
// window mode, both from a borrowed stream over the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "MidiRead.h"
#include "MidiTimeTable.h"

namespace {

class Silencioso : public MidiRead {
 public:
  explicit Silencioso(std::FILE* f) : MidiRead(nullptr, f, window) {}
  void error(const char*) override {}
  void warning(const char*) override {}
};

class TablaSilenciosa : public MidiTimeTable {
 public:
  explicit TablaSilenciosa(std::FILE* f) : MidiTimeTable(nullptr, f) {}
  void error(const char*) override {}
  void warning(const char*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  if (tamano == 0) return 0;
  std::FILE* f = fmemopen(const_cast<std::uint8_t*>(datos), tamano, "rb");
  if (f == nullptr) return 0;
  {
    TablaSilenciosa tabla(f);
    tabla.read();
    for (const std::uint64_t t : {std::uint64_t{0}, std::uint64_t{480}, tabla.maxunit(), ~std::uint64_t{0}}) (void)tabla.unittoms(t);
  }
  std::rewind(f);
  {
    Silencioso lector(f);
    lector.read();
  }
  std::fclose(f);
  return 0;
}
