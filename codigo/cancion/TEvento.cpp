#include "TEvento.h"

#include "Texto.h"

TEvento::TEvento(int tipo, std::int64_t tiempo, std::string_view datos, int longitud)
    : Tipo(tipo), Tiempo(tiempo), Longitud(longitud) {
  if (EsTipoTexto(tipo)) {
    Texto = plataforma::TextoDeCancion(datos.substr(0, datos.find('\0')));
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
  const std::size_t fin = t.find('\0');
  const std::string_view texto = t.substr(0, fin);
  return inicioVisible_ >= texto.size() ? std::string_view() : texto.substr(inicioVisible_);
}

void TEvento::CuentaSaltos() {
  // Each pass starts where the previous one left the shown text, so a marker that lies before
  // a break found by an earlier pass is passed over.
  const std::string_view texto = std::string_view(Texto).substr(0, std::string_view(Texto).find('\0'));
  struct Pasada {
    char marca;
    int* cuenta;
  };
  const Pasada pasadas[] = {{'\r', &SaltosLinea}, {'\n', nullptr}, {'/', &SaltosLinea}, {'\\', &SaltosPagina}};
  for (const auto& p : pasadas) {
    for (std::size_t f = texto.find(p.marca, inicioVisible_); f != std::string_view::npos;
         f = texto.find(p.marca, inicioVisible_)) {
      if (p.cuenta) ++*p.cuenta;
      inicioVisible_ = f + 1;
    }
  }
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
  for (const char c : t.substr(corte)) {
    if (c == '\r' || c == '/') ++lineas;
    if (c == '\\') ++paginas;
  }
  AcortaTexto(corte);
}

bool TEvento::TieneTexto() const { return !plataforma::Recorta(TextoVisible()).empty(); }
