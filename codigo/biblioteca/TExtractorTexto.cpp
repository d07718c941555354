/*
 * Builds the lyrics page of an installed song. ExtraeLetra opens the song's karaoke file, gathers
 * its lyrics with a marker at each break, escapes them and turns each marker into "<br>".
 * GeneraPaginaLetra wraps that text in a fixed page built around the escaped display name and
 * writes it to "letra.html" in the data folder.
 */
#include "TExtractorTexto.h"

#include <stdexcept>

#include "ContextoBiblioteca.h"
#include "Html.h"
#include "TArchivoInst.h"
#include "TArchivoKar.h"

bool TExtractorTexto::ExtraeLetra(TArchivoInst* archivo, std::string& texto) const {
  if (!archivo) return false;
  auto cancion = archivo->AbreArchivoKar();
  if (!cancion) return false;
  // Every syllable is escaped on its own, so the breaks stay markup. A marker that cannot
  // occur in a syllable's text stands for the break while the lyrics are gathered.
  static constexpr std::string_view kSalto = "\x01";
  std::string letra;
  if (!cancion->DameLetra(letra, kSalto)) return false;
  // Escaping comes before the markers are replaced, so the "<br>" added below stays markup instead
  // of being escaped itself.
  std::string escapada = EscapaHtml(letra);
  for (char c : escapada) {
    if (c == kSalto[0])
      texto += "<br>";
    else
      texto += c;
  }
  return true;
}

std::optional<std::filesystem::path> TExtractorTexto::GeneraPaginaLetra(TArchivoInst* archivo) const {
  if (!archivo) return std::nullopt;
  const std::string nombre = EscapaHtml(archivo->DameNombreVisible());
  std::string p = "<html><head><meta charset=\"utf-8\"><title>Vocalindorex: " + nombre +
                  "</title></head><body bgcolor=\"#D5ED63\"><p align=\"center\"><font "
                  "face=\"Verdana, Arial, Helvetica, sans-serif\" size=\"5\"><b><font "
                  "face=\"Tahoma, Arial\" color=\"#333399\">Vocalindorex</font></b></font><br></p>"
                  "<p align=\"center\"><font face=\"Verdana, Arial, Helvetica, sans-serif\" "
                  "size=\"5\"><i><b>" +
                  nombre +
                  "</b></i></font></p><hr><blockquote>  <blockquote>    <p><font "
                  "face=\"Verdana, Arial, Helvetica, sans-serif\" size=\"4\">";
  // Without lyrics this returns before anything is written, so an earlier "letra.html" stays as it
  // was and the page built so far is dropped.
  if (!ExtraeLetra(archivo, p)) return std::nullopt;
  p += "</font><br>      <br>    </p>  </blockquote></blockquote><hr></body></html>";
  const auto& contexto = archivo->Contexto();
  const auto ruta = contexto.RutaEnDatos("letra.html");
  // A failed write throws instead of returning none, so none keeps meaning only that the song had
  // no lyrics.
  if (!contexto.Archivos().Escribe(ruta, std::vector<std::uint8_t>(p.begin(), p.end())))
    throw std::runtime_error("Cannot create file " + ruta.string());
  return ruta;
}
