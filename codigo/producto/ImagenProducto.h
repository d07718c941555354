#pragma once
// The product picture, drawn in code: a microphone and musical notes on a warm gradient with
// the program's name. The about box and the splash window show it at 421 x 232; the desktop
// icon is its square version without text.

#include <QImage>

// The picture with the name; text needs the application object (fonts).
QImage DibujaImagenProducto(int ancho = 421, int alto = 232);
// The square icon: microphone and a note, no text, so it draws the same everywhere.
QImage DibujaIconoProducto(int lado);
