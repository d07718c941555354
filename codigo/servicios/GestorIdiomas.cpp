/*
 * Reads the language tables as a tree of persisted objects: the manager owns languages, each
 * language owns texts, and each LeeDeFlujo reads the fields in the same order its GuardaEnFlujo
 * writes them. Lookups scan in file order and compare codes without regard to case.
 * DameTextoIdioma chains the two lookups and falls back to a shared static text.
 */
#include "GestorIdiomas.h"

#include "SistemaArchivos.h"
#include "Texto.h"

TTextoIdioma::TTextoIdioma(std::string codigo, std::string texto, std::string segundoTexto)
    : codigo_(std::move(codigo)),
      segundoTexto_(std::move(segundoTexto)),
      texto_(std::move(texto)) {}

void TTextoIdioma::LeeDeFlujo(TLectorFlujo& lector) {
  TObjetoPersistente::LeeDeFlujo(lector);
  codigo_ = lector.LeeCadena();
  segundoTexto_ = lector.LeeCadena();
  texto_ = lector.LeeCadena();
}

void TTextoIdioma::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeCadena(codigo_);
  escritor.EscribeCadena(segundoTexto_);
  escritor.EscribeCadena(texto_);
}

void TIdioma::LeeDeFlujo(TLectorFlujo& lector) {
  TObjetoPersistente::LeeDeFlujo(lector);
  codigo_ = lector.LeeCadena();
  lector.LeeLista(textos_);
}

void TIdioma::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeCadena(codigo_);
  escritor.EscribeLista(textos_);
}

const TTextoIdioma* TIdioma::BuscaTexto(std::string_view codigo) const {
  for (const auto& texto : textos_)
    if (plataforma::IgualSinCaso(texto->Codigo(), codigo)) return texto.get();
  return nullptr;
}

void TGestorIdiomas::LeeDeFlujo(TLectorFlujo& lector) {
  TObjetoPersistente::LeeDeFlujo(lector);
  lector.LeeLista(idiomas_);
}

void TGestorIdiomas::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeLista(idiomas_);
}

bool TGestorIdiomas::LeeDeArchivo(const std::filesystem::path& archivo) {
  auto datos = plataforma::LeeArchivoCompleto(archivo, &motivoFallo_);
  if (!datos) return false;
  // Cleared only once the file has been read, so a failed read keeps the reason given for it.
  motivoFallo_.clear();
  // The languages held before this call, so only this file's are removed on damage: with 2 before,
  // everything from index 2 on is erased.
  const std::size_t antes = idiomas_.size();
  TFlujoMemoria flujo(std::move(*datos));
  try {
    TLectorFlujo(flujo).LeeRaiz(*this);
  } catch (const EErrorFlujo& e) {
    // Half a table is no table: no text may come from a damaged file.
    idiomas_.erase(idiomas_.begin() + static_cast<std::ptrdiff_t>(antes), idiomas_.end());
    motivoFallo_ = archivo.string() + ": the file is damaged (" + e.what() + ")";
    return false;
  }
  return true;
}

const TIdioma* TGestorIdiomas::BuscaIdioma(std::string_view codigo) const {
  for (const auto& idioma : idiomas_)
    if (plataforma::IgualSinCaso(idioma->Codigo(), codigo)) return idioma.get();
  return nullptr;
}

const std::string& TGestorIdiomas::DameTextoIdioma(std::string_view idioma,
                                                   std::string_view codigo) const {
  // Static, so the returned reference stays valid after the call.
  static const std::string sinDefinir(kSinDefinir);
  const TIdioma* encontrado = BuscaIdioma(idioma);
  if (!encontrado) return sinDefinir;
  const TTextoIdioma* texto = encontrado->BuscaTexto(codigo);
  return texto ? texto->Texto() : sinDefinir;
}
