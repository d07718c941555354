// The shared walking rule over any bytes: header, every chunk, every event of every track.
#include <cstddef>
#include <cstdint>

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
      while (const auto paso = walker.next()) {
        if (paso->kind == midiio::stepkind::broken) continue;
        // Every framed event lies inside its chunk, and the walk moves forward.
        if (paso->data + paso->length > chunk->end || walker.position() <= antes) __builtin_trap();
        antes = walker.position();
      }
    }
    if (chunk->end <= pos) break;
    pos = chunk->end;
  }
  return 0;
}
