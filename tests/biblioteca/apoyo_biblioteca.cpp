#include "apoyo_biblioteca.h"

#include <cstdio>

namespace prueba {

Bytes CancionKaraoke(const std::string& titulo, const std::string& artista, int silabas, int notas) {
  PistaSmf tempo;
  tempo.tempo(0, 500000).fin();
  PistaSmf letra;
  letra.nombre(0, "Words").texto(0, "@T" + titulo).texto(0, "@T" + artista);
  for (int i = 0; i < silabas; ++i) letra.letra(10, i % 5 == 0 ? "/la " : "la ");
  for (int i = 0; i < notas; ++i) letra.notaOn(5, 0, 60).notaOff(5, 0, 60);
  letra.fin();
  EscritorSmf smf;
  smf.cabecera(1, 2, 96).pista(tempo).pista(letra);
  return smf.datos();
}

Bytes CancionSinLetra(int notas) {
  PistaSmf pista;
  pista.tempo(0, 500000).programa(0, 0, 5);
  for (int i = 0; i < notas; ++i) pista.notaOn(5, 0, 60).notaOff(5, 0, 60);
  pista.fin();
  EscritorSmf smf;
  smf.cabecera(0, 1, 96).pista(pista);
  return smf.datos();
}

bool ArchivosConFallos::Elimina(const Ruta& ruta) {
  if (fallaElimina && fallaElimina(ruta)) return false;
  return ArchivosSistemaReal::Elimina(ruta);
}

bool ArchivosConFallos::Copia(const Ruta& origen, const Ruta& destino) {
  if (fallaCopia && fallaCopia(origen, destino)) {
    if (auto datos = Lee(origen)) {
      datos->resize(datos->size() / 2);
      guardaBytes(destino, *datos);
    }
    return false;
  }
  return ArchivosSistemaReal::Copia(origen, destino);
}

bool ArchivosConFallos::Renombra(const Ruta& origen, const Ruta& destino) {
  if (fallaRenombra && fallaRenombra(origen, destino)) return false;
  return ArchivosSistemaReal::Renombra(origen, destino);
}

bool ArchivosConFallos::RenombraSinReemplazar(const Ruta& origen, const Ruta& destino) {
  if (fallaRenombra && fallaRenombra(origen, destino)) return false;
  return ArchivosSistemaReal::RenombraSinReemplazar(origen, destino);
}

bool ArchivosConFallos::Escribe(const Ruta& ruta, const std::vector<std::uint8_t>& datos) {
  if (fallaEscribe && fallaEscribe(ruta)) return false;
  return ArchivosSistemaReal::Escribe(ruta, datos);
}

BibliotecaDePrueba::BibliotecaDePrueba(std::vector<std::string> clasificaciones) {
  std::filesystem::create_directories(canciones());
  for (const auto& c : clasificaciones) std::filesystem::create_directories(canciones() / c);
  Reinicia();
}

void BibliotecaDePrueba::Reinicia() {
  biblioteca_.reset();
  auto archivos = std::make_unique<ArchivosConFallos>();
  archivos_ = archivos.get();
  biblioteca_ = std::make_unique<TBiblioteca>(carpeta_.ruta().string() + "/", std::move(archivos));
  biblioteca_->Contexto.Hoy = [] { return kHoy; };
  biblioteca_->Contexto.TextoIdioma = [](std::string_view codigo) {
    return "[" + std::string(codigo) + "]";
  };
}

std::filesystem::path BibliotecaDePrueba::PonCancion(const std::string& relativa,
                                                     const Bytes& datos) const {
  const auto ruta = canciones() / relativa;
  std::filesystem::create_directories(ruta.parent_path());
  guardaBytes(ruta, datos);
  return ruta;
}

TClasificacion* BibliotecaDePrueba::Clasificacion(const std::string& nombre) {
  for (const auto& c : repositorio().Clasificaciones)
    if (c->Nombre == nombre) return c.get();
  return nullptr;
}

std::string Hex(const Bytes& bytes) {
  std::string r;
  char b[4];
  for (auto c : bytes) {
    std::snprintf(b, sizeof b, "%02X", c);
    r += b;
  }
  return r;
}

}  // namespace prueba
