#pragma once
// One line of a sound back-end's diagnostics: what kind of fact it is, which the window words in
// the user's language, and the technical values as the back-end found them (versions, driver and
// port names, paths, numbers, system error texts), which stay as they are in every language.

#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

struct LineaDiagnostico {
  enum class Etiqueta {
    Valor,                    // the value alone: a library and its version, a port
    ControladorAudio,         // driver, frames per buffer
    ControladorAudioReposo,   // driver, frames per buffer; paused while nothing plays
    ControladorAudioCerrado,  // driver
    ControladorAudioCerradoEnReposo,  // driver
    SinDispositivoAudio,
    Error,      // the reason as the library gave it
    SoundFont,  // path
    SinSoundFont,
    SintetizadorEnMarcha,  // mixing rate in Hz
    AlsaSinBuscar,
    AlsaSinSecuenciador,
    AlsaNoSeAbre,
    AlsaAbierto,
    AlsaPuertos,  // number of writable ports
    AlsaSinConexion,
    PuertoExterno,  // the port's line
    SalidaAudioNoAbre,     // the library's reason: so the synthesizer cannot be heard
    ComprobarSalidaAudio,  // what to check when the output does not open
  };
  Etiqueta etiqueta = Etiqueta::Valor;
  std::vector<std::string> valores;
};

inline constexpr LineaDiagnostico::Etiqueta kEtiquetasDiagnostico[] = {
    LineaDiagnostico::Etiqueta::Valor,
    LineaDiagnostico::Etiqueta::ControladorAudio,
    LineaDiagnostico::Etiqueta::ControladorAudioReposo,
    LineaDiagnostico::Etiqueta::ControladorAudioCerrado,
    LineaDiagnostico::Etiqueta::ControladorAudioCerradoEnReposo,
    LineaDiagnostico::Etiqueta::SinDispositivoAudio,
    LineaDiagnostico::Etiqueta::Error,
    LineaDiagnostico::Etiqueta::SoundFont,
    LineaDiagnostico::Etiqueta::SinSoundFont,
    LineaDiagnostico::Etiqueta::SintetizadorEnMarcha,
    LineaDiagnostico::Etiqueta::AlsaSinBuscar,
    LineaDiagnostico::Etiqueta::AlsaSinSecuenciador,
    LineaDiagnostico::Etiqueta::AlsaNoSeAbre,
    LineaDiagnostico::Etiqueta::AlsaAbierto,
    LineaDiagnostico::Etiqueta::AlsaPuertos,
    LineaDiagnostico::Etiqueta::AlsaSinConexion,
    LineaDiagnostico::Etiqueta::PuertoExterno,
    LineaDiagnostico::Etiqueta::SalidaAudioNoAbre,
    LineaDiagnostico::Etiqueta::ComprobarSalidaAudio,
};

// The English wording of a kind, each "%s" standing for the next value: what the developer
// tools print. The program's window takes the wording from its language table instead.
std::string_view PlantillaInglesa(LineaDiagnostico::Etiqueta etiqueta);
// Puts the values into the wording, in order; values beyond the wording's "%s" are dropped.
std::string Redacta(const LineaDiagnostico& linea, std::string_view plantilla);
inline std::string EnIngles(const LineaDiagnostico& linea) {
  return Redacta(linea, PlantillaInglesa(linea.etiqueta));
}

}  // namespace plataforma
