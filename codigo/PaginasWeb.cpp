/*
 * Finds a page's file for a name and a language code, preferring the language's own page and
 * falling back to the English one, and gives none when neither is a regular file.
 */
#include "PaginasWeb.h"

#include <system_error>

namespace {

std::filesystem::path Pagina(const std::filesystem::path& carpetaAplicacion, std::string_view nombre,
                             std::string_view idioma) {
  std::string archivo(nombre);
  archivo += '_';
  // Only ASCII capitals are lowered, so "EN" and "en" name the same file: nombre "help" with
  // idioma "ES" gives carpetaAplicacion/web/help_es.html.
  for (const char c : idioma) archivo += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  archivo += ".html";
  return carpetaAplicacion / "web" / archivo;
}

bool EsArchivo(const std::filesystem::path& ruta) {
  std::error_code error;
  // The error_code overload reports a missing or unreadable path as false instead of throwing.
  return std::filesystem::is_regular_file(ruta, error);
}

}  // namespace

std::optional<std::filesystem::path> BuscaPaginaWeb(const std::filesystem::path& carpetaAplicacion,
                                                    std::string_view nombre, std::string_view idioma) {
  // A code that could reach outside the folder is no language.
  if (idioma.find_first_of("/\\.") == std::string_view::npos && !idioma.empty()) {
    auto propia = Pagina(carpetaAplicacion, nombre, idioma);
    if (EsArchivo(propia)) return propia;
  }
  auto inglesa = Pagina(carpetaAplicacion, nombre, "en");
  if (EsArchivo(inglesa)) return inglesa;
  return std::nullopt;
}
