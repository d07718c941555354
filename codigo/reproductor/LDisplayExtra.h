#pragma once
// The lyrics display as the main window shows it: background colour and picture, one screen of
// lines from the line being sung, sung syllables in one colour, the awaited syllable turning
// from red to green across a long gap, the rest in the text colour, optionally outlined.
// The image is composed whenever the player asks for a paint and shown in the paint box's
// paint event, the only place a widget can be painted on.

#include <cstdint>
#include <string>
#include <string_view>

#include "LyricDisplay.h"

class QColor;
class QFont;
class QPainter;

class TLDisplayExtra : public TLyricDisplay {
 public:
  // Bits of EstiloLetra.
  static constexpr int EstiloNegrita = 1;
  static constexpr int EstiloCursiva = 2;
  static constexpr int EstiloSubrayado = 4;
  static constexpr int EstiloTachado = 8;

  TLDisplayExtra(QWidget* formulario, QWidget* superficie);

  // Composes the image; inside the paint box's paint event it also shows it, elsewhere it
  // asks the paint box for a paint event, which shows the image without composing it again.
  void Pinta() override;
  // Chooses the largest even size from 72 down to 10 at which the longest line fits.
  void AjustaLetra() override;
  // Drops the image, so that the next paint makes one at the paint box's current size.
  void LiberaBitmap();

  // Style, written by the main window; colours are 0x00BBGGRR.
  const QImage* ImagenFondo = nullptr;  // borrowed
  std::uint32_t ColorFondo = 0;
  std::uint32_t ColorLetra = 0xFFFF;  // not yet sung, and the top line
  std::uint32_t ColorSombra = 0xFF;   // already sung
  std::string TipoLetra;
  int EstiloLetra = 0;
  bool AjusteAutomatico = false;
  bool Contorno = true;
  int PorcentajeMargenes = 0;  // of the paint box's width (left, right) and height (top, bottom)

 protected:
  bool Suavizado = true;  // antialiased text; off only where exact pixels are compared

 private:
  // What every text of one paint is drawn with.
  struct Trazo {
    QPainter& pintor;
    const QFont& fuente;
    int ascenso;
  };

  QFont Fuente(int puntos) const;
  bool Compone();
  QColor ColorDeSilaba(int i) const;
  void DibujaTexto(const Trazo& trazo, int x, int y, const QString& texto, const QColor& color) const;
  void Muestra();

  bool pendienteDeMostrar_ = false;  // composed outside a paint event, not shown yet
};
