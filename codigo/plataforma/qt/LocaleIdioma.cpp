#include "LocaleIdioma.h"

#include <array>
#include <utility>

namespace plataforma {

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

std::string NumeroEnIdioma(long long numero, std::string_view codigoIdioma) {
  return LocaleDeIdioma(codigoIdioma).toString(numero).toStdString();
}

}  // namespace plataforma
