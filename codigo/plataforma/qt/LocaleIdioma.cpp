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
  const QLocale locale = LocaleDeIdioma(codigoIdioma);
  const QString escrito = locale.toString(numero);
  // Qt 6.4 leaves the first two groups joined in a language that groups only past four digits
  // (Spanish 1,000,000 as "1000.000"): once grouped at all, every three digits get a separator.
  if (!escrito.contains(locale.groupSeparator())) return escrito.toStdString();
  const QString cifras = QString::number(numero < 0 ? -static_cast<unsigned long long>(numero)
                                                    : static_cast<unsigned long long>(numero));
  QString agrupado;
  for (qsizetype i = 0; i < cifras.size(); ++i) {
    if (i > 0 && (cifras.size() - i) % 3 == 0) agrupado += locale.groupSeparator();
    agrupado += cifras[i];
  }
  return ((numero < 0 ? locale.negativeSign() : QString()) + agrupado).toStdString();
}

std::string FechaEnIdioma(std::time_t instante, std::string_view codigoIdioma) {
  const QDateTime fecha = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(instante));
  return LocaleDeIdioma(codigoIdioma).toString(fecha, QLocale::ShortFormat).toStdString();
}

}  // namespace plataforma
