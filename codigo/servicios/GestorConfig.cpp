#include "GestorConfig.h"

#include <QComboBox>
#include <algorithm>

#include "ArchivosSistema.h"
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

bool TGestorConfig::LeeORecupera(const std::filesystem::path& semilla) {
  apartado_.reset();
  try {
    return LeeDeArchivo();
  } catch (const EErrorFlujo& e) {
    motivoFallo_ = archivo_.string() + ": " + e.what();
  }
  plataforma::ArchivosSistemaReal archivos;
  apartado_ = plataforma::ApartaArchivoDanado(archivos, archivo_);
  if (!apartado_) {
    motivoFallo_ += " (the damaged file could not be moved aside)";
    return false;
  }
  registros_.clear();
  TGestorConfig inicial(semilla);
  try {
    if (!semilla.empty() && inicial.LeeDeArchivo()) registros_ = std::move(inicial.registros_);
  } catch (const EErrorFlujo&) {
    registros_.clear();
  }
  // In place at once, so a later start finds a good file even if this one never ends well.
  try {
    GuardaEnArchivo();
  } catch (const plataforma::EErrorArchivo& e) {
    motivoFallo_ += std::string("; ") + e.what();
  }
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
