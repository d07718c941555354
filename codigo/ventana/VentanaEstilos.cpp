// The display style editor and the named combinations of display styles ("VEN" records):
// every change shows at once; only creating or saving over a combination stores it.

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "ColocacionVentana.h"
#include "Config.h"
#include "Conversion.h"
#include "qt/Dialogos.h"
#include "GestorConfig.h"
#include "GestorIdiomas.h"
#include "LDisplayExtra.h"
#include "Texto.h"
#include "UnitKar.h"
#include "VentanaComun.h"
#include "VentanaLyrics.h"

using ventana::ColorDeBgr;
using ventana::De;
using ventana::Qs;

namespace {

constexpr const char* kIncorporada = "Vocalindorex";
// A colour never chosen is the system's window colour, kept in the stored form of a system
// colour (a negative number: the high byte set, the system colour's index below).
constexpr std::uint32_t kColorVentanaSistema = 0xFF000005;
constexpr char kPropiedadColor[] = "ColorGuardado";
// The title bar a window manager usually adds, as the built-in placement also allows for it.
constexpr int kAltoTituloSupuesto = 30;

// The colour a stored value paints in.
std::uint32_t ColorReal(std::uint32_t valor, const QPalette& paleta) {
  if ((valor & 0xFF000000u) == 0) return valor & 0xFFFFFF;
  QPalette::ColorRole papel = QPalette::Base;
  switch (valor & 0xFF) {
    case 8: papel = QPalette::Text; break;          // window text
    case 15: papel = QPalette::Button; break;       // button face
    case 18: papel = QPalette::ButtonText; break;   // button text
    case 13: papel = QPalette::Highlight; break;    // highlight
    case 14: papel = QPalette::HighlightedText; break;
    default: break;                                 // window and the rest
  }
  return ventana::BgrDeColor(paleta.color(papel));
}

bool EsIncorporada(std::string_view nombre) { return plataforma::IgualSinCaso(nombre, kIncorporada); }

std::string Bool01(bool valor) { return valor ? "1" : "0"; }

}  // namespace

std::uint32_t TForm2::ColorMuestra(const QLineEdit* muestra) const {
  const QVariant valor = muestra->property(kPropiedadColor);
  return valor.isValid() ? valor.toUInt() : kColorVentanaSistema;
}

void TForm2::PonColorMuestra(QLineEdit* muestra, std::uint32_t color) {
  muestra->setProperty(kPropiedadColor, color);
  QPalette paleta = muestra->palette();
  paleta.setColor(QPalette::Base, ColorDeBgr(ColorReal(color, palette())));
  muestra->setPalette(paleta);
}

void TForm2::PintaTipoLetra() {
  QFont fuente = LTipoLetra_->font();
  fuente.setFamily(LTipoLetra_->text());
  fuente.setBold(EstiloActual_ & TLDisplayExtra::EstiloNegrita);
  fuente.setItalic(EstiloActual_ & TLDisplayExtra::EstiloCursiva);
  fuente.setUnderline(EstiloActual_ & TLDisplayExtra::EstiloSubrayado);
  fuente.setStrikeOut(EstiloActual_ & TLDisplayExtra::EstiloTachado);
  LTipoLetra_->setFont(fuente);
  // A sample of the lyrics: the text colour on the style's background, whatever the panel's.
  QPalette paleta = LTipoLetra_->palette();
  paleta.setColor(QPalette::WindowText, ColorDeBgr(ColorReal(ColorMuestra(EColorLetra_), palette())));
  paleta.setColor(QPalette::Window, ColorDeBgr(ColorReal(ColorMuestra(EColorFondo_), palette())));
  LTipoLetra_->setPalette(paleta);
  LTipoLetra_->setAutoFillBackground(true);
}

