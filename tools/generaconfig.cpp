// Turns the readable source of the first configuration (datos/config.tsv) into "config.dat"
// with the program's own stream writer.
//
//   generaconfig <config.tsv> <config.dat>

#include "GeneradorDatos.h"
#include "TablaConfig.h"

int main(int argc, char** argv) {
  return GeneraArchivoDatos(argc, argv, "generaconfig", LeeTablaConfig);
}
