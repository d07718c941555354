/*
 * Builds a configuration store from tab-separated text, one line per key: section, name, key and
 * value. Lines with the same section and name gather into one record, and a key repeated within a
 * record is an error.
 */
#include "TablaConfig.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string_view> Campos(std::string_view linea) {
  std::vector<std::string_view> campos;
  for (std::size_t inicio = 0;;) {
    const std::size_t tab = linea.find('\t', inicio);
    // With no tab, npos minus inicio still reaches past the end, so substr takes the rest: "a\tb"
    // gives "a" and "b".
    campos.push_back(linea.substr(inicio, tab - inicio));
    if (tab == std::string_view::npos) return campos;
    inicio = tab + 1;
  }
}

}  // namespace

TGestorConfig LeeTablaConfig(std::string_view tabla) {
  TGestorConfig gestor;
  int numero = 0;
  for (std::size_t inicio = 0; inicio < tabla.size();) {
    // A last line without a newline ends at the end of the text.
    const std::size_t fin = std::min(tabla.find('\n', inicio), tabla.size());
    std::string_view linea = tabla.substr(inicio, fin - inicio);
    inicio = fin + 1;
    ++numero;
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    if (linea.empty() || linea.front() == '#') continue;
    const auto campos = Campos(linea);
    if (campos.size() != 4)
      throw std::runtime_error("line " + std::to_string(numero) + ": four fields expected");
    const std::string seccion(campos[0]), nombre(campos[1]);
    TConfig* registro = gestor.BuscaConfig(seccion, nombre);
    if (!registro) registro = &gestor.AgregaConfig(seccion, nombre);
    if (registro->BuscaPropiedad(campos[2]))
      throw std::runtime_error("line " + std::to_string(numero) + ": key given twice");
    registro->PonValor(campos[2], campos[3]);
  }
  return gestor;
}
