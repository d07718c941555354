// Turns the readable table of interface texts (datos/idiomas.tsv) into "idiomas.dat", the
// language file that comes with the program.
//
//   generaidiomas <idiomas.tsv> <idiomas.dat>

#include "GeneradorDatos.h"
#include "TablaIdiomas.h"

int main(int argc, char** argv) {
  return GeneraArchivoDatos(argc, argv, "generaidiomas", LeeTablaIdiomas);
}
