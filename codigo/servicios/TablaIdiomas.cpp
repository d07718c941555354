/*
 * Parses the tab-separated language table one line at a time. The first row that is not a comment
 * fixes the cell count and creates one TIdioma per language column. Each later row adds one
 * TTextoIdioma per language, in column order. Text codes are checked for repeats by a set that
 * ignores case, and languages by IgualSinCaso. The languages go into the TGestorIdiomas only after
 * the whole table has been read, so a thrown error returns no manager.
 */
#include "TablaIdiomas.h"

#include <set>
#include <string>
#include <vector>

#include "Texto.h"

namespace {

// Splits at every tab and keeps empty cells, so "a\t\tb" gives three cells. A line with no tab
// gives one cell, so the result is never empty and front() and back() can be read.
std::vector<std::string_view> Celdas(std::string_view linea) {
  std::vector<std::string_view> celdas;
  for (;;) {
    const auto tab = linea.find('\t');
    celdas.push_back(linea.substr(0, tab));
    if (tab == std::string_view::npos) return celdas;
    linea.remove_prefix(tab + 1);
  }
}

// Codes are looked up without regard to case, so two that differ only in case are one code.
struct MenorSinCaso {
  bool operator()(const std::string& a, const std::string& b) const {
    return plataforma::ComparaTextoSinCaso(a, b) < 0;
  }
};

[[noreturn]] void Falla(std::size_t numeroLinea, const std::string& motivo) {
  throw EErrorTablaIdiomas("line " + std::to_string(numeroLinea) + ": " + motivo);
}

}  // namespace

TGestorIdiomas LeeTablaIdiomas(std::string_view tabla) {
  std::vector<std::unique_ptr<TIdioma>> idiomas;
  std::size_t columnas = 0;  // cells per row, the note included
  std::set<std::string, MenorSinCaso> codigos;

  std::size_t numeroLinea = 0;
  while (!tabla.empty()) {
    const auto fin = tabla.find('\n');
    std::string_view linea = tabla.substr(0, fin);
    // When no newline is left, the rest of the text is used up, so the last line needs no trailing
    // newline.
    tabla.remove_prefix(fin == std::string_view::npos ? tabla.size() : fin + 1);
    ++numeroLinea;
    // A trailing carriage return is dropped, so tables with CRLF line ends give the same cells.
    if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
    if (linea.empty() || linea.front() == '#') continue;

    const auto celdas = Celdas(linea);
    if (columnas == 0) {
      if (celdas.front() != "codigo") Falla(numeroLinea, "the header must start with \"codigo\"");
      std::size_t ultima = celdas.size();
      // "uso" counts in columnas but makes no language. For the header "codigo es en uso" there
      // are two languages and four cells per row, and cell 3 of each row is never read.
      if (celdas.back() == "uso") --ultima;
      for (std::size_t i = 1; i < ultima; ++i) {
        for (const auto& idioma : idiomas)
          if (plataforma::IgualSinCaso(idioma->Codigo(), celdas[i]))
            Falla(numeroLinea, "language " + std::string(celdas[i]) + " appears twice");
        idiomas.push_back(std::make_unique<TIdioma>(std::string(celdas[i])));
      }
      if (idiomas.empty()) Falla(numeroLinea, "the header names no language");
      columnas = celdas.size();
      continue;
    }
    if (celdas.size() != columnas)
      Falla(numeroLinea, std::to_string(celdas.size()) + " cells where the header has " +
                             std::to_string(columnas));
    const std::string codigo(celdas.front());
    if (codigo.empty()) Falla(numeroLinea, "empty text code");
    if (!codigos.insert(codigo).second)
      Falla(numeroLinea, "text code " + codigo + " appears twice");
    // Cell 0 is the code, so language i takes cell i + 1.
    for (std::size_t i = 0; i < idiomas.size(); ++i)
      idiomas[i]->AnadeTexto(std::make_unique<TTextoIdioma>(codigo, std::string(celdas[i + 1])));
  }
  // Here numeroLinea is the number of lines read, which is 0 for an empty table.
  if (columnas == 0) Falla(numeroLinea, "no header row");

  TGestorIdiomas gestor;
  for (auto& idioma : idiomas) gestor.AnadeIdioma(std::move(idioma));
  return gestor;
}
