#include "LyricDisplay.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <QWidget>

#include "TArchivoKar.h"
#include "TEvento.h"
#include "TPista.h"
#include "Texto.h"

namespace {

// Lyrics with fewer line steps than this are wrapped by the display itself.
constexpr int kSaltosMinimos = 3;
// Wrapping breaks a line at the next blank once it holds more characters than this.
constexpr std::size_t kLongitudLinea = 25;
// Replay of a recording: a syllable counts as sung this long before the recorder reaches it,
// and the colour help runs only across gaps at least this long.
constexpr std::int64_t kAdelantoMs = 100;
constexpr double kHuecoMinimoMs = 1000;

std::size_t Caracteres(std::string_view texto) { return plataforma::CuentaCaracteres(texto); }

// Syllable j's text opens a word: it starts a line, the last text before it ends with a blank,
// or nothing is sung before it.
bool EmpiezaPalabra(const auto& silabas, std::size_t j) {
  for (std::size_t k = j; k > 0; --k) {
    if (silabas[k]->SaltosLinea + silabas[k]->SaltosPagina > 0) return true;
    const std::string_view antes = silabas[k - 1]->TextoVisible();
    if (!antes.empty()) return antes.back() == ' ';
  }
  return true;
}

}  // namespace

TLyricDisplay::TLyricDisplay(QWidget* formulario, QWidget* superficie)
    : Formulario(formulario), Superficie(superficie) {}

TLyricDisplay::~TLyricDisplay() = default;

void TLyricDisplay::ReiniciaEstado() {
  // Every field starts afresh, so that a paint before the first advance shows nothing as sung
  // or awaited from an earlier song or an earlier run.
  SilabaSiguiente = 0;
  SilabaVisibleSiguiente = 0;
  buscadaHasta_ = 0;
  TiempoInicio = 0;
  TiempoSiguiente = 0;
  Progreso = 100;
  LineaActual = 0;
  TextoSilabaActual.clear();
  SilabaPasada = nullptr;
}

void TLyricDisplay::Reinicia() {
  ReiniciaEstado();
  PideRepintado();
}

void TLyricDisplay::Pinta() {}

void TLyricDisplay::AjustaLetra() {}

int TLyricDisplay::PasosDeLinea(const TEvento& silaba) { return silaba.SaltosLinea + 2 * silaba.SaltosPagina; }

void TLyricDisplay::PideRepintado() {
  if (Superficie) Superficie->update();
}

void TLyricDisplay::AsociaCancion(TArchivoKar* cancion) {
  ReiniciaEstado();
  ++CambiosLetra;
  Cancion = cancion;
  PistaLetra = cancion ? cancion->DamePistaLetra() : nullptr;
  LineaMasLarga.clear();
  if (PistaLetra) {
    int saltos = 0;
    for (const auto& s : PistaLetra->Silabas) saltos += PasosDeLinea(*s);
    if (saltos < kSaltosMinimos) ParteLineas();
    MideLineas();
  }
  AjustaLetra();
}

void TLyricDisplay::DesasociaCancion() {
  PistaLetra = nullptr;
  InicioLineas.clear();
  RachasVacias.clear();
  Cancion = nullptr;
  ++CambiosLetra;
  PideRepintado();
}

void TLyricDisplay::AvanzaTicks(std::int64_t posicion, int porcentaje, float bpm, bool& cambiado) {
  cambiado = false;
  if (!PistaLetra) return;
  // The lead is a fixed stretch of playing time whatever the tempo: f beats of 60/bpm seconds.
  const float f = static_cast<float>(-(0.014 + 0.001 * AjusteTiempoUsable(AjusteTiempo)) * bpm);
  const double adelanto = Cancion->TicksPorNegra * static_cast<double>(f);
  const auto objetivo = posicion + static_cast<std::int64_t>(std::trunc(adelanto * (porcentaje * 0.01)));
  Avanza(Base::Ticks, objetivo, -adelanto, 1, cambiado);
}

void TLyricDisplay::AvanzaMs(std::int64_t posicion, bool& cambiado) {
  cambiado = false;
  if (!PistaLetra) return;
  Avanza(Base::Milisegundos, posicion + kAdelantoMs, kHuecoMinimoMs, 0, cambiado);
}

void TLyricDisplay::Avanza(Base base, std::int64_t objetivo, double huecoMinimo, int divisorExtra,
                           bool& cambiado) {
  const auto tiempo = [base](const TEvento& e) { return base == Base::Ticks ? e.Tiempo : e.TiempoMs; };
  while (TEvento* s = PistaLetra->DameSilaba(static_cast<std::size_t>(SilabaSiguiente))) {
    // A run of syllables without text is looked through once, not once for each of them.
    auto i = std::max(static_cast<std::size_t>(SilabaSiguiente), buscadaHasta_);
    const TEvento* visible = PistaLetra->DameSilaba(i);
    while (visible && !visible->TieneTexto()) visible = PistaLetra->DameSilaba(++i);
    buscadaHasta_ = i;
    if (visible) {
      SilabaVisibleSiguiente = static_cast<int>(i);
      TiempoSiguiente = tiempo(*visible);
    }
    if (tiempo(*s) > objetivo) break;
    if (visible == s) TiempoInicio = TiempoSiguiente;
    SilabaPasada = s;
    LineaActual += PasosDeLinea(*s);
    ++SilabaSiguiente;
  }

  const std::int64_t hueco = TiempoSiguiente - TiempoInicio;
  if (hueco >= huecoMinimo && hueco + divisorExtra > 0) {
    // Before the first syllable, or after a tempo rise, the target can lie before the start of
    // the gap: the progress stays within the gap, never beyond the awaited syllable.
    const double parte = static_cast<double>(objetivo - TiempoInicio) / static_cast<double>(hueco + divisorExtra);
    Progreso = static_cast<int>(std::clamp(std::trunc(parte * 100.0), 0.0, 99.0));
    if (AyudaColores) cambiado = true;
  } else {
    Progreso = 100;
  }

  if (SilabaPasada) {
    if (MuestraSilabaActual) TextoSilabaActual = SilabaPasada->TextoVisible();
    cambiado = true;
    SilabaPasada = nullptr;
  }
}

