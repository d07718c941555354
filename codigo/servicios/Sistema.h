#pragma once
// The two folders every path rests on, fixed once at start-up: the application folder (the
// program, "idiomas.dat", the pages and pictures) and the user data folder ("config.dat",
// the song library, recordings, voice tracks and background pictures). Folders end in "/".
// The program never creates the data folder; installing does.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "SistemaCarpetas.h"

class TSistema {
 public:
  // The text of a language code in the current language (TGestorIdiomas::DameTexto).
  using FuenteTextos = std::function<std::string(std::string_view codigo)>;

  explicit TSistema(std::unique_ptr<plataforma::CarpetasSistema> carpetas =
                        std::make_unique<plataforma::CarpetasLinux>(),
                    int versionWindows = DameVersionWindowsActual());

  // Sets the flag, the application folder, the current directory and the data folder.
  bool Inicializa();
  // The application folder when it holds "repositorio.dat" (and this is no Windows 6.0
  // workstation); else the documents folder followed by "Vocalindorex/"; else the
  // application folder.
  void CalculaCarpetaDatos();

  bool EsVista() const noexcept { return esVista_; }
  const std::string& DameCarpetaAplicacion() const noexcept { return carpetaAplicacion_; }
  const std::string& DameCarpetaDatos() const noexcept { return carpetaDatos_; }

  std::string DameArchivoIdiomas() const { return carpetaAplicacion_ + "idiomas.dat"; }
  std::string DameArchivoConfig() const { return carpetaDatos_ + "config.dat"; }
  // The first "config.dat" as installing lays it out (<prefix>/share/vocalindorex/semilla
  // beside <prefix>/lib/vocalindorex), or as the build tree holds it (datos/ beside the
  // program's folder); empty when neither exists.
  std::string DameArchivoConfigSemilla() const;
  std::string DameCarpetaFondos() const { return carpetaDatos_ + "Fondos/"; }
  // Data folder + text "054" + "/": follows the current language.
  std::string DameCarpetaMisCanciones() const;
  // Recordings folder + text "V35" + "/".
  std::string DameCarpetaVoces() const;

  // Where the two folder names come from; until set they read "Sin definir".
  void PonFuenteTextos(FuenteTextos textos) { textos_ = std::move(textos); }

 private:
  static int DameVersionWindowsActual();
  // A language text as one folder name; one that could lead elsewhere reads "Sin definir".
  std::string NombreCarpeta(std::string_view codigo) const;

  std::unique_ptr<plataforma::CarpetasSistema> carpetas_;
  int versionWindows_;
  bool esVista_ = false;
  std::string carpetaAplicacion_;
  std::string carpetaDatos_;
  FuenteTextos textos_;
};
