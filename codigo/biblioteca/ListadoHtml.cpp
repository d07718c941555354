// The HTML song list of the library: all songs in one list, or classification by
// classification with an index of initial letters.

#include <array>

#include "ContextoBiblioteca.h"
#include "Html.h"
#include "Rutas.h"
#include "TRepositorio.h"

namespace {

// The group '9' first, then 'A' to 'Z'.
constexpr std::array<char, 27> kGrupos = {'9', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I',
                                          'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S',
                                          'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};

// Pads the magnitude to at least five digits and keeps the sign in front: 42 gives "00042", -7
// gives "-00007", and 123456 stays "123456".
std::string Numero5(std::int32_t n) {
  std::string s = std::to_string(n < 0 ? -n : n);
  if (s.size() < 5) s.insert(0, 5 - s.size(), '0');
  return n < 0 ? "-" + s : s;
}

}  // namespace

void TRepositorio::EscribeFilasListado(const ListaTextos<TArchivoInst>& lista, std::string& salida,
                                       bool marcaNuevas, int edad, int tipoOrden, bool enlaces,
                                       bool rutasCompletas, bool soloNuevas, bool voces) const {
  // An empty list adds nothing to the output, closing tags included.
  if (lista.Cuenta() == 0) return;
  // The language text "V07" in red, appended inside the bold part of each row that counts as new.
  const std::string marca =
      " <font color=\"#FF0000\">" + EscapaHtml(contexto_.TextoIdioma("V07")) + "</font>";
  for (const auto& e : lista.Elementos()) {
    const TArchivoInst& a = *e.Objeto;
    const std::string archivo =
        rutasCompletas ? a.Ruta : std::string(plataforma::NombreDeRuta(a.Ruta));
    const std::string nombre = a.DameNombreVisible();
    // With tipoOrden 0 the visible name leads and the file is the link text; any other value swaps
    // the two.
    const std::string& primero = tipoOrden == 0 ? nombre : archivo;
    const std::string& segundo = tipoOrden == 0 ? archivo : nombre;
    std::string enlace;
    if (enlaces)
      enlace = "( <a href=\"" + EscapaHtml(UrlDeArchivo(contexto_.RutaCompleta(a.Ruta))) + "\">" +
               EscapaHtml(segundo) + "</a> )";
    bool negrita = false;
    // Without marcaNuevas no row is bold and soloNuevas has no effect: every song of the list gets
    // its row.
    if (marcaNuevas) {
      negrita = TClasificacion::EsNueva(a, edad);
      if (!negrita && soloNuevas) continue;
    }
    std::string fila = Numero5(a.Numero) + " - ";
    if (negrita)
      fila += "<b>" + EscapaHtml(primero) + " " + enlace + marca + "</b><br>";
    else
      fila += EscapaHtml(primero) + " " + enlace + "<br>";
    // Each voice track follows its song as an indented line, with a link to its audio file when
    // enlaces is set.
    if (voces && a.RegistrosVoz) {
      for (const auto& r : *a.RegistrosVoz) {
        fila += "<font color=#003399>&nbsp;&nbsp;&nbsp;* " + EscapaHtml(r->Titulo) + "</font>";
        if (enlaces)
          fila += " ( <a href=\"" + EscapaHtml(UrlDeArchivo(contexto_.RutaCompleta(r->ArchivoAudio))) +
                  "\">" + EscapaHtml(r->ArchivoAudio) + "</a> )";
        fila += "<br>";
      }
    }
    salida += fila;
  }
  salida += "</font></blockquote>";
}

// modo 0 lists every song in one sorted list, modo 1 lists every classification with its letter
// index, and modo 2 lists only the given classification. Any other modo, or modo 2 with a null
// clasificacion, leaves only the page frame.
std::filesystem::path TRepositorio::GeneraListadoHtml(std::string_view nombreArchivo, int modo,
                                                      const TClasificacion* clasificacion,
                                                      bool marcaNuevas, int edad, int tipoOrden,
                                                      bool enlaces, bool rutasCompletas,
                                                      bool soloNuevas, bool voces,
                                                      bool soloConVoces) const {
  std::string p =
      "<html><head><meta charset=\"utf-8\"><title>Vocalindorex: Vocalindorex</title></head>"
      "<body bgcolor=\"#D5ED63\"><p align=\"center\"><font face=\"Verdana, Arial, Helvetica, "
      "sans-serif\" size=\"5\"><b><font face=\"Tahoma, Arial\" color=\"#333399\"><a "
      "name=\"top\"></a>Vocalindorex</font></b></font><br></p><br><font face=\"Tahoma, "
      "Arial\"><blockquote><blockquote>";
  p += "<font size=\"4\">";

  // Every song has its row, also one whose title equals another's (a favourite and its original).
  ListaTextos<TArchivoInst> lista(false, TextosIguales::SeConservan);
  // Each call hands the same lista to RellenaListado with the classification and a letter group
  // ('*' where the whole classification is meant). A result of 0 skips that classification or
  // group.
  const auto filas = [&](const TClasificacion& c, char letra) {
    return c.RellenaListado(lista, letra, marcaNuevas, edad, tipoOrden, rutasCompletas, soloNuevas,
                            soloConVoces);
  };
  std::vector<const TClasificacion*> listadas;
  if (modo == 1)
    for (const auto& c : Clasificaciones) listadas.push_back(c.get());
  else if (modo == 2 && clasificacion)
    listadas.push_back(clasificacion);

  // First pass, the index: the name of each classification that has rows, then a link for each of
  // its groups that has rows.
  for (const auto* c : listadas) {
    if (filas(*c, '*') == 0) continue;
    const std::string nombre = c->DameNombreVisible();
    p += "<font size=\"4\">" + EscapaHtml(nombre) + " <font size=\"3\">(";
    for (const char g : kGrupos) {
      if (filas(*c, g) == 0) continue;
      const char v = LetraVisible(g);
      // Link target: the percent-encoded name, '_' and the group's visible letter.
      p += " <a href=\"#" + EscapaHtml(FragmentoUrl(nombre)) + "_" + v + "\">" + v + "</a> ";
    }
    p += ")</font><br>";
  }
  p += "</font></blockquote></blockquote><hr>";

  // Sorts what lista holds now and marks it sorted. From here on, each Anade inserts in
  // case-insensitive order, and equal texts are kept after the ones already there.
  lista.PonOrdenada(true);
  p += "<blockquote><blockquote>";
  // Second pass: one section per classification and group, with its anchor and a link back to the
  // top of the page.
  for (const auto* c : listadas) {
    if (filas(*c, '*') == 0) continue;
    const std::string nombre = EscapaHtml(c->DameNombreVisible());
    for (const char g : kGrupos) {
      if (filas(*c, g) == 0) continue;
      const char v = LetraVisible(g);
      p += "<font size=\"4\" face=\"Tahoma, Arial\"><a name=\"" + nombre + "_" + v +
           "\"></a><a href=\"#top\">" + nombre + "</a> (" + v + ")</font>";
      p += "<br><blockquote><font size=\"2\" face=\"Tahoma, Arial\">";
      EscribeFilasListado(lista, p, marcaNuevas, edad, tipoOrden, enlaces, rutasCompletas,
                          soloNuevas, voces);
      p += "</font></blockquote>";
      p += "</blockquote></blockquote><hr><blockquote><blockquote>";
    }
  }
  // todas gathers the rows of every classification into one list that sorts on insertion. It keeps
  // equal texts in the order they came, so songs with the same title all appear.
  if (modo == 0) {
    ListaTextos<TArchivoInst> todas(true, TextosIguales::SeConservan);
    for (const auto& c : Clasificaciones) {
      filas(*c, '*');
      for (const auto& e : lista.Elementos()) todas.Anade(e.Texto, e.Objeto);
    }
    p += "<br><blockquote><font size=\"2\" face=\"Tahoma, Arial\">";
    EscribeFilasListado(todas, p, marcaNuevas, edad, tipoOrden, enlaces, rutasCompletas, soloNuevas,
                        voces);
    p += "</font></blockquote>";
  }
  p += "</blockquote></blockquote></font></body></html>";

  // Always a page of the data folder, whatever characters the name holds.
  const std::string_view nombre = plataforma::NombreDeRuta(nombreArchivo);
  const auto ruta = contexto_.RutaEnDatos(nombre);
  // A name refused by EsNombreArchivoValido (blank, with a separator or control character, or
  // starting with '.') throws just as a failed write does.
  if (!EsNombreArchivoValido(nombre) || !contexto_.Archivos().Escribe(ruta, Bytes(p.begin(), p.end())))
    throw std::runtime_error("Cannot create file " + ruta.string());
  return ruta;
}
