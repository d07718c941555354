#include "ContextoBiblioteca.h"

#include <ctime>

#include "Rutas.h"

namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DiasDesdeEpoca(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

std::int32_t DiaLocal(std::time_t momento) {
  std::tm t{};
  localtime_r(&momento, &t);
  return static_cast<std::int32_t>(DiasDesdeEpoca(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday) -
                                   DiasDesdeEpoca(1899, 12, 30));
}

TContextoBiblioteca::TContextoBiblioteca(std::string carpetaDatos,
                                         plataforma::ArchivosSistema& archivos)
    : Hoy([] { return DiaLocal(std::time(nullptr)); }),
      TextoIdioma([](std::string_view codigo) { return std::string(codigo); }),
      carpetaDatos_(std::move(carpetaDatos)),
      archivos_(archivos) {
  if (!carpetaDatos_.empty() && plataforma::UltimoSeparador(carpetaDatos_) != carpetaDatos_.size() - 1)
    carpetaDatos_ += '/';
}

std::filesystem::path TContextoBiblioteca::RutaCompleta(std::string_view ruta) const {
  if (plataforma::EsRutaAbsoluta(ruta)) return plataforma::RutaDeSistema(ruta);
  return plataforma::RutaDeSistema(carpetaDatos_ + std::string(ruta));
}
