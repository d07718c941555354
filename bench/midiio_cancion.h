#pragma once
// Generated karaoke songs of a given size for the reader benchmarks.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>

#include "EscritorSmf.h"

namespace banco {

// A format-1 song of about the given size: a tempo track with a change every few beats, a
// lyrics track with a syllable on every beat and accompaniment tracks with notes, controllers
// and running status.
prueba::Bytes cancion(std::size_t bytes);

// A song of about the given size whose words ride on the melody: a syllable before every note
// of the words track, twice the syllables per byte of `cancion`.
prueba::Bytes cancionSilabica(std::size_t bytes);

// A song of about the given size that is mostly notes: eight tracks of chords, with a
// syllable once a measure.
prueba::Bytes cancionNotas(std::size_t bytes);

// The same song written once into a temporary folder that lives as long as the process.
const std::filesystem::path& archivoCancion(std::size_t bytes);

// The shapes of song that once took the program down, as one track of `eventos` events.
enum class Forma {
  notasEnElTickCero,   // running-status note-ons at tick 0: 00 90 3C 64, then 00 3C 64
  metasVacias,         // meta events without data: 00 FF 01 00
  letrasDeUnByte,      // lyric events of one byte: 00 FF 05 01 61
  ceros,               // a track of 0x00 bytes: invalid bytes, two to an event
  notasConElMayorDelta,  // note-ons each after a delta of FF FF FF 7F
  sysexSinF7,          // system-exclusive events whose body never ends in F7: 00 F0 01 00
  bytes80,             // a track of 0x80 bytes: note-offs after deltas that do not end, seven bytes each
  compasesCadaTick,    // time signatures of a beat a tick, 1 ms, one tick apart: 01 FF 58 04 04 08 18 08;
                       // the end 10 s after the last
};
// Every shape with its name, for the benchmarks' rows.
struct FormaConNombre {
  Forma forma;
  const char* nombre;
};
inline constexpr FormaConNombre formas[] = {
    {Forma::notasEnElTickCero, "notasEnElTickCero"}, {Forma::metasVacias, "metasVacias"},
    {Forma::letrasDeUnByte, "letrasDeUnByte"},       {Forma::ceros, "ceros"},
    {Forma::notasConElMayorDelta, "notasConElMayorDelta"}, {Forma::sysexSinF7, "sysexSinF7"},
    {Forma::bytes80, "bytes80"}, {Forma::compasesCadaTick, "compasesCadaTick"},
};
prueba::Bytes forma(Forma f, std::size_t eventos);
// How many events of the shape fill about `bytes`.
std::size_t eventosEn(Forma f, std::size_t bytes);
// The same written once into the process's temporary folder.
const std::filesystem::path& archivoForma(Forma f, std::size_t eventos);

// Registers, for each shape at the bound (argument 0) and at 60 MB, a row named tiempo/SHAPE
// that times it and a row named pico/SHAPE of its most memory, so the timed rows go uncounted.
using PruebaDeForma = void (*)(benchmark::State&, Forma);
void RegistraFormas(const char* tiempo, PruebaDeForma mide, const char* pico, PruebaDeForma pesa);

}  // namespace banco
