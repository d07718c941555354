// The voice tracks of the typed song: listed by title, the chosen one handed to the controller
// for the next play, added from a file, renamed and deleted.

#include <algorithm>

#include <QComboBox>
#include <QToolButton>

#include "qt/Dialogos.h"
#include "GestorIdiomas.h"
#include "TArchivoInst.h"
#include "TRegistroVoz.h"
#include "Texto.h"
#include "UnitKar.h"
#include "VentanaComun.h"
#include "VentanaLyrics.h"

using ventana::De;
using ventana::Qs;

namespace {

// Each item carries the song number and the track's place in that song's list, never a
// pointer, so an item left from an earlier fill can never reach a freed track.
constexpr int kRolNumero = Qt::UserRole;
constexpr int kRolPista = Qt::UserRole + 1;

bool TieneEtiqueta(const std::string& texto) {
  return texto.find_first_of("<>") != std::string::npos;
}

// The track of the chosen item, or none.
TRegistroVoz* PistaDeItem(const TForm1& controlador, const QComboBox& lista, int item) {
  if (item < 1) return nullptr;
  const QVariant numero = lista.itemData(item, kRolNumero);
  const QVariant pista = lista.itemData(item, kRolPista);
  if (!numero.isValid() || !pista.isValid()) return nullptr;
  TArchivoInst* entrada = controlador.DameArchivo(numero.toInt());
  if (!entrada || !entrada->RegistrosVoz) return nullptr;
  const int i = pista.toInt();
  if (i < 0 || static_cast<std::size_t>(i) >= entrada->RegistrosVoz->size()) return nullptr;
  TRegistroVoz* registro = (*entrada->RegistrosVoz)[static_cast<std::size_t>(i)].get();
  return De(lista.itemText(item)) == registro->Titulo ? registro : nullptr;
}

// The item titled `nombre` exactly, else ignoring case, or -1; item 0 ("none") is not a title.
int ItemDeTitulo(const QComboBox& lista, const std::string& nombre) {
  int sinCaso = -1;
  for (int i = 1; i < lista.count(); ++i) {
    const std::string titulo = De(lista.itemText(i));
    if (titulo == nombre) return i;
    if (sinCaso < 0 && plataforma::IgualSinCaso(titulo, nombre)) sinCaso = i;
  }
  return sinCaso;
}

}  // namespace

TArchivoInst* TForm2::EntradaTecleada() const {
  return NumeroTecleado_ == 0 ? nullptr : Controlador_.DameArchivo(NumeroTecleado_);
}

void TForm2::RellenaComboVoces(const std::string& nombre, const TRegistroVoz* pista) {
  const QSignalBlocker bloqueo(cboRegistrosVoz_);
  cboRegistrosVoz_->clear();
  cboRegistrosVoz_->addItem(Qs(Texto("V26")));
  const TArchivoInst* entrada = EntradaTecleada();
  if (entrada && entrada->RegistrosVoz) {
    const ListaRegistrosVoz& pistas = *entrada->RegistrosVoz;
    std::vector<std::size_t> orden(pistas.size());
    for (std::size_t i = 0; i < orden.size(); ++i) orden[i] = i;
    std::stable_sort(orden.begin(), orden.end(), [&pistas](std::size_t a, std::size_t b) {
      return plataforma::ComparaTextoSinCaso(pistas[a]->Titulo, pistas[b]->Titulo) < 0;
    });
    for (const std::size_t i : orden) {
      cboRegistrosVoz_->addItem(Qs(pistas[i]->Titulo));
      const int item = cboRegistrosVoz_->count() - 1;
      cboRegistrosVoz_->setItemData(item, entrada->Numero, kRolNumero);
      cboRegistrosVoz_->setItemData(item, static_cast<int>(i), kRolPista);
    }
    cboRegistrosVoz_->setEnabled(true);
    int elegido = -1;
    for (int i = 1; pista != nullptr && i < cboRegistrosVoz_->count() && elegido < 0; ++i)
      if (PistaDeItem(Controlador_, *cboRegistrosVoz_, i) == pista) elegido = i;
    if (elegido < 0 && !nombre.empty()) elegido = ItemDeTitulo(*cboRegistrosVoz_, nombre);
    cboRegistrosVoz_->setCurrentIndex(std::max(elegido, 0));
  } else {
    cboRegistrosVoz_->setEnabled(false);
    cboRegistrosVoz_->setCurrentIndex(0);
  }
  cboRegistrosVozChange();
}

// Typing a number or loading a song lists that song's tracks; the track chosen stays chosen
// when it is one of them (the one a play of the typed song was asked with).
void TForm2::RellenaVoces() {
  RellenaComboVoces({}, PistaDeItem(Controlador_, *cboRegistrosVoz_, cboRegistrosVoz_->currentIndex()));
}

