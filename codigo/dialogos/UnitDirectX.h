#pragma once
// The MIDI port dialog: the user picks the output port the engine plays on (the software
// synthesizer or an ALSA sequencer port), is told when a port drives an external instrument,
// can open the diagnostics window and the help page about the synthesizer and SoundFont.
// Made once at start-up; the controller runs it with Ejecuta and reads the chosen name.

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>

class CDirectMusicX;
class EtiquetaEnlace;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TfrmDiagnosticos;
class TGestorIdiomas;
namespace plataforma {
class Dialogos;
}

class TfrmDirectX final : public QDialog {
 public:
  // The engine whose ports are listed (the player's); null while there is none.
  using DameMotor = std::function<CDirectMusicX*()>;
  // Opens a page of the application folder on the desktop; false when it could not.
  using AbrePagina = std::function<bool(const std::filesystem::path& pagina)>;

  TfrmDirectX(const TGestorIdiomas& idiomas, plataforma::Dialogos& dialogos, DameMotor motor,
              AbrePagina abre, std::filesystem::path carpetaAplicacion, QWidget* padre = nullptr);
  ~TfrmDirectX() override;

  void AplicaIdioma(const std::string& codigo);
  // Shows the dialog modally. True when the user confirmed a port other than the one shown
  // when it opened; the port list is refilled and usable only when `activado`.
  bool Ejecuta(bool activado);
  // After OK the chosen port's description; after Cancel the one shown when the dialog opened.
  const std::string& DameNombrePuerto() const noexcept { return nombrePuerto_; }

  void ActivaPuertos();
  void cboPuertosMidiChange(int indice);
  void btnDiagnosticosClick();
  void LWEBClick();

 private:
  const TGestorIdiomas& idiomas_;
  plataforma::Dialogos& dialogos_;
  DameMotor motor_;
  AbrePagina abre_;
  std::filesystem::path carpetaAplicacion_;
  bool activado_ = false;
  std::string nombrePuerto_;

  QGroupBox* GroupBox1;
  QLabel* Image1;
  QLabel* Label1;
  QComboBox* cboPuertosMidi;
  QLabel* Label2;
  QPushButton* btnDiagnosticos;
  QLabel* Label3;
  EtiquetaEnlace* LWEB;
  QPushButton* Button1;
  QPushButton* Button2;
  TfrmDiagnosticos* diagnosticos_ = nullptr;
};
