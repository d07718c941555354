#pragma once
// Fakes of the voice tests: a capture device the test feeds by hand, and a mixer output that
// keeps the attached sources so the test can pull them.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SalidaVoz.h"
#include "sonido/CapturaAudio.h"
#include "sonido/FuenteAudio.h"

namespace prueba {

// What the test sees of the fake capture devices it made.
struct EstadoCaptura {
  bool hayDispositivo = true;
  bool hayMemoria = true;  // false: a take cannot start, without words of the system
  int sinRespuesta = 0;    // else: the opening was given up on after these seconds
  int abiertos = 0;
  int frecuencia = 0;
  std::size_t capacidad = 0;
  std::size_t limite = 0;
  std::size_t frames = 0;
  bool activa = false;
  std::unique_ptr<std::int16_t[]> buffer;

  // Frame i holds (i, -i) modulo 16 bits, up to the limit.
  void entra(std::size_t n) {
    if (!activa) return;
    const std::size_t hasta = std::min(frames + n, limite);
    for (; frames < hasta; ++frames) {
      buffer[2 * frames] = static_cast<std::int16_t>(frames);
      buffer[2 * frames + 1] = static_cast<std::int16_t>(-static_cast<int>(frames));
    }
  }
};

class CapturaFalsa final : public plataforma::CapturaAudio {
 public:
  explicit CapturaFalsa(EstadoCaptura& e) : e_(e) {}
  bool abre(int frecuencia) override {
    if (!e_.hayDispositivo) {
      error_ = "no hay micrófono";
      return false;
    }
    if (e_.sinRespuesta > 0) {
      error_ = "the sound server did not answer within " + std::to_string(e_.sinRespuesta) + " seconds";
      return false;
    }
    ++e_.abiertos;
    e_.frecuencia = frecuencia;
    return true;
  }
  const std::string& error() const override { return error_; }
  int segundosSinRespuesta() const override { return e_.hayDispositivo ? e_.sinRespuesta : 0; }
  bool inicia(std::size_t capacidad, std::size_t limite) override {
    if (!e_.hayMemoria) {
      error_.clear();
      return false;
    }
    e_.buffer = std::make_unique<std::int16_t[]>(capacidad * 2);
    e_.capacidad = capacidad;
    e_.limite = std::min(limite, capacidad);
    e_.frames = 0;
    e_.activa = true;
    return true;
  }
  void fijaLimite(std::size_t limite) override { e_.limite = std::min(limite, e_.capacidad); }
  std::size_t frames() const override { return e_.frames; }
  bool capturando() const override { return e_.activa && e_.frames < e_.limite; }
  plataforma::TomaCaptura detiene() override {
    e_.activa = false;
    plataforma::TomaCaptura t;
    t.frecuencia = e_.frecuencia;
    t.frames = e_.buffer ? e_.frames : 0;
    t.datos = std::move(e_.buffer);
    return t;
  }

 private:
  EstadoCaptura& e_;
  std::string error_;
};

class SalidaFalsa final : public SalidaVoz {
 public:
  bool abierta = true;
  std::vector<plataforma::FuenteAudio*> fuentes;

  bool Conecta(plataforma::FuenteAudio& f) override {
    if (!abierta) return false;
    fuentes.push_back(&f);
    return true;
  }
  void Desconecta(plataforma::FuenteAudio& f) override { std::erase(fuentes, &f); }

  // Pulls `frames` from every attached source, as the mixer would.
  std::vector<float> mezcla(std::size_t frames) {
    std::vector<float> d(2 * frames, 0.0f);
    for (auto* f : fuentes) f->mezcla(d.data(), frames);
    return d;
  }
};

}  // namespace prueba
