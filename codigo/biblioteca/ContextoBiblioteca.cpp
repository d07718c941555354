/*
 * Turns stored paths into file-system paths against the data folder, which always ends in a
 * separator unless empty. It also guards changes: BajoCanciones resolves the "canciones" root and
 * the path through the injected file system and keeps the part below the root. DiaLocal supplies
 * the default Hoy.
 */
#include "ContextoBiblioteca.h"

#include <algorithm>
#include <ctime>
#include <iterator>

#include "RutaGuardada.h"
#include "Rutas.h"

namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DiasDesdeEpoca(std::int64_t y, unsigned m, unsigned d) {
  // Counting years from March puts leap days at a year's end. For 1970-01-01: y becomes 1969, era
  // 4, yoe 369, doy 306, doe 135080, and 4*146097+135080-719468 = 0.
  y -= m <= 2;
  // Floors the division for negative years, so each 400-year era starts on a multiple of 400.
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
  // Subtracting the day count of 1899-12-30 makes that day 0; 1970-01-01 comes out as 25569.
  return static_cast<std::int32_t>(DiasDesdeEpoca(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday) -
                                   DiasDesdeEpoca(1899, 12, 30));
}

TContextoBiblioteca::TContextoBiblioteca(std::string carpetaDatos,
                                         plataforma::ArchivosSistema& archivos)
    : Hoy([] { return DiaLocal(std::time(nullptr)); }),
      TextoIdioma([](std::string_view codigo) { return std::string(codigo); }),
      carpetaDatos_(std::move(carpetaDatos)),
      archivos_(archivos) {
  // An empty folder stays empty rather than becoming "/".
  if (!carpetaDatos_.empty() && plataforma::UltimoSeparador(carpetaDatos_) != carpetaDatos_.size() - 1)
    carpetaDatos_ += '/';
}

std::filesystem::path TContextoBiblioteca::RutaCarpetaDatos() const { return RutaDeSistema(carpetaDatos_); }

std::filesystem::path TContextoBiblioteca::RutaCompleta(std::string_view ruta) const {
  if (EsRutaAbsoluta(ruta)) return RutaDeSistema(ruta);
  return RutaDeSistema(carpetaDatos_ + std::string(ruta));
}

std::filesystem::path TContextoBiblioteca::RutaEnDatos(std::string_view nombre) const {
  return RutaCarpetaDatos() / std::filesystem::path(std::string(nombre));
}

std::optional<std::filesystem::path> TContextoBiblioteca::BajoCanciones(
    const std::filesystem::path& ruta, bool sigueEnlace) const {
  // The system cuts a name at a NUL byte, so the path checked would not be the one used.
  if (ruta.native().find('\0') != std::string::npos) return std::nullopt;
  const auto raiz = archivos_.Resuelve(RutaEnDatos("canciones"));
  if (!raiz) return std::nullopt;
  std::optional<std::filesystem::path> resuelta;
  if (sigueEnlace) {
    resuelta = archivos_.Resuelve(ruta);
  } else {
    // Deleting or renaming acts on the item itself, so only its folders are resolved.
    const auto nombre = ruta.filename();
    // A "." or ".." name joined to the resolved folder would name another place than the one
    // checked, so it is refused.
    if (nombre.empty() || nombre == "." || nombre == "..") return std::nullopt;
    if (const auto carpeta = archivos_.Resuelve(ruta.has_parent_path() ? ruta.parent_path()
                                                                : std::filesystem::path(".")))
      resuelta = *carpeta / nombre;
  }
  if (!resuelta) return std::nullopt;
  // Compares path components, not characters, so a root "canciones" is no prefix of
  // "canciones2/x".
  const auto [r, p] = std::mismatch(raiz->begin(), raiz->end(), resuelta->begin(), resuelta->end());
  if (r != raiz->end()) return std::nullopt;
  std::filesystem::path debajo;
  for (auto it = p; it != resuelta->end(); ++it) debajo /= *it;
  return debajo;
}

bool TContextoBiblioteca::PuedeCambiarCancion(const std::filesystem::path& ruta,
                                              bool sigueEnlace) const {
  const auto debajo = BajoCanciones(ruta, sigueEnlace);
  // Two components below the root are needed, a classification folder and an item: "pop" alone is
  // refused, "pop/song.kar" accepted.
  return debajo && std::distance(debajo->begin(), debajo->end()) >= 2;
}

bool TContextoBiblioteca::EsCarpetaDeCanciones(const std::filesystem::path& carpeta) const {
  if (!archivos_.EsCarpeta(carpeta)) return false;
  const auto debajo = BajoCanciones(carpeta, true);
  // An empty remainder is the root itself, which is no classification's folder.
  return debajo && !debajo->empty();
}
