// The five bottom panels of the main window: stacked from the bottom edge up, closed and
// reopened by the user, hidden during playback unless pinned, and stored in "config.dat".

#include <stdexcept>

#include <QToolButton>

#include "Config.h"
#include "Conversion.h"
#include "GestorConfig.h"
#include "LDisplayExtra.h"
#include "Texto.h"
#include "VentanaLyrics.h"

namespace {

struct FilaPanel {
  const char* nombre;
  bool ocultar;
  bool cerrado;
};

// In stacking order from the top; the defaults of a first start.
constexpr FilaPanel kPaneles[5] = {
    {"pGrabacion", true, false}, {"pMidi", true, false},       {"pDisplay", true, false},
    {"pTelevision", false, true}, {"pControles", false, false},
};
constexpr std::size_t kTelevision = 3;
constexpr std::size_t kControles = 4;

}  // namespace

// Binds each of the five slots of Paneles_ to its widget and buttons, then sets the defaults from
// kPaneles, then overlays any stored values, then forces the fixed rules, then applies visibility
// and button states. Any conversion error is thrown only after all of this, so the window is
// usable even when the configuration is bad.
void TForm2::InicializaPaneles() {
  struct Botones {
    QToolButton* panel;
    QToolButton* ocultar;
  };
  // The television panel has no hide button and the controls panel has neither, so later loops
  // check BotonPanel and BotonOcultar before using them.
  const Botones botones[5] = {{sbPanelGrabacion_, sbOcultaGrabacion_},
                              {sbPanelMidi_, sbOcultaMidi_},
                              {sbPanelDisplay_, sbOcultaDisplay_},
                              {sbPanelTelevision_, nullptr},
                              {nullptr, nullptr}};
  QWidget* const paneles[5] = {pGrabacion_, pMidi_, pDisplay_, pTelevision_, pControles_};
  for (std::size_t i = 0; i < 5; ++i) {
    RegistroPanel& registro = Paneles_[i];
    registro.Indice = static_cast<int>(i);
    registro.Panel = paneles[i];
    // The index stored under "Tag" is what ConmutaPanel reads back from a panel button to find its
    // slot.
    registro.Panel->setProperty("Tag", registro.Indice);
    registro.BotonPanel = botones[i].panel;
    registro.BotonOcultar = botones[i].ocultar;
    registro.Ocultar = kPaneles[i].ocultar;
    registro.Cerrado = kPaneles[i].cerrado;
    if (registro.BotonPanel) registro.BotonPanel->setProperty("Tag", registro.Indice);
  }
  std::string errores;
  for (std::size_t i = 0; i < 5; ++i) {
    RegistroPanel& registro = Paneles_[i];
    if (const TConfig* guardado = Config_.BuscaConfig("PAN", kPaneles[i].nombre)) {
      // Both values are read before either is taken, so a bad one leaves the panel's defaults.
      try {
        const bool ocultar = StrToInt(guardado->DameValor("O")) != 0;
        const bool cerrado = StrToInt(guardado->DameValor("C")) != 0;
        registro.Ocultar = ocultar;
        registro.Cerrado = cerrado;
      } catch (const EErrorConversion& error) {
        // Only the first message is kept. Later bad entries still keep their defaults but add
        // nothing to the exception.
        if (errores.empty()) errores = error.what();
      }
    }
  }
  // The commands are never closed or hidden, and the big number never hides for playback,
  // whatever was stored: otherwise the window could lose its play and panel buttons for good.
  Paneles_[kControles].Ocultar = false;
  Paneles_[kControles].Cerrado = false;
  Paneles_[kTelevision].Ocultar = false;
  for (RegistroPanel& registro : Paneles_) {
    // Only closed panels are hidden here. A panel with Ocultar set stays visible until
    // OcultaPaneles runs for playback.
    registro.Panel->setVisible(!registro.Cerrado);
    // A checked hide button means the panel is pinned (Ocultar false); FijaPanel reads it the same
    // way.
    if (registro.BotonOcultar) registro.BotonOcultar->setChecked(!registro.Ocultar);
  }
  MarcaPaneles();
  if (!errores.empty()) throw std::runtime_error(errores);
}

// Each panel button is checked exactly when its panel is shown, so the buttons also follow hiding
// for playback, not just Cerrado.
void TForm2::MarcaPaneles() {
  for (RegistroPanel& registro : Paneles_) {
    if (registro.BotonPanel) registro.BotonPanel->setChecked(!registro.Panel->isHidden());
  }
}

// Stacks the top area downward: Panel3_ at the top, Panel1_ below it when shown, then PaintBox1_.
// For example, with Panel3_ 40 high and Panel1_ 30 high and shown, PaintBox1_ starts at y=70; with
// Panel1_ hidden it starts at 40.
void TForm2::ColocaSuperiores() {
  const int ancho = width();
  Panel3_->setGeometry(0, 0, ancho, Panel3_->height());
  int arriba = Panel3_->height();
  if (!Panel1_->isHidden()) {
    Panel1_->setGeometry(0, arriba, ancho, Panel1_->height());
    arriba += Panel1_->height();
  }
  if (PaintBox1_->y() != arriba || PaintBox1_->width() != ancho) {
    PaintBox1_->setGeometry(0, arriba, ancho, PaintBox1_->height());
    // Display_'s bitmap is released only when the painting area's top or width changes, not on
    // every call.
    if (Display_) Display_->LiberaBitmap();
  }
}