void TForm2::AplicaEstilo() {
  const QPalette& sistema = palette();
  const std::uint32_t fondo = ColorReal(ColorMuestra(EColorFondo_), sistema);
  const std::uint32_t letra = ColorReal(ColorMuestra(EColorLetra_), sistema);
  const std::uint32_t sombra = ColorReal(ColorMuestra(EColorSombra_), sistema);
  QPalette propia = palette();
  propia.setColor(QPalette::Window, ColorDeBgr(fondo));
  PaintBox1_->setPalette(propia);
  PintaTipoLetra();  // the font sample follows the background too

  // The colours and the font first: a bad number below leaves the display, the sample and
  // the preview alike.
  update();
  PaintBox1_->update();
  TLDisplayExtra& d = *Display_;
  d.ColorFondo = fondo;
  d.ColorLetra = letra;
  d.ColorSombra = sombra;
  d.TipoLetra = De(LTipoLetra_->text());
  d.EstiloLetra = EstiloActual_;
  QFont muestra = LEjemplo1_->font();
  muestra.setFamily(LTipoLetra_->text());
  muestra.setBold(EstiloActual_ & TLDisplayExtra::EstiloNegrita);
  muestra.setItalic(EstiloActual_ & TLDisplayExtra::EstiloCursiva);
  muestra.setUnderline(EstiloActual_ & TLDisplayExtra::EstiloSubrayado);
  muestra.setStrikeOut(EstiloActual_ & TLDisplayExtra::EstiloTachado);
  const std::pair<QLabel*, std::uint32_t> ejemplos[] = {{LEjemplo1_, sombra}, {LEjemplo2_, letra}};
  for (const auto& [etiqueta, color] : ejemplos) {
    QPalette paleta = etiqueta->palette();
    paleta.setColor(QPalette::Window, ColorDeBgr(fondo));
    paleta.setColor(QPalette::WindowText, ColorDeBgr(color));
    etiqueta->setPalette(paleta);
    etiqueta->setFont(muestra);
  }

  d.LineasTexto = LineasActuales_;
  d.AjusteAutomatico = CheckAjustarLetra_->isChecked();
  d.MuestraSilabaActual = false;
  d.Contorno = CheckSombra_->isChecked();
  d.AyudaColores = chkAyudaColores_->isChecked();
  d.AjusteTiempo = trbTiempo_->value();
  if (!CheckAjustarLetra_->isChecked()) d.TamanoLetra = StrToInt(De(LTamanoLetra_->text()));
  d.PorcentajeMargenes = StrToInt(De(LPorcentajeMargenes_->text()));
}

void TForm2::AplicaEstiloSinAviso() {
  try {
    AplicaEstilo();
  } catch (const std::exception&) {
    // Whoever met the bad value first reports it.
  }
}

void TForm2::ComboCombinaChange() {
  if (ComboCombina_->currentIndex() < 0) return;
  const std::string nombre = De(ComboCombina_->currentText());
  TConfig* registro = Config_.BuscaConfig("VEN", nombre);
  if (!registro) return;
  TConfig* general = Config_.BuscaConfig("GEN", "KAR");
  if (!general) general = &Config_.AgregaConfig("GEN", "KAR");
  general->PonValor("COM", registro->Nombre());
  ECombinacion_->setText(Qs(registro->Nombre()));
  try {
    LeeCombinacion(*registro);
  } catch (const std::exception&) {
    // Reading stops at the first bad value; what was read before it shows everywhere alike,
    // then the one message names the value.
    AplicaEstiloSinAviso();
    throw;
  }
}

void TForm2::LeeCombinacion(const TConfig& r) {
  PonColorMuestra(EColorFondo_, static_cast<std::uint32_t>(StrToInt(r.DameValor("CF"))));
  PonColorMuestra(EColorLetra_, static_cast<std::uint32_t>(StrToInt(r.DameValor("CL"))));
  PonColorMuestra(EColorSombra_, static_cast<std::uint32_t>(StrToInt(r.DameValor("CS"))));
  LTipoLetra_->setText(Qs(r.DameValor("TL")));
  int estilo = 0;
  if (r.DameValorEntero("EB", 0) != 0) estilo |= TLDisplayExtra::EstiloNegrita;
  if (r.DameValorEntero("EI", 0) != 0) estilo |= TLDisplayExtra::EstiloCursiva;
  if (r.DameValorEntero("EU", 0) != 0) estilo |= TLDisplayExtra::EstiloSubrayado;
  if (r.DameValorEntero("ES", 0) != 0) estilo |= TLDisplayExtra::EstiloTachado;
  EstiloActual_ = estilo;
  PintaTipoLetra();

  const auto ponPaso = [](QLabel* etiqueta, QSpinBox* paso, const std::string& texto) {
    etiqueta->setText(Qs(texto));
    std::int32_t valor = 0;
    if (EsEnteroDecimal(texto, &valor)) {
      const QSignalBlocker bloqueo(paso);
      paso->setValue(std::clamp<int>(valor, paso->minimum(), paso->maximum()));
    }
  };
  ponPaso(LTamanoLetra_, UpDown1_, r.DameValor("TAL"));

  LineasActuales_ = StrToInt(r.DameValor("NL"));
  {
    const QSignalBlocker bloqueo(ComboLineasTexto_);
    ComboLineasTexto_->setCurrentIndex(
        LineasActuales_ == 0 ? 0 : ComboLineasTexto_->findText(QString::number(LineasActuales_)));
  }
  const auto ponCasilla = [this](QAbstractButton* casilla, bool marcada) {
    if (casilla->isChecked() != marcada) CambiaSinAviso(casilla, [&] { casilla->setChecked(marcada); });
  };
  ponCasilla(CheckAjustarLetra_, StrToInt(r.DameValor("AA")) != 0);
  ponPaso(LPorcentajeMargenes_, UpDown2_, r.DameValor("MA"));
  const int ancho = StrToInt(r.DameValor("DX"));
  const int alto = StrToInt(r.DameValor("DY"));

  ponCasilla(CheckSombra_, r.DameValorEntero("MC", 1) != 0);
  btnFondosAleatorio_->setChecked(r.DameValorEntero("IA", 1) != 0);
  const int imagen = ventana::IndiceSinCaso(*comboImagenes_, r.DameValor("NI"));
  if (imagen >= 0) {
    comboImagenes_->setCurrentIndex(imagen);
    comboImagenesChange();
  }
  ponCasilla(chkAyudaColores_, r.DameValorEntero("AC", 1) != 0);
  const int tiempo = r.DameValorEntero("AT", 0);
  if (trbTiempo_->value() != tiempo) CambiaSinAviso(trbTiempo_, [&] { trbTiempo_->setValue(tiempo); });

  // The built-in combination is centred, as at a first start; the others keep their place.
  if (EsIncorporada(r.Nombre()))
    ColocaVentana(std::nullopt, ancho, alto);
  else
    ColocaVentana(QPoint(StrToInt(r.DameValor("PX")), StrToInt(r.DameValor("PY"))), ancho, alto);
  AplicaEstilo();
  Display_->LiberaBitmap();
}

