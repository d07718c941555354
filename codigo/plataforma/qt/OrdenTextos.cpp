#include "OrdenTextos.h"

#include <QLocale>

#include <array>
#include <utility>

namespace plataforma {

namespace {

QLocale LocaleDeIdioma(std::string_view codigo) {
  static constexpr std::array<std::pair<std::string_view, QLocale::Language>, 8> kIdiomas = {{
      {"ES", QLocale::Spanish},
      {"EN", QLocale::English},
      {"NL", QLocale::Dutch},
      {"FR", QLocale::French},
      {"IT", QLocale::Italian},
      {"DE", QLocale::German},
      {"PT", QLocale::Portuguese},
      {"HU", QLocale::Hungarian},
  }};
  for (const auto& [c, idioma] : kIdiomas)
    if (c == codigo) return QLocale(idioma);
  return QLocale(QLocale::English);
}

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
