// Turns the readable source of the first configuration (datos/config.tsv) into "config.dat"
// with the program's own stream writer.
//
//   generaconfig <config.tsv> <config.dat>

#include <exception>
#include <iostream>
#include <string>

#include "FlujoComponentes.h"
#include "SistemaArchivos.h"
#include "TablaConfig.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: generaconfig <config.tsv> <config.dat>\n";
    return 2;
  }
  try {
    std::string motivo;
    const auto tabla = plataforma::LeeArchivoCompleto(argv[1], &motivo);
    if (!tabla) {
      std::cerr << "generaconfig: " << motivo << '\n';
      return 1;
    }
    const TGestorConfig gestor =
        LeeTablaConfig(std::string_view(reinterpret_cast<const char*>(tabla->data()), tabla->size()));
    plataforma::EscribeArchivoSeguro(argv[2], FlujoDeObjeto(gestor));
  } catch (const std::exception& e) {
    std::cerr << "generaconfig: " << argv[1] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