// A check box or the track bar changed by a combination shows its effect at once, as its own
// handler would, but a bad value met there is reported once, by the combination's own steps.
void TForm2::CambiaSinAviso(QWidget* control, const std::function<void()>& cambio) {
  {
    const QSignalBlocker bloqueo(control);
    cambio();
  }
  // The final application of the combination meets the same value and reports it.
  AplicaEstiloSinAviso();
}

void TForm2::ColocaVentana(std::optional<QPoint> lugar, std::int64_t ancho, std::int64_t alto) {
  const QScreen* actual = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect libre = actual ? actual->availableGeometry() : QRect();
  // Until the window manager has framed the window, room for a title bar is kept.
  const QSize marco = isVisible() ? frameGeometry().size() - size() : QSize(0, kAltoTituloSupuesto);
  std::vector<QRect> pantallas;
  for (const QScreen* pantalla : QGuiApplication::screens()) pantallas.push_back(pantalla->availableGeometry());
  const QRect destino =
      lugar ? EncajaVentana(lugar->x(), lugar->y(), ancho, alto, minimumSize(), kTamanoDiseno, marco, pantallas, libre)
            : CentraVentana(ancho, alto, minimumSize(), kTamanoDiseno, marco, libre);
  move(destino.topLeft());
  resize(destino.size());
}

void TForm2::PonValoresCombinacion(TConfig& registro) const {
  const auto estilo = [this](int bit) { return Bool01((EstiloActual_ & bit) != 0); };
  const std::pair<const char*, std::string> valores[] = {
      {"CF", std::to_string(static_cast<std::int32_t>(ColorMuestra(EColorFondo_)))},
      {"CL", std::to_string(static_cast<std::int32_t>(ColorMuestra(EColorLetra_)))},
      {"CS", std::to_string(static_cast<std::int32_t>(ColorMuestra(EColorSombra_)))},
      {"TL", De(LTipoLetra_->text())},
      {"EB", estilo(TLDisplayExtra::EstiloNegrita)},
      {"EI", estilo(TLDisplayExtra::EstiloCursiva)},
      {"EU", estilo(TLDisplayExtra::EstiloSubrayado)},
      {"ES", estilo(TLDisplayExtra::EstiloTachado)},
      {"TAL", De(LTamanoLetra_->text())},
      {"NL", std::to_string(LineasActuales_)},
      {"AA", Bool01(CheckAjustarLetra_->isChecked())},
      {"MA", De(LPorcentajeMargenes_->text())},
      {"AY", "0"},
      {"MC", Bool01(CheckSombra_->isChecked())},
      {"PX", std::to_string(x())},
      {"PY", std::to_string(y())},
      {"DX", std::to_string(width())},
      {"DY", std::to_string(height())},
      {"IA", Bool01(btnFondosAleatorio_->isChecked())},
      {"NI", De(comboImagenes_->currentText())},
      {"AC", Bool01(chkAyudaColores_->isChecked())},
      {"AT", std::to_string(trbTiempo_->value())},
  };
  for (const auto& [clave, valor] : valores) registro.PonValor(clave, valor);
}

