#pragma once
// What the windows tell the user when the desktop could not open a page, a folder, a link or
// the volume mixer: the reason in the current language, naming what was to be opened.

#include <string>

#include "Escritorio.h"

class TGestorIdiomas;

std::string TextoFalloEscritorio(const TGestorIdiomas& idiomas, const plataforma::ResultadoEscritorio& resultado);
