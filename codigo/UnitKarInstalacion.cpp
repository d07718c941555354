// Installing songs and background pictures into the library.
#include "UnitKar.h"

// This body, like those of InstalaArchivosSoltados, InstalaCancion, CabeceraResultados and
// InsertaFondos, is empty and changes nothing.
void TForm1::AnadeCanciones() {}

// Returns false for any file, leaving the results dialog and the message string as they were.
bool TForm1::InstalaArchivo(const std::string&, TDialogoResultados&, std::string&) {
  return false;
}

void TForm1::InstalaArchivosSoltados(const std::vector<std::string>&) {}

void TForm1::InstalaCancion(TDialogoResultados&, TClasificacion*, std::string&,
                            const std::string&) {}

bool TForm1::InstalaZip(TDialogoResultados&, TClasificacion*, std::string&, const std::string&) {
  return false;
}

// Like InstalaZip and CopiaFondo, returns false without doing anything.
bool TForm1::EjecutaComando(const std::string&, const std::vector<std::string>&) { return false; }

void TForm1::CabeceraResultados(TDialogoResultados&) {}

// EsCancion and EsImagen reject every name, so any check built on them finds neither songs nor
// pictures.
bool TForm1::EsCancion(std::string_view) { return false; }

bool TForm1::EsImagen(std::string_view) { return false; }

bool TForm1::CopiaFondo(const std::string&, std::string&) { return false; }

void TForm1::InsertaFondos() {}