void TForm2::BCrearClick() {
  const std::string nombre = De(ECombinacion_->text());
  if (nombre.empty()) return;
  for (const auto& registro : Config_.Registros()) {
    if (!plataforma::IgualSinCaso(registro->Seccion(), "VEN")) continue;
    if (registro->Nombre() == nombre) return;
    // A second record differing only in case would never be listed: the new design would be
    // lost without a word.
    if (plataforma::IgualSinCaso(registro->Nombre(), nombre)) {
      Dialogos_.Mensaje(this, Texto("VM6"), Controlador_.DameTextoNumero(23),
                        plataforma::kMbOk | plataforma::kMbIconWarning);
      return;
    }
  }
  TConfig& nuevo = Config_.AgregaConfig("VEN", nombre);
  PonValoresCombinacion(nuevo);
  ventana::RellenaComboNombres(*ComboCombina_, Config_, "VEN");
  ComboCombina_->setCurrentIndex(ventana::IndiceSinCaso(*ComboCombina_, nombre));
  ComboCombinaChange();
}

void TForm2::BModificaClick() {
  if (ComboCombina_->currentIndex() < 0) return;
  TConfig* registro = Config_.BuscaConfig("VEN", De(ComboCombina_->currentText()));
  if (!registro || EsIncorporada(registro->Nombre())) return;
  PonValoresCombinacion(*registro);
}

void TForm2::BEliminarClick() {
  if (ComboCombina_->currentIndex() < 0) return;
  const TConfig* registro = Config_.BuscaConfig("VEN", De(ComboCombina_->currentText()));
  if (!registro || EsIncorporada(registro->Nombre())) return;
  Config_.EliminaConfig(registro);
  ventana::RellenaComboNombres(*ComboCombina_, Config_, "VEN");
  ComboCombinaChange();
}

void TForm2::EligeColor(QLineEdit* muestra) {
  const auto elegido = Dialogos_.EligeColor(this, ColorReal(ColorMuestra(muestra), palette()));
  if (!elegido) return;
  PonColorMuestra(muestra, *elegido & 0xFFFFFF);
  if (muestra == EColorLetra_) PintaTipoLetra();
  AplicaEstilo();
}

void TForm2::BTipoLetraClick() {
  plataforma::Fuente inicial;
  inicial.nombre = De(LTipoLetra_->text());
  inicial.puntos = TLyricDisplay::TamanoLetraUsable(StrToInt(De(LTamanoLetra_->text())));
  inicial.estilo = EstiloActual_;
  const auto elegida = Dialogos_.EligeFuente(this, inicial);
  if (!elegida) return;
  // The font dialog has no colour: the text colour keeps its own button.
  LTipoLetra_->setText(Qs(elegida->nombre));
  LTamanoLetra_->setText(QString::number(elegida->puntos));
  {
    const QSignalBlocker bloqueo(UpDown1_);
    UpDown1_->setValue(std::clamp(elegida->puntos, UpDown1_->minimum(), UpDown1_->maximum()));
  }
  EstiloActual_ = elegida->estilo & 0xF;
  PintaTipoLetra();
  AplicaEstilo();
}

void TForm2::UpDown1Click() {
  LTamanoLetra_->setText(QString::number(UpDown1_->value()));
  AplicaEstilo();
}

void TForm2::UpDown2Click() {
  LPorcentajeMargenes_->setText(QString::number(UpDown2_->value()));
  AplicaEstilo();
  if (CheckAjustarLetra_->isChecked()) Display_->LiberaBitmap();
}

void TForm2::ComboLineasTextoChange() {
  const QString texto = ComboLineasTexto_->currentText();
  LineasActuales_ = texto == QLatin1String("-") ? 0 : texto.toInt();
  AplicaEstilo();
}

void TForm2::ComboTamanoChange() {
  static constexpr int kTamanos[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1152, 864}, {1280, 1024}};
  const int indice = ComboTamano_->currentIndex();
  if (indice < 0 || indice > 4) return;
  const int ancho = kTamanos[indice][0];
  const int alto = kTamanos[indice][1];
  // Centred on the screen the window is on.
  const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect escritorio = pantalla ? pantalla->geometry() : QRect(0, 0, ancho, alto);
  const int izquierda = std::max(0, escritorio.width() / 2 - ancho / 2);
  const int arriba = std::max(0, escritorio.height() / 2 - alto / 2);
  move(escritorio.x() + izquierda, escritorio.y() + arriba);
  resize(ancho, alto);
}
