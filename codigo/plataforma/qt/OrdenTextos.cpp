/*
 * Compares display names with a QCollator set once from the language's locale, ignoring case and
 * reading digit runs as numbers.
 */
#include "OrdenTextos.h"

#include "LocaleIdioma.h"
#include "TextoQt.h"

namespace plataforma {

OrdenTextos::OrdenTextos(std::string_view codigoIdioma) : colacion_(LocaleDeIdioma(codigoIdioma)) {
  colacion_.setCaseSensitivity(Qt::CaseInsensitive);
  // Numeric mode puts "file 9" before "file 10".
  colacion_.setNumericMode(true);
}

int OrdenTextos::Compara(std::string_view a, std::string_view b) const {
  return colacion_.compare(Qs(a), Qs(b));
}

}  // namespace plataforma
