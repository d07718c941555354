#pragma once
// The song list dialog: the options of the HTML page of installed songs, which it writes into
// the user data folder and opens on the desktop. Made once at start-up; its options keep their
// state from one run to the next while the program runs.

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>

#include "Escritorio.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class TGestorIdiomas;
class TGrupoRadio;
class TRepositorio;
namespace plataforma {
class Dialogos;
}

class TfrmListado final : public QDialog {
 public:
  // Opens a written page on the desktop (the desktop service's AbreDocumento).
  using AbrePagina = std::function<plataforma::ResultadoEscritorio(const std::filesystem::path&)>;

  TfrmListado(const TGestorIdiomas& idiomas, const TRepositorio& repositorio,
              plataforma::Dialogos& dialogos, AbrePagina abre, QWidget* padre = nullptr);

  void AplicaIdioma(const std::string& codigo);
  void RellenaAntiguedad(const std::string& codigo);
  // Shows the dialog modally.
  int Ejecuta();

  void rgListarClick();
  void rgNovedadesClick();
  void chkSoloConVocesClick();
  void chkVocesClick();
  void btnVerListadoClick();

 private:
  void Avisa(const std::string& texto);

  const TGestorIdiomas& idiomas_;
  const TRepositorio& repositorio_;
  plataforma::Dialogos& dialogos_;
  AbrePagina abre_;

  TGrupoRadio* rgListar;
  QComboBox* cboClasifica;
  TGrupoRadio* rgNovedades;
  QComboBox* cboAntiguedad;
  QGroupBox* gbMostrar;
  QCheckBox* chkMostrarNombres;
  QCheckBox* chkMostrarCarpetas;
  QCheckBox* chkSoloNovedades;
  QCheckBox* chkVoces;
  QCheckBox* chkSoloConVoces;
  TGrupoRadio* rbOrdenacion;
  QPushButton* btnVerListado;
  QPushButton* Button2;
};
