/*
 * Fixes the application and data folders once in Inicializa, which must run before the path
 * getters, and builds every other path by appending to them. Folder names that follow the language
 * come from the text source through NombreCarpeta.
 */
#include "Sistema.h"

#include <filesystem>
#include <system_error>

#include "VersionWindows.h"

namespace {

constexpr std::string_view kSinDefinir = "Sin definir";

std::string ConBarraFinal(std::string carpeta) {
  // Adds the slash only when missing: "a" and "a/" both give "a/".
  if (carpeta.empty() || carpeta.back() != '/') carpeta.push_back('/');
  return carpeta;
}

}  // namespace

int TSistema::DameVersionWindowsActual() { return DameVersionWindows(); }

TSistema::TSistema(std::unique_ptr<plataforma::CarpetasSistema> carpetas, int versionWindows)
    : carpetas_(std::move(carpetas)), versionWindows_(versionWindows) {}

bool TSistema::Inicializa() {
  esVista_ = versionWindows_ == 9;
  carpetaAplicacion_ = ConBarraFinal(carpetas_->CarpetaEjecutable().string());
  carpetas_->PonDirectorioActual(carpetaAplicacion_);
  CalculaCarpetaDatos();
  return true;
}

void TSistema::CalculaCarpetaDatos() {
  std::error_code error;
  // An error in the check counts as no file; the error_code overload only keeps it from throwing.
  if (!esVista_ && std::filesystem::is_regular_file(carpetaAplicacion_ + "repositorio.dat", error)) {
    carpetaDatos_ = carpetaAplicacion_;
    return;
  }
  const auto documentos = carpetas_->CarpetaDocumentos();
  if (!documentos || documentos->empty()) {
    carpetaDatos_ = carpetaAplicacion_;
    return;
  }
  carpetaDatos_ = ConBarraFinal(documentos->string()) + "Vocalindorex/";
}

std::string TSistema::NombreCarpeta(std::string_view codigo) const {
  std::string nombre = textos_ ? textos_(codigo) : std::string(kSinDefinir);
  // Refuses names that would climb or cross folders, such as ".." or "a/b", since the name is
  // joined into paths.
  if (nombre == "." || nombre == ".." || nombre.find_first_of("/\\") != std::string::npos)
    return std::string(kSinDefinir);
  return nombre;
}

std::string TSistema::DameArchivoConfigSemilla() const {
  // Tried in order; the first regular file wins.
  for (const char* relativa : {"../../share/vocalindorex/semilla/config.dat", "../datos/config.dat"}) {
    const std::string ruta = carpetaAplicacion_ + relativa;
    std::error_code ec;
    if (std::filesystem::is_regular_file(ruta, ec)) return ruta;
  }
  return {};
}

std::string TSistema::DameCarpetaMisCanciones() const {
  return carpetaDatos_ + NombreCarpeta("054") + "/";
}

std::string TSistema::DameCarpetaVoces() const {
  return DameCarpetaMisCanciones() + NombreCarpeta("V35") + "/";
}
