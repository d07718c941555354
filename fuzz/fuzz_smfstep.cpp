// The shared walking rule over any bytes: header, every chunk, every event of every track.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "smfstep.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  const midiio::bytes archivo(datos, tamano);
  const auto cabecera = midiio::readsmfheader(archivo);
  if (!cabecera) return 0;
  std::size_t pos = cabecera->firstchunk;
  while (const auto chunk = midiio::chunkat(archivo, pos)) {
    if (chunk->end > archivo.size()) __builtin_trap();
    if (chunk->track) {
      midiio::trackwalker walker(archivo, *chunk);
      std::size_t antes = chunk->data;
      std::vector<std::size_t> datos;
      while (const auto paso = walker.next()) {
        datos.push_back(paso->data);
        if (paso->kind == midiio::stepkind::broken) continue;
        // Every framed event lies inside its chunk, and the walk moves forward.
        if (paso->data + paso->length > chunk->end || walker.position() <= antes) __builtin_trap();
        antes = walker.position();
      }
      // Channel messages taken in runs are the same events, and end at the same tick.
      midiio::trackwalker tramos(archivo, *chunk);
      std::size_t i = 0;
      const auto mismo = [&](std::size_t data) {
        if (i >= datos.size() || datos[i++] != data) __builtin_trap();
      };
      for (;;) {
        tramos.channels(1 + tamano % 7, [&](std::uint8_t, std::size_t data) { mismo(data); });
        const auto paso = tramos.next();
        if (!paso) break;
        mismo(paso->data);
      }
      if (i != datos.size() || tramos.tick() != walker.tick()) __builtin_trap();
    }
    if (chunk->end <= pos) break;
    pos = chunk->end;
  }
  return 0;
}
