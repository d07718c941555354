/*
 * Finds the page shipped for a language, falling back to English, and makes a link's words from
 * that page's title. Pagina builds the path with the code in lower case, and EsArchivo checks that
 * it exists. TituloPagina pulls the tidied <title> from the page's head, and TextoEnlacePagina
 * drops the program's name from it and capitalises it.
 */
#include "PaginasWeb.h"

#include <fstream>
#include <system_error>
#include <utility>

#include <QString>

#include "Producto.h"

namespace {

std::filesystem::path Pagina(const std::filesystem::path& carpetaAplicacion, std::string_view nombre,
                             std::string_view idioma) {
  std::string archivo(nombre);
  archivo += '_';
  // Only ASCII capitals are lowered, so "PT_BR" gives "manual_pt_br.html".
  for (const char c : idioma) archivo += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  archivo += ".html";
  return carpetaAplicacion / "web" / archivo;
}

// The head of a page is read, never a whole file.
constexpr std::streamsize kBytesCabecera = 64 * 1024;

std::string TituloPagina(const std::filesystem::path& pagina) {
  std::ifstream archivo(pagina, std::ios::binary);
  std::string html(static_cast<std::size_t>(kBytesCabecera), '\0');
  archivo.read(html.data(), kBytesCabecera);
  // Keeps only the bytes read, so a missing or short file leaves no title to find.
  html.resize(static_cast<std::size_t>(archivo.gcount()));
  const auto inicio = html.find("<title>");
  const auto fin = html.find("</title>", inicio);
  if (inicio == std::string::npos || fin == std::string::npos) return {};
  std::string titulo;
  bool espacio = false;
  // 7 is the length of "<title>". A run of blanks becomes one space, and blanks at either end are
  // dropped.
  for (const char c : html.substr(inicio + 7, fin - inicio - 7)) {
    const bool blanco = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (blanco) {
      espacio = !titulo.empty();
    } else {
      if (espacio) titulo += ' ';
      espacio = false;
      titulo += c;
    }
  }
  // "&amp;" goes last, so "&amp;lt;" ends as "&lt;" and not "<". Each search goes on just past the
  // letter put in.
  for (const auto& [entidad, letra] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""},
                                       std::pair{"&#39;", "'"}, std::pair{"&amp;", "&"}}) {
    for (auto i = titulo.find(entidad); i != std::string::npos; i = titulo.find(entidad, i + 1))
      titulo.replace(i, std::string_view(entidad).size(), letra);
  }
  return titulo;
}

bool EsArchivo(const std::filesystem::path& ruta) {
  std::error_code error;
  // With the error_code overload, a path that cannot be checked counts as absent instead of
  // throwing.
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

std::string TextoEnlacePagina(const std::filesystem::path& pagina) {
  std::string titulo = TituloPagina(pagina);
  // The program's name is already the window's: "Vocalindorex: ", "Vocalindorex : ".
  if (titulo.starts_with(producto::kNombre)) {
    // "Vocalindorex : Manual" gives "Manual". "Vocalindorex manual" has no colon and is kept
    // whole.
    const auto dosPuntos = titulo.find_first_not_of(' ', producto::kNombre.size());
    if (dosPuntos != std::string::npos && titulo[dosPuntos] == ':') {
      const auto resto = titulo.find_first_not_of(' ', dosPuntos + 1);
      titulo = resto == std::string::npos ? std::string() : titulo.substr(resto);
    }
  }
  // For example, "manual_en.html".
  if (titulo.empty()) return pagina.filename().string();
  QString texto = QString::fromStdString(titulo);
  texto[0] = texto[0].toUpper();
  return texto.toStdString();
}
