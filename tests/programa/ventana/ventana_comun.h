#pragma once
// The main window in a test: the controller's test set-up (demo songs, fake player, scripted
// prompts) with the real window as its view, shown on the offscreen platform. Controls are
// found by name and driven as a user would: clicks, choices in lists, keys.

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <memory>
#include <string>

#include "Config.h"
#include "LDisplayExtra.h"
#include "TArchivoInst.h"
#include "VentanaLyrics.h"
#include "falsos_programa.h"

namespace ventana_prueba {

inline QString Qs(const std::string& t) { return QString::fromStdString(t); }
inline std::string De(const QString& t) { return t.toStdString(); }

// One display combination as "config.dat" holds it.
inline void AgregaCombinacion(TGestorConfig& config, const std::string& nombre,
                              std::initializer_list<std::pair<const char*, const char*>> valores) {
  TConfig& registro = config.AgregaConfig("VEN", nombre);
  for (const auto& [clave, valor] : valores) registro.PonValor(clave, valor);
}

// The built-in combination as the seeded "config.dat" carries it.
inline void AgregaIncorporada(TGestorConfig& config) {
  AgregaCombinacion(config, "Vocalindorex",
                    {{"CF", "0"}, {"CL", "16777215"}, {"CS", "65535"}, {"TL", "DejaVu Sans"},
                     {"EB", "1"}, {"EI", "0"}, {"EU", "0"}, {"ES", "0"}, {"TAL", "36"},
                     {"NL", "4"}, {"AA", "1"}, {"MA", "6"}, {"AY", "0"}, {"MC", "1"},
                     {"PX", "0"}, {"PY", "0"}, {"DX", "1024"}, {"DY", "768"}, {"IA", "0"},
                     {"NI", ""}, {"AC", "1"}, {"AT", "0"}});
}

// The application object exists before any widget of the set-up is made.
struct ConAplicacion {
  ConAplicacion() { falsos::AseguraAplicacion(); }
};

struct EntornoVentana : ConAplicacion, falsos::EntornoControlador {
  explicit EntornoVentana(bool conCanciones = true, std::string idioma = "EN")
      : EntornoControlador(conCanciones, std::move(idioma)) {}
  ~EntornoVentana() { Cierra(); }

  // The controller's set-up and library, then `antes` (to seed the configuration or the
  // pictures folder), then the window as the program builds it, shown (at 900 x 700 unless
  // `tamanoPropio`, which keeps the size the window gave itself).
  void Abre(const std::function<void()>& antes = {}, bool tamanoPropio = false) {
    ASSERT_TRUE(CreaControlador());
    form->Repositorio()->Regenera();
    if (antes) antes();
    ventana = std::make_unique<TForm2>(*form, idiomas, config, dialogos);
    // Visible to Qt but never given a platform window: a window shown on the offscreen
    // platform leaves input devices that crash the test's static application at exit.
    ventana->setAttribute(Qt::WA_DontShowOnScreen);
    form->PonVista(ventana.get());
    form->Inicializa();
    if (!tamanoPropio) ventana->resize(900, 700);
    ventana->show();
    QCoreApplication::processEvents();
  }
  void Cierra() {
    if (!ventana) return;
    form->Finaliza();
    form->PonVista(nullptr);
    ventana.reset();
  }

  template <class T = QWidget>
  T* C(const char* nombre) const {
    T* control = ventana->findChild<T*>(QString::fromLatin1(nombre));
    EXPECT_NE(control, nullptr) << nombre;
    return control;
  }
  void Pulsa(const char* nombre) { C<QAbstractButton>(nombre)->click(); }
  // A user's choice in a list: the item of this text, then the list's "activated".
  void Elige(const char* lista, const QString& texto) {
    QComboBox* combo = C<QComboBox>(lista);
    const int indice = combo->findText(texto, Qt::MatchFixedString);
    ASSERT_GE(indice, 0) << lista << " " << texto.toStdString();
    combo->setCurrentIndex(indice);
    emit combo->activated(indice);
  }
  void Teclea(const char* entrada, const QString& texto) { C<QLineEdit>(entrada)->setText(texto); }
  void Enter(const char* entrada) { Envia(entrada, Qt::Key_Return, QStringLiteral("\r")); }
  void Tecla(const char* entrada, char caracter) { Envia(entrada, Qt::Key_A, QString(QChar(caracter))); }
  void Envia(const char* entrada, int codigo, const QString& texto) {
    QKeyEvent tecla(QEvent::KeyPress, codigo, Qt::NoModifier, 0, 0, 0, texto, false, 1, &teclado);
    QCoreApplication::sendEvent(C<QLineEdit>(entrada), &tecla);
  }
  void Suelta(const char* nombre) {
    QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier, &raton);
    QCoreApplication::sendEvent(C(nombre), &suelta);
  }
  std::string Texto(const char* codigo) const { return idiomas.DameTexto(codigo); }
  TArchivoInst* Cancion(int numero) const { return form->DameArchivo(numero); }
  // Numbers in use: the loaded song's and another one.
  int OtroNumero(int distinto) const {
    for (int n = 1; n < 200; ++n)
      if (n != distinto && form->DameArchivo(n)) return n;
    return 0;
  }

  // Input events carry devices of the test's own: the platform's default devices, made on
  // first use as children of the static application, crash it at exit.
  QInputDevice teclado{QStringLiteral("teclado de prueba"), 1, QInputDevice::DeviceType::Keyboard};
  QPointingDevice raton{QStringLiteral("raton de prueba"), 2, QInputDevice::DeviceType::Mouse,
                        QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position, 1, 3};
  std::unique_ptr<TForm2> ventana;
};

}  // namespace ventana_prueba
