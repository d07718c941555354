#pragma once
// Small helpers shared by the song model's tests.

#include <memory>
#include <string>
#include <vector>

#include "EscritorSmf.h"
#include "TArchivoKar.h"
#include "TDebug.h"

namespace prueba {

struct Cargada {
  std::unique_ptr<TArchivoKar> kar;
  bool ok = false;
};

inline Cargada Carga(const Bytes& archivo, std::string nombre = "cancion.kar") {
  Cargada c{std::make_unique<TArchivoKar>(std::move(nombre)), false};
  c.ok = c.kar->CargaDesdeMemoria(archivo);
  return c;
}

// Collects trace lines while it lives, on the process's trace sink.
class TrazaCapturada : public DestinoTraza {
 public:
  TrazaCapturada() {
    Traza().Lista = this;
    Traza().Activo = true;
  }
  ~TrazaCapturada() override {
    Traza().Activo = false;
    Traza().Lista = nullptr;
  }
  void AnadeLinea(std::string_view linea) override { lineas.emplace_back(linea); }
  bool Tiene(std::string_view linea) const {
    for (const auto& l : lineas) {
      if (l == linea) return true;
    }
    return false;
  }
  std::vector<std::string> lineas;
};

// The ticks of a track's syllables, in order.
inline std::vector<std::int64_t> TicksSilabas(const TPista& p) {
  std::vector<std::int64_t> r;
  for (const auto& s : p.Silabas) r.push_back(s->Tiempo);
  return r;
}

}  // namespace prueba
