// The pages shipped in web/: a manual and a synthesizer help page for every interface language,
// each valid UTF-8 HTML that declares its language, with its tags closed in order, and every
// local link, picture and anchor it names present.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "GestorIdiomas.h"
#include "PaginasWeb.h"
#include "Texto.h"
#include "dialogos_comun.h"
#include "paginas_comun.h"

namespace {

namespace fs = std::filesystem;

using paginas_prueba::CarpetaWeb;
using paginas_prueba::Lee;
using paginas_prueba::Minusculas;

std::vector<fs::path> Paginas() {
  std::vector<fs::path> r;
  for (const auto& e : fs::recursive_directory_iterator(CarpetaWeb()))
    if (e.is_regular_file() && e.path().extension() == ".html") r.push_back(e.path());
  std::sort(r.begin(), r.end());
  return r;
}

// The first unbalanced tag, or empty when every element opened is closed in order. Void
// elements need no end tag; comments, the doctype and the text of <pre> are skipped as text.
std::string TagDesequilibrada(const std::string& html) {
  static const std::set<std::string> vacias = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                               "link", "meta", "source", "track", "wbr"};
  static const std::regex etiqueta(R"(<(/?)([a-zA-Z][a-zA-Z0-9]*)([^>]*)>|<!--[\s\S]*?-->|<![^>]*>)");
  std::vector<std::string> abiertas;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), etiqueta); it != std::sregex_iterator(); ++it) {
    const auto& m = *it;
    if (!m[2].matched) continue;
    const std::string nombre = Minusculas(m[2].str());
    if (m[1].length() == 0) {
      if (!vacias.contains(nombre) && !m[3].str().ends_with("/")) abiertas.push_back(nombre);
    } else if (abiertas.empty() || abiertas.back() != nombre) {
      return "</" + nombre + "> closes <" + (abiertas.empty() ? std::string("nothing") : abiertas.back()) + ">";
    } else {
      abiertas.pop_back();
    }
  }
  return abiertas.empty() ? std::string() : "<" + abiertas.back() + "> is never closed";
}