void TForm2::cboRegistrosVozChange() {
  TRegistroVoz* registro = PistaDeItem(Controlador_, *cboRegistrosVoz_, cboRegistrosVoz_->currentIndex());
  Controlador_.PonRegistroVoz(registro);
  cboRegistrosVoz_->setToolTip(registro ? Qs(registro->ArchivoAudio) : QString());
}

void TForm2::SBNuevoRegVozClick() {
  Controlador_.StopCancion();
  if (NumeroTecleado_ == 0) return;
  const int numero = NumeroTecleado_;
  plataforma::PeticionArchivo peticion;
  peticion.titulo = Texto("V45");
  peticion.filtro = Texto("V46") + " (*.mp3;*.wav;*.wma)|*.mp3;*.wav;*.wma";
  peticion.carpeta = Controlador_.DameCarpetaVoces();
  const auto archivos = Dialogos_.AbreArchivos(this, peticion);
  if (archivos.empty()) return;
  bool aceptado = true;
  const std::string titulo =
      Dialogos_.PideTexto(this, Texto("030"), Texto("V44"), Texto("V58"), &aceptado);
  // A cancelled box adds nothing, although it returns the proposed title.
  if (!aceptado || titulo.empty()) return;
  if (TieneEtiqueta(titulo)) {
    Dialogos_.Mensaje(this, Texto("VM5"), Controlador_.DameTextoNumero(23),
                      plataforma::kMbOk | plataforma::kMbIconWarning);
    return;
  }
  // The song may have gone while the boxes were open.
  TArchivoInst* entrada = Controlador_.DameArchivo(numero);
  if (!entrada) return;
  auto registro = std::make_unique<TRegistroVoz>();
  registro->Titulo = titulo;
  registro->PonRutaAudio(archivos.front());
  registro->ComponeEtiquetas();
  const TRegistroVoz* nueva = registro.get();
  entrada->AnadeRegistroVoz(std::move(registro));
  // The typed song's own tags carry its voice list into the index even when it is not the
  // loaded song.
  entrada->ComponeEtiquetas();
  Controlador_.GuardaCambioVoces();
  RellenaComboVoces(titulo, nueva);
}

void TForm2::SBModificaRegVozClick() {
  if (cboRegistrosVoz_->count() < 2) return;
  TRegistroVoz* registro = PistaDeItem(Controlador_, *cboRegistrosVoz_, cboRegistrosVoz_->currentIndex());
  if (!registro) return;
  const int numero = cboRegistrosVoz_->currentData(kRolNumero).toInt();
  const std::string titulo =
      Dialogos_.PideTexto(this, Texto("030"), Texto("V44"), registro->Titulo);
  // The box is modal but timers run: look the track up again.
  registro = PistaDeItem(Controlador_, *cboRegistrosVoz_, cboRegistrosVoz_->currentIndex());
  if (!registro || titulo.empty() || titulo == registro->Titulo) return;
  if (TieneEtiqueta(titulo)) {
    Dialogos_.Mensaje(this, Texto("VM5"), Controlador_.DameTextoNumero(23),
                      plataforma::kMbOk | plataforma::kMbIconWarning);
    return;
  }
  registro->Titulo = titulo;
  registro->ComponeEtiquetas();
  if (TArchivoInst* entrada = Controlador_.DameArchivo(numero)) entrada->ComponeEtiquetas();
  Controlador_.GuardaCambioVoces();
  RellenaComboVoces(titulo, registro);
}

void TForm2::SBEliminaRegVozClick() {
  Controlador_.StopCancion();
  if (cboRegistrosVoz_->count() < 2) return;
  if (!PistaDeItem(Controlador_, *cboRegistrosVoz_, cboRegistrosVoz_->currentIndex())) return;
  const int respuesta = Dialogos_.Mensaje(this, Texto("V42"), Controlador_.DameTextoNumero(23),
                                          plataforma::kMbYesNo | plataforma::kMbIconWarning);
  if (respuesta != plataforma::kIdYes) return;
  TRegistroVoz* registro = PistaDeItem(Controlador_, *cboRegistrosVoz_, cboRegistrosVoz_->currentIndex());
  TArchivoInst* entrada = Controlador_.DameArchivo(cboRegistrosVoz_->currentData(kRolNumero).toInt());
  if (!registro || !entrada) return;
  if (Controlador_.RegistroVoz() == registro) Controlador_.PonRegistroVoz(nullptr);
  entrada->QuitaRegistroVoz(registro);
  entrada->ComponeEtiquetas();
  Controlador_.GuardaCambioVoces();
  RellenaComboVoces({});
}
