#include "ExtractorZip.h"

#include <system_error>

#include "ProcesoExterno.h"

namespace plataforma {

namespace fs = std::filesystem;

std::string ExtractorZip::MotivoUnzip(int codigo, const std::string& errores) {
  if (codigo == 0 || codigo == 1) return {};
  if (errores.find("password") != std::string::npos || codigo == 82)
    return "the archive is encrypted (archives with a password are not supported)";
  switch (codigo) {
    case 2: case 3: case 51: return "the archive is damaged";
    case 9: return "the file is not a ZIP archive, or it is damaged";
    case 11: return "the archive holds no files";
    case 50: return "the disk is full";
    case 81: return "the archive uses a compression method that unzip does not support";
    case 80: return "unzip was interrupted";
    default: return "unzip failed with code " + std::to_string(codigo);
  }
}

ExtraccionArchivo ExtractorZip::Extrae(const fs::path& archivo, const fs::path& carpetaPadre) {
  ExtraccionArchivo r;
  const std::string nombre = archivo.filename().string();
  std::string motivo;
  r.carpeta = CarpetaTrabajo::Crea(carpetaPadre, &motivo);
  if (!r.carpeta) {
    r.error = "Cannot unpack " + nombre + ": " + motivo;
    return r;
  }
  std::error_code ec;
  if (!fs::is_regular_file(archivo, ec)) {
    r.error = "Cannot unpack " + nombre + ": the file does not exist";
    return r;
  }
  // Absolute paths, so that no name can be read as an option. No "-P": a password is never
  // given, and the options unzip would take from its environment are left out.
  const auto proceso = EjecutaYEspera(
      programa_, {"-o", fs::absolute(archivo, ec).string(), "-d", r.carpeta->Ruta().string()},
      {"UNZIP", "UNZIPOPT"});
  if (!proceso.iniciado) {
    r.error = "Cannot unpack " + nombre + ": the program " + programa_ +
              " is not installed (install the package unzip)";
    return r;
  }
  if (!proceso.terminoNormal) {
    r.error = "Cannot unpack " + nombre + ": " + proceso.motivo;
    return r;
  }
  motivo = MotivoUnzip(proceso.codigoSalida, proceso.errores);
  if (!motivo.empty()) {
    // Files of a failed run may be cut short: none is taken.
    r.error = "Cannot unpack " + nombre + ": " + motivo;
    return r;
  }
  r.archivos = r.carpeta->ArchivosRegulares();
  return r;
}

}  // namespace plataforma
