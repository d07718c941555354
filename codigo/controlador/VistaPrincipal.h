#pragma once
// What the controller sees of the main window: the display methods it writes every shown value
// through, and the few controls it works on directly. The main window implements it; tests give
// the controller a fake.

#include <cstdint>
#include <string>

class QComboBox;
class QToolButton;
class QWidget;
struct TInfoCanal;

class IVistaPrincipal {
 public:
  virtual ~IVistaPrincipal() = default;

  // The window itself: owner of the controller's boxes and dialogs.
  virtual QWidget* Ventana() = 0;
  virtual void Muestra() = 0;
  virtual void PonTitulo(const std::string& titulo) = 0;

  // The controls the controller fills and reads.
  virtual QComboBox* cboClasificacion() = 0;
  virtual QComboBox* cboTitulos() = 0;
  virtual QToolButton* sbPlayWAV() = 0;
  virtual QToolButton* sbSaveWAV() = 0;
  virtual QComboBox* cbCalidadWAV() = 0;

  // The number entry txtUIDCancion: the text is set and its change handling runs at once.
  virtual void PonNumeroCancion(const std::string& texto) = 0;
  virtual int NumeroTecleado() const = 0;

  // Display methods.
  virtual void MuestraInfo(const std::string& texto) = 0;
  virtual void MuestraRuta(const std::string& texto) = 0;
  virtual void MuestraEstado(const std::string& texto, std::uint32_t color) = 0;
  virtual void MuestraTiempo(int longitudMs, int transcurridoS) = 0;
  virtual void MuestraCompas(int tempo, int compas, int pulso, int pulsosPorCompas) = 0;
  virtual void MuestraLongitud(int maximo) = 0;
  virtual void MuestraPosicion(int posicion) = 0;
  virtual void MuestraTono(int semitonos) = 0;
  virtual void MuestraTempo(int porcentaje) = 0;
  virtual void MuestraVolumenVoz(int volumen) = 0;
  virtual void MuestraSilencioVarios(bool activo) = 0;
  virtual void MuestraCanal(int canal, const TInfoCanal& info) = 0;
  virtual void MuestraSilencio(int canal, const TInfoCanal* info) = 0;
  virtual void MuestraFavoritos(bool esFavoritos) = 0;
  virtual void MarcaLetra(char letra) = 0;
  virtual void RellenaVoces() = 0;
  virtual void PreparaPlay() = 0;
  virtual void PreparaStop() = 0;

  // Background pictures and language.
  virtual void FondoAleatorio() = 0;
  virtual void RellenaComboImagenes() = 0;
  virtual void SeleccionaFondo(const std::string& nombre) = 0;
  virtual void AplicaIdioma(const std::string& codigo) = 0;
};
