/*
 * Keeps one configuration record's section, name and key/value pairs, finds pairs by key
 * regardless of case, and reads and writes the record through the component stream in a fixed
 * field order.
 */
#include "Config.h"

#include <utility>

#include "Conversion.h"
#include "Texto.h"

void TPropiedadConfig::LeeDeFlujo(TLectorFlujo& lector) {
  TObjetoPersistente::LeeDeFlujo(lector);
  // Reads key then value, the order GuardaEnFlujo writes them in; both call the base first, so the
  // header comes before them.
  clave_ = lector.LeeCadena();
  valor_ = lector.LeeCadena();
}

void TPropiedadConfig::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeCadena(clave_);
  escritor.EscribeCadena(valor_);
}

const TPropiedadConfig* TConfig::BuscaPropiedad(std::string_view clave) const {
  // A linear scan, so of keys differing only in case, only the first is found.
  for (const auto& p : propiedades_)
    if (plataforma::IgualSinCaso(p->Clave(), clave)) return p.get();
  return nullptr;
}

TPropiedadConfig* TConfig::BuscaPropiedad(std::string_view clave) {
  // Reuses the const search; removing constness is valid here because *this is not const.
  return const_cast<TPropiedadConfig*>(std::as_const(*this).BuscaPropiedad(clave));
}

void TConfig::PonValor(std::string_view clave, std::string_view valor) {
  if (auto* p = BuscaPropiedad(clave))
    p->PonValor(std::string(valor));
  else
    propiedades_.push_back(std::make_unique<TPropiedadConfig>(std::string(clave), std::string(valor)));
}

const std::string& TConfig::DameValor(std::string_view clave) const {
  // A static empty text lets a missing key still return a reference that stays valid.
  static const std::string vacio;
  const auto* p = BuscaPropiedad(clave);
  return p ? p->Valor() : vacio;
}

std::int32_t TConfig::DameValorEntero(std::string_view clave, std::int32_t porDefecto) const {
  const std::string& valor = DameValor(clave);
  // A value such as "12a" throws EErrorConversion instead of falling back to the default.
  return valor.empty() ? porDefecto : StrToInt(valor);
}

void TConfig::LeeDeFlujo(TLectorFlujo& lector) {
  TObjetoPersistente::LeeDeFlujo(lector);
  seccion_ = lector.LeeCadena();
  nombre_ = lector.LeeCadena();
  // LeeLista appends, so reading into a record that already holds pairs keeps those ahead of the
  // ones read.
  lector.LeeLista(propiedades_);
}

void TConfig::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeCadena(seccion_);
  escritor.EscribeCadena(nombre_);
  escritor.EscribeLista(propiedades_);
}
