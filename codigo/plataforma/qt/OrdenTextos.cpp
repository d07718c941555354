#include "OrdenTextos.h"

#include "LocaleIdioma.h"

namespace plataforma {

namespace {

QString Qs(std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); }

}  // namespace

OrdenTextos::OrdenTextos(std::string_view codigoIdioma) : colacion_(LocaleDeIdioma(codigoIdioma)) {
  colacion_.setCaseSensitivity(Qt::CaseInsensitive);
  colacion_.setNumericMode(true);
}

int OrdenTextos::Compara(std::string_view a, std::string_view b) const {
  return colacion_.compare(Qs(a), Qs(b));
}

}  // namespace plataforma
