#pragma once
// A family of reasons the window words in the user's language: one row per kind, in the order
// of its enum, with the language table's code of its wording and the same wording in English
// (for the logs, the developer tools and the exceptions' what()). Each "%s" of a wording stands
// for the next of the values the reason carries, which stay as they were found. Every enum of
// kinds (held in std::uint8_t) ends with NumeroDeTipos, which is no kind: a kind added before it
// without its row, a kind added after it with any value, or a row out of order, stops the build
// (static_assert(Completa(table)) after each table).

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Texto.h"

namespace plataforma {

template <typename Tipo>
struct Redaccion {
  Tipo tipo;
  const char* codigo;  // null for a kind whose one value is shown as it is
  std::string_view ingles;
};

// Whether row i is kind i: the lookup below indexes by kind.
template <typename Tipo, std::size_t N>
constexpr bool EnOrdenDeTipos(const Redaccion<Tipo> (&tabla)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<std::size_t>(tabla[i].tipo) != i) return false;
  return true;
}

// Whether `valor` is one of its enum's named values. The compiler writes a named value into
// this function's signature by its name ("plataforma::X::Tipo::Kind") and any other as a cast
// of its number ("(plataforma::X::Tipo)7"): an identifier, or a ")" before the last digits.
template <auto valor>
constexpr bool TieneNombre() {
  constexpr std::string_view firma = __PRETTY_FUNCTION__;
  constexpr std::string_view marca = "valor = ";
  const auto inicio = firma.find(marca);
  if (inicio == std::string_view::npos) return false;
  std::string_view texto = firma.substr(inicio + marca.size());
  texto = texto.substr(0, texto.find_first_of(";]"));
  while (!texto.empty() && ((texto.back() >= '0' && texto.back() <= '9') || texto.back() == '-'))
    texto.remove_suffix(1);
  return !texto.empty() && texto.back() != ')';
}

// Whether no value past NumeroDeTipos has a name, whatever value a kind there was given.
template <typename Tipo, std::size_t... valor>
constexpr bool NingunNombreTrasElFin(std::index_sequence<valor...>) {
  constexpr auto fin = static_cast<std::size_t>(Tipo::NumeroDeTipos);
  return ((valor <= fin || !TieneNombre<static_cast<Tipo>(valor)>()) && ...);
}

// Whether the table holds one row for each kind, in order, and no kind follows NumeroDeTipos
// (such a kind would have no row, and the lookup would give it the first one). The kinds are
// held in one unsigned byte, so that every value past NumeroDeTipos can be looked at.
template <typename Tipo, std::size_t N>
constexpr bool Completa(const Redaccion<Tipo> (&tabla)[N]) {
  static_assert(std::is_same_v<std::underlying_type_t<Tipo>, std::uint8_t>,
                "a family's kinds are held in std::uint8_t");
  constexpr auto fin = static_cast<std::size_t>(Tipo::NumeroDeTipos);
  static_assert(TieneNombre<Tipo::NumeroDeTipos>(), "the compiler must name enum values in __PRETTY_FUNCTION__");
  return EnOrdenDeTipos(tabla) && N == fin &&
         NingunNombreTrasElFin<Tipo>(std::make_index_sequence<std::numeric_limits<std::uint8_t>::max() + 1>{});
}

// The row of a kind; the first row (the value shown as it is) for a kind the table lacks.
template <typename Tipo, std::size_t N>
constexpr const Redaccion<Tipo>& RedaccionDe(const Redaccion<Tipo> (&tabla)[N], Tipo tipo) {
  const auto i = static_cast<std::size_t>(tipo);
  return i < N ? tabla[i] : tabla[0];
}

template <typename Tipo, std::size_t N>
std::string EnIngles(const Redaccion<Tipo> (&tabla)[N], Tipo tipo, const std::vector<std::string>& valores) {
  return RellenaHuecos(RedaccionDe(tabla, tipo).ingles, valores);
}

}  // namespace plataforma