// Stacks the visible bottom panels upward from the bottom edge and gives PaintBox1_ the space
// between its top and the stack. For example, in a window 600 high with only controls (50) and
// display (80) shown, controls go to y=550 and display to 470, and pbPaneles_ covers 470..600.
void TForm2::ColocaPaneles() {
  if (Paneles_[0].Panel == nullptr) return;  // not built yet
  ColocaSuperiores();
  const int alto = height();
  const int ancho = width();
  // Every panel uses one left offset, centred on pGrabacion_'s width even when that panel is
  // hidden, and clamped to 0. A width of 800 with pGrabacion_ 600 wide gives 100.
  int izquierda = (ancho - pGrabacion_->width()) / 2;
  if (izquierda < 0) izquierda = 0;
  bool cambio = false;
  int y = alto;
  // Walking from index 4 down puts the controls at the very bottom and keeps the kPaneles order
  // from the top.
  for (int i = 4; i >= 0; --i) {
    QWidget* panel = Paneles_[static_cast<std::size_t>(i)].Panel;
    if (panel->isHidden()) continue;
    y -= panel->height();
    if (panel->x() != izquierda || panel->y() != y) {
      panel->move(izquierda, y);
      cambio = true;
    }
  }
  if (pSuperior_->x() != izquierda) pSuperior_->move(izquierda, pSuperior_->y());
  if (pPantalla_->x() != izquierda) pPantalla_->move(izquierda, pPantalla_->y());
  // The height is clamped to 0 when the stack reaches above PaintBox1_'s top.
  const int altoLetras = std::max(0, y - PaintBox1_->y());
  if (PaintBox1_->height() != altoLetras) {
    PaintBox1_->resize(PaintBox1_->width(), altoLetras);
    cambio = true;
  }
  if (pbPaneles_->height() != alto - y || pbPaneles_->width() != ancho || pbPaneles_->y() != y) {
    pbPaneles_->setGeometry(0, y, ancho, alto - y);
    // lower() keeps the backing widget behind the panels it spans.
    pbPaneles_->lower();
    cambio = true;
  }
  // Qt paints the new layout at the next turn of the event loop; no events are processed
  // here, so no other handler runs inside a layout change.
  if (cambio && Display_) {
    Display_->LiberaBitmap();
    PaintBox1_->update();
  }
}

// Leaves Cerrado untouched, so MuestraPaneles can still tell panels hidden for playback from
// panels the user closed.
void TForm2::OcultaPaneles() {
  for (RegistroPanel& registro : Paneles_) {
    if (registro.Ocultar) registro.Panel->hide();
  }
  ColocaPaneles();
  MarcaPaneles();
}

void TForm2::MuestraPaneles() {
  for (RegistroPanel& registro : Paneles_) {
    // Closed panels stay hidden, and pinned panels were never hidden, so only those hidden for
    // playback come back.
    if (registro.Ocultar && !registro.Cerrado) registro.Panel->show();
  }
  ColocaPaneles();
  MarcaPaneles();
}

// Returns null for a widget that is not one of the five panels.
RegistroPanel* TForm2::RegistroDe(const QWidget* panel) {
  for (RegistroPanel& registro : Paneles_) {
    if (registro.Panel == panel) return &registro;
  }
  return nullptr;
}

// The close button sits on its panel, so its parent identifies the record. The button is unchecked
// again once the panel is closed.
void TForm2::CierraPanel(QToolButton* boton) {
  RegistroPanel* registro = RegistroDe(boton->parentWidget());
  if (!registro) return;
  registro->Cerrado = true;
  if (registro->BotonPanel) registro->BotonPanel->setChecked(false);
  registro->Panel->hide();
  ColocaPaneles();
  boton->setChecked(false);
}

// Only records the choice; it takes effect at the next OcultaPaneles.
void TForm2::FijaPanel(QToolButton* boton) {
  RegistroPanel* registro = RegistroDe(boton->parentWidget());
  if (registro) registro->Ocultar = !boton->isChecked();
}

void TForm2::ConmutaPanel(QToolButton* boton) {
  // A tag outside 0..4 is ignored.
  const int indice = boton->property("Tag").toInt();
  if (indice < 0 || indice >= 5) return;
  RegistroPanel& registro = Paneles_[static_cast<std::size_t>(indice)];
  const bool abajo = boton->isChecked();
  registro.Cerrado = !abajo;
  // Cerrado always follows the button, but the layout is redone only when visibility actually
  // changes.
  if (registro.Panel->isHidden() == abajo) {
    registro.Panel->setVisible(abajo);
    ColocaPaneles();
  }
}

// Writes "O" and "C" as "1" or "0" under section "PAN", creating missing entries. These are the
// values InicializaPaneles reads back as nonzero or zero.
void TForm2::GuardaPaneles() {
  for (std::size_t i = 0; i < 5; ++i) {
    TConfig* registro = Config_.BuscaConfig("PAN", kPaneles[i].nombre);
    if (!registro) registro = &Config_.AgregaConfig("PAN", kPaneles[i].nombre);
    registro->PonValor("O", Paneles_[i].Ocultar ? "1" : "0");
    registro->PonValor("C", Paneles_[i].Cerrado ? "1" : "0");
  }
}
