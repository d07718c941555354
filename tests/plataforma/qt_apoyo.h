#pragma once
// Widgets, fonts and cursors need an application object; the test program makes one once.

#include "AplicacionQt.h"

namespace prueba {

inline void AseguraAplicacionQt() { AseguraAplicacion(); }

}  // namespace prueba
