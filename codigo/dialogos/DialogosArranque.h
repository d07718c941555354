#pragma once
// The prompts as the program hands them to every window: while the splash screen stands, any
// box first hides it (it stays on top and would cover the box, leaving the program looking
// hung) and a box without an owner gets the splash's place as its owner, so it is centred
// where the splash was and belongs to the program. Once the splash is gone the boxes pass
// through unchanged.

#include <QPointer>
#include <QWidget>

#include "qt/Dialogos.h"

class DialogosArranque final : public plataforma::Dialogos {
 public:
  explicit DialogosArranque(plataforma::Dialogos& dialogos) : dialogos_(dialogos) {}

  // The splash screen, borrowed; it may be freed at any time.
  void PonSplash(QWidget* splash) { splash_ = splash; }

  int Mensaje(QWidget* dueno, const std::string& texto, const std::string& titulo,
              unsigned banderas) override;
  std::string PideTexto(QWidget* dueno, const std::string& titulo, const std::string& pregunta,
                        const std::string& porDefecto, bool* aceptado = nullptr) override;
  std::vector<std::string> AbreArchivos(QWidget* dueno, const plataforma::PeticionArchivo& peticion) override;
  std::optional<std::string> GuardaArchivo(QWidget* dueno, const plataforma::PeticionArchivo& peticion) override;
  std::optional<std::uint32_t> EligeColor(QWidget* dueno, std::uint32_t inicial) override;
  std::optional<plataforma::Fuente> EligeFuente(QWidget* dueno, const plataforma::Fuente& inicial) override;

 private:
  // Hides the splash; the owner the box gets.
  QWidget* Prepara(QWidget* dueno);

  plataforma::Dialogos& dialogos_;
  QPointer<QWidget> splash_;
};
