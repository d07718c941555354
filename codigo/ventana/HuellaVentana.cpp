#include "HuellaVentana.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <string_view>

namespace {

// Labels the program fills from the song, the player or the library, not from the language
// tables: the title, the information lines, the time, tempo and bar counters, and the values of
// the key, tempo and voice volume bars.
constexpr std::string_view kEtiquetasDeDatos[] = {"lblTitulo", "lblInfo", "lblInfoTempo", "lblTiempo",
                                                  "lblCompas", "lblBeat",  "lblMPB",       "lblTono",
                                                  "lblTempo",  "lblVolumenVoz"};

bool EsDeDatos(const QString& nombre) {
  for (const std::string_view n : kEtiquetasDeDatos)
    if (nombre == QLatin1String(n.data(), static_cast<qsizetype>(n.size()))) return true;
  return false;
}

QString Texto(const QWidget& control) {
  if (EsDeDatos(control.objectName())) return {};
  if (const auto* boton = qobject_cast<const QAbstractButton*>(&control)) return boton->text();
  if (const auto* etiqueta = qobject_cast<const QLabel*>(&control)) return etiqueta->text();
  if (const auto* grupo = qobject_cast<const QGroupBox*>(&control)) return grupo->title();
  return {};
}

// Line breaks and quotes written as escapes, so every control stays on one line.
QString Entrecomillado(const QString& texto) {
  QString r = QStringLiteral("\"");
  for (const QChar c : texto) {
    if (c == QLatin1Char('\n')) r += QLatin1String("\\n");
    else if (c == QLatin1Char('"') || c == QLatin1Char('\\')) r += QLatin1Char('\\') + c;
    else r += c;
  }
  return r + QLatin1Char('"');
}

void Describe(const QWidget& raiz, const QWidget& padre, const QString& ruta, QString& salida) {
  for (const QObject* hijo : padre.children()) {
    const auto* control = qobject_cast<const QWidget*>(hijo);
    if (control == nullptr || control->isWindow() || !control->isVisibleTo(&raiz)) continue;
    const QString nombre = control->objectName();
    // Unnamed widgets and Qt's own parts of a control (a list's or a spin box's inner widgets)
    // are not controls of the window.
    if (nombre.isEmpty() || nombre.startsWith(QLatin1String("qt_"))) continue;
    const QString camino = ruta.isEmpty() ? nombre : ruta + QLatin1Char('/') + nombre;
    const QRect g = control->geometry();
    salida += QStringLiteral("%1 %2 %3,%4 %5x%6")
                  .arg(camino, QLatin1String(control->metaObject()->className()))
                  .arg(g.x())
                  .arg(g.y())
                  .arg(g.width())
                  .arg(g.height());
    if (const auto* boton = qobject_cast<const QAbstractButton*>(control); boton && !boton->icon().isNull())
      salida += QLatin1String(" icon");
    if (const QString texto = Texto(*control); !texto.isEmpty()) salida += QLatin1Char(' ') + Entrecomillado(texto);
    salida += QLatin1Char('\n');
    Describe(raiz, *control, camino, salida);
  }
}

}  // namespace

std::string HuellaVentana(const QWidget& ventana) {
  QString salida = QStringLiteral("%1 %2x%3\n").arg(ventana.objectName()).arg(ventana.width()).arg(ventana.height());
  Describe(ventana, ventana, {}, salida);
  return salida.toStdString();
}