std::set<std::string> Identificadores(const std::string& html) {
  static const std::regex id(R"(\sid="([^"]+)\")");
  std::set<std::string> r;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator(); ++it)
    r.insert((*it)[1].str());
  return r;
}

TEST(PaginasWeb, EveryLanguageHasItsManualAndItsSynthesizerPage) {
  for (const std::string_view codigo : kCodigosIdioma) {
    for (const char* nombre : {"manual", "sintetizador"}) {
      const auto pagina = CarpetaWeb() / (std::string(nombre) + "_" + Minusculas(codigo) + ".html");
      EXPECT_TRUE(fs::is_regular_file(pagina)) << pagina;
      // The program's own lookup finds it in that language, not through the English fallback.
      const auto encontrada = BuscaPaginaWeb(CarpetaWeb().parent_path(), nombre, codigo);
      ASSERT_TRUE(encontrada.has_value()) << nombre << " " << codigo;
      EXPECT_EQ(*encontrada, pagina);
    }
  }
}

// A link to a page reads as its title without the program's name; a page without one as its
// file's name. The shipped help pages all have a title of their own.
TEST(PaginasWeb, ALinkReadsAsThePagesTitle) {
  const auto carpeta = fs::path(::testing::TempDir()) / "titulos_web";
  fs::remove_all(carpeta);
  fs::create_directories(carpeta);
  struct Caso {
    const char* html;
    const char* texto;
  };
  const Caso casos[] = {
      {"<title>Vocalindorex: synthesizer &amp; ports</title>", "Synthesizer & ports"},
      {"<title>Vocalindorex : synthétiseur</title>", "Synthétiseur"},
      {"<title>\n  Vocalindorex:\n  élan   vital\n</title>", "Élan vital"},
      {"<title>Vocalindorexes</title>", "Vocalindorexes"},
      {"<title>Help &lt;MIDI&gt;</title>", "Help <MIDI>"},
      {"<title>Vocalindorex:</title>", "pagina.html"},
      {"<title></title>", "pagina.html"},
      {"<html></html>", "pagina.html"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.html);
    std::ofstream(carpeta / "pagina.html") << "<!DOCTYPE html>\n<html><head>" << caso.html << "</head></html>\n";
    EXPECT_EQ(TextoEnlacePagina(carpeta / "pagina.html"), caso.texto);
  }
  EXPECT_EQ(TextoEnlacePagina(carpeta / "falta.html"), "falta.html");
  fs::remove_all(carpeta);

  for (const std::string_view codigo : kCodigosIdioma) {
    const auto pagina = BuscaPaginaWeb(CarpetaWeb().parent_path(), "sintetizador", codigo);
    ASSERT_TRUE(pagina.has_value()) << codigo;
    const std::string texto = TextoEnlacePagina(*pagina);
    EXPECT_NE(texto, pagina->filename().string()) << codigo;
    EXPECT_FALSE(texto.starts_with("Vocalindorex")) << codigo;
  }
}

// The start-up question about a synthesizer that cannot be heard opens this page: the page
// tells a missing synthesizer from a sound output that does not open, and says what to check
// for the latter instead of what to install.
TEST(PaginasWeb, TheSynthesizerPageSaysWhatToCheckWhenTheSoundOutputDoesNotOpen) {
  for (const std::string_view codigo : kCodigosIdioma) {
    SCOPED_TRACE(std::string(codigo));
    const std::string html = Lee(CarpetaWeb() / ("sintetizador_" + Minusculas(codigo) + ".html"));
    ASSERT_TRUE(Identificadores(html).contains("salida"));
    const std::string salida = html.substr(html.find("<section id=\"salida\">"));
    const std::string seccion = salida.substr(0, salida.find("</section>"));
    for (const char* clave : {"pipewire-pulse", "/dev/snd/", "SDL_AUDIODRIVER", "env -u SDL_AUDIODRIVER"})
      EXPECT_NE(seccion.find(clave), std::string::npos) << clave;
    EXPECT_EQ(seccion.find("apt-get install"), std::string::npos);
    // The section about installing leads there.
    const std::string primera = html.substr(html.find("<section id=\"sintetizador\">"));
    EXPECT_NE(primera.substr(0, primera.find("</section>")).find("href=\"#salida\""), std::string::npos);
  }
}

TEST(PaginasWeb, EachPageIsUtf8HtmlInItsLanguageWithItsTagsClosed) {
  const auto paginas = Paginas();
  ASSERT_GE(paginas.size(), 16u);
  static const std::regex idioma(R"re(<html lang="([a-z]{2})">)re");
  for (const auto& pagina : paginas) {
    SCOPED_TRACE(pagina.string());
    const std::string html = Lee(pagina);
    EXPECT_TRUE(plataforma::EsUtf8Valido(html));
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n"));
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(html, m, idioma));
    const std::string nombre = pagina.stem().string();
    EXPECT_EQ(m[1].str(), nombre.substr(nombre.rfind('_') + 1));
    EXPECT_EQ(TagDesequilibrada(html), "");
    // A control text missing from the language table would show as its placeholder.
    EXPECT_EQ(html.find(std::string(kSinDefinir)), std::string::npos);
    EXPECT_FALSE(std::regex_search(html, std::regex(R"(\{[0-9A-Z]{3,4}\})")));
  }
}

