#pragma once
// Running another program and waiting for its end from the user-interface thread.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

struct ResultadoProceso {
  bool iniciado = false;      // the program was found and started
  bool terminoNormal = false;  // it ended by itself (not killed, not crashed)
  bool detenido = false;       // it was stopped because its caller asked for it
  int codigoSalida = -1;
  // The class library's words for why it did not start or ended abnormally; empty when it
  // was stopped.
  std::string errorSistema;
};

// What a program run may do, and when it must end.
struct LimitesProceso {
  // No file it writes grows beyond this many bytes (0: no limit); a write past it fails.
  std::uintmax_t tamanoMaximoArchivo = 0;
  // Asked while it runs; true stops (kills) it.
  std::function<bool()> detener;
  // Given each line of its error stream as it comes, without its end; a line longer than
  // kLineaErrorMaxima is given only that far, with `entera` false, and the rest of it dropped.
  std::function<void(std::string_view linea, bool entera)> lineaError = nullptr;
};

inline constexpr std::size_t kLineaErrorMaxima = 64 * 1024;

// Runs the program (found on PATH when given without a folder) with an argument list, never
// a shell line; its standard input is empty and it has no terminal, so it can never stop to
// ask; its standard output is discarded. The windows keep painting and timers run while it
// works; user input is dropped until it ends, under the busy cursor, but a window can still be
// closed. The variables named are taken out of its environment. It is killed when this program
// ends, however it ends.
ResultadoProceso EjecutaYEspera(const std::string& programa,
                                const std::vector<std::string>& argumentos,
                                const std::vector<std::string>& variablesQuitadas = {},
                                const LimitesProceso& limites = {});

}  // namespace plataforma
