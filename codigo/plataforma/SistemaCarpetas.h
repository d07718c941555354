#pragma once
// The folders the program rests on: the folder of its own executable (the application
// folder) and the user's documents folder, under which the user data folder lies. Behind an
// interface so that the data folder rule can be tested with made-up folders. Used once at
// start-up from the user-interface thread.

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "SistemaEntorno.h"

namespace plataforma {

class CarpetasSistema {
 public:
  virtual ~CarpetasSistema() = default;
  // The folder that holds the running executable.
  virtual std::filesystem::path CarpetaEjecutable() const = 0;
  // The user's documents folder; none when it cannot be told.
  virtual std::optional<std::filesystem::path> CarpetaDocumentos() const = 0;
  // Makes the folder the current directory; a failure is not reported.
  virtual void PonDirectorioActual(const std::filesystem::path& carpeta) = 0;
};

// Linux: the executable from /proc/self/exe, the documents folder by the XDG rule.
class CarpetasLinux : public CarpetasSistema {
 public:
  explicit CarpetasLinux(std::unique_ptr<EntornoSistema> entorno = std::make_unique<EntornoProceso>());
  std::filesystem::path CarpetaEjecutable() const override;
  std::optional<std::filesystem::path> CarpetaDocumentos() const override;
  void PonDirectorioActual(const std::filesystem::path& carpeta) override;

 private:
  std::unique_ptr<EntornoSistema> entorno_;
};

// XDG_DOCUMENTS_DIR of a user-dirs.dirs text ("$HOME/..." or an absolute path); none when the
// text does not set it in one of those forms.
std::optional<std::filesystem::path> DocumentosDeUserDirs(std::string_view contenido,
                                                          const std::filesystem::path& home);

// XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config/user-dirs.dirs), else
// $HOME/Documents; none without a home folder.
std::optional<std::filesystem::path> CarpetaDocumentosXdg(const EntornoSistema& entorno);

}  // namespace plataforma
