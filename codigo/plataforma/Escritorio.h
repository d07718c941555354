#pragma once
// The desktop's services: a page, a mail link or a folder opened in the user's own programs,
// and the volume mixer. Called from the user-interface thread; nothing waits for the program
// started. The real implementation is EscritorioQt; tests give a fake.

#include <filesystem>
#include <string>

namespace plataforma {

// Why a request failed, so the windows can say it in the user's language.
enum class FalloEscritorio {
  Otro,               // only `motivo` tells
  SinPrograma,        // the desktop has no program for it
  NoExisteArchivo,
  NoExisteCarpeta,
  NoEsEnlace,         // not a web address or a mail link
  SinMezclador,       // the mixer program is not installed
  MezcladorNoArranca,
};

// Whether a request went through, and why not: `motivo` in English for standard error, the
// kind of failure and `objeto` (the file, folder, address or program) for the user's message.
struct ResultadoEscritorio {
  bool correcto = true;
  std::string motivo;
  FalloEscritorio fallo = FalloEscritorio::Otro;
  std::string objeto;
  explicit operator bool() const { return correcto; }
};

class Escritorio {
 public:
  virtual ~Escritorio() = default;

  // A local file (an HTML page, a manual) in the program the desktop gives its type.
  virtual ResultadoEscritorio AbreDocumento(const std::filesystem::path& archivo) = 0;
  // A folder in the desktop's file manager.
  virtual ResultadoEscritorio AbreCarpeta(const std::filesystem::path& carpeta) = 0;
  // A web address (http, https) or a mail link (mailto).
  virtual ResultadoEscritorio AbreEnlace(const std::string& direccion) = 0;
  // The volume mixer, on its recording or its playback devices.
  virtual ResultadoEscritorio AbreMezclador(bool grabacion) = 0;
};

}  // namespace plataforma
