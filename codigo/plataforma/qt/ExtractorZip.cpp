#include "ExtractorZip.h"

#include <system_error>

#include "ListadoZip.h"
#include "ProcesoExterno.h"

namespace plataforma {

namespace fs = std::filesystem;

namespace {

// The work folder's two parts: the archive under a plain name, and what is unpacked.
constexpr const char* kCarpetaArchivo = "archivo";
constexpr const char* kNombreArchivo = "archivo.zip";
constexpr const char* kCarpetaContenido = "contenido";

std::string Megas(std::uintmax_t bytes) { return std::to_string(bytes / (1024 * 1024)); }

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

bool HayArchivoDeTamano(const fs::path& carpeta, std::uintmax_t tamano) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::error_code ee;
    if (it->symlink_status(ee).type() == fs::file_type::regular && it->file_size(ee) >= tamano) return true;
  }
  return false;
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

std::string ExtractorZip::MotivoUnzip(int codigo, const std::string& errores) {
  const auto fallo = FalloUnzip(codigo, errores);
  return fallo ? EnIngles(*fallo) : std::string();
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
  // Sizes are checked on the archive's own listing before anything is written. An archive
  // whose listing cannot be read goes to unzip all the same, which says what is wrong with it.
  if (const auto listado = LeeListadoZip(archivo)) {
    std::uintmax_t total = 0;
    for (const auto& m : *listado) {
      if (m.EsCarpeta()) continue;
      if (limites.tamanoMiembro > 0 && m.tamano > limites.tamanoMiembro) {
        r.grandes.push_back(m.nombre);
        continue;
      }
      total = m.tamano > UINTMAX_MAX - total ? UINTMAX_MAX : total + m.tamano;
    }
    if (limites.tamanoTotal > 0 && total > limites.tamanoTotal) {
      r.grandes.clear();
      Falla(r, nombre, {T::DemasiadoGrande, {Megas(limites.tamanoTotal)}});
      return r;
    }
  }
  // unzip reads '*', '?' and '[' in an archive's own name as wildcards: exactly this file is
  // unpacked under a plain name of its own in the work folder (a second name for the same
  // file, or a link to it when the folder is on another disk). What is unpacked goes to a
  // folder beside it, so no entry can ever write over it.
  const fs::path base = fs::absolute(r.carpeta->Ruta(), ec);
  const fs::path copia = base / kCarpetaArchivo / kNombreArchivo;
  const fs::path contenido = r.contenido = base / kCarpetaContenido;
  if (!fs::create_directory(copia.parent_path(), ec) || !fs::create_directory(contenido, ec)) {
    Falla(r, nombre, {T::SinCarpeta, {ec.message()}});
    return r;
  }
  const fs::path origen = fs::absolute(archivo, ec);
  fs::create_hard_link(origen, copia, ec);
  if (ec) fs::create_symlink(origen, copia, ec);
  if (ec) {
    Falla(r, nombre, {T::Sistema, {ec.message()}});
    return r;
  }
  // No "-P": a password is never given, and the options unzip would take from its environment
  // are left out. Members too large are left packed.
  std::vector<std::string> argumentos = {"-o", copia.string(), "-d", contenido.string()};
  if (!r.grandes.empty()) {
    argumentos.push_back("-x");
    for (const auto& g : r.grandes) argumentos.push_back(PatronLiteral(g));
  }
  const auto proceso = EjecutaYEspera(programa_, argumentos, {"UNZIP", "UNZIPOPT"},
                                      {limites.tamanoMiembro, limites.detener});
  if (!proceso.iniciado) {
    Falla(r, nombre, {T::SinUnzip, {programa_}});
    return r;
  }
  if (proceso.detenido || !proceso.terminoNormal) {
    Falla(r, nombre, proceso.detenido ? MotivoExtraccion{T::Detenido, {programa_}}
                                      : MotivoExtraccion{T::TerminoAnormal, {programa_, proceso.errorSistema}});
    return r;
  }
  auto fallo = FalloUnzip(proceso.codigoSalida, proceso.errores);
  if (const std::string entrada = EntradaRechazada(proceso.errores, contenido.string()); fallo && !entrada.empty()) {
    fallo = MotivoExtraccion{T::EntradaRechazada, {entrada}};
  } else if (proceso.codigoSalida == 50 && limites.tamanoMiembro > 0 &&
             HayArchivoDeTamano(contenido, limites.tamanoMiembro)) {
    fallo = MotivoExtraccion{T::MiembroGrande, {Megas(limites.tamanoMiembro)}};
  }
  if (fallo) {
    // Files of a failed run may be cut short: none is taken.
    Falla(r, nombre, std::move(*fallo));
    return r;
  }
  r.archivos = r.carpeta->ArchivosRegulares(kCarpetaContenido);
  return r;
}

}  // namespace plataforma
