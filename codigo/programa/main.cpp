#include "Programa.h"

int main(int argc, char** argv) { return EjecutaVocalindorex(argc, argv); }
