#pragma once
// Scripted prompts and desktop for tests of the controller and the windows: every box is
// recorded, and its answer comes from a queue the test fills (or a default). A hook can run
// inside a box, as a handler would run in its nested loop.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Escritorio.h"
#include "qt/Dialogos.h"

namespace falsos {

struct MensajeMostrado {
  std::string texto;
  std::string titulo;
  unsigned banderas = 0;
};

class DialogosGuion final : public plataforma::Dialogos {
 public:
  int Mensaje(QWidget*, const std::string& texto, const std::string& titulo,
              unsigned banderas) override {
    mensajes.push_back({texto, titulo, banderas});
    if (auto hook = std::exchange(dentroDeMensaje, nullptr)) hook();
    return Toma(respuestasMensaje, respuestaMensaje);
  }
  std::string PideTexto(QWidget*, const std::string& titulo, const std::string& pregunta,
                        const std::string& porDefecto, bool* aceptado) override {
    preguntas.push_back(titulo + "|" + pregunta);
    std::optional<std::string> r = Toma(textos, std::optional<std::string>{});
    if (aceptado != nullptr) *aceptado = r.has_value();
    return r.value_or(porDefecto);
  }
  std::vector<std::string> AbreArchivos(QWidget*, const plataforma::PeticionArchivo& p) override {
    peticionesAbrir.push_back(p);
    return Toma(archivosAbrir, std::vector<std::string>{});
  }
  std::optional<std::string> GuardaArchivo(QWidget*, const plataforma::PeticionArchivo& p) override {
    peticionesGuardar.push_back(p);
    if (auto hook = std::exchange(dentroDeGuardar, nullptr)) hook();
    return Toma(archivosGuardar, std::optional<std::string>{});
  }
  std::optional<std::uint32_t> EligeColor(QWidget*, std::uint32_t) override {
    return Toma(colores, std::optional<std::uint32_t>{});
  }
  std::optional<plataforma::Fuente> EligeFuente(QWidget*, const plataforma::Fuente&) override {
    return Toma(fuentes, std::optional<plataforma::Fuente>{});
  }

  // Answers, first in first out; when a queue is empty the default answers.
  std::deque<int> respuestasMensaje;
  int respuestaMensaje = plataforma::kIdOk;
  std::deque<std::optional<std::string>> textos;
  std::deque<std::vector<std::string>> archivosAbrir;
  std::deque<std::optional<std::string>> archivosGuardar;
  std::deque<std::optional<std::uint32_t>> colores;
  std::deque<std::optional<plataforma::Fuente>> fuentes;
  // Run once, inside the next box of that kind.
  std::function<void()> dentroDeMensaje;
  std::function<void()> dentroDeGuardar;

  std::vector<MensajeMostrado> mensajes;
  std::vector<std::string> preguntas;
  std::vector<plataforma::PeticionArchivo> peticionesAbrir;
  std::vector<plataforma::PeticionArchivo> peticionesGuardar;

 private:
  template <class T>
  static T Toma(std::deque<T>& cola, T porDefecto) {
    if (cola.empty()) return porDefecto;
    T r = std::move(cola.front());
    cola.pop_front();
    return r;
  }
};

// Records what the program asked the desktop to open; answers as `correcto` says.
class EscritorioGrabado final : public plataforma::Escritorio {
 public:
  plataforma::ResultadoEscritorio AbreDocumento(const std::filesystem::path& archivo) override {
    return Anota("documento:" + archivo.string());
  }
  plataforma::ResultadoEscritorio AbreCarpeta(const std::filesystem::path& carpeta) override {
    return Anota("carpeta:" + carpeta.string());
  }
  plataforma::ResultadoEscritorio AbreEnlace(const std::string& direccion) override {
    return Anota("enlace:" + direccion);
  }
  plataforma::ResultadoEscritorio AbreMezclador(bool grabacion) override {
    return Anota(grabacion ? "mezclador:grabacion" : "mezclador:reproduccion");
  }

  bool correcto = true;
  plataforma::FalloEscritorio fallo = plataforma::FalloEscritorio::Otro;  // of a failure
  std::vector<std::string> peticiones;

 private:
  plataforma::ResultadoEscritorio Anota(std::string que) {
    plataforma::ResultadoEscritorio r;
    r.objeto = que.substr(que.find(':') + 1);
    peticiones.push_back(std::move(que));
    r.correcto = correcto;
    if (!correcto) {
      r.motivo = "no opener";
      r.fallo = fallo;
    }
    return r;
  }
};

}  // namespace falsos
