/*
 * Forwards each prompt to the wrapped Dialogos after Prepara, which hides the splash while it
 * still exists and chooses the owner. Answers come back unchanged.
 */
#include "DialogosArranque.h"

QWidget* DialogosArranque::Prepara(QWidget* dueno) {
  // QPointer turns null once the splash is freed, so from then on the given owner, even a null
  // one, passes straight through.
  if (splash_.isNull()) return dueno;
  splash_->hide();
  // An owner that was given is kept; only a missing owner is replaced by the splash, which is
  // hidden but still alive.
  return dueno != nullptr ? dueno : splash_.data();
}

int DialogosArranque::Mensaje(QWidget* dueno, const std::string& texto, const std::string& titulo,
                              unsigned banderas) {
  return dialogos_.Mensaje(Prepara(dueno), texto, titulo, banderas);
}

std::string DialogosArranque::PideTexto(QWidget* dueno, const std::string& titulo, const std::string& pregunta,
                                        const std::string& porDefecto, bool* aceptado) {
  return dialogos_.PideTexto(Prepara(dueno), titulo, pregunta, porDefecto, aceptado);
}

std::vector<std::string> DialogosArranque::AbreArchivos(QWidget* dueno, const plataforma::PeticionArchivo& peticion) {
  return dialogos_.AbreArchivos(Prepara(dueno), peticion);
}

std::optional<std::string> DialogosArranque::GuardaArchivo(QWidget* dueno,
                                                           const plataforma::PeticionArchivo& peticion) {
  return dialogos_.GuardaArchivo(Prepara(dueno), peticion);
}

std::optional<std::uint32_t> DialogosArranque::EligeColor(QWidget* dueno, std::uint32_t inicial) {
  return dialogos_.EligeColor(Prepara(dueno), inicial);
}

std::optional<plataforma::Fuente> DialogosArranque::EligeFuente(QWidget* dueno, const plataforma::Fuente& inicial) {
  return dialogos_.EligeFuente(Prepara(dueno), inicial);
}
