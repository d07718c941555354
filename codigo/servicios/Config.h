#pragma once
// One configuration record ("VEN"/"Vocalindorex", "GEN"/"KAR", ...) and its ordered
// key/value pairs. Values are text; numbers are decimal text.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FlujoComponentes.h"

class TPropiedadConfig : public TObjetoPersistente {
 public:
  TPropiedadConfig() = default;
  TPropiedadConfig(std::string clave, std::string valor)
      : clave_(std::move(clave)), valor_(std::move(valor)) {}

  const std::string& Clave() const noexcept { return clave_; }
  const std::string& Valor() const noexcept { return valor_; }
  void PonValor(std::string valor) { valor_ = std::move(valor); }

  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TPropiedadConfig"; }

 private:
  std::string clave_;
  std::string valor_;
};

class TConfig : public TObjetoPersistente {
 public:
  TConfig() = default;
  TConfig(std::string seccion, std::string nombre)
      : seccion_(std::move(seccion)), nombre_(std::move(nombre)) {}

  const std::string& Seccion() const noexcept { return seccion_; }
  const std::string& Nombre() const noexcept { return nombre_; }
  const std::vector<std::unique_ptr<TPropiedadConfig>>& Propiedades() const noexcept {
    return propiedades_;
  }

  // The first pair whose key matches without regard to case, or none.
  TPropiedadConfig* BuscaPropiedad(std::string_view clave);
  const TPropiedadConfig* BuscaPropiedad(std::string_view clave) const;
  // Changes the value of the pair found (its key text stays), or appends a new pair.
  void PonValor(std::string_view clave, std::string_view valor);
  // The stored value, or an empty text when the key is missing.
  const std::string& DameValor(std::string_view clave) const;
  // The default for an empty or missing value; otherwise StrToInt of it (EErrorConversion).
  std::int32_t DameValorEntero(std::string_view clave, std::int32_t porDefecto) const;

  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TConfig"; }

 private:
  std::string seccion_;
  std::string nombre_;
  std::vector<std::unique_ptr<TPropiedadConfig>> propiedades_;
};
