/*
 * Finds the user's Documents folder as the XDG user directories define it: CarpetaDocumentosXdg
 * reads HOME and XDG_CONFIG_HOME through the given EntornoSistema, loads user-dirs.dirs from the
 * config folder and lets DocumentosDeUserDirs pick XDG_DOCUMENTS_DIR out of it, falling back to
 * $HOME/Documents. CarpetasLinux owns that environment, and also gives the executable's folder and
 * changes the working directory.
 */
#include "SistemaCarpetas.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace plataforma {

namespace {

// The value between the double quotes, with the shell's backslash escapes undone.
std::optional<std::string> ValorEntreComillas(std::string_view resto) {
  // Only a value that opens with a quote is taken; one with no closing quote gives nothing, and a
  // backslash keeps whatever character follows it.
  if (resto.empty() || resto.front() != '"') return std::nullopt;
  std::string valor;
  for (std::size_t i = 1; i < resto.size(); ++i) {
    const char c = resto[i];
    if (c == '"') return valor;
    if (c == '\\' && i + 1 < resto.size()) {
      valor.push_back(resto[++i]);
    } else {
      valor.push_back(c);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> DocumentosDeUserDirs(std::string_view contenido,
                                                          const std::filesystem::path& home) {
  constexpr std::string_view kClave = "XDG_DOCUMENTS_DIR=";
  std::optional<std::filesystem::path> hallada;
  std::istringstream lineas{std::string(contenido)};
  // Every line is read and the last usable XDG_DOCUMENTS_DIR wins; other keys and unquoted values
  // are skipped.
  for (std::string linea; std::getline(lineas, linea);) {
    std::string_view l = linea;
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    if (!l.starts_with(kClave)) continue;
    const auto valor = ValorEntreComillas(l.substr(kClave.size()));
    if (!valor) continue;
    // "$HOME/Docs" gives home/"Docs"; "$HOME" or "$HOME/" gives home itself; a relative value such
    // as "Docs" sets nothing.
    if (valor->starts_with("$HOME/") || *valor == "$HOME") {
      std::string resto = valor->substr(5);
      while (!resto.empty() && resto.front() == '/') resto.erase(0, 1);
      hallada = resto.empty() ? home : home / resto;
    } else if (valor->starts_with("/")) {
      hallada = std::filesystem::path(*valor);
    }
  }
  return hallada;
}

std::optional<std::filesystem::path> CarpetaDocumentosXdg(const EntornoSistema& entorno) {
  const auto home = entorno.Variable("HOME");
  if (!home || home->empty()) return std::nullopt;
  const auto configuracion = entorno.Variable("XDG_CONFIG_HOME");
  // An XDG_CONFIG_HOME that is not absolute is ignored, and $HOME/.config is used instead.
  const std::filesystem::path carpetaConfig =
      configuracion && configuracion->starts_with("/") ? std::filesystem::path(*configuracion)
                                                       : std::filesystem::path(*home) / ".config";
  std::ifstream archivo(carpetaConfig / "user-dirs.dirs");
  if (archivo) {
    std::stringstream texto;
    texto << archivo.rdbuf();
    if (auto docs = DocumentosDeUserDirs(texto.str(), *home)) return docs;
  }
  return std::filesystem::path(*home) / "Documents";
}

CarpetasLinux::CarpetasLinux(std::unique_ptr<EntornoSistema> entorno) : entorno_(std::move(entorno)) {}

std::filesystem::path CarpetasLinux::CarpetaEjecutable() const {
  std::error_code error;
  // When /proc/self/exe cannot be read, the current directory is returned instead, or an empty
  // path if that also fails.
  const auto ejecutable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path(error);
  return ejecutable.parent_path();
}

std::optional<std::filesystem::path> CarpetasLinux::CarpetaDocumentos() const {
  return CarpetaDocumentosXdg(*entorno_);
}

void CarpetasLinux::PonDirectorioActual(const std::filesystem::path& carpeta) {
  std::error_code error;
  // A failure is ignored, and the working directory stays as it was.
  std::filesystem::current_path(carpeta, error);
}

}  // namespace plataforma
