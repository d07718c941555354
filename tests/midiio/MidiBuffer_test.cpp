/*
 * Tests MidiBuffer's two modes. Wholefile loads the whole file at construction, while window keeps
 * a 1024-byte window and refetches from the stream. Fetches must return the file's bytes at every
 * position and return null past the end. A borrowed stream is measured from its start and left
 * open. A file that cannot be opened leaves a 16-byte buffer.
 */
#include "MidiBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "EscritorSmf.h"
#include "RegistroMidi.h"

using prueba::Bytes;
using prueba::CarpetaTemporal;
using prueba::Flujo;

namespace {

Bytes secuencia(std::size_t n) {
  Bytes b(n);
  // The i/256 term keeps the pattern from repeating every 256 bytes, so a fetch from the wrong
  // offset shows up as a mismatch.
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  return b;
}

// A null fetch never matches, so a failed get makes the expectation fail instead of crashing
// memcmp.
bool igual(const std::uint8_t* p, const Bytes& archivo, long pos, std::uint32_t n) {
  return p != nullptr && std::memcmp(p, archivo.data() + pos, n) == 0;
}

TEST(MidiBuffer, AnEmptyFileOpensWithAWindowAndDeliversNothing) {
  CarpetaTemporal c;
  prueba::guardaBytes(c / "vacio.mid", {});
  MidiBuffer b((c / "vacio.mid").c_str(), nullptr, MidiBuffer::wholefile);
  EXPECT_NE(b.file(), nullptr);
  EXPECT_EQ(b.midilength(), 0);
  // An empty file still opens and gets the 1024-byte window, while its length is 0 and any fetch
  // is null.
  EXPECT_EQ(b.bufsize(), 1024u);
  EXPECT_EQ(b.get(0, 1), nullptr);
  EXPECT_EQ(b.available(0), 0u);
}

TEST(MidiBuffer, AFileThatCannotBeOpenedLeavesTheSmallBuffer) {
  CarpetaTemporal c;
  // Both a missing file and a directory fail to open.
  for (const auto& ruta : {c / "falta.mid", c.ruta()}) {
    MidiBuffer b(ruta.c_str(), nullptr, MidiBuffer::wholefile);
    EXPECT_EQ(b.file(), nullptr);
    EXPECT_EQ(b.midilength(), 0);
    EXPECT_EQ(b.bufsize(), 16u);
    EXPECT_EQ(b.get(0, 1), nullptr);
  }
  MidiBuffer sinNombre(nullptr, nullptr, MidiBuffer::window);
  EXPECT_EQ(sinNombre.file(), nullptr);
}

TEST(MidiBuffer, FetchesAtTheEdgesInBothModes) {
  CarpetaTemporal c;
  const Bytes archivo = secuencia(3000);
  prueba::guardaBytes(c / "s.mid", archivo);
  for (std::uint8_t modo : {MidiBuffer::wholefile, MidiBuffer::window}) {
    SCOPED_TRACE(int{modo});
    MidiBuffer b((c / "s.mid").c_str(), nullptr, modo);
    ASSERT_NE(b.file(), nullptr);
    EXPECT_EQ(b.midilength(), 3000);
    EXPECT_EQ(b.bufsize(), modo == MidiBuffer::wholefile ? 3000u : 1024u);
    EXPECT_TRUE(igual(b.get(2990, 10), archivo, 2990, 10));  // ends at the end of the file
    EXPECT_EQ(b.get(2991, 10), nullptr);                     // one byte past it
    EXPECT_EQ(b.get(-1, 1), nullptr);
    EXPECT_EQ(b.available(3000), 0u);
    EXPECT_EQ(b.available(5000), 0u);
    EXPECT_EQ(b.available(-3), 0u);
    EXPECT_EQ(b.available(2500), 500u);
    // available counts from pos to the end of the file. In window mode it is capped at the
    // 1024-byte window, so position 10 gives 1024 rather than 2990.
    EXPECT_EQ(b.available(10), modo == MidiBuffer::wholefile ? 2990u : 1024u);
    // Forwards and backwards, the bytes are the file's.
    for (long pos : {0L, 1500L, 20L, 2000L, 1023L, 5L}) {
      EXPECT_TRUE(igual(b.get(pos, 100), archivo, pos, 100)) << pos;
    }
  }
  MidiBuffer ventana((c / "s.mid").c_str(), nullptr, MidiBuffer::window);
  EXPECT_EQ(ventana.get(0, 1025), nullptr);  // more than the window holds, though the file has it
}

TEST(MidiBuffer, ABorrowedStreamIsMeasuredFromTheStartAndLeftOpen) {
  CarpetaTemporal c;
  const Bytes archivo = secuencia(500);
  prueba::guardaBytes(c / "s.mid", archivo);
  Flujo f(std::fopen((c / "s.mid").c_str(), "rb"));
  ASSERT_TRUE(f);
  // The stream is left at byte 300, yet the length and the first bytes must come from offset 0.
  std::fseek(f.get(), 300, SEEK_SET);
  {
    MidiBuffer b(nullptr, f.get(), MidiBuffer::window);
    EXPECT_EQ(b.midilength(), 500);
    EXPECT_TRUE(igual(b.get(0, 16), archivo, 0, 16));
    b.close();
    EXPECT_EQ(b.file(), f.get());
  }
  EXPECT_EQ(std::fseek(f.get(), 0, SEEK_SET), 0);  // still open
}

TEST(MidiBuffer, AWholeFileIsNeverReadAgain) {
  CarpetaTemporal c;
  const Bytes archivo = secuencia(2000);
  prueba::guardaBytes(c / "s.mid", archivo);
  MidiBuffer b((c / "s.mid").c_str(), nullptr, MidiBuffer::wholefile);
  // The file changes on disk: a fetch that went to the stream would see the new bytes.
  prueba::guardaBytes(c / "s.mid", Bytes(2000, 0xEE));
  for (long pos : {1900L, 0L, 999L, 1L}) EXPECT_TRUE(igual(b.get(pos, 100), archivo, pos, 100)) << pos;
}

}  // namespace
