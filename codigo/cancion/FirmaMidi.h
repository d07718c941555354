#pragma once
// The six numbers that identify a song file: the song catalogue recognises a file by all six.

#include <cstdint>

class TArchivoKar;

struct FirmaMidi {
  std::int32_t NumPistas = 0;       // announced by the header, not the number read
  std::int32_t Division = 0;
  std::int32_t NumTempos = 0;
  std::int32_t SumaProgramas = 0;   // |sum of the programs of the used channels|
  std::int32_t MascaraCanales = 0;  // bit n: channel n is used
  std::int32_t NumNotas = 0;        // note-on messages, velocity 0 included

  friend bool operator==(const FirmaMidi&, const FirmaMidi&) = default;
};

// The signature of a loaded song.
FirmaMidi FirmaDe(const TArchivoKar& archivo);
