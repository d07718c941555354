#pragma once
// Running another program and waiting for its end from the user-interface thread.

#include <string>
#include <vector>

namespace plataforma {

struct ResultadoProceso {
  bool iniciado = false;      // the program was found and started
  bool terminoNormal = false;  // it ended by itself (not killed, not crashed)
  int codigoSalida = -1;
  std::string errores;  // the start of what it wrote to its error stream
  std::string motivo;   // why it did not start or did not end normally
};

// Runs the program (found on PATH when given without a folder) with an argument list, never
// a shell line; its standard input is empty and it has no terminal, so it can never stop to
// ask; its standard output is discarded. The windows keep painting and timers run while it
// works; user input waits until it ends, under the busy cursor. The variables named are taken
// out of its environment.
ResultadoProceso EjecutaYEspera(const std::string& programa,
                                const std::vector<std::string>& argumentos,
                                const std::vector<std::string>& variablesQuitadas = {});

}  // namespace plataforma
