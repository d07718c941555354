#pragma once
// The main window: the lyrics display, the chooser row with the display combination and the
// background picture, the display style editor, and five bottom panels (recording, music and
// voice tracks, the song browser, the big song number, the commands). It decides almost nothing
// about songs: its controls call the controller, which writes every shown value back through
// the display methods. It keeps to itself the display styles, the background pictures, the
// voice-track list of the typed song and the panel layout.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QWidget>

#include "VistaPrincipal.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QToolButton;
class TConfig;
class TForm1;
class TGestorConfig;
class TGestorIdiomas;
class TLDisplayExtra;
class TArchivoInst;
class TRegistroVoz;

namespace plataforma {
class Dialogos;
}

// One bottom panel: its place in the stack, its buttons, and what the user chose for it.
struct RegistroPanel {
  int Indice = 0;
  QWidget* Panel = nullptr;
  QToolButton* BotonPanel = nullptr;    // toggle in pControles, none for pControles
  QToolButton* BotonOcultar = nullptr;  // pin: down keeps the panel during playback
  bool Ocultar = false;                 // hidden while a song plays ("O")
  bool Cerrado = false;                 // closed by the user ("C")
};

class TForm2 : public QWidget, public IVistaPrincipal {
  Q_OBJECT

 public:
  TForm2(TForm1& controlador, TGestorIdiomas& idiomas, TGestorConfig& config,
         plataforma::Dialogos& dialogos, QWidget* padre = nullptr);
  ~TForm2() override;

  // IVistaPrincipal.
  QWidget* Ventana() override { return this; }
  void Muestra() override;
  void PonTitulo(const std::string& titulo) override;
  QComboBox* cboClasificacion() override { return cboClasificacion_; }
  QComboBox* cboTitulos() override { return cboTitulos_; }
  QToolButton* sbPlayWAV() override { return sbPlayWAV_; }
  QToolButton* sbSaveWAV() override { return sbSaveWAV_; }
  QComboBox* cbCalidadWAV() override { return cbCalidadWAV_; }
  void PonNumeroCancion(const std::string& texto) override;
  int NumeroTecleado() const override { return NumeroTecleado_; }
  void MuestraInfo(const std::string& texto) override;
  void MuestraRuta(const std::string& texto) override;
  void MuestraEstado(const std::string& texto, std::uint32_t color) override;
  void MuestraTiempo(int longitudMs, int transcurridoS) override;
  void MuestraCompas(int tempo, int compas, int pulso, int pulsosPorCompas) override;
  void MuestraLongitud(int maximo) override;
  void MuestraPosicion(int posicion) override;
  void MuestraTono(int semitonos) override;
  void MuestraTempo(int porcentaje) override;
  void MuestraVolumenVoz(int volumen) override;
  void MuestraSilencioVarios(bool activo) override;
  void MuestraCanal(int canal, const TInfoCanal& info) override;
  void MuestraSilencio(int canal, const TInfoCanal* info) override;
  void MuestraFavoritos(bool esFavoritos) override;
  void MarcaLetra(char letra) override;
  void RellenaVoces() override;
  void PreparaPlay() override;
  void PreparaStop() override;
  void FondoAleatorio() override;
  void RellenaComboImagenes() override;
  void SeleccionaFondo(const std::string& nombre) override;
  void AplicaIdioma(const std::string& codigo) override;

  TLDisplayExtra& Display() { return *Display_; }

  // Panel layout.
  void ColocaPaneles();
  void OcultaPaneles();
  void MuestraPaneles();
  void MarcaPaneles();
  // Puts the panels' states into the settings; the shutdown writes them.
  void GuardaPaneles();
  const std::array<RegistroPanel, 5>& Paneles() const { return Paneles_; }

  // Display styles.
  void AplicaEstilo();
  void ComboCombinaChange();

  // Voice tracks of the typed song; chosen: `pista` when it is one of them, else the track
  // titled `nombre` (exactly, else ignoring case), else none.
  void RellenaComboVoces(const std::string& nombre, const TRegistroVoz* pista = nullptr);

