#pragma once
// The lyrics display's model: which syllables of the song's lyrics track have been sung, which
// line is current and how far the singer is on the way to the next syllable. It paints nothing
// itself; the renderer derives from it. The player attaches, rewinds and advances it on the
// user-interface thread; the main window writes its settings.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

class QWidget;
class TArchivoKar;
class TPista;
class TEvento;

class TLyricDisplay {
 public:
  // Both widgets are borrowed: the owner window (painting happens only while it is visible)
  // and the paint box whose size sets the off-screen image's size.
  TLyricDisplay(QWidget* formulario, QWidget* superficie);
  virtual ~TLyricDisplay();
  TLyricDisplay(const TLyricDisplay&) = delete;
  TLyricDisplay& operator=(const TLyricDisplay&) = delete;

  // Rewinds to the start of the song and asks the paint box for a repaint.
  virtual void Reinicia();
  // Paints the current state; the model alone has nothing to paint.
  virtual void Pinta();
  // Fits the font to the longest line; the model alone has no font.
  virtual void AjustaLetra();

  // Attaches the song's lyrics track (none is fine) and prepares its lines. The song is
  // borrowed and must outlive the attachment.
  void AsociaCancion(TArchivoKar* cancion);
  void DesasociaCancion();

  // One tick of the player. `posicion` is the play position in song ticks, `porcentaje` the
  // tempo percentage and `bpm` the song's tempo; `cambiado` tells whether a repaint is due.
  void AvanzaTicks(std::int64_t posicion, int porcentaje, float bpm, bool& cambiado);
  // The same while a recording is replayed: `posicion` is the replay position in ms.
  void AvanzaMs(std::int64_t posicion, bool& cambiado);

  // How many syllables the highlight has passed since the start.
  int SilabasPasadas() const { return SilabaSiguiente; }

  // Line preparation, run by AsociaCancion: finds the longest line and where each line starts,
  // and wraps lyrics that have almost no line breaks (which changes the song's syllables in
  // place).
  void MideLineas();
  void ParteLineas();

  // Settings, written by the main window at any time.
  int TamanoLetra = 16;             // points
  int LineasTexto = 4;              // lines per screen; 0 = as many as fit
  bool MuestraSilabaActual = true;  // keep the syllable just sung for a top line
  bool AyudaColores = true;         // track and show the way to the next syllable
  int AjusteTiempo = 0;             // -5..+5; each step moves the highlight by 0.06 s

  // The settings come from stored styles and may hold any number: where they are used, each
  // is brought into the range the display can draw, so nothing grows without bound or
  // overflows.
  static constexpr int kTamanoLetraMinimo = 4;
  static constexpr int kTamanoLetraMaximo = 200;
  static constexpr int kLineasMaximas = 50;
  static constexpr int kMargenMaximo = 20;  // percent of each side
  static constexpr int kAjusteTiempoMaximo = 5;
  static int TamanoLetraUsable(int puntos) { return std::clamp(puntos, kTamanoLetraMinimo, kTamanoLetraMaximo); }
  // 0 (as many as fit) stays 0.
  static int LineasUsables(int lineas) { return std::clamp(lineas, 0, kLineasMaximas); }
  static int MargenUsable(int porcentaje) { return std::clamp(porcentaje, 0, kMargenMaximo); }
  static int AjusteTiempoUsable(int pasos) { return std::clamp(pasos, -kAjusteTiempoMaximo, kAjusteTiempoMaximo); }

 protected:
  QWidget* Formulario;
  QWidget* Superficie;
  QImage Bitmap;  // null until the renderer makes it

  TArchivoKar* Cancion = nullptr;
  TPista* PistaLetra = nullptr;  // null: nothing to show

  int SilabaSiguiente = 0;         // next syllable to be passed
  int SilabaVisibleSiguiente = 0;  // first syllable with text at or after it
  std::int64_t TiempoInicio = 0;     // time of the last passed syllable with text
  std::int64_t TiempoSiguiente = 0;  // time of SilabaVisibleSiguiente
  int Progreso = 100;              // 0..99 on the way to the next syllable; 100 = gap too short
  int LineaActual = 0;             // line steps of every passed syllable
  std::string LineaMasLarga;
  std::string TextoSilabaActual;
  TEvento* SilabaPasada = nullptr;  // set only during an advance
  unsigned CambiosLetra = 0;        // counts attaches and detaches: what a renderer drew may be stale

  // Where the lines start: one entry for each syllable that steps to a later line, in song
  // order, so that a screen is found without walking the song from its start.
  struct InicioLinea {
    int linea;   // line steps up to and including this syllable
    int silaba;
  };
  std::vector<InicioLinea> InicioLineas;
  // The first syllable on line `linea` or a later one (the number of syllables when there is
  // none), with the line it is on.
  InicioLinea PrimeraDesde(int linea) const;
  // The first syllable of the line after the one `silaba` is on.
  int SiguienteLinea(int silaba) const;
  // Runs of syllables that show nothing and step to no later line (no text, no break), so that
  // a screen passes over a run at once, however long.
  struct Racha {
    int desde;
    int hasta;  // the first syllable after the run
  };
  std::vector<Racha> RachasVacias;
  // The first syllable after the run `silaba` lies in, or after `silaba` itself.
  int FinDeRacha(int silaba) const;

  // Asks the paint box to show the display again.
  void PideRepintado();
  // The line steps before a syllable; a page break shows as an empty line, so it is two.
  static int PasosDeLinea(const TEvento& silaba);

 private:
  enum class Base { Ticks, Milisegundos };
  void Avanza(Base base, std::int64_t objetivo, double huecoMinimo, int divisorExtra, bool& cambiado);
  void ReiniciaEstado();
  // Where the last search for a syllable with text stopped (that syllable, or the end): the
  // syllables before it from SilabaSiguiente on have none, so no search looks at them again.
  std::size_t buscadaHasta_ = 0;
};
