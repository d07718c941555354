/*
 * Gives each kind of diagnostic line an English template with "%s" holes, and fills a template
 * with a line's values. PlantillaInglesa picks the wording by label. Redacta fills whatever
 * template it is given, so a caller may pass another language's wording, and leaves the filling of
 * the holes to RellenaHuecos.
 */
#include "LineaDiagnostico.h"

#include "Texto.h"

namespace plataforma {

std::string_view PlantillaInglesa(LineaDiagnostico::Etiqueta etiqueta) {
  using E = LineaDiagnostico::Etiqueta;
  switch (etiqueta) {
    case E::Valor: return "%s";
    // Two holes: the driver name first, then the frames per buffer, already turned into text.
    case E::ControladorAudio: return "audio driver: %s, %s frames per buffer";
    case E::ControladorAudioReposo: return "audio driver: %s, %s frames per buffer, paused while nothing plays";
    case E::ControladorAudioCerrado: return "audio driver: %s (the device opened, and is not kept open)";
    case E::ControladorAudioCerradoEnReposo: return "audio driver: %s, closed while nothing plays";
    case E::SinDispositivoAudio: return "no audio device open";
    case E::Error: return "error: %s";
    case E::SoundFont: return "SoundFont: %s";
    case E::SinSoundFont: return "SoundFont: none found";
    case E::SintetizadorEnMarcha: return "synthesizer running at %s Hz";
    case E::AlsaSinBuscar: return "ALSA sequencer: not looked for yet";
    case E::AlsaSinSecuenciador: return "no ALSA sequencer on this machine";
    case E::AlsaNoSeAbre: return "the ALSA sequencer could not be opened";
    case E::AlsaAbierto: return "ALSA sequencer open";
    case E::AlsaPuertos: return "ALSA sequencer: %s writable ports";
    case E::AlsaSinConexion: return "the ALSA port could not be connected";
    case E::PuertoExterno: return "%s (external)";
    case E::SalidaAudioNoAbre:
      return "The sound output could not be opened, so the MIDI synthesizer cannot be heard (SDL: %s).";
    case E::ComprobarSalidaAudio:
      return "Check that the desktop's sound server (PipeWire or PulseAudio) is running, that no other program "
             "holds the sound device, and that SDL_AUDIODRIVER, if it is set, names an available driver "
             "(pipewire, pulseaudio, alsa).";
  }
  // A kind with no case in the switch, SinRespuesta among them, ends here and gets the bare "%s"
  // template.
  return "%s";
}

std::string Redacta(const LineaDiagnostico& linea, std::string_view plantilla) {
  return RellenaHuecos(plantilla, linea.valores);
}

}  // namespace plataforma
