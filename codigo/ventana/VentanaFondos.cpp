// Background pictures: the files of the backgrounds folder listed by name, the chosen one drawn
// behind the lyrics, a random one at every song start without repeats, renaming and deleting.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>

#include <QComboBox>
#include <QToolButton>

#include "ArchivosSistema.h"
#include "qt/Dialogos.h"
#include "GestorIdiomas.h"
#include "qt/Imagenes.h"
#include "LDisplayExtra.h"
#include "Texto.h"
#include "UnitKar.h"
#include "VentanaComun.h"
#include "VentanaLyrics.h"

using ventana::De;
using ventana::Qs;

namespace {

std::string NombreSinExtension(const std::string& archivo) {
  const auto punto = archivo.rfind('.');
  return punto == std::string::npos ? archivo : archivo.substr(0, punto);
}

std::string ExtensionConPunto(const std::string& ruta) {
  const auto barra = ruta.find_last_of("/\\");
  const auto punto = ruta.rfind('.');
  if (punto == std::string::npos || (barra != std::string::npos && punto < barra)) return {};
  return ruta.substr(punto);
}

// One plain file name, as the library's rename accepts: not empty, no folder separator, not
// "." or "..", no control characters.
bool EsNombreSimple(const std::string& nombre) {
  if (plataforma::Recorta(nombre).empty() || nombre == "." || nombre == "..") return false;
  if (nombre.find("..") != std::string::npos) return false;
  return std::none_of(nombre.begin(), nombre.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 32 || u == 127 || c == '/' || c == '\\';
  });
}

}  // namespace

const QImage* TForm2::ImagenFondo() const { return HayImagenFondo_ ? &ImagenFondo_ : nullptr; }

void TForm2::RellenaComboImagenes() {
  RutasFondos_.clear();
  const std::string carpeta = Controlador_.DameCarpetaFondos();
  plataforma::ArchivosSistemaReal archivos;
  for (const plataforma::EntradaCarpeta& entrada : archivos.Lista(carpeta)) {
    if (entrada.esCarpeta || entrada.esEnlaceCarpeta || entrada.nombre.empty()) continue;
    if (entrada.nombre.front() == '.') continue;  // hidden files are no pictures of the user's
    if (!plataforma::EsExtensionImagen(ExtensionConPunto(entrada.nombre))) continue;
    RutasFondos_.push_back(carpeta + entrada.nombre);
  }
  std::stable_sort(RutasFondos_.begin(), RutasFondos_.end(), [](const std::string& a, const std::string& b) {
    return plataforma::ComparaTextoSinCaso(a, b) < 0;
  });
  const QSignalBlocker bloqueo(comboImagenes_);
  comboImagenes_->clear();
  comboImagenes_->addItem(Qs(Texto("V26")));
  // A picture is known by its file name, "\\" included.
  for (const std::string& ruta : RutasFondos_)
    comboImagenes_->addItem(Qs(NombreSinExtension(ruta.substr(carpeta.size()))));
  comboImagenes_->setCurrentIndex(0);
}

void TForm2::comboImagenesChange() {
  const int indice = comboImagenes_->currentIndex();
  if (indice < 0) return;
  if (indice == 0) {
    HayImagenFondo_ = false;
    RutaFondoMostrado_.clear();
  } else {
    if (static_cast<std::size_t>(indice) > RutasFondos_.size()) return;
    const std::string& ruta = RutasFondos_[static_cast<std::size_t>(indice - 1)];
    // A picture that cannot be read leaves the display and the list as they were, before the
    // message says why.
    QImage imagen;
    try {
      imagen = plataforma::CargaImagen(ruta);
    } catch (const plataforma::EErrorImagen& error) {
      VuelveAlFondoMostrado();
      const auto motivo = error.DameMotivo();
      const std::string razon = motivo == plataforma::EErrorImagen::Motivo::Biblioteca
                                    ? std::string(error.what())
                                    : EnIdioma(Idiomas_, plataforma::EErrorImagen::kRedacciones, motivo, {error.DameRuta()});
      // The reason is never lost, even to a wording without its "%s".
      MuestraError(plataforma::RellenaHuecos(Texto("VM7"), {razon}, plataforma::Sobrantes::SeAnaden));
      return;
    }
    ImagenFondo_ = std::move(imagen);
    HayImagenFondo_ = true;
    RutaFondoMostrado_ = ruta;
  }
  Display_->ImagenFondo = ImagenFondo();
  Controlador_.PaintBox1Paint();
}

void TForm2::VuelveAlFondoMostrado() {
  int indice = 0;
  if (HayImagenFondo_) {
    const auto mostrado = std::find(RutasFondos_.begin(), RutasFondos_.end(), RutaFondoMostrado_);
    // A picture renamed or deleted since it was drawn has no name in the list.
    indice = mostrado == RutasFondos_.end() ? -1 : static_cast<int>(mostrado - RutasFondos_.begin()) + 1;
  }
  const QSignalBlocker bloqueo(comboImagenes_);
  comboImagenes_->setCurrentIndex(indice);
}

