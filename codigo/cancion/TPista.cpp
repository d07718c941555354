/*
 * Stores a track's events in growing blocks and files each one as a syllable or as another meta
 * event as it arrives. Syllables are prepared in arrival order, and each one takes the breaks that
 * ended the one before. Finaliza prepares the rest, may normalize their spacing and marks the
 * track done, after which preparation stops. Name and "@" tag lookups search only the non-syllable
 * events.
 */
#include "TPista.h"

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "Texto.h"

namespace {

constexpr int kTexto = 0x01;
constexpr int kNombre = 0x03;
constexpr int kLetra = 0x05;

bool EmpiezaConBlanco(std::string_view t) { return !t.empty() && t.front() == ' '; }
bool TerminaConBlanco(std::string_view t) { return !t.empty() && t.back() == ' '; }

}  // namespace

TPista::TPista(int numero, int division) : Numero(numero), Division(division) {}

void TPista::AnadeEvento(std::unique_ptr<TEvento> evento) {
  // The event's contents move into a store slot, and the emptied object the caller passed is freed
  // on return.
  Archiva(PunteroEvento(::new (almacen_.Reserva()) TEvento(std::move(*evento))));
}

TEvento& TPista::CreaEvento(int tipo, std::int64_t tiempo, std::string_view datos, int longitud,
                            plataforma::CodigoPagina pagina) {
  // Built in place in the store; if the constructor throws, the room is simply left unused.
  auto* e = ::new (almacen_.Reserva()) TEvento(tipo, tiempo, datos, longitud, pagina);
  Archiva(PunteroEvento(e));
  return *e;
}

void TPista::Archiva(PunteroEvento evento) {
  const auto sinEtiqueta = [&] {
    const auto v = evento->TextoVisible();
    return v.empty() || v.front() != '@';
  };
  // Lyric events are always syllables; text events are syllables unless their shown text starts
  // with '@' ("@TTitle" is a tag).
  const bool silaba = evento->Tipo == kLetra || (evento->Tipo == kTexto && sinEtiqueta());
  (silaba ? Silabas : Eventos).push_back(std::move(evento));
}

void* TPista::Almacen::Reserva() {
  // A new block starts when the last one is full, and old blocks stay in place so built events
  // keep their address: 8 slots, then 16, 32, up to 4096.
  if (usados_ == capacidad_) {
    // Most tracks hold a handful of events, the words track thousands.
    capacidad_ = capacidad_ == 0 ? 8 : std::min<std::size_t>(capacidad_ * 2, 4096);
    bloques_.push_back(std::make_unique_for_overwrite<std::byte[]>(capacidad_ * sizeof(TEvento)));
    usados_ = 0;
  }
  return bloques_.back().get() + sizeof(TEvento) * usados_++;
}

void TPista::ReservaEventos(std::size_t eventos) {
  almacen_.Prepara(eventos);
  Silabas.reserve(Silabas.size() + eventos);
}

void TPista::Almacen::Prepara(std::size_t n) {
  // Otherwise a block of exactly n starts and the rest of the old block goes unused; after
  // Prepara(100) fills, the next block holds 200.
  if (n <= capacidad_ - usados_) return;
  bloques_.push_back(std::make_unique_for_overwrite<std::byte[]>(n * sizeof(TEvento)));
  capacidad_ = n;
  usados_ = 0;
}

void TPista::PreparaSilaba() {
  // Some files end a line after its last syllable ("are./"): those breaks are moved before
  // the next syllable, so the syllable keeps its text.
  TEvento& s = *Silabas[preparadas_++];
  s.SaltosLinea += lineasArrastradas_;
  s.SaltosPagina += paginasArrastradas_;
  // Uses whether the previous syllable ended in a CR, and records this one's before its trailing
  // markers are cut.
  const bool trasRetorno = std::exchange(trasRetorno_, s.TerminaEnRetorno());
  // Sets the carried counts rather than adding to them: "are./" keeps "are." and gives the next
  // syllable one line break.
  s.SeparaSaltosFinales(lineasArrastradas_, paginasArrastradas_);
  s.CuentaSaltos(trasRetorno);
  const auto v = s.TextoVisible();
  hayEspaciada_ = hayEspaciada_ || EmpiezaConBlanco(v) || TerminaConBlanco(v);
}

void TPista::PreparaSilabas() {
  if (Finalizada) return;
  while (preparadas_ < Silabas.size()) PreparaSilaba();
}

void TPista::Finaliza() {
  if (Finalizada) return;
  PreparaSilabas();
  NormalizaSilabas(hayEspaciada_);
  Finalizada = true;
}

void TPista::NormalizaSilabas(bool yaEspaciada) {
  if (Silabas.size() < 11 || yaEspaciada) return;
  for (auto& s : Silabas) {
    const auto v = s->TextoVisible();
    // A final '-' joins the next syllable, so it is dropped; any other syllable gets a blank, so
    // "Hel-" and "lo" read "Hello ".
    if (!v.empty() && v.back() == '-') {
      s->AcortaTexto(s->InicioVisible() + v.size() - 1);
    } else {
      s->DejaVisibleConBlanco();
    }
  }
}

TEvento* TPista::DameSilaba(std::size_t i) { return i < Silabas.size() ? Silabas[i].get() : nullptr; }

const TEvento* TPista::DameSilaba(std::size_t i) const {
  return i < Silabas.size() ? Silabas[i].get() : nullptr;
}

std::optional<std::string> TPista::DameNombre() const {
  for (const auto& e : Eventos) {
    if (e->Tipo == kNombre) return std::string(e->TextoVisible());
  }
  return std::nullopt;
}

void TPista::CambiaNombre(std::string_view nombre) {
  std::erase_if(Eventos, [](const auto& e) { return e->Tipo == kNombre; });
  AnadeNombre(nombre);
}

void TPista::AnadeNombre(std::string_view nombre) {
  if (std::any_of(Eventos.begin(), Eventos.end(), [](const auto& e) { return e->Tipo == kNombre; })) return;
  AnadeEvento(std::make_unique<TEvento>(kNombre, 0, nombre, static_cast<int>(nombre.size())));
}

TEvento* TPista::DameEtiqueta(char letra, int n) {
  return const_cast<TEvento*>(std::as_const(*this).DameEtiqueta(letra, n));
}

const TEvento* TPista::DameEtiqueta(char letra, int n) const {
  for (const auto& e : Eventos) {
    if (e->Tipo != kTexto) continue;
    const auto v = e->TextoVisible();
    // n counts down only on matching tags, so n = 1 gives the second "@" tag of that letter.
    if (v.size() >= 2 && v[0] == '@' && v[1] == letra && n-- == 0) return e.get();
  }
  return nullptr;
}

bool TPista::EsPistaLetra() const {
  static constexpr std::array<std::string_view, 5> kNombres = {"words", "letra", "melody", "paroles", "lyrics"};
  const auto nombre = DameNombre();
  if (!nombre) return false;
  // Only the right end is trimmed, so a leading blank keeps the name from matching.
  const std::string n = plataforma::MinusculasTexto(plataforma::RecortaDerecha(*nombre));
  return std::find(kNombres.begin(), kNombres.end(), n) != kNombres.end();
}
