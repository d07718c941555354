#pragma once
// What the tools that make the data files coming with the program share: read a readable
// table, build the root record from it, and write it with the program's own stream writer.
//
//   <tool> <table.tsv> <data file>

#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "FlujoComponentes.h"
#include "SistemaArchivos.h"

// Answers the exit code: 0 when written, 1 when the table cannot be read or is wrong (the
// reason on standard error), 2 for a wrong command line. The old data file stays on failure.
template <class LeeTabla>
int GeneraArchivoDatos(int argc, char** argv, std::string_view herramienta, LeeTabla leeTabla) {
  if (argc != 3) {
    std::cerr << "usage: " << herramienta << " <table.tsv> <data file>\n";
    return 2;
  }
  try {
    std::string motivo;
    const auto tabla = plataforma::LeeArchivoCompleto(argv[1], &motivo);
    if (!tabla) {
      std::cerr << herramienta << ": " << motivo << '\n';
      return 1;
    }
    const auto raiz =
        leeTabla(std::string_view(reinterpret_cast<const char*>(tabla->data()), tabla->size()));
    plataforma::EscribeArchivoSeguro(argv[2], FlujoDeObjeto(raiz));
  } catch (const std::exception& e) {
    std::cerr << herramienta << ": " << argv[1] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
