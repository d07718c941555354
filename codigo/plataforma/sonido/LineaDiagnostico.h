#pragma once
// One line of a sound back-end's diagnostics: what kind of fact it is, which the window words in
// the user's language, and the technical values as the back-end found them (versions, driver and
// port names, paths, numbers, system error texts), which stay as they are in every language.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Redaccion.h"

namespace plataforma {

struct LineaDiagnostico {
  enum class Etiqueta : std::uint8_t {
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
    SinRespuesta,          // seconds: the sound server did not answer within them
    // A new kind goes here, with its row in kRedaccionesDiagnostico.
    NumeroDeTipos
  };
  Etiqueta etiqueta = Etiqueta::Valor;
  std::vector<std::string> valores;
};

// Every kind of line, in the order of its enum: its text code and its English wording, which the
// developer tools print; the program's window takes the wording from its language table.
inline constexpr Redaccion<LineaDiagnostico::Etiqueta> kRedaccionesDiagnostico[] = {
    {LineaDiagnostico::Etiqueta::Valor, nullptr, "%s"},
    {LineaDiagnostico::Etiqueta::ControladorAudio, "VD1", "audio driver: %s, %s frames per buffer"},
    {LineaDiagnostico::Etiqueta::ControladorAudioReposo, "VD2",
     "audio driver: %s, %s frames per buffer, paused while nothing plays"},
    {LineaDiagnostico::Etiqueta::ControladorAudioCerrado, "VD3",
     "audio driver: %s (the device opened, and is not kept open)"},
    {LineaDiagnostico::Etiqueta::ControladorAudioCerradoEnReposo, "VDG",
     "audio driver: %s, closed while nothing plays"},
    {LineaDiagnostico::Etiqueta::SinDispositivoAudio, "VD4", "no audio device open"},
    {LineaDiagnostico::Etiqueta::Error, "VD5", "error: %s"},
    {LineaDiagnostico::Etiqueta::SoundFont, "VD6", "SoundFont: %s"},
    {LineaDiagnostico::Etiqueta::SinSoundFont, "VD7", "SoundFont: none found"},
    {LineaDiagnostico::Etiqueta::SintetizadorEnMarcha, "VD8", "synthesizer running at %s Hz"},
    {LineaDiagnostico::Etiqueta::AlsaSinBuscar, "VD9", "ALSA sequencer: not looked for yet"},
    {LineaDiagnostico::Etiqueta::AlsaSinSecuenciador, "VDA", "no ALSA sequencer on this machine"},
    {LineaDiagnostico::Etiqueta::AlsaNoSeAbre, "VDB", "the ALSA sequencer could not be opened"},
    {LineaDiagnostico::Etiqueta::AlsaAbierto, "VDC", "ALSA sequencer open"},
    {LineaDiagnostico::Etiqueta::AlsaPuertos, "VDD", "ALSA sequencer: %s writable ports"},
    {LineaDiagnostico::Etiqueta::AlsaSinConexion, "VDE", "the ALSA port could not be connected"},
    {LineaDiagnostico::Etiqueta::PuertoExterno, "VDF", "%s (external)"},
    {LineaDiagnostico::Etiqueta::SalidaAudioNoAbre, "VS1",
     "The sound output could not be opened, so the MIDI synthesizer cannot be heard (SDL: %s)."},
    {LineaDiagnostico::Etiqueta::ComprobarSalidaAudio, "VS2",
     "Check that the desktop's sound server (PipeWire or PulseAudio) is running, that no other program "
     "holds the sound device, and that SDL_AUDIODRIVER, if it is set, names an available driver "
     "(pipewire, pulseaudio, alsa)."},
    {LineaDiagnostico::Etiqueta::SinRespuesta, "WS2", "the sound server did not answer within %s seconds"},
};
static_assert(Completa(kRedaccionesDiagnostico));

// Values beyond the wording's "%s" are dropped.
inline std::string EnIngles(const LineaDiagnostico& linea) {
  return EnIngles(kRedaccionesDiagnostico, linea.etiqueta, linea.valores);
}

}  // namespace plataforma
