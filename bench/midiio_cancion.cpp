#include "midiio_cancion.h"

#include <map>
#include <string>

namespace banco {

prueba::Bytes cancion(std::size_t bytes) {
  prueba::PistaSmf tempo;
  prueba::PistaSmf letra;
  prueba::PistaSmf bajo;
  prueba::PistaSmf piano;
  const auto tam = [&] {
    return 14 + 4 * 12 + tempo.datos().size() + letra.datos().size() + bajo.datos().size() +
           piano.datos().size();
  };
  letra.nombre(0, "Words");
  for (std::uint32_t c = 0; tam() < bytes; ++c) {
    tempo.tempo(c == 0 ? 0 : 4 * 480, 400000 + (c % 13) * 10000);
    for (int b = 0; b < 4 && tam() < bytes; ++b) {
      letra.letra(b == 0 ? 0 : 480, "la");
      bajo.notaOn(b == 0 ? 0 : 240, 1, 40 + b).evento(240, {40 + b, 0});
      piano.notaOn(0, 0, 60 + b).evento(0, {64 + b, 90}).control(240, 0, 7, 100);
      piano.evento(240, {60 + b, 0});
    }
  }
  prueba::EscritorSmf e;
  e.cabecera(1, 4, 480);
  for (auto* p : {&tempo, &letra, &bajo, &piano}) e.pista(p->fin());
  return e.datos();
}

const std::filesystem::path& archivoCancion(std::size_t bytes) {
  static prueba::CarpetaTemporal carpeta;
  static std::map<std::size_t, std::filesystem::path> hechas;
  const auto nombre = "cancion" + std::to_string(bytes) + ".mid";
  auto [it, nueva] = hechas.try_emplace(bytes, carpeta / nombre);
  if (nueva) prueba::guardaBytes(it->second, cancion(bytes));
  return it->second;
}

}  // namespace banco
