/*
 * Maps a channel and program to a General MIDI instrument name from one fixed table, with channel
 * 9 always naming the drum kit.
 */
#include "Instrumentos.h"

#include <array>

namespace {

// Index 0 is the drum kit name; program n sits at index n + 1, so program 40 gives index 41,
// "Violin".
constexpr std::array<std::string_view, 129> NombresInstrumentosGM = {
    "GM Drums",
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavi",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ",
    "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
    "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)",
    "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics",
    "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass",
    "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass",
    "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "Synthstrings 1", "Synthstrings 2",
    "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
    "French Horn", "Brass Section", "SynthBrass 1", "SynthBrass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
    "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute",
    "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)",
    "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
    "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)",
    "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
    "Fx 1 (train)", "Fx 2 (soundtrack)", "Fx 3 (crystal)", "Fx 4 (atmosphere)",
    "Fx 5 (brightness)", "Fx 6 (goblins)", "Fx 7 (echoes)", "Fx 8 (sci-fi)",
    "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bag Pipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
    "Taiko Drm", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
    "Telephone Ring", "Helicopter", "Applause", "Gunshot",
};

constexpr int kCanalPercusion = 9;

}  // namespace

// Both ends are inclusive: channel 15 and program 127 pass, 16 and 128 do not.
bool ValidaInstrumento(int canal, int programa) {
  return canal >= 0 && canal <= 15 && programa >= 0 && programa <= 127;
}

std::optional<std::string_view> DameNombreInstrumento(int canal, int programa) {
  // Any negative program, including the -1 of a channel with no program change, is read as program
  // 0, so channel 0 with -1 gives "Acoustic Grand Piano"; the check then only rejects programs
  // above 127 or channels outside 0..15.
  if (programa < 0) programa = 0;
  if (!ValidaInstrumento(canal, programa)) return std::nullopt;
  // Checked after validation, so channel 9 with program 200 gives none rather than the drum name.
  if (canal == kCanalPercusion) return NombresInstrumentosGM[0];
  // The validated program is 0..127, so the shifted index stays within the table's 129 entries.
  return NombresInstrumentosGM[static_cast<std::size_t>(programa) + 1];
}
