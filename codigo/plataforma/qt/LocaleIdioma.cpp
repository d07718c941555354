#include "LocaleIdioma.h"

#include <QDateTime>

#include "CodigosIdioma.h"
#include "TextoQt.h"

namespace plataforma {

QLocale LocaleDeIdioma(std::string_view codigo) {
  // A code is its language's ISO 639-1 code in capitals.
  for (const auto c : kCodigosIdioma)
    if (c == codigo) return QLocale(QLocale::codeToLanguage(Qs(c).toLower()));
  return QLocale(QLocale::English);
}

std::string NumeroEnIdioma(long long numero, std::string_view codigoIdioma) {
  return LocaleDeIdioma(codigoIdioma).toString(numero).toStdString();
}

std::string FechaEnIdioma(std::time_t instante, std::string_view codigoIdioma) {
  const QDateTime fecha = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(instante));
  return LocaleDeIdioma(codigoIdioma).toString(fecha, QLocale::ShortFormat).toStdString();
}

}  // namespace plataforma
