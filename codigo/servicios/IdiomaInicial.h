#pragma once
// The interface language at start-up: the stored choice ("IDI" of "GEN"/"KAR"), else the
// user's language when it is one of the eight, else the language chooser.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TGestorIdiomas;
class TGestorConfig;
namespace plataforma {
class EntornoSistema;
}

// The code of a Windows language identifier (any sublanguage), or empty when the language is
// not one of the eight.
std::string_view CodigoDeIdiomaWindows(std::uint32_t idIdioma);

// The code of a POSIX locale name such as "de_CH.UTF-8", or empty ("C", "POSIX", others).
std::string_view CodigoDeLocale(std::string_view locale);

// Where the start-up choice takes the user's locale and the chooser from; tests give fakes.
struct FuentesIdiomaInicial {
  const plataforma::EntornoSistema& entorno;
  // Runs the chooser with the manager (whose current code is then "EN") and answers a code.
  std::function<std::string(TGestorIdiomas&)> eligeIdioma;
};

// Sets the manager's current code; writes nothing to the configuration.
void SeleccionaIdiomaInicial(TGestorIdiomas& gestor, TGestorConfig& config,
                             const FuentesIdiomaInicial& fuentes);
