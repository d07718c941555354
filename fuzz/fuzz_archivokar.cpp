// The song model on any bytes, then every query the library and the player make of it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FirmaMidi.h"
#include "TArchivoKar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  TArchivoKar kar("fuzz.kar");
  kar.CargaDesdeMemoria(std::span<const std::uint8_t>(datos, tamano));
  (void)FirmaDe(kar);
  (void)kar.DamePistaLetra();
  std::string titulo, artista, linea1, linea2, letra;
  kar.DameTitulo(titulo);
  kar.DameInformacion(artista, linea1, linea2);
  kar.DameLetra(letra, "\n");
  int suma = 0, mascara = 0;
  kar.DameFirmaCanales(suma, mascara);
  return 0;
}
