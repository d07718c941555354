#include "GestorConfig.h"

#include <QComboBox>
#include <algorithm>

#include "SistemaArchivos.h"
#include "Texto.h"

bool TGestorConfig::LeeDeArchivo() {
  motivoFallo_.clear();
  auto datos = plataforma::LeeArchivoCompleto(archivo_, &motivoFallo_);
  if (!datos) return false;
  TFlujoMemoria flujo(std::move(*datos));
  TLectorFlujo(flujo).LeeRaiz(*this);
  return true;
}

void TGestorConfig::GuardaEnArchivo() const {
  plataforma::EscribeArchivoSeguro(archivo_, FlujoDeObjeto(*this));
}

TConfig* TGestorConfig::BuscaConfig(std::string_view seccion, std::string_view nombre) {
  for (const auto& r : registros_)
    if (plataforma::IgualSinCaso(r->Seccion(), seccion) && r->Nombre() == nombre) return r.get();
  return nullptr;
}

TConfig& TGestorConfig::AgregaConfig(std::string seccion, std::string nombre) {
  return *registros_.emplace_back(std::make_unique<TConfig>(std::move(seccion), std::move(nombre)));
}

void TGestorConfig::EliminaConfig(const TConfig* registro) {
  std::erase_if(registros_, [registro](const auto& r) { return r.get() == registro; });
}

std::vector<std::string> TGestorConfig::DameNombresOrdenados(std::string_view seccion) const {
  std::vector<std::string> nombres;
  for (const auto& r : registros_) {
    if (!plataforma::IgualSinCaso(r->Seccion(), seccion)) continue;
    const auto sitio = std::lower_bound(nombres.begin(), nombres.end(), r->Nombre(),
                                        [](const std::string& a, const std::string& b) {
                                          return plataforma::ComparaTextoSinCaso(a, b) < 0;
                                        });
    if (sitio == nombres.end() || !plataforma::IgualSinCaso(*sitio, r->Nombre()))
      nombres.insert(sitio, r->Nombre());
  }
  return nombres;
}

void TGestorConfig::RellenaComboNombres(QComboBox& combo, std::string_view seccion) const {
  combo.clear();
  for (const auto& nombre : DameNombresOrdenados(seccion))
    combo.addItem(QString::fromStdString(nombre));
  combo.setCurrentIndex(combo.count() > 0 ? 0 : -1);
}

void TGestorConfig::LeeDeFlujo(TLectorFlujo& lector) {
  TObjetoPersistente::LeeDeFlujo(lector);
  lector.LeeLista(registros_);
}

void TGestorConfig::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeLista(registros_);
}
