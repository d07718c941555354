#include "ExtractorZip.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "ListadoZip.h"
#include "ProcesoExterno.h"
#include "VigiaExtraccion.h"

namespace plataforma {

namespace fs = std::filesystem;

namespace {

// The work folder's two parts: the archive under a plain name, and what is unpacked.
constexpr const char* kCarpetaArchivo = "archivo";
constexpr const char* kNombreArchivo = "archivo.zip";
constexpr const char* kCarpetaContenido = "contenido";

// The reason, kept for the window and written in English naming the archive.
void Falla(ExtraccionArchivo& r, const std::string& nombre, MotivoExtraccion motivo) {
  r.error = "Cannot unpack " + nombre + ": " + EnIngles(motivo);
  r.motivo = std::move(motivo);
}

// A member name as unzip matches it, with nothing read as a wildcard or an option.
std::string PatronLiteral(const std::string& nombre) {
  std::string patron;
  for (const char c : nombre) {
    if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\' || (c == '-' && patron.empty()))
      patron += '\\';
    patron += c;
  }
  return patron;
}

// unzip's first complaint about one entry ("checkdir error:  <path> exists but is not
// directory"), without the work folder's path; empty when there is none.
std::string EntradaRechazada(const std::string& errores, const std::string& carpeta) {
  const auto p = errores.find("checkdir error:");
  if (p == std::string::npos) return {};
  std::string linea = errores.substr(p + 15, errores.find('\n', p) - p - 15);
  for (auto q = linea.find(carpeta); q != std::string::npos; q = linea.find(carpeta))
    linea.erase(q, carpeta.size());
  const auto inicio = linea.find_first_not_of(" \t/");
  return inicio == std::string::npos ? std::string() : linea.substr(inicio);
}

// The name unzip writes a member under: the leading "/", "./" and "../" it takes off to keep
// the member inside the folder.
std::string_view NombreDentro(std::string_view nombre) {
  for (;;) {
    if (nombre.starts_with("/")) nombre.remove_prefix(1);
    else if (nombre.starts_with("./")) nombre.remove_prefix(2);
    else if (nombre.starts_with("../")) nombre.remove_prefix(3);
    else return nombre;
  }
}

char MinusculaAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool TerminaEn(std::string_view nombre, std::string_view extension) {
  return nombre.size() >= extension.size() &&
         std::equal(extension.begin(), extension.end(), nombre.end() - static_cast<std::ptrdiff_t>(extension.size()),
                    [](char a, char b) { return MinusculaAscii(a) == MinusculaAscii(b); });
}

// Every name ending in the extension, in any letter case, whatever unzip makes of the rest of
// the name (it may recode names an archive made on another system holds).
std::string PatronExtension(std::string_view extension) {
  std::string patron = "*";
  for (const char c : extension) {
    const char minuscula = MinusculaAscii(c);
    if (minuscula >= 'a' && minuscula <= 'z')
      patron += std::string{'[', minuscula, static_cast<char>(minuscula - 'a' + 'A'), ']'};
    else
      patron += PatronLiteral(std::string(1, c));
  }
  return patron;
}

// What unzip is asked for: the members at the top of the archive with the extensions given,
// those listed too large left packed.
struct Plan {
  std::vector<std::string> argumentos;  // the patterns and exclusions, before "-d"
  std::map<std::string, std::uintmax_t, std::less<>> tamanos;  // name unpacked to: largest listed
  std::vector<std::string> grandes;
  std::uintmax_t total = 0;
  std::uintmax_t mayor = 0;
};

Plan Planea(const std::vector<MiembroZip>& miembros, const LimitesExtraccion& limites) {
  Plan plan;
  std::vector<std::string> extensiones;
  std::vector<std::string> enCarpetas;
  bool rodeos = false;
  for (const auto& m : miembros) {
    if (m.EsCarpeta()) continue;
    const auto extension = std::find_if(limites.extensiones.begin(), limites.extensiones.end(),
                                        [&](const std::string& e) { return TerminaEn(m.nombre, e); });
    if (!limites.extensiones.empty() && extension == limites.extensiones.end()) continue;
    const std::string_view dentro = NombreDentro(m.nombre);
    if (dentro.empty() || dentro.find('/') != std::string_view::npos) {
      enCarpetas.push_back(m.nombre);
      continue;
    }
    rodeos = rodeos || dentro.size() != m.nombre.size();
    if (limites.tamanoMiembro > 0 && m.tamano > limites.tamanoMiembro) {
      plan.grandes.push_back(m.nombre);
      continue;
    }
    auto& tamano = plan.tamanos[std::string(dentro)];
    tamano = std::max<std::uintmax_t>(tamano, m.tamano);
    plan.total = m.tamano > UINTMAX_MAX - plan.total ? UINTMAX_MAX : plan.total + m.tamano;
    plan.mayor = std::max<std::uintmax_t>(plan.mayor, m.tamano);
    if (extension != limites.extensiones.end() &&
        std::find(extensiones.begin(), extensiones.end(), *extension) == extensiones.end())
      extensiones.push_back(*extension);
  }
  // A pattern that matches nothing is an error to unzip: only extensions some member has.
  for (const auto& e : extensiones) plan.argumentos.push_back(PatronExtension(e));
  // Members in folders are left out by one pattern, unless a name unzip cuts down to the top
  // ("../song.kar") has a '/' too: then each is named.
  std::vector<std::string> excluidos;
  if (rodeos) {
    for (const auto& n : enCarpetas) excluidos.push_back(PatronLiteral(n));
  } else {
    excluidos.push_back("*/*");
  }
  for (const auto& g : plan.grandes) excluidos.push_back(PatronLiteral(g));
  if (!excluidos.empty()) {
    plan.argumentos.push_back("-x");
    plan.argumentos.insert(plan.argumentos.end(), excluidos.begin(), excluidos.end());
  }
  return plan;
}

}  // namespace

std::optional<MotivoExtraccion> ExtractorZip::FalloUnzip(int codigo, const std::string& errores) {
  using T = MotivoExtraccion::Tipo;
  if (codigo == 0 || codigo == 1) return std::nullopt;
  if (errores.find("password") != std::string::npos || codigo == 82) return MotivoExtraccion{T::Cifrado, {}};
  if (errores.find("overlapped components") != std::string::npos) return MotivoExtraccion{T::Solapado, {}};
  switch (codigo) {
    case 2: case 3: case 51: return MotivoExtraccion{T::Danado, {}};
    case 9: return MotivoExtraccion{T::NoEsZip, {}};
    case 11: return MotivoExtraccion{T::Vacio, {}};
    case 50: return MotivoExtraccion{T::DiscoLleno, {}};
    case 81: return MotivoExtraccion{T::MetodoNoSoportado, {}};
    case 80: return MotivoExtraccion{T::Interrumpido, {}};
    default: return MotivoExtraccion{T::CodigoUnzip, {std::to_string(codigo)}};
  }
}

ExtraccionArchivo ExtractorZip::Extrae(const fs::path& archivo, const fs::path& carpetaPadre,
                                       const LimitesExtraccion& limites) {
  using T = MotivoExtraccion::Tipo;
  ExtraccionArchivo r;
  const std::string nombre = archivo.filename().string();
  FalloCarpeta sinCarpeta;
  r.carpeta = CarpetaTrabajo::Crea(carpetaPadre, &sinCarpeta);
  if (!r.carpeta) {
    Falla(r, nombre, sinCarpeta.padreNoExiste ? MotivoExtraccion{T::CarpetaNoExiste, {carpetaPadre.string()}}
                                              : MotivoExtraccion{T::SinCarpeta, {sinCarpeta.sistema}});
    return r;
  }
  std::error_code ec;
  if (!fs::is_regular_file(archivo, ec)) {
    Falla(r, nombre, {T::NoExiste, {}});
    return r;
  }
  // unzip reads '*', '?' and '[' in an archive's own name as wildcards: exactly this file is
  // unpacked under a plain name of its own in the work folder (a second name for the same
  // file, or a link to it when the folder is on another disk). The second name is made for the
  // file itself, never for a link to it, which may point nowhere from the work folder. What is
  // unpacked goes to a folder beside it, so no entry can ever write over it.
  const fs::path base = fs::absolute(r.carpeta->Ruta(), ec);
  const fs::path copia = base / kCarpetaArchivo / kNombreArchivo;
  const fs::path contenido = r.contenido = base / kCarpetaContenido;
  if (!fs::create_directory(copia.parent_path(), ec) || !fs::create_directory(contenido, ec)) {
    Falla(r, nombre, {T::SinCarpeta, {ec.message()}});
    return r;
  }
  const fs::path origen = fs::canonical(archivo, ec);
  if (!ec) fs::create_hard_link(origen, copia, ec);
  if (ec) fs::create_symlink(origen, copia, ec);
  if (ec) {
    Falla(r, nombre, {T::Sistema, {ec.message()}});
    return r;
  }
  // Sizes are checked on the archive's own listing, read from the name unzip is given, before
  // anything is written. An archive whose listing cannot be read is not unpacked at all.
  const auto listado = LeeListadoZip(copia);
  if (listado.estado != ListadoZip::Estado::Leido) {
    Falla(r, nombre, {listado.estado == ListadoZip::Estado::SinFinal ? T::NoEsZip : T::ListadoIlegible, {}});
    return r;
  }
  Plan plan = Planea(listado.miembros, limites);
  if (limites.tamanoTotal > 0 && plan.total > limites.tamanoTotal) {
    Falla(r, nombre, MotivoExtraccion::DemasiadoGrandePara(limites.tamanoTotal));
    return r;
  }
  r.grandes = std::move(plan.grandes);
  if (plan.tamanos.empty()) return r;  // nothing to unpack: unzip would call that an error

  // No file can grow past the largest member listed (nor the member limit) by more than a byte,
  // and the folder is watched while unzip runs: a file larger than its member lists, or more in
  // all than the limit, stops it at once. No "-P": a password is never given, and the options
  // unzip would take from its environment are left out.
  const std::uintmax_t mayor = limites.tamanoMiembro > 0 ? std::min(plan.mayor, limites.tamanoMiembro) : plan.mayor;
  const std::uintmax_t tope = mayor == UINTMAX_MAX ? mayor : mayor + 1;
  std::vector<std::string> argumentos = {"-o", copia.string()};
  argumentos.insert(argumentos.end(), plan.argumentos.begin(), plan.argumentos.end());
  argumentos.insert(argumentos.end(), {"-d", contenido.string()});
  std::optional<MotivoExtraccion> excedido;
  VigiaExtraccion vigia(contenido, plan.tamanos, tope, limites.tamanoTotal);
  const auto vigila = [&] {
    if (limites.detener && limites.detener()) return true;
    excedido = vigia.Mira();
    return excedido.has_value();
  };
  const auto proceso = EjecutaYEspera(programa_, argumentos, {"UNZIP", "UNZIPOPT"}, {tope, vigila});
  if (!proceso.iniciado) {
    Falla(r, nombre, {T::SinUnzip, {programa_}});
    return r;
  }
  if (!excedido && !proceso.detenido) excedido = vigia.Mira(true);
  if (excedido) {
    Falla(r, nombre, std::move(*excedido));
    return r;
  }
  if (proceso.detenido || !proceso.terminoNormal) {
    Falla(r, nombre, proceso.detenido ? MotivoExtraccion{T::Detenido, {programa_}}
                                      : MotivoExtraccion{T::TerminoAnormal, {programa_, proceso.errorSistema}});
    return r;
  }
  auto fallo = FalloUnzip(proceso.codigoSalida, proceso.errores);
  if (const std::string entrada = EntradaRechazada(proceso.errores, contenido.string()); fallo && !entrada.empty())
    fallo = MotivoExtraccion{T::EntradaRechazada, {entrada}};
  if (fallo) {
    // Files of a failed run may be cut short: none is taken.
    Falla(r, nombre, std::move(*fallo));
    return r;
  }
  r.archivos = r.carpeta->ArchivosRegulares(kCarpetaContenido);
  return r;
}

}  // namespace plataforma
