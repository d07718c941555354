/*
 * Builds the start-up splash: a frameless, always-on-top widget of fixed size, with a picture
 * label filling it and a white, centred legal-notice label near its bottom edge. The constructor
 * ends by centring it on a screen.
 */
#include "UnitSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include "ImagenProducto.h"
#include "Producto.h"
#include "qt/TextoQt.h"

TSplashScreen::TSplashScreen(QWidget* padre)
    : QWidget(padre, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("SplashScreen"));
  setFixedSize(421, 232);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(0, 0, 421, 232);
  Image1->setPixmap(QPixmap::fromImage(DibujaImagenProducto(421, 232)));
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(0, 208, 421, 18);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setText(plataforma::Qs(producto::kAvisoLegal));
  QPalette blanco = Label1->palette();
  blanco.setColor(QPalette::WindowText, Qt::white);
  Label1->setPalette(blanco);
  Centra();
}

void TSplashScreen::Centra() {
  // The widget may have no screen yet, so it falls back to the primary one; with no screen at all
  // the window stays where it is.
  const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
  if (pantalla == nullptr) return;
  QRect zona = geometry();
  zona.moveCenter(pantalla->availableGeometry().center());
  move(zona.topLeft());
}
