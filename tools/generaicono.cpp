// Writes the desktop icons of the program (vocalindorex-256.png, vocalindorex-48.png) into a
// folder, from the same drawing as the about box: generaicono <folder>. The icon has no
// text, so no application object (and no display) is needed.

#include <QImage>
#include <QString>

#include <cstdio>
#include <string>

#include "ImagenProducto.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: generaicono <folder>\n");
    return 2;
  }
  for (const int lado : {256, 48}) {
    const QString archivo = QString::fromLocal8Bit(argv[1]) + "/vocalindorex-" + QString::number(lado) + ".png";
    if (!DibujaIconoProducto(lado).save(archivo, "PNG")) {
      std::fprintf(stderr, "generaicono: cannot write %s\n", archivo.toLocal8Bit().constData());
      return 1;
    }
  }
  return 0;
}
