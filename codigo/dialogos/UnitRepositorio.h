#pragma once
// The library dialog: how songs are shown (by file name or by the title inside the file) and
// the regeneration of the library from its folders, which alone applies a new title mode.
// Made once at start-up; after Ejecuta the controller asks Regenerado and refreshes its lists.

#include <QDialog>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QPushButton;
class TGestorIdiomas;
class TGrupoRadio;
class TRepositorio;
namespace plataforma {
class Dialogos;
}

class TfrmRepositorio final : public QDialog {
 public:
  TfrmRepositorio(const TGestorIdiomas& idiomas, TRepositorio& repositorio,
                  plataforma::Dialogos& dialogos, QWidget* padre = nullptr);

  void AplicaIdioma(const std::string& codigo);
  // Shows the dialog modally; true when it regenerated the library.
  bool Ejecuta();
  bool Regenerado() const noexcept { return regenerado_; }
  void MuestraOpcion();

  void btnRegenerarClick();

 private:
  const TGestorIdiomas& idiomas_;
  TRepositorio& repositorio_;
  plataforma::Dialogos& dialogos_;
  // Says how many songs and which the rebuild left out, every number being in use.
  void AvisaFueraPorNumeros();

  bool regenerado_ = false;

  TGrupoRadio* rgTituloCanciones;
  QPushButton* btnRegenerar;
  QPushButton* Button2;
};

// What a rebuild that left songs out, every number being in use, says: how many, and which
// (the first twenty, then how many more).
std::string TextoFueraPorNumeros(const TGestorIdiomas& idiomas, const std::vector<std::filesystem::path>& fuera);
// `cuenta` songs as a box lists them: the line of each of the first twenty, each after a line
// break, then a line with how many more.
std::string LineasListadas(const TGestorIdiomas& idiomas, std::size_t cuenta,
                           const std::function<std::string(std::size_t)>& linea);
