#include "QuejasUnzip.h"

#include <optional>

namespace plataforma {

namespace {

std::string_view SinEspaciosDelante(std::string_view s) {
  const auto p = s.find_first_not_of(" \t");
  return p == std::string_view::npos ? std::string_view() : s.substr(p);
}

std::string_view SinEspaciosDetras(std::string_view s) {
  const auto p = s.find_last_not_of(" \t");
  return p == std::string_view::npos ? std::string_view() : s.substr(0, p + 1);
}

// The member's name from the path unzip printed, when the path is inside the folder.
std::optional<std::string> Dentro(std::string_view ruta, std::string_view carpeta) {
  if (carpeta.empty() || !ruta.starts_with(carpeta)) return std::nullopt;
  ruta.remove_prefix(carpeta.size());
  if (!ruta.starts_with('/')) return std::nullopt;
  ruta.remove_prefix(1);
  if (ruta.empty()) return std::nullopt;
  return std::string(ruta);
}

// unzip's wordings, as Info-ZIP unzip 6 prints them quiet.
constexpr std::string_view kNoCrea = "error:  cannot create ";         // then the path
constexpr std::string_view kCrc = " bad CRC ";                          // the path, padded, before
constexpr std::string_view kDatos = "error:  invalid compressed data to ";  // a verb, the path
constexpr std::string_view kEscritura = ":  write error (disk full?)";   // the path before
constexpr std::string_view kClave = "password";  // "unable to get password", "incorrect password"
constexpr std::string_view kSolapadas = "overlapped components";
constexpr std::string_view kRutaRechazada = "checkdir error:";  // then a path and what is wrong with it

// The entry of a "checkdir error" without unzip's words around it nor the folder's path
// ("<folder>/d exists but is not directory" gives "d").
std::string EntradaDeCarpeta(std::string_view queja, std::string_view carpeta) {
  static constexpr std::string_view kDelante[] = {"path too long: ", "cannot create "};
  static constexpr std::string_view kDetras = " exists but is not directory";
  queja = SinEspaciosDetras(SinEspaciosDelante(queja));
  for (const auto delante : kDelante)
    if (queja.starts_with(delante)) queja.remove_prefix(delante.size());
  if (queja.ends_with(kDetras)) queja.remove_suffix(kDetras.size());
  std::string entrada(queja);
  if (!carpeta.empty())
    for (auto q = entrada.find(carpeta); q != std::string::npos; q = entrada.find(carpeta))
      entrada.erase(q, carpeta.size());
  const auto inicio = entrada.find_first_not_of(" \t/");
  return inicio == std::string::npos ? std::string() : entrada.substr(inicio);
}

}  // namespace

bool LectorQuejasUnzip::Miembro(QuejaMiembro::Tipo tipo, std::string_view ruta) {
  const auto nombre = Dentro(ruta, carpeta_);
  if (!nombre) {
    quejas_.otras = true;
    return false;
  }
  quejas_.miembros.push_back({tipo, *nombre, {}});
  return true;
}

void LectorQuejasUnzip::LineaCortada() {
  quejas_.otras = true;
  sigue_ = Sigue::Nada;
}

void LectorQuejasUnzip::Linea(std::string_view linea) {
  if (linea.ends_with('\r')) linea.remove_suffix(1);
  const bool sangrada = linea.starts_with(' ') || linea.starts_with('\t');
  const std::string_view texto = SinEspaciosDelante(linea);
  if (texto.empty()) return;
  if (texto.starts_with(kNoCrea)) {
    sigue_ = Miembro(QuejaMiembro::Tipo::NoCreado, texto.substr(kNoCrea.size())) ? Sigue::NoCreado : Sigue::Nada;
  } else if (const auto crc = texto.rfind(kCrc); crc != std::string_view::npos &&
                                                 texto.find("(should be ", crc) != std::string_view::npos) {
    Miembro(QuejaMiembro::Tipo::Danado, SinEspaciosDetras(texto.substr(0, crc)));
    sigue_ = Sigue::Nada;
  } else if (texto.starts_with(kDatos) && texto.find(' ', kDatos.size()) != std::string_view::npos) {
    Miembro(QuejaMiembro::Tipo::Danado, texto.substr(texto.find(' ', kDatos.size()) + 1));
    sigue_ = Sigue::Nada;
  } else if (texto.find(kEscritura) != std::string_view::npos) {
    quejas_.escrituraFallida = true;
    sigue_ = Sigue::Nada;
  } else if (texto.starts_with(kRutaRechazada)) {
    // What it could not process follows, indented.
    if (quejas_.entradaRechazada.empty())
      quejas_.entradaRechazada = EntradaDeCarpeta(texto.substr(kRutaRechazada.size()), carpeta_);
    if (quejas_.entradaRechazada.empty()) quejas_.otras = true;
    sigue_ = Sigue::Aviso;
  } else if (texto.starts_with("warning") || texto.starts_with("caution") ||
             texto.starts_with("checkdir warning")) {
    // A name cut down or cleaned, a pattern that matched nothing: the member's fate is told
    // elsewhere, or it was written.
    sigue_ = Sigue::Aviso;
  } else if (sangrada && sigue_ == Sigue::NoCreado) {
    quejas_.miembros.back().sistema = std::string(texto);
    sigue_ = Sigue::Aviso;
  } else if (sangrada && sigue_ == Sigue::Aviso) {
    // The rest of what went before.
  } else if (texto.find(kClave) != std::string_view::npos) {
    quejas_.clave = true;
    sigue_ = Sigue::Nada;
  } else if (texto.find(kSolapadas) != std::string_view::npos) {
    quejas_.solapadas = true;
    sigue_ = Sigue::Nada;
  } else {
    quejas_.otras = true;
    sigue_ = Sigue::Nada;
  }
}

QuejasUnzip LeeQuejasUnzip(std::string_view errores, std::string_view carpeta) {
  LectorQuejasUnzip lector{std::string(carpeta)};
  while (!errores.empty()) {
    const auto fin = errores.find('\n');
    lector.Linea(errores.substr(0, fin));
    errores.remove_prefix(fin == std::string_view::npos ? errores.size() : fin + 1);
  }
  return lector.Quejas();
}

}  // namespace plataforma
