#pragma once
// Where the main window goes for a stored place and size. Stored numbers may be anything (a
// damaged or hand-edited file, another set of monitors), so the arithmetic is done wide and
// the result always fits the screens there are now.

#include <cstdint>
#include <vector>

#include <QRect>
#include <QSize>

// The window's frame corner (top-left) and its inner size: a width or height of 0 or less is
// no size at all and takes `porDefecto`'s; a smaller one is raised to `minimo`. The size is
// then cut to the chosen screen's free area less the frame `marco` adds, and the window is
// whole on that screen: on a screen too small for `minimo` and the frame the window is smaller
// than `minimo` (1 x 1 at the least). With no screen area at all it is `minimo` at (0, 0).
// The chosen screen is the one the stored place overlaps most, when it overlaps one by at
// least 100 x 50 pixels; otherwise `actual` (the screen the window is on), centred.
QRect EncajaVentana(std::int64_t izquierda, std::int64_t arriba, std::int64_t ancho, std::int64_t alto,
                    QSize minimo, QSize porDefecto, QSize marco, const std::vector<QRect>& pantallas,
                    const QRect& actual);

// The window centred on `pantalla` (a screen's free area) at a stored size, by the same rules
// of size: how a first start places it, a stored width or height of 0 or less included.
QRect CentraVentana(std::int64_t ancho, std::int64_t alto, QSize minimo, QSize porDefecto, QSize marco,
                    const QRect& pantalla);
