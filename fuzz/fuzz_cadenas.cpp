// The string helpers on any text: hex to stream, and a tag's value, the key being the text
// before the first NUL and the text what follows it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Cadenas.h"
#include "FlujoMemoria.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  const std::string_view texto(reinterpret_cast<const char*>(datos), tamano);
  if (auto flujo = HexAFlujo(texto); flujo && flujo->Tamano() != tamano / 2) __builtin_trap();
  const auto corte = texto.find('\0');
  if (corte != std::string_view::npos) {
    std::string salida;
    DameValorEtiqueta(texto.substr(corte + 1), texto.substr(0, corte), salida);
  }
  return 0;
}
