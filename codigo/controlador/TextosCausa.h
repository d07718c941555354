#pragma once
// Why the system refused a write (or a read), in the words every box of the program uses.

#include <string>

#include "CausaEscritura.h"

class TGestorIdiomas;

// The cause in the current language; an error number nothing names in the system's own words.
std::string TextoCausaEscritura(const TGestorIdiomas& idiomas, const plataforma::CausaEscritura& causa);
