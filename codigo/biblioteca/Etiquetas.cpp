/*
 * Writes and reads values as <clave>value</clave> tags within a text. ComponeEtiquetasSeguras
 * composes the tags, then rereads them with ReleeIgual. When any value would not read back as
 * given, it strips angle brackets from the listed texts and composes again. The elements therefore
 * come from a function, called again after those texts change.
 */
#include "Etiquetas.h"

#include "Cadenas.h"
#include "Conversion.h"

std::string ComponeElementos(const std::vector<ElementoEtiqueta>& elementos) {
  std::string r;
  for (const auto& e : elementos) {
    // An absent value writes no tag at all, and ReleeIgual then expects that tag to be missing.
    if (!e.valor) continue;
    r += '<';
    r += e.clave;
    r += '>';
    r += *e.valor;
    r += "</";
    r += e.clave;
    r += '>';
  }
  return r;
}

std::optional<std::string> NumeroSiNoEs(std::int32_t valor, std::int32_t defecto) {
  if (valor == defecto) return std::nullopt;
  return std::to_string(valor);
}

std::optional<std::string> TextoSiNoVacio(const std::string& texto) {
  if (texto.empty()) return std::nullopt;
  return texto;
}

std::string ComponeEtiquetasSeguras(const std::function<std::vector<ElementoEtiqueta>()>& elementos,
                                    std::initializer_list<std::string*> textos) {
  std::string r = ComponeElementos(elementos());
  if (ReleeIgual(r, elementos())) return r;
  for (std::string* t : textos) *t = SinMarcasEtiqueta(*t);
  return ComponeElementos(elementos());
}

bool ReleeIgual(std::string_view texto, const std::vector<ElementoEtiqueta>& elementos) {
  for (const auto& e : elementos) {
    std::string leido;
    const bool hay = DameValorEtiqueta(texto, e.clave, leido);
    // A tag found for an absent value, or missing for a present one, fails the reread just as a
    // differing value does.
    if (hay != e.valor.has_value()) return false;
    if (hay && leido != *e.valor) return false;
  }
  return true;
}

bool EsTextoEtiquetaValido(std::string_view texto) {
  return texto.find_first_of("<>") == std::string_view::npos;
}

std::string SinMarcasEtiqueta(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (char c : texto)
    if (c != '<' && c != '>') r += c;
  return r;
}

void LeeEnteroEtiqueta(std::string_view texto, std::string_view clave, std::int32_t& valor) {
  std::string leido;
  // A missing tag leaves the value untouched, so whatever the caller set beforehand acts as the
  // default.
  if (DameValorEtiqueta(texto, clave, leido)) valor = StrToInt(leido);
}

void LeeTextoEtiqueta(std::string_view texto, std::string_view clave, std::string& valor) {
  std::string leido;
  if (DameValorEtiqueta(texto, clave, leido)) valor = std::move(leido);
}
