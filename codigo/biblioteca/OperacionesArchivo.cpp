#include "OperacionesArchivo.h"

#include <random>
#include <string>

std::filesystem::path RutaTemporalJunto(plataforma::ArchivosSistema& archivos,
                                        const std::filesystem::path& destino,
                                        std::string_view prefijo) {
  std::random_device azar;
  const auto carpeta = destino.parent_path();
  for (;;) {
    auto candidata = carpeta / ("." + std::string(prefijo) + std::to_string(azar()) + ".tmp");
    if (!archivos.Existe(candidata)) return candidata;
  }
}

bool EsNombreTemporalJunto(std::string_view nombre, std::string_view prefijo) {
  constexpr std::string_view fin = ".tmp";
  if (nombre.size() <= 1 + prefijo.size() + fin.size() || nombre.front() != '.' ||
      nombre.substr(1, prefijo.size()) != prefijo || !nombre.ends_with(fin))
    return false;
  const auto numero = nombre.substr(1 + prefijo.size(), nombre.size() - 1 - prefijo.size() - fin.size());
  return numero.find_first_not_of("0123456789") == std::string_view::npos;
}

namespace {

bool CopiaYRenombra(plataforma::ArchivosSistema& archivos, const std::filesystem::path& origen,
                    const std::filesystem::path& destino, bool reemplazar) {
  const auto temporal = RutaTemporalJunto(archivos, destino, kPrefijoCopia);
  if (!archivos.Copia(origen, temporal)) {
    archivos.Elimina(temporal);
    return false;
  }
  const bool ok = reemplazar ? archivos.Renombra(temporal, destino)
                             : archivos.RenombraSinReemplazar(temporal, destino);
  if (!ok) archivos.Elimina(temporal);
  return ok;
}

}  // namespace

bool CopiaSinReemplazar(plataforma::ArchivosSistema& archivos, const std::filesystem::path& origen,
                        const std::filesystem::path& destino) {
  return CopiaYRenombra(archivos, origen, destino, false);
}

bool CopiaReemplazando(plataforma::ArchivosSistema& archivos, const std::filesystem::path& origen,
                       const std::filesystem::path& destino) {
  return CopiaYRenombra(archivos, origen, destino, true);
}
