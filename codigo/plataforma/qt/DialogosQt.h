#pragma once
// The prompts interface on Qt's standard boxes. Called from the user-interface thread only.

#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include "ColorQt.h"
#include "Dialogos.h"

namespace plataforma {

class DialogosQt : public Dialogos {
 public:
  int Mensaje(QWidget* dueno, const std::string& texto, const std::string& titulo,
              unsigned banderas) override;
  std::string PideTexto(QWidget* dueno, const std::string& titulo, const std::string& pregunta,
                        const std::string& porDefecto, bool* aceptado = nullptr) override;
  std::vector<std::string> AbreArchivos(QWidget* dueno, const PeticionArchivo& peticion) override;
  std::optional<std::string> GuardaArchivo(QWidget* dueno, const PeticionArchivo& peticion) override;
  std::optional<std::uint32_t> EligeColor(QWidget* dueno, std::uint32_t inicial) override;
  std::optional<Fuente> EligeFuente(QWidget* dueno, const Fuente& inicial) override;

 private:
  // Where a dialog without a starting folder opens: the folder of the last choice.
  QString ultimaCarpeta_;
};

// The conversions behind the boxes, kept apart so they can be checked without showing one.

// "Songs|*.kar;*.mid|All|*.*" as Qt's name filters, each pattern in both spellings:
// "Songs (*.kar *.KAR *.mid *.MID)", "All (*.*)".
QStringList FiltrosQt(const std::string& filtro);
// Message texts break lines with "\r" or "\r\n"; Qt with "\n".
QString TextoMensaje(const std::string& texto);
QMessageBox::Icon IconoMensaje(unsigned banderas);
QMessageBox::StandardButtons BotonesMensaje(unsigned banderas);
// The answer code of a pressed button (kIdOk, kIdCancel, kIdYes, kIdNo).
int RespuestaMensaje(QMessageBox::StandardButton boton);

QFont FuenteQt(const Fuente& fuente);
Fuente FuenteDeQt(const QFont& fuente);

}  // namespace plataforma
