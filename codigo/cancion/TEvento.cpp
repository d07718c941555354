#include "TEvento.h"

#include "Texto.h"

namespace {

// Where a text ends: at its first NUL byte, else at its end. Song texts are a few bytes long,
// too short for a library search to pay for its call.
std::size_t FinTexto(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && t[i] != '\0') ++i;
  return i;
}

// A CR and the LF right after it end one line, as text files write it; an LF that opens a
// text may follow a CR that closed the syllable before.
bool EsFinDeRetornoYAvance(std::string_view t, std::size_t i, bool trasRetorno) {
  if (t[i] != '\n') return false;
  return i > 0 ? t[i - 1] == '\r' : trasRetorno;
}

}  // namespace

TEvento::TEvento(int tipo, std::int64_t tiempo, std::string_view datos, int longitud,
                 plataforma::CodigoPagina pagina)
    : Tipo(tipo), Tiempo(tiempo), Longitud(longitud) {
  if (EsTipoTexto(tipo)) {
    // Plain ASCII, most syllables, is the same in every reading. One walk finds the end (a
    // NUL byte) and whether any byte is not ASCII.
    std::size_t fin = 0;
    unsigned char bits = 0;
    for (; fin < datos.size() && datos[fin] != '\0'; ++fin) bits |= static_cast<unsigned char>(datos[fin]);
    const std::string_view texto = datos.substr(0, fin);
    if (bits < 0x80) Texto.assign(texto);
    else Texto = plataforma::TextoDeCancion(texto, pagina);
  } else {
    Texto.assign(datos);
  }
}

void TEvento::CambiaTexto(std::string_view texto) {
  Texto.assign(texto);
  inicioVisible_ = 0;
}

void TEvento::AcortaTexto(std::size_t n) {
  if (n >= Texto.size()) return;
  Texto.resize(n);
  if (inicioVisible_ > n) inicioVisible_ = n;
}

std::string_view TEvento::TextoVisible() const {
  const std::string_view t(Texto);
  const std::string_view texto = t.substr(0, FinTexto(t));
  return inicioVisible_ >= texto.size() ? std::string_view() : texto.substr(inicioVisible_);
}

void TEvento::CuentaSaltos(bool trasRetorno) {
  // The markers are looked for in passes, in this order: line ends (CR or LF, each a line),
  // '/' (a line), '\' (a page); each pass starts where the previous one left the shown text,
  // so a marker that lies before a break found by an earlier pass is passed over. One walk
  // does the same: a marker of an earlier pass forgets what the later passes had found.
  const std::string_view t(Texto);
  const std::size_t fin = FinTexto(t);
  int finales = 0;       // every line end counts
  int barras = 0;        // '/' after the last line end
  int invertidas = 0;    // '\' after the last line end and '/'
  std::size_t ultima = std::string_view::npos;  // the last marker of the chain
  for (std::size_t i = inicioVisible_; i < fin; ++i) {
    if (t[i] > '\\') continue;  // lower-case letters, most of a syllable: no marker
    switch (t[i]) {
      case '\r':
      case '\n':
        if (!EsFinDeRetornoYAvance(t, i, trasRetorno)) ++finales;
        barras = invertidas = 0;
        ultima = i;
        break;
      case '/': ++barras; invertidas = 0; ultima = i; break;
      case '\\': ++invertidas; ultima = i; break;
      default: break;
    }
  }
  SaltosLinea += finales + barras;
  SaltosPagina += invertidas;
  if (ultima != std::string_view::npos) inicioVisible_ = ultima + 1;
}

void TEvento::DejaVisibleConBlanco() {
  const std::string_view t(Texto);
  const std::size_t fin = FinTexto(t);
  if (inicioVisible_ >= fin) {
    Texto.assign(1, ' ');
  } else {
    Texto.resize(fin);
    Texto.erase(0, inicioVisible_);
    if (Texto.size() < Texto.capacity()) {
      Texto.push_back(' ');
    } else {
      // One byte more, not twice the room: a dense words track of long texts keeps its size.
      std::string conBlanco;
      conBlanco.reserve(Texto.size() + 1);
      conBlanco.append(Texto).push_back(' ');
      Texto = std::move(conBlanco);
    }
  }
  inicioVisible_ = 0;
}

namespace {

bool EsMarcaSalto(char c) { return c == '\r' || c == '\n' || c == '/' || c == '\\'; }
bool EsBlancoOMarca(char c) { return static_cast<unsigned char>(c) <= 32 || EsMarcaSalto(c); }

}  // namespace

void TEvento::SeparaSaltosFinales(int& lineas, int& paginas) {
  lineas = paginas = 0;
  const std::string_view t(Texto);
  std::size_t cola = t.size();
  while (cola > 0 && EsBlancoOMarca(t[cola - 1])) --cola;
  // Only markers that follow text move: a syllable of markers alone is read as usual.
  if (cola == 0 || cola == t.size()) return;
  std::size_t corte = cola;
  while (corte < t.size() && !EsMarcaSalto(t[corte])) ++corte;
  if (corte == t.size()) return;
  for (std::size_t i = corte; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '\r' || c == '/' || (c == '\n' && !EsFinDeRetornoYAvance(t, i, false))) ++lineas;
    if (c == '\\') ++paginas;
  }
  AcortaTexto(corte);
}

bool TEvento::TieneTexto() const { return !plataforma::Recorta(TextoVisible()).empty(); }
