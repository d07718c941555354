#pragma once
// What the lyrics display's tests share: a one-track song file with the given syllables,
// written with the SMF builder and loaded the way the player gets it (a lyrics track needs
// more than 16 syllables), and a display whose state the tests can read and set.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "aplicacion_qt.h"

#include "EscritorSmf.h"
#include "LDisplayExtra.h"
#include "TArchivoKar.h"

namespace letras {

struct Silaba {
  std::uint32_t tick;
  std::string texto;
};

// `cuantas` syllables with the same text, `paso` ticks apart from `desde`.
inline std::vector<Silaba> Repetidas(int cuantas, const std::string& texto, std::uint32_t desde = 0,
                                     std::uint32_t paso = 100) {
  std::vector<Silaba> s;
  for (int i = 0; i < cuantas; ++i) s.push_back({desde + paso * static_cast<std::uint32_t>(i), texto});
  return s;
}

inline std::vector<Silaba> operator+(std::vector<Silaba> a, const std::vector<Silaba>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Cancion {
 public:
  explicit Cancion(const std::vector<Silaba>& silabas, int division = 480) {
    prueba::PistaSmf pista;
    pista.nombre(0, "Words");
    std::uint32_t reloj = 0;
    for (const auto& s : silabas) {
      pista.letra(s.tick - reloj, s.texto);
      reloj = s.tick;
    }
    pista.fin();
    const auto ruta = carpeta_ / "prueba.kar";
    prueba::EscritorSmf().cabecera(1, 1, division).pista(pista).guarda(ruta);
    archivo_ = std::make_unique<TArchivoKar>(ruta.string());
    if (!archivo_->CargaArchivo()) ADD_FAILURE() << "the test song did not load";
  }

  TArchivoKar* archivo() { return archivo_.get(); }
  TPista& pista() {
    auto* p = archivo_->DamePistaLetra();
    if (!p) throw std::logic_error("the test song has no lyrics track");
    return *p;
  }
  TEvento& silaba(std::size_t i) { return *pista().Silabas.at(i); }

 private:
  prueba::CarpetaTemporal carpeta_;
  std::unique_ptr<TArchivoKar> archivo_;
};

class Display : public TLDisplayExtra {
 public:
  using TLDisplayExtra::TLDisplayExtra;
  using TLyricDisplay::Bitmap;
  using TLyricDisplay::LineaActual;
  using TLyricDisplay::LineaMasLarga;
  using TLyricDisplay::Progreso;
  using TLyricDisplay::SilabaSiguiente;
  using TLyricDisplay::SilabaVisibleSiguiente;
  using TLyricDisplay::TextoSilabaActual;
  using TLyricDisplay::TiempoInicio;
  using TLyricDisplay::TiempoSiguiente;
  using TLDisplayExtra::PiezasHechas;
  using TLDisplayExtra::SilabasMiradas;
  void SinSuavizado() { Suavizado = false; }
};

}  // namespace letras
