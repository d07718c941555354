#pragma once
// Generated karaoke songs of a given size for the reader benchmarks.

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

}  // namespace banco