  // The background picture the display draws, null for none.
  const QImage* ImagenFondo() const;
  const std::vector<std::string>& RutasFondos() const { return RutasFondos_; }
  const std::vector<std::string>& BolsaFondos() const { return BolsaFondos_; }

 protected:
  void resizeEvent(QResizeEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void dragEnterEvent(QDragEnterEvent* evento) override;
  void dragMoveEvent(QDragMoveEvent* evento) override;
  void dragLeaveEvent(QDragLeaveEvent* evento) override;
  void dropEvent(QDropEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // The window's size as designed: its first size, and the size a stored style without a
  // usable one gets.
  static constexpr QSize kTamanoDiseno{800, 600};

  // Construction, by area (VentanaLyrics.cpp).
  void CreaControles();
  void CreaFilaSuperior();
  void CreaPanelPantalla();
  void CreaPanelGrabacion();
  void CreaPanelMidi();
  void CreaPanelDisplay();
  void CreaPanelTelevision();
  void CreaPanelControles();
  void ConectaControles();
  void FormCreate();
  void ColocaSuperiores();
  // Runs a handler the way the event loop's error handler would: an error shows its message.
  void Protege(const std::function<void()>& accion);
  void MuestraError(const std::string& mensaje);
  std::string Texto(const char* codigo) const;

  // Panels (VentanaPaneles.cpp).
  void InicializaPaneles();
  void CierraPanel(QToolButton* boton);
  void FijaPanel(QToolButton* boton);
  void ConmutaPanel(QToolButton* boton);
  RegistroPanel* RegistroDe(const QWidget* panel);

  // Controls (VentanaControles.cpp).
  void sbPlayCancionClick();
  void txtUIDCancionChange();
  bool txtUIDCancionKeyPress(int tecla);
  bool editUIDCancionKeyPress(int tecla);
  // Plays the song of this number, selecting it first when the selection is another one.
  void TocaNumero(int numero);
  bool NumeroEnUso(int numero) const;
  void SilenciaCanalClick(int canal);
  void chkSilentMultipleClick(bool marcado);
  void chkSilentTodosClick(bool marcado);

  // Display styles (VentanaEstilos.cpp).
  void ComboLineasTextoChange();
  void ComboTamanoChange();
  void BCrearClick();
  void BModificaClick();
  void BEliminarClick();
  void EligeColor(QLineEdit* muestra);
  void BTipoLetraClick();
  void UpDown1Click();
  void UpDown2Click();
  void PonValoresCombinacion(TConfig& registro) const;
  void PonColorMuestra(QLineEdit* muestra, std::uint32_t color);
  std::uint32_t ColorMuestra(const QLineEdit* muestra) const;
  void PintaTipoLetra();
  void CambiaSinAviso(QWidget* control, const std::function<void()>& cambio);
  // The combination's values into the editor, stopping at the first bad one; then applied.
  void LeeCombinacion(const TConfig& registro);
  // Applied as far as the values allow, without a message.
  void AplicaEstiloSinAviso();
  // Stored values of any size; the window always ends up whole on a screen. Without a place it
  // is centred on its screen.
  void ColocaVentana(std::optional<QPoint> lugar, std::int64_t ancho, std::int64_t alto);

  // Background pictures (VentanaFondos.cpp).
  void comboImagenesChange();
  // The list back on the picture the display shows.
  void VuelveAlFondoMostrado();
  void btnFondosAleatorioClick();
  void SB_NombreFondoClick();
  void SB_EliminaFondoClick();

  // Voice tracks (VentanaVoces.cpp).
  void cboRegistrosVozChange();
  void SBNuevoRegVozClick();
  void SBModificaRegVozClick();
  void SBEliminaRegVozClick();
  TArchivoInst* EntradaTecleada() const;

  TForm1& Controlador_;
  TGestorIdiomas& Idiomas_;
  TGestorConfig& Config_;
  plataforma::Dialogos& Dialogos_;

  std::unique_ptr<TLDisplayExtra> Display_;
  std::vector<std::string> RutasFondos_;  // sorted without regard to case
  std::vector<std::string> BolsaFondos_;
  QImage ImagenFondo_;
  bool HayImagenFondo_ = false;
  std::string RutaFondoMostrado_;  // the file of ImagenFondo_
  // The classification folder shown when the window last answered the drag over it; empty
  // when no drag is over it.
  std::string CarpetaArrastre_;
  int NumeroTecleado_ = 0;
  int UltimaTeclaNumero_ = ' ';
  int UltimaTeclaBuscador_ = ' ';
  int EstiloActual_ = 0;
  int LineasActuales_ = 0;
  std::array<QToolButton*, 16> Canales_{};
  std::array<QToolButton*, 27> Letras_{};
  std::array<RegistroPanel, 5> Paneles_{};

  // Containers.
  QWidget* Panel3_ = nullptr;
  QWidget* pSuperior_ = nullptr;
  QWidget* pFondos_ = nullptr;
  QWidget* Panel1_ = nullptr;
  QWidget* pPantalla_ = nullptr;
  QWidget* pPantalla2_ = nullptr;
  QWidget* PaintBox1_ = nullptr;
  QWidget* pbPaneles_ = nullptr;
  QWidget* pGrabacion_ = nullptr;
  QWidget* pMidi_ = nullptr;
  QWidget* pDisplay_ = nullptr;
  QWidget* pTelevision_ = nullptr;
  QWidget* pControles_ = nullptr;

  // Chooser row.
  QLabel* LCombinacion_ = nullptr;
  QComboBox* ComboCombina_ = nullptr;
  QLabel* LImagen_ = nullptr;
  QComboBox* comboImagenes_ = nullptr;
  QToolButton* SB_NombreFondo_ = nullptr;
  QToolButton* sbInsertarFondos_ = nullptr;
  QToolButton* SB_EliminaFondo_ = nullptr;
  QToolButton* SB_Fondos_ = nullptr;
  QToolButton* btnFondosAleatorio_ = nullptr;

  // Display style editor.
  QLabel* lblCombinacion_ = nullptr;
  QLineEdit* ECombinacion_ = nullptr;
  QPushButton* BColorFondo_ = nullptr;
  QLineEdit* EColorFondo_ = nullptr;
  QPushButton* BColorLetra_ = nullptr;
  QLineEdit* EColorLetra_ = nullptr;
  QPushButton* BColorSombra_ = nullptr;
  QLineEdit* EColorSombra_ = nullptr;
  QPushButton* BCrear_ = nullptr;
  QPushButton* BModifica_ = nullptr;
  QPushButton* BEliminar_ = nullptr;
  QLabel* LEjemplo1_ = nullptr;
  QLabel* LEjemplo2_ = nullptr;
  QCheckBox* chkAyudaColores_ = nullptr;
  QLabel* Label1_ = nullptr;
  QSlider* trbTiempo_ = nullptr;
  QPushButton* BTipoLetra_ = nullptr;
  QLabel* LTipoLetra_ = nullptr;
  QLabel* LTamLetra_ = nullptr;
  QLabel* LTamanoLetra_ = nullptr;
  QSpinBox* UpDown1_ = nullptr;
  QCheckBox* CheckAjustarLetra_ = nullptr;
  QCheckBox* CheckSombra_ = nullptr;
  QLabel* LLineas_ = nullptr;
  QComboBox* ComboLineasTexto_ = nullptr;
  QLabel* lblPantalla_ = nullptr;
  QLabel* LTamaPantalla_ = nullptr;
  QComboBox* ComboTamano_ = nullptr;
  QLabel* LMargenes_ = nullptr;
  QLabel* LPorcentajeMargenes_ = nullptr;
  QSpinBox* UpDown2_ = nullptr;
  QLabel* Label9_ = nullptr;
  QLabel* imgFondo_ = nullptr;

  // Recording.
  QLabel* lblCalidadGrabacion_ = nullptr;
  QComboBox* cbCalidadWAV_ = nullptr;
  QToolButton* sbControlGrabacion_ = nullptr;
  QToolButton* sbSaveWAV_ = nullptr;
  QToolButton* sbPlayWAV_ = nullptr;
  QToolButton* sbMisCanciones_ = nullptr;

  // Music and voice tracks.
  QLabel* lblSilenciar_ = nullptr;
  QCheckBox* chkSilentMultiple_ = nullptr;
  QLabel* lblSilentMultiple_ = nullptr;
  QCheckBox* chkSilentTodos_ = nullptr;
  QLabel* lblSilentTodos_ = nullptr;
  QLabel* lblTonoTexto_ = nullptr;
  QScrollBar* SBTono_ = nullptr;
  QLabel* lblTono_ = nullptr;
  QToolButton* sbResetTono_ = nullptr;
  QLabel* lblTempoTexto_ = nullptr;
  QScrollBar* sbVelocidad_ = nullptr;
  QLabel* lblTempo_ = nullptr;
  QToolButton* sbResetTempo_ = nullptr;
  QToolButton* sbDirectX_ = nullptr;
  QToolButton* SBControlSonido_ = nullptr;
  QToolButton* spbGuardaPropCancion_ = nullptr;
  QLabel* lblVoces_ = nullptr;
  QComboBox* cboRegistrosVoz_ = nullptr;
  QToolButton* SBNuevoRegVoz_ = nullptr;
  QToolButton* SBEliminaRegVoz_ = nullptr;
  QToolButton* SBModificaRegVoz_ = nullptr;
  QToolButton* sbCarpetaVoces_ = nullptr;
  QLabel* lblVolumenVozTxt_ = nullptr;
  QScrollBar* SBVolumenVoz_ = nullptr;
  QLabel* lblVolumenVoz_ = nullptr;
  QToolButton* sbResetVolumenVoz_ = nullptr;

  // Song browser and playback display.
  QComboBox* cboClasificacion_ = nullptr;
  QToolButton* sbBuscar_ = nullptr;
  QComboBox* cboTitulos_ = nullptr;
  QLineEdit* editUIDCancion_ = nullptr;
  QToolButton* sbListadoCanciones_ = nullptr;
  QToolButton* sbLetraCancion_ = nullptr;
  QToolButton* sbAnadirCancion_ = nullptr;
  QToolButton* sbEliminarCancion_ = nullptr;
  QToolButton* sbLocalizaCanciones_ = nullptr;
  QToolButton* sbCambiaTitulo_ = nullptr;
  QToolButton* sbAnadirFavoritos_ = nullptr;
  QToolButton* sbEliminarFavoritos_ = nullptr;
  QLabel* lblEstado_ = nullptr;
  QLabel* lblTiempo_ = nullptr;
  QLabel* Label8_ = nullptr;
  QLabel* lblInfoTempo_ = nullptr;
  QLabel* lblCompasTxt_ = nullptr;
  QLabel* lblCompas_ = nullptr;
  QLabel* lSepCompas_ = nullptr;
  QLabel* lblBeat_ = nullptr;
  QLabel* lblMPB_ = nullptr;
  QLabel* lblInfo_ = nullptr;
  QProgressBar* pbProgreso_ = nullptr;
  QToolButton* sbSelecIdioma_ = nullptr;
  QToolButton* sbRegeneraRep_ = nullptr;
  QToolButton* sbAyuda_ = nullptr;

  // Big number.
  QLineEdit* txtUIDCancion_ = nullptr;
  QLabel* lblTitulo_ = nullptr;

  // Commands.
  QToolButton* sbPlayCancion_ = nullptr;
  QToolButton* sbStopCancion_ = nullptr;
  QToolButton* sbPanelDisplay_ = nullptr;
  QToolButton* sbPanelMidi_ = nullptr;
  QToolButton* sbPanelGrabacion_ = nullptr;
  QToolButton* sbPanelTelevision_ = nullptr;
  QToolButton* sbPanelPantalla_ = nullptr;
  QToolButton* sbAcercaDe_ = nullptr;

  // Panel buttons.
  QToolButton* sbCierraPGrabacion_ = nullptr;
  QToolButton* sbOcultaGrabacion_ = nullptr;
  QToolButton* sbCierraPMidi_ = nullptr;
  QToolButton* sbOcultaMidi_ = nullptr;
  QToolButton* sbCierraPDisplay_ = nullptr;
  QToolButton* sbOcultaDisplay_ = nullptr;
  QToolButton* sbCierraPTelevison_ = nullptr;
};
