#include "IdiomaInicial.h"

#include <iterator>

#include "GestorConfig.h"
#include "GestorIdiomas.h"
#include "SistemaEntorno.h"

namespace {

// The primary Windows language identifier (the low ten bits) of each language, in the order
// of kCodigosIdioma: ES, EN, NL, FR, IT, DE, PT, HU.
constexpr std::uint32_t kPrimariosWindows[] = {0x0A, 0x09, 0x13, 0x0C, 0x10, 0x07, 0x16, 0x0E};
static_assert(std::size(kPrimariosWindows) == std::size(kCodigosIdioma));

}  // namespace

std::string_view CodigoDeIdiomaWindows(std::uint32_t idIdioma) {
  const std::uint32_t primario = idIdioma & 0x3FF;
  for (std::size_t i = 0; i < std::size(kPrimariosWindows); ++i)
    if (kPrimariosWindows[i] == primario) return kCodigosIdioma[i];
  return {};
}

std::string_view CodigoDeLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  const auto fin = locale.find_first_of("_.@");
  const std::string_view lengua = locale.substr(0, fin);
  if (lengua.size() != 2) return {};
  // A code is its language's ISO 639-1 code in capitals.
  std::string mayusculas;
  for (char c : lengua) mayusculas += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  for (const auto codigo : kCodigosIdioma)
    if (codigo == mayusculas) return codigo;
  return {};
}

void SeleccionaIdiomaInicial(TGestorIdiomas& gestor, TGestorConfig& config,
                             const FuentesIdiomaInicial& fuentes) {
  if (const TConfig* general = config.BuscaConfig("GEN", "KAR")) {
    const std::string& guardado = general->DameValor("IDI");
    if (!guardado.empty()) {
      gestor.PonIdiomaActual(guardado);
      return;
    }
  }
  const std::string_view delUsuario = CodigoDeLocale(plataforma::IdiomaDelEntorno(fuentes.entorno));
  if (!delUsuario.empty()) {
    gestor.PonIdiomaActual(std::string(delUsuario));
    return;
  }
  gestor.PonIdiomaActual("EN");
  gestor.PonIdiomaActual(fuentes.eligeIdioma(gestor));
}
