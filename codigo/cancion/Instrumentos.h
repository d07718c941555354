#pragma once
// General MIDI instrument names, for the channel buttons' hints and the trace.

#include <optional>
#include <string_view>

// Channel 0 to 15 and program 0 to 127.
bool ValidaInstrumento(int canal, int programa);

// The name of what a channel plays: its program's General MIDI name, "GM Drums" on channel 9
// whatever the program; a channel without a program change (-1) plays program 0. None when
// channel or program is out of range.
std::optional<std::string_view> DameNombreInstrumento(int canal, int programa);