TEST(PaginasWeb, EveryLocalLinkPictureAndAnchorExists) {
  static const std::regex referencia(R"re(\s(?:href|src)="([^"]*)")re");
  std::map<fs::path, std::set<std::string>> anclas;
  for (const auto& pagina : Paginas()) anclas[fs::weakly_canonical(pagina)] = Identificadores(Lee(pagina));
  for (const auto& pagina : Paginas()) {
    SCOPED_TRACE(pagina.string());
    const std::string html = Lee(pagina);
    for (auto it = std::sregex_iterator(html.begin(), html.end(), referencia); it != std::sregex_iterator(); ++it) {
      const std::string destino = (*it)[1].str();
      if (destino.starts_with("http:") || destino.starts_with("https:") || destino.starts_with("mailto:")) continue;
      EXPECT_FALSE(destino.empty());
      EXPECT_EQ(destino.find(':'), std::string::npos) << destino;  // no file: or other schemes
      const auto almohadilla = destino.find('#');
      const std::string archivo = destino.substr(0, almohadilla);
      const fs::path ruta = archivo.empty() ? pagina : fs::weakly_canonical(pagina.parent_path() / archivo);
      EXPECT_TRUE(fs::is_regular_file(ruta)) << destino;
      EXPECT_EQ(ruta.string().rfind(fs::weakly_canonical(CarpetaWeb()).string(), 0), 0u) << destino;
      if (almohadilla != std::string::npos && ruta.extension() == ".html") {
        EXPECT_TRUE(anclas[fs::weakly_canonical(ruta)].contains(destino.substr(almohadilla + 1))) << destino;
      }
    }
  }
}

// The pages name the controls with the texts the window shows (a label's closing colon left out,
// so prose reads on after the name): a text changed in the language table leaves a page naming a
// control that no longer exists until the pages are written again
// (tools/paginas/genera_paginas.py).
TEST(PaginasWeb, ControlNamesAreTheWindowsOwnTexts) {
  const TGestorIdiomas idiomas = dialogos_prueba::IdiomasReales();
  static const std::regex control(R"re(<b class="control">([^<]*)</b>)re");
  auto desescapa = [](std::string t) {
    for (const auto& [entidad, caracter] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
      for (auto p = t.find(entidad); p != std::string::npos; p = t.find(entidad, p + 1))
        t.replace(p, std::string_view(entidad).size(), caracter);
    return t;
  };
  for (const auto& pagina : Paginas()) {
    SCOPED_TRACE(pagina.string());
    const std::string nombre = pagina.stem().string();
    const TIdioma* idioma = idiomas.BuscaIdioma(nombre.substr(nombre.rfind('_') + 1));
    ASSERT_NE(idioma, nullptr);
    std::set<std::string> textos;
    for (const auto& t : idioma->Textos()) {
      std::string texto = t->Texto();
      while (!texto.empty() && (texto.back() == ' ' || texto.back() == ':')) texto.pop_back();
      textos.insert(texto);
    }
    const std::string html = Lee(pagina);
    int vistos = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), control); it != std::sregex_iterator(); ++it) {
      const std::string nombre = desescapa((*it)[1].str());
      EXPECT_TRUE(textos.contains(nombre)) << nombre;
      EXPECT_FALSE(nombre.ends_with(':')) << nombre;
      ++vistos;
    }
    EXPECT_GT(vistos, 5);
  }
}

// Many buttons show only a sign or an abbreviation ("List", "+*", "L"), while the prose names
// them by their hints: each manual has the table that shows every such button, cut out of its
// own language's picture, beside its hint.
TEST(PaginasWeb, EachManualMapsTheShortCaptionsToTheirHints) {
  static const std::regex fila(
      R"re(<tr><td><span class="boton" role="img" aria-label="[^"]+" style="background-image: url\(([^)]+)\);[^"]*"></span>(?: <code>[^<]+</code>)?</td><td><b class="control">[^<]+</b></td></tr>)re");
  for (const std::string_view codigo : kCodigosIdioma) {
    const auto pagina = CarpetaWeb() / ("manual_" + Minusculas(codigo) + ".html");
    SCOPED_TRACE(pagina.string());
    const std::string html = Lee(pagina);
    EXPECT_NE(html.find("<table class=\"botones\">"), std::string::npos);
    int filas = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), fila); it != std::sregex_iterator(); ++it) {
      EXPECT_EQ((*it)[1].str(), "imagenes/ventana_" + Minusculas(codigo) + ".png");
      ++filas;
    }
    EXPECT_GE(filas, 20);
  }
}

TEST(PaginasWeb, TheCheckerCatchesUnbalancedTags) {
  EXPECT_EQ(TagDesequilibrada("<p>a<br>b<img src=\"x\"></p><!-- <b> -->"), "");
  EXPECT_NE(TagDesequilibrada("<p><b>a</p></b>"), "");
  EXPECT_NE(TagDesequilibrada("<section><p>a</p>"), "");
}

}  // namespace
