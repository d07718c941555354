#pragma once
// A plain-text description of what a window shows: every visible named control with its kind,
// its place and size in its parent as the program set them, and its caption. The manual's
// pictures of the main window are stored with the description of the window they show, so a
// window changed since the pictures were taken is noticed. Only what the program decides goes
// in: no fonts, no colours from the desktop's style, no window position.

#include <string>

class QWidget;

// One line per control, parents before children; the first line gives the window's size.
// Texts that change with the song or the library (the title, the information lines, the number
// entry, the lists' items) are left out: they are not the window's design.
std::string HuellaVentana(const QWidget& ventana);
