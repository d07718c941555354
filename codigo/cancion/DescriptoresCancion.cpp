// What the rest of the system asks of a loaded song: lyrics track, title, artist, information
// lines, lyrics text and signature. Answered anew at every call from the tracks.

#include <array>
#include <cstdlib>

#include "FirmaMidi.h"
#include "Rutas.h"
#include "TArchivoKar.h"
#include "Texto.h"

namespace {

std::string_view ValorEtiqueta(const TEvento& etiqueta) { return etiqueta.TextoVisible().substr(2); }

// Title prefixes of karaoke files, tried in this order on the decoded text (the Windows-1252
// bytes DD, A6 and ED of older files read as "Ý", "¦" and "í").
constexpr std::array<std::string_view, 9> kPrefijosTitulo = {
    "Title: ",
    "T\u00DDtulo original: \"",
    "T\u00DDtulo original: *",
    "Titulo: ",
    "T\u00A6tulo original: \"",
    "T\u00DDtulo: \"",
    "T\u00EDtulo: ",
    "TEMA : ",
    "TEMA: ",
};

}  // namespace

// The file name without folder and extension; names with a ".mid..." extension are marked
// as plain MIDI files.
std::string TituloDeNombre(std::string_view nombre) {
  const std::size_t sep = plataforma::UltimoSeparador(nombre);
  const std::string_view base = sep == std::string_view::npos ? nombre : nombre.substr(sep + 1);
  const std::size_t punto = base.rfind('.');
  if (punto == std::string_view::npos) return {};
  std::string titulo(base.substr(0, punto));
  // The first three characters of the extension.
  std::string_view ext = base.substr(punto + 1);
  std::size_t fin = 0;
  for (int n = 0; n < 3 && fin < ext.size(); ++n) {
    ++fin;
    while (fin < ext.size() && (static_cast<unsigned char>(ext[fin]) & 0xC0) == 0x80) ++fin;
  }
  if (plataforma::IgualSinCaso(ext.substr(0, fin), "MID")) {
    titulo = std::string(plataforma::Recorta(titulo)) + " (MIDI)";
  }
  return titulo;
}

TPista* TArchivoKar::DamePistaLetra() {
  const auto conSilabas = [](const TPista& p) { return p.Silabas.size() > kSilabasMinimasLetra; };
  for (auto& p : Pistas) {
    if (p->EsPistaLetra() && conSilabas(*p)) return p.get();
  }
  for (auto& p : Pistas) {
    if (p->DameEtiqueta('T', 0) && conSilabas(*p)) {
      p->CambiaNombre("Words");
      return p.get();
    }
  }
  for (auto& p : Pistas) {
    if (conSilabas(*p)) {
      p->CambiaNombre("Words");
      return p.get();
    }
  }
  return nullptr;
}

void TArchivoKar::DameTitulo(std::string& titulo) {
  titulo.clear();
  const TPista* letra = DamePistaLetra();
  if (const TEvento* t = letra ? letra->DameEtiqueta('T', 0) : nullptr) {
    titulo = ValorEtiqueta(*t);
  } else {
    for (auto& p : Pistas) {
      if (TEvento* t2 = p->DameEtiqueta('T', 0)) {
        // Tags that carry more lines keep the first part only, for good.
        const std::size_t lf = t2->Texto.rfind('\n');
        if (lf != std::string::npos) t2->AcortaTexto(lf);
        titulo = ValorEtiqueta(*t2);
        break;
      }
    }
  }
  const std::size_t inicio = titulo.find_first_not_of(" \"()*>");
  titulo.erase(0, inicio == std::string::npos ? titulo.size() : inicio);
  if (titulo.empty() || plataforma::IgualSinCaso(titulo, "untitled") || plataforma::IgualSinCaso(titulo, "title")) {
    titulo = TituloDeNombre(NombreArchivo);
  }
  for (const auto prefijo : kPrefijosTitulo) {
    if (titulo.starts_with(prefijo)) {
      titulo = plataforma::Recorta(std::string_view(titulo).substr(prefijo.size()));
      break;
    }
  }
}

void TArchivoKar::DameInformacion(std::string& artista, std::string& linea1, std::string& linea2) {
  const TPista* informacion = nullptr;
  if (const TPista* letra = DamePistaLetra()) {
    if (const TEvento* a = letra->DameEtiqueta('T', 1)) artista = ValorEtiqueta(*a);
    if (letra->DameEtiqueta('I', 0)) informacion = letra;
  }
  if (!informacion) {
    for (const auto& p : Pistas) {
      const auto nombre = p->DameNombre();
      if (nombre && plataforma::IgualSinCaso(*nombre, "Soft Karaoke")) {
        informacion = p.get();
        break;
      }
    }
  }
  if (!informacion) return;
  if (const TEvento* i1 = informacion->DameEtiqueta('I', 0)) {
    linea1 = ValorEtiqueta(*i1);
    if (const TEvento* i2 = informacion->DameEtiqueta('I', 1)) linea2 = ValorEtiqueta(*i2);
  }
}

bool TArchivoKar::DameLetra(std::string& texto, std::string_view salto) {
  const TPista* letra = DamePistaLetra();
  if (!letra) return false;
  for (const auto& s : letra->Silabas) {
    for (int i = 0; i < s->SaltosLinea + 2 * s->SaltosPagina; ++i) texto += salto;
    texto += s->TextoVisible();
  }
  return true;
}

void TArchivoKar::DameFirmaCanales(int& sumaProgramas, int& mascaraCanales) const {
  sumaProgramas = 0;
  mascaraCanales = 0;
  for (const auto& c : Canales) {
    if (!c.Usado) continue;
    sumaProgramas += c.Programa;
    mascaraCanales |= 1 << c.Canal;
  }
  sumaProgramas = std::abs(sumaProgramas);
}

FirmaMidi FirmaDe(const TArchivoKar& archivo) {
  FirmaMidi f;
  f.NumPistas = archivo.NumPistas;
  f.Division = archivo.Division;
  f.NumTempos = archivo.NumTempos;
  archivo.DameFirmaCanales(f.SumaProgramas, f.MascaraCanales);
  f.NumNotas = archivo.NumNotas;
  return f;
}