void TForm2::SeleccionaFondo(const std::string& nombre) {
  if (comboImagenes_->count() == 0) return;
  comboImagenes_->setCurrentIndex(ventana::IndiceSinCaso(*comboImagenes_, nombre));
  comboImagenesChange();
}

void TForm2::FondoAleatorio() {
  if (!isVisible() || !btnFondosAleatorio_->isChecked()) return;
  std::minstd_rand azar(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
  if (comboImagenes_->count() > 1 && BolsaFondos_.empty()) {
    btnFondosAleatorioClick();
    azar.seed(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
  }
  if (BolsaFondos_.empty()) return;
  const std::size_t i = azar() % BolsaFondos_.size();
  const std::string nombre = BolsaFondos_[i];
  BolsaFondos_.erase(BolsaFondos_.begin() + static_cast<std::ptrdiff_t>(i));
  SeleccionaFondo(nombre);
}

void TForm2::btnFondosAleatorioClick() {
  if (!btnFondosAleatorio_->isChecked()) return;
  BolsaFondos_.clear();
  for (int i = 1; i < comboImagenes_->count(); ++i) BolsaFondos_.push_back(De(comboImagenes_->itemText(i)));
}

void TForm2::SB_NombreFondoClick() {
  const int indice = comboImagenes_->currentIndex();
  if (indice < 1 || static_cast<std::size_t>(indice) > RutasFondos_.size()) return;
  const std::string viejo = De(comboImagenes_->currentText());
  const std::string ruta = RutasFondos_[static_cast<std::size_t>(indice - 1)];
  const std::string nuevo = Dialogos_.PideTexto(this, Texto("V24"), viejo, viejo);
  if (nuevo.empty() || plataforma::IgualSinCaso(nuevo, viejo)) return;
  const std::string caption = Controlador_.DameTextoNumero(23);
  const unsigned aviso = plataforma::kMbOk | plataforma::kMbIconWarning;
  // The answer names a file in the backgrounds folder and nothing else, and never takes the
  // place of another picture.
  if (!EsNombreSimple(nuevo)) {
    Dialogos_.Mensaje(this, Texto("VM1"), caption, aviso);
    return;
  }
  // A hidden file is never listed: the picture would vanish.
  if (nuevo.front() == '.') {
    Dialogos_.Mensaje(this, Texto("VP1"), caption, aviso);
    return;
  }
  // Names are chosen from the list without regard to case, so a twin of another picture's name
  // would hand the choice to that other picture.
  const std::string carpeta = Controlador_.DameCarpetaFondos();
  const bool gemelo = std::any_of(RutasFondos_.begin(), RutasFondos_.end(), [&](const std::string& otra) {
    return otra != ruta && plataforma::IgualSinCaso(NombreSinExtension(otra.substr(carpeta.size())), nuevo);
  });
  const std::string destino = carpeta + nuevo + ExtensionConPunto(ruta);
  plataforma::ArchivosSistemaReal archivos;
  if (gemelo || archivos.Existe(destino)) {
    Dialogos_.Mensaje(this, Texto("VM2"), caption, aviso);
    return;
  }
  if (!archivos.RenombraSinReemplazar(ruta, destino)) {
    Dialogos_.Mensaje(this, plataforma::RellenaHuecos(Texto("VM3"), {ruta}, plataforma::Sobrantes::SeAnaden),
                      caption, aviso);
    return;
  }
  RellenaComboImagenes();
  const auto renombrada = std::find(RutasFondos_.begin(), RutasFondos_.end(), destino);
  comboImagenes_->setCurrentIndex(
      renombrada == RutasFondos_.end() ? -1 : static_cast<int>(renombrada - RutasFondos_.begin()) + 1);
  comboImagenesChange();
}

void TForm2::SB_EliminaFondoClick() {
  const int indice = comboImagenes_->currentIndex();
  if (indice < 1 || static_cast<std::size_t>(indice) > RutasFondos_.size()) return;
  const std::string caption = Controlador_.DameTextoNumero(23);
  const int respuesta = Dialogos_.Mensaje(this, Texto("V29"), caption,
                                          plataforma::kMbYesNo | plataforma::kMbIconWarning);
  if (respuesta == plataforma::kIdYes) {
    const std::string ruta = RutasFondos_[static_cast<std::size_t>(indice - 1)];
    plataforma::ArchivosSistemaReal archivos;
    if (archivos.Elimina(ruta)) {
      RellenaComboImagenes();
      comboImagenesChange();
    } else {
      Dialogos_.Mensaje(this, plataforma::RellenaHuecos(Texto("VM4"), {ruta}, plataforma::Sobrantes::SeAnaden),
                        caption, plataforma::kMbOk | plataforma::kMbIconWarning);
    }
  }
  Controlador_.PaintBox1Paint();
}
