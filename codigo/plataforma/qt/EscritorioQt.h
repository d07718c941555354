#pragma once
// The desktop's services through QDesktopServices (xdg-open) and, for the mixer, pavucontrol
// started on its own.

#include <functional>
#include <string>

#include <QUrl>

#include "Escritorio.h"

namespace plataforma {

class EscritorioQt : public Escritorio {
 public:
  using AbreUrl = std::function<bool(const QUrl&)>;

  // The opener and the mixer program can be replaced (tests); by default
  // QDesktopServices::openUrl and "pavucontrol" found on PATH.
  explicit EscritorioQt(AbreUrl abre = {}, std::string mezclador = "pavucontrol");

  ResultadoEscritorio AbreDocumento(const std::filesystem::path& archivo) override;
  ResultadoEscritorio AbreCarpeta(const std::filesystem::path& carpeta) override;
  ResultadoEscritorio AbreEnlace(const std::string& direccion) override;
  ResultadoEscritorio AbreMezclador(bool grabacion) override;

  // pavucontrol's tabs: 3 the output devices, 4 the input devices.
  static QStringList ArgumentosMezclador(bool grabacion);

 private:
  ResultadoEscritorio Abre(const QUrl& url, const std::string& que);

  AbreUrl abre_;
  std::string mezclador_;
};

}  // namespace plataforma
