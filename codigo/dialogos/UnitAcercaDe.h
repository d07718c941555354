#pragma once
// The about box: the product picture with the name and version, the legal notice, the rights
// line of the current language and two links (web page, e-mail) opened by the desktop.

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPushButton;
class EtiquetaEnlace;
class TGestorIdiomas;

class TAboutBox final : public QDialog {
 public:
  // Opens a web or "mailto:" address on the desktop; false when it could not.
  using AbreDireccion = std::function<bool(const std::string& direccion)>;

  TAboutBox(const TGestorIdiomas& idiomas, AbreDireccion abre, QWidget* padre = nullptr);

  // Sets the texts from the current language: caption, rights line, name and version, OK.
  void AplicaTextos();
  // The texts of the current language, then shown modally until OK or the close box.
  int Ejecuta();

  void LWEBClick();
  void LEmailClick();

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  const TGestorIdiomas& idiomas_;
  AbreDireccion abre_;
  QLabel* Image1;
  QLabel* L_NombreVersion;
  QLabel* Copyright;
  QLabel* L_Derechos;
  QLabel* Label1;
  EtiquetaEnlace* LWEB;
  QLabel* Label2;
  EtiquetaEnlace* LEmail;
  QPushButton* OKButton;
};
