#pragma once
// The readable source of "idiomas.dat": a tab-separated table with one row per text code and
// one column per language. The header row names the columns ("codigo", then the language
// codes, then optionally "uso", a note on where the text shows that is not stored); lines
// starting with "#" are comments. The build turns it into the file with the stream writer.

#include <stdexcept>
#include <string_view>

#include "GestorIdiomas.h"

class EErrorTablaIdiomas : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The languages of the table in column order, each with its texts in row order. Throws
// EErrorTablaIdiomas (naming the line) for a missing header, a row with another number of
// cells than the header, an empty or repeated code, or a repeated language.
TGestorIdiomas LeeTablaIdiomas(std::string_view tabla);
