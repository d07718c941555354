#pragma once
// The window shown while the program starts: the product picture and the legal notice, no
// border, centred on the screen. The start-up routine shows it, lets it paint once and frees
// it before the event loop starts.

#include <QWidget>

class QLabel;

class TSplashScreen final : public QWidget {
 public:
  explicit TSplashScreen(QWidget* padre = nullptr);

  // Centres the window on the screen it is on.
  void Centra();

 private:
  QLabel* Image1;
  QLabel* Label1;
};
