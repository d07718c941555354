/*
 * Runs the program and returns what TerminaProceso makes of its result.
 */
#include "Programa.h"

int main(int argc, char** argv) { return TerminaProceso(EjecutaVocalindorex(argc, argv)); }
