/*
 * Tests drive the controller, which works on the real controls through the accessors, and then
 * read the public fields: each display call either overwrites one field with its last value,
 * appends to a vector that keeps every call in order, or increments a counter of calls. The
 * constructor gives each control the object name its accessor suggests and the starting state the
 * tests build on.
 */
#pragma once
// A main window for tests of the controller: the five controls the controller works on are
// real Qt controls (in a real, never shown window), and every display method records what it
// was given.

#include <QComboBox>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "TArchivoKar.h"
#include "VistaPrincipal.h"

namespace falsos {

class VistaGrabada final : public IVistaPrincipal {
 public:
  VistaGrabada() {
    ventana.setObjectName(QStringLiteral("Form2"));
    cboClasificacion_->setObjectName(QStringLiteral("cboClasificacion"));
    cboTitulos_->setObjectName(QStringLiteral("cboTitulos"));
    cbCalidadWAV_->setObjectName(QStringLiteral("cbCalidadWAV"));
    // Index 0 is "44100", so a fresh combo shows that quality first.
    cbCalidadWAV_->addItems({QStringLiteral("44100"), QStringLiteral("22050"), QStringLiteral("11025")});
    sbPlayWAV_->setObjectName(QStringLiteral("sbPlayWAV"));
    sbSaveWAV_->setObjectName(QStringLiteral("sbSaveWAV"));
    // Only sbSaveWAV is checkable, so it alone can hold an on or off state; sbPlayWAV starts
    // disabled.
    sbSaveWAV_->setCheckable(true);
    sbPlayWAV_->setEnabled(false);
  }

  QWidget* Ventana() override { return &ventana; }
  void Muestra() override { ++mostrada; }
  void PonTitulo(const std::string& t) override { titulo = t; }
  QComboBox* cboClasificacion() override { return cboClasificacion_; }
  QComboBox* cboTitulos() override { return cboTitulos_; }
  QToolButton* sbPlayWAV() override { return sbPlayWAV_; }
  QToolButton* sbSaveWAV() override { return sbSaveWAV_; }
  QComboBox* cbCalidadWAV() override { return cbCalidadWAV_; }
  void PonNumeroCancion(const std::string& texto) override {
    numeroCancion = texto;
    // std::stoi reads a leading number, so "12abc" gives 12, while text with no number (such as ""
    // or "abc") or one too large makes it throw, and then the number is 0.
    try {
      numeroTecleado = std::stoi(texto);
    } catch (...) {
      numeroTecleado = 0;
    }
  }
  int NumeroTecleado() const override { return numeroTecleado; }

  void MuestraInfo(const std::string& t) override {
    info = t;
    infos.push_back(t);
  }
  void MuestraRuta(const std::string& t) override { ruta = t; }
  void MuestraEstado(const std::string& t, std::uint32_t color) override {
    estado = t;
    colorEstado = color;
  }
  // One pair per call, kept in call order: length in milliseconds, then the second value given.
  void MuestraTiempo(int longitudMs, int s) override { tiempos.push_back({longitudMs, s}); }
  void MuestraCompas(int t, int c, int b, int m) override { compases.push_back({t, c, b, m}); }
  // A new length puts the position back to 0 without changing the count of position calls.
  void MuestraLongitud(int m) override {
    longitud = m;
    posicion = 0;
  }
  void MuestraPosicion(int p) override {
    posicion = p;
    // Counts every position shown, even when the value repeats.
    ++posiciones;
  }
  void MuestraTono(int v) override { tono = v; }
  void MuestraTempo(int v) override { tempo = v; }
  void MuestraVolumenVoz(int v) override { volumenVoz = v; }
  void MuestraSilencioVarios(bool a) override { silencioVarios = a; }
  void MuestraCanal(int canal, const TInfoCanal& i) override {
    // The channel is used unchecked as an index, so it must be 0 to 15 for the 16-entry arrays.
    canalActivo[static_cast<std::size_t>(canal)] = i.Usado;
  }
  void MuestraSilencio(int canal, const TInfoCanal* i) override {
    // A null channel info records the channel as not pressed.
    canalPulsado[static_cast<std::size_t>(canal)] = i != nullptr && i->Silenciado;
  }
  void MuestraFavoritos(bool f) override { favoritos = f; }
  void MarcaLetra(char l) override { letra = l; }
  void RellenaVoces() override { ++rellenaVoces; }
  void PreparaPlay() override { ++preparaPlay; }
  void PreparaStop() override { ++preparaStop; }
  void FondoAleatorio() override { ++fondosAleatorios; }
  void RellenaComboImagenes() override { ++rellenaImagenes; }
  void SeleccionaFondo(const std::string& nombre) override { fondo = nombre; }
  void AplicaIdioma(const std::string& codigo) override { idioma = codigo; }

  QWidget ventana;

  std::string titulo;
  std::string numeroCancion;
  int numeroTecleado = 0;
  std::string info;
  std::vector<std::string> infos;
  std::string ruta;
  std::string estado;
  std::uint32_t colorEstado = 0;
  std::vector<std::array<int, 2>> tiempos;
  std::vector<std::array<int, 4>> compases;
  int longitud = 0;
  int posicion = 0;
  int posiciones = 0;
  int tono = 0;
  int tempo = 0;
  int volumenVoz = 0;
  bool silencioVarios = false;
  // Both arrays are indexed by channel number and start all false.
  std::array<bool, 16> canalActivo{};
  std::array<bool, 16> canalPulsado{};
  bool favoritos = false;
  char letra = 0;
  int mostrada = 0;
  int rellenaVoces = 0;
  int preparaPlay = 0;
  int preparaStop = 0;
  int fondosAleatorios = 0;
  int rellenaImagenes = 0;
  std::string fondo;
  std::string idioma;

 private:
  // These initializers pass &ventana, so ventana must stay declared above them (members are built
  // in declaration order); as its children, the controls are deleted along with it.
  QComboBox* cboClasificacion_ = new QComboBox(&ventana);
  QComboBox* cboTitulos_ = new QComboBox(&ventana);
  QComboBox* cbCalidadWAV_ = new QComboBox(&ventana);
  QToolButton* sbPlayWAV_ = new QToolButton(&ventana);
  QToolButton* sbSaveWAV_ = new QToolButton(&ventana);
};

}  // namespace falsos
