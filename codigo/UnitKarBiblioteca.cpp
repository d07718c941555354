// Library actions, going to a song, help and folders.
#include "UnitKar.h"

// These TForm1 actions have empty bodies: each returns at once and ignores its arguments, leaving
// the library, the selection and the window unchanged.
void TForm1::EliminaCancion() {}

void TForm1::AnadeFavoritos() {}

void TForm1::EliminaFavoritos() {}

void TForm1::CambiaTitulo() {}

void TForm1::LetraCancion() {}

void TForm1::ListadoCanciones() {}

void TForm1::RegeneraRepositorio() {}

void TForm1::Buscar() {}

void TForm1::SeleccionaIdioma() {}

void TForm1::SeleccionaCancion(const std::string&, int) {}

void TForm1::SeleccionaNumero(int) {}

// The key is taken by reference but left as it came, so the keystroke passes on unchanged.
void TForm1::editUIDCancionKeyPress(char&, int) {}

void TForm1::MuestraAyuda() {}

void TForm1::LocalizaCanciones() {}

void TForm1::AbreCarpetaVoces() {}

void TForm1::AbreCarpetaFondos() {}

void TForm1::AbreMisCanciones() {}
