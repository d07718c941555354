#pragma once
// The one door to the desktop's standard boxes: message box, input box, open and save dialogs,
// colour and font dialogs. Every window asks through this interface so tests can script the
// answers; the real implementation (DialogosQt) shows Qt's boxes. Dialogs never change the
// current folder.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace plataforma {

// Message box flags and answers, with the values the windows were written against.
inline constexpr unsigned kMbOk = 0x00;
inline constexpr unsigned kMbOkCancel = 0x01;
inline constexpr unsigned kMbYesNo = 0x04;
inline constexpr unsigned kMbIconError = 0x10;
inline constexpr unsigned kMbIconQuestion = 0x20;
inline constexpr unsigned kMbIconWarning = 0x30;
inline constexpr unsigned kMbIconInformation = 0x40;
inline constexpr unsigned kMbTaskModal = 0x2000;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// A font as the display style stores it: family, size in points, style bits 1 bold,
// 2 italic, 4 underline, 8 strike-out.
struct Fuente {
  std::string nombre;
  int puntos = 10;
  int estilo = 0;
};

// A file dialog's filter: "Description|*.kar;*.mid|Other|*.x" as the windows give it; each
// pattern is matched without regard to case.
struct PeticionArchivo {
  std::string titulo;
  std::string carpeta;        // starting folder, empty for the last one used
  std::string nombre;         // proposed file name
  std::string filtro;
  std::string extension;      // default extension without the dot (save dialog)
  bool varios = false;        // open dialog: several files
  bool preguntaSobrescribe = false;  // save dialog: ask before replacing a file
};

class Dialogos {
 public:
  virtual ~Dialogos() = default;

  // Returns kIdOk, kIdCancel, kIdYes or kIdNo. A null owner makes a box of its own
  // (task-modal when kMbTaskModal is set).
  virtual int Mensaje(QWidget* dueno, const std::string& texto, const std::string& titulo,
                      unsigned banderas) = 0;
  // The typed text; a cancelled box returns the default text and sets *aceptado to false.
  virtual std::string PideTexto(QWidget* dueno, const std::string& titulo,
                                const std::string& pregunta, const std::string& porDefecto,
                                bool* aceptado = nullptr) = 0;
  // The chosen files in order, none when cancelled.
  virtual std::vector<std::string> AbreArchivos(QWidget* dueno, const PeticionArchivo& peticion) = 0;
  // The chosen file, none when cancelled.
  virtual std::optional<std::string> GuardaArchivo(QWidget* dueno,
                                                   const PeticionArchivo& peticion) = 0;
  // Colours are 0x00BBGGRR.
  virtual std::optional<std::uint32_t> EligeColor(QWidget* dueno, std::uint32_t inicial) = 0;
  virtual std::optional<Fuente> EligeFuente(QWidget* dueno, const Fuente& inicial) = 0;
};

}  // namespace plataforma
