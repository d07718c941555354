#pragma once
// One voice track of an installed song: the name the user gave it and the audio file that
// plays beside the music. The song keeps its list inside its own tag text as hexadecimal text.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "FlujoComponentes.h"

class TRegistroVoz : public TObjetoPersistente {
 public:
  TRegistroVoz() = default;

  // Rebuilds Etiquetas from the values. A text that would not read back unchanged loses its
  // '<' and '>' (in the value and in the tag text), so the index stays readable.
  void ComponeEtiquetas();
  // Etiquetas := texto, then the values whose tags occur; a bad number throws.
  void InterpretaEtiquetas(std::string_view texto);

  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TRegistroVoz"; }

  std::string Etiquetas;
  std::int32_t Transposicion = 0;
  std::int32_t Velocidad = 100;
  std::int32_t CanalesSilenciados = 0;
  std::string Titulo;
  std::string ArchivoAudio;

  // The audio file as the file system names it; a relative one is left relative (to the
  // current folder, which is the application folder).
  std::filesystem::path RutaAudio() const;
  // A file chosen on this system is kept as the system names it.
  void PonRutaAudio(const std::filesystem::path& archivo) { ArchivoAudio = archivo.string(); }
};
