#pragma once
// The lyrics display as the main window shows it: background colour and picture, one screen of
// lines from the line being sung, sung syllables in one colour, the awaited syllable turning
// from red to green across a long gap, the rest in the text colour, optionally outlined.
// The image is composed whenever the player asks for a paint and shown in the paint box's
// paint event, the only place a widget can be painted on.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPoint>
#include <QRect>

#include "LyricDisplay.h"

class QPainter;

class TLDisplayExtra : public TLyricDisplay {
 public:
  // Bits of EstiloLetra.
  static constexpr int EstiloNegrita = 1;
  static constexpr int EstiloCursiva = 2;
  static constexpr int EstiloSubrayado = 4;
  static constexpr int EstiloTachado = 8;

  TLDisplayExtra(QWidget* formulario, QWidget* superficie);
  ~TLDisplayExtra() override;

  // Brings the image up to date; inside the paint box's paint event it also shows it,
  // elsewhere it asks the paint box to repaint what changed.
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
  std::int64_t PiezasHechas = 0;  // syllables drawn into pieces so far
  std::int64_t SilabasMiradas = 0;  // syllables laid out or recoloured so far

 private:
  // Outlining text is slow (hinted glyph outlines, then a stroke), far too slow for a paint on
  // every tick. So each syllable on screen is drawn once into small images, its outline and
  // its text in its colour, and a paint only copies them; when only colours changed, only the
  // places of the recoloured syllables are composed again.
  //
  // A screen that only moves on to later lines is drawn about a line's width of text per paint,
  // and the screen begun is finished before a newer one is begun. When lines pass faster than
  // they can be drawn, the display shows the latest screen it finished and the window keeps
  // answering, however wide the syllables and however fast they come.

  // What the drawn pieces depend on.
  struct Letra {
    std::string tipo;
    int tamano = 0;
    int estilo = 0;
    bool contorno = false;
    bool suavizado = false;
    unsigned cambiosLetra = 0;
    bool operator==(const Letra&) const = default;
  };
  // What the background layer (colour, picture and top line) depends on.
  struct Fondo {
    Letra letra;
    QSize caja;
    std::uint32_t color = 0;
    const QImage* imagen = nullptr;
    qint64 claveImagen = 0;
    bool lineaArriba = false;
    std::string textoArriba;
    std::uint32_t colorArriba = 0;
    bool operator==(const Fondo&) const = default;
  };
  // What the place of every shown syllable depends on.
  struct Maqueta {
    Letra letra;
    QSize caja;
    int margenes = 0;
    int lineasTexto = 0;
    bool lineaArriba = false;
    const TPista* pista = nullptr;
    int lineaActual = 0;
    bool operator==(const Maqueta&) const = default;
    bool MismaSalvoLinea(const Maqueta& otra) const;
  };
  // One text drawn once: where its ink lies around the top-left of its cell, and the images.
  struct Pieza {
    QPainterPath glifos;
    QRect caja;
    QImage contorno;  // null without outline
    QImage relleno;   // the text in `color`
    QColor color;
  };
  struct Elemento {
    int silaba;
    QPoint celda;  // top-left of the syllable's cell
  };
  // A screen laid out: each shown syllable with its place, the part of its text that shows and
  // that part's width.
  struct Plano {
    Maqueta clave;
    std::vector<Elemento> elementos;
    std::vector<QString> textos;
    std::vector<int> anchos;
    std::int64_t miradas = 0;  // syllables looked at to lay it out
  };

  QFont Fuente(int puntos) const;
  // False when there is nothing to paint on.
  bool Compone();
  void ActualizaFondo(const Fondo& clave, int mx);
  // True when the screen of `clave` is laid out and all its pieces are drawn.
  bool ActualizaMaqueta(const Maqueta& clave, int mx, int my);
  Plano Planifica(const Maqueta& clave, int mx, int my) const;
  // Draws the missing pieces of the pending screen, about a line's width of text unless
  // `todas`; true once none is missing.
  bool HazPiezas(bool todas);
  Pieza HazPieza(const QString& texto) const;
  void Colorea(Pieza& pieza, const QColor& color) const;
  void Estampa(QPainter& pintor, const Pieza& pieza, QPoint celda) const;
  QColor ColorDeSilaba(int i) const;
  void Muestra();

  std::optional<Letra> letra_;
  QFont fuente_;
  int ascenso_ = 0;
  int alturaLinea_ = 0;
  int grosorContorno_ = 0;
  std::optional<Fondo> claveFondo_;
  QImage fondo_;
  std::optional<Maqueta> claveMaqueta_;
  std::vector<Elemento> elementos_;
  std::map<int, Pieza> piezas_;  // by syllable number, only those on screen
  std::optional<Plano> pendiente_;  // the screen being drawn, not yet shown
  std::map<int, Pieza> hechas_;     // its pieces drawn so far
  QRect cambiado_;               // what changed since the paint box last showed the image
};
