#pragma once
// The readable source of the first "config.dat" (datos/config.tsv): one row per value,
// "section<TAB>name<TAB>key<TAB>value"; records and keys keep the order of their first row;
// empty lines and lines starting with "#" are skipped.

#include <string_view>

#include "GestorConfig.h"

// Throws std::runtime_error naming the line for a row without four fields or a key given
// twice in one record.
TGestorConfig LeeTablaConfig(std::string_view tabla);