void TLyricDisplay::MideLineas() {
  LineaMasLarga.clear();
  InicioLineas.clear();
  RachasVacias.clear();
  if (!PistaLetra) return;
  // The longest line is kept as where it starts and ends, and copied once at the end.
  const auto& silabas = PistaLetra->Silabas;
  std::size_t inicio = 0;
  std::size_t longitud = 0;
  std::size_t mayor = 0;
  std::size_t inicioMayor = 0;
  std::size_t finMayor = 0;
  int linea = 0;
  const auto cierraLinea = [&](std::size_t fin) {
    if (longitud > mayor) {
      mayor = longitud;
      inicioMayor = inicio;
      finMayor = fin;
    }
  };
  for (std::size_t i = 0; i < silabas.size(); ++i) {
    if (const int pasos = PasosDeLinea(*silabas[i]); pasos > 0) {
      cierraLinea(i);
      inicio = i;
      longitud = 0;
      linea += pasos;
      InicioLineas.push_back({linea, static_cast<int>(i)});
    }
    const std::string_view texto = silabas[i]->TextoVisible();
    longitud += Caracteres(texto);
    if (texto.empty() && PasosDeLinea(*silabas[i]) == 0) {
      const int n = static_cast<int>(i);
      if (!RachasVacias.empty() && RachasVacias.back().hasta == n) ++RachasVacias.back().hasta;
      else RachasVacias.push_back({n, n + 1});
    }
  }
  cierraLinea(silabas.size());
  for (std::size_t i = inicioMayor; i < finMayor; ++i) LineaMasLarga += silabas[i]->TextoVisible();
}

TLyricDisplay::InicioLinea TLyricDisplay::PrimeraDesde(int linea) const {
  const int total = PistaLetra ? static_cast<int>(PistaLetra->Silabas.size()) : 0;
  // Syllables before the first step are on line 0.
  if (linea <= 0 && (InicioLineas.empty() || InicioLineas.front().silaba > 0)) return {0, 0};
  const auto e = std::lower_bound(InicioLineas.begin(), InicioLineas.end(), linea,
                                  [](const InicioLinea& a, int l) { return a.linea < l; });
  return e != InicioLineas.end() ? *e : InicioLinea{linea, total};
}

int TLyricDisplay::SiguienteLinea(int silaba) const {
  const auto e = std::upper_bound(InicioLineas.begin(), InicioLineas.end(), silaba,
                                  [](int s, const InicioLinea& a) { return s < a.silaba; });
  return e != InicioLineas.end() ? e->silaba : (PistaLetra ? static_cast<int>(PistaLetra->Silabas.size()) : 0);
}

int TLyricDisplay::FinDeRacha(int silaba) const {
  const auto e = std::upper_bound(RachasVacias.begin(), RachasVacias.end(), silaba,
                                  [](int s, const Racha& r) { return s < r.desde; });
  if (e != RachasVacias.begin() && silaba < std::prev(e)->hasta) return std::prev(e)->hasta;
  return silaba + 1;
}

void TLyricDisplay::ParteLineas() {
  if (!PistaLetra) return;
  auto& silabas = PistaLetra->Silabas;
  std::size_t longitud = 0;
  for (std::size_t i = 0; i < silabas.size(); ++i) {
    longitud += Caracteres(silabas[i]->TextoVisible());
    if (longitud <= kLongitudLinea) continue;
    longitud = 0;
    // The line breaks at the next blank: the tail of a word before it joins the previous
    // syllable. A word that starts in that syllable stays whole on the new line, so that it is
    // lit at its own time, not with what was sung before.
    std::size_t j = i + 1;
    while (j < silabas.size() && silabas[j]->TextoVisible().find(' ') == std::string_view::npos) ++j;
    // No blank up to the end: no later line can break either.
    if (j == silabas.size()) return;
    if (EmpiezaPalabra(silabas, j)) {
      if (silabas[j]->SaltosLinea + silabas[j]->SaltosPagina == 0) ++silabas[j]->SaltosLinea;
      i = j - 1;  // syllable j opens the new line and counts on it
      continue;
    }
    ++silabas[j]->SaltosLinea;
    const std::string_view texto = silabas[j]->TextoVisible();
    const std::size_t blanco = texto.find(' ');
    const std::string resto(texto.substr(blanco));
    std::string unido(silabas[j - 1]->TextoVisible());
    unido += texto.substr(0, blanco);
    silabas[j - 1]->CambiaTexto(unido);
    silabas[j]->CambiaTexto(resto);
    i = j;
  }
}
