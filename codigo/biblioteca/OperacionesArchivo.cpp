/*
 * Makes hidden temporary names beside a target file, recognizes them again, and copies through
 * them. A copy is written in full under a fresh temporary name and only then renamed onto the
 * target, so the target either stays as it was or receives the whole copy. On failure the
 * temporary file is deleted and, when asked, the cause is reported.
 */
#include "OperacionesArchivo.h"

#include <random>
#include <string>

#include "SistemaArchivos.h"

namespace {

constexpr std::string_view kFinTemporal = ".tmp";

std::string InicioTemporal(std::string_view prefijo) {
  // The leading '.' hides the name from folder scans; the mark and the prefix let
  // EsNombreTemporalJunto tell these files apart.
  return "." + std::string(plataforma::kMarcaTemporal) + std::string(prefijo);
}

}  // namespace

std::filesystem::path RutaTemporalJunto(plataforma::ArchivosSistema& archivos,
                                        const std::filesystem::path& destino,
                                        std::string_view prefijo) {
  std::random_device azar;
  const auto carpeta = destino.parent_path();
  // Draws random numbers until the name is free. There is no bound on the number of tries.
  for (;;) {
    auto candidata = carpeta / (InicioTemporal(prefijo) + std::to_string(azar()) + std::string(kFinTemporal));
    if (!archivos.Existe(candidata)) return candidata;
  }
}

bool EsNombreTemporalJunto(std::string_view nombre, std::string_view prefijo) {
  const std::string inicio = InicioTemporal(prefijo);
  // The strict size test demands at least one character between the start and ".tmp".
  if (nombre.size() <= inicio.size() + kFinTemporal.size() || !nombre.starts_with(inicio) ||
      !nombre.ends_with(kFinTemporal))
    return false;
  const auto numero = nombre.substr(inicio.size(), nombre.size() - inicio.size() - kFinTemporal.size());
  // Only digits may fill that span, as RutaTemporalJunto writes them.
  return numero.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string_view NucleoTemporalJunto(std::string_view nombre) {
  // Skips the '.' and the mark without checking the prefix, so for a prefix "kar" and digits "123"
  // the result is "kar123". A name too short for the mark and ".tmp" gives an empty view.
  const std::size_t inicio = 1 + plataforma::kMarcaTemporal.size();
  if (nombre.size() < inicio + kFinTemporal.size()) return {};
  return nombre.substr(inicio, nombre.size() - inicio - kFinTemporal.size());
}

namespace {

bool CopiaYRenombra(plataforma::ArchivosSistema& archivos, const std::filesystem::path& origen,
                    const std::filesystem::path& destino, bool reemplazar, plataforma::FalloArchivo* fallo) {
  const auto temporal = RutaTemporalJunto(archivos, destino, kPrefijoCopia);
  // Clears any earlier fault so that UltimoFallo reports only this copy's own failure.
  archivos.OlvidaFallo();
  bool ok = archivos.Copia(origen, temporal);
  if (ok) {
    ok = reemplazar ? archivos.Renombra(temporal, destino) : archivos.RenombraSinReemplazar(temporal, destino);
  }
  if (ok) return true;
  // Taken before the clean-up, which may fail in its own way.
  if (fallo != nullptr) *fallo = archivos.UltimoFallo();
  // The temporary file is removed whether the copy or the rename failed.
  archivos.Elimina(temporal);
  return false;
}

}  // namespace

bool CopiaSinReemplazar(plataforma::ArchivosSistema& archivos, const std::filesystem::path& origen,
                        const std::filesystem::path& destino, plataforma::FalloArchivo* fallo) {
  return CopiaYRenombra(archivos, origen, destino, false, fallo);
}

bool CopiaReemplazando(plataforma::ArchivosSistema& archivos, const std::filesystem::path& origen,
                       const std::filesystem::path& destino) {
  return CopiaYRenombra(archivos, origen, destino, true, nullptr);
}
