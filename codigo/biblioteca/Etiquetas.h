#pragma once
// The tag text in which an installed song and a voice track keep their optional values:
// "<key>value</key>" elements in a fixed order, an element at its default left out. Values are
// not escaped (the Windows build reads the same text), so a value holding '<' or '>' could
// forge or cut a tag; such text is refused where the user types it, and every composed text is
// read back before it is kept.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ElementoEtiqueta {
  std::string_view clave;
  std::optional<std::string> valor;  // none: left out (value at its default)
};

// The elements that have a value, in order, without separators.
std::string ComponeElementos(const std::vector<ElementoEtiqueta>& elementos);

// The value of a number element: none at its default.
std::optional<std::string> NumeroSiNoEs(std::int32_t valor, std::int32_t defecto);
// The value of a text element: none when empty.
std::optional<std::string> TextoSiNoVacio(const std::string& texto);

// Composes the elements; when the result would not read back unchanged, the given texts lose
// their '<' and '>' and the elements are composed again from them.
std::string ComponeEtiquetasSeguras(const std::function<std::vector<ElementoEtiqueta>()>& elementos,
                                    std::initializer_list<std::string*> textos);

// True when reading the text back gives every present value unchanged and finds no tag of the
// elements left out.
bool ReleeIgual(std::string_view texto, const std::vector<ElementoEtiqueta>& elementos);

// A text the user may give as a title: no '<' or '>'.
bool EsTextoEtiquetaValido(std::string_view texto);
// The text without '<' and '>', which can then never form a tag.
std::string SinMarcasEtiqueta(std::string_view texto);

// Reads a numeric tag: unchanged when the key does not occur; a value that is not a number
// throws the strict conversion's error (StrToInt).
void LeeEnteroEtiqueta(std::string_view texto, std::string_view clave, std::int32_t& valor);
void LeeTextoEtiqueta(std::string_view texto, std::string_view clave, std::string& valor);
