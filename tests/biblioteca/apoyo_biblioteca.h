#pragma once
// Fixtures of the library tests: song files written in code, a data folder with classification
// folders, and a file system whose operations can be made to fail.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ArchivosSistema.h"
#include "Biblioteca.h"
#include "ComoUsuario.h"
#include "EscritorSmf.h"

namespace prueba {

// A karaoke song: a tempo track and a lyrics track "Words" with the tags "@T<title>" and
// "@T<artist>" and `silabas` syllables; `notas` note-ons make songs with equal texts differ.
Bytes CancionKaraoke(const std::string& titulo, const std::string& artista, int silabas = 20,
                     int notas = 4);
// A song without lyrics.
Bytes CancionSinLetra(int notas = 4);

// A file system that fails where a test says so. A failing copy leaves half of the data at
// its target, as a full disk would; one past the small disk's room says ENOSPC.
class ArchivosConFallos : public plataforma::ArchivosSistemaReal {
 public:
  using Ruta = std::filesystem::path;
  std::function<bool(const Ruta&)> fallaElimina;
  std::function<bool(const Ruta&, const Ruta&)> fallaCopia;
  // What a read, a write or a copy made to fail says: the system's error number (0: nothing),
  // and for a copy whether its source failed rather than its target.
  int errorFallo = 0;
  bool falloEnOrigen = false;
  std::function<bool(const Ruta&, const Ruta&)> fallaRenombra;
  std::function<bool(const Ruta&)> fallaEscribe;
  std::function<bool(const Ruta&, const Ruta&)> fallaEnlaza;
  std::function<bool(const Ruta&)> fallaLee;
  // A read that runs out of memory (std::bad_alloc).
  std::function<bool(const Ruta&)> sinMemoriaLee;
  // Answers in place of the real check, as a file system that ignores letter case would.
  std::function<bool(const Ruta&, const Ruta&)> mismoArchivo;
  // A small disk: the files below `raiz` may take at most this many bytes. A write that would
  // pass it fails; a copy writes what fits at its target and fails.
  std::optional<std::uintmax_t> capacidad;
  Ruta raiz;
  std::uintmax_t Ocupado() const;

  bool Elimina(const Ruta& ruta) override;
  std::optional<std::vector<std::uint8_t>> Lee(const Ruta& ruta) override;
  bool Copia(const Ruta& origen, const Ruta& destino) override;
  bool Renombra(const Ruta& origen, const Ruta& destino) override;
  bool RenombraSinReemplazar(const Ruta& origen, const Ruta& destino) override;
  bool Escribe(const Ruta& ruta, const std::vector<std::uint8_t>& datos) override;
  bool Enlaza(const Ruta& origen, const Ruta& destino) override;
  bool MismoArchivo(const Ruta& a, const Ruta& b) override;
};

// A data folder in a temporary folder, with "canciones" and the given classification folders,
// and a library on it whose date is fixed.
class BibliotecaDePrueba {
 public:
  static constexpr std::int32_t kHoy = 46000;

  explicit BibliotecaDePrueba(std::vector<std::string> clasificaciones = {});

  std::filesystem::path datos() const { return carpeta_.ruta(); }
  std::filesystem::path canciones() const { return carpeta_.ruta() / "canciones"; }
  // Writes a song file below "canciones" (a path with "/").
  std::filesystem::path PonCancion(const std::string& relativa, const Bytes& datos) const;

  ArchivosConFallos& archivos() { return *archivos_; }
  TBiblioteca& biblioteca() { return *biblioteca_; }
  TContextoBiblioteca& contexto() { return biblioteca_->Contexto; }
  TRepositorio& repositorio() { return biblioteca_->Repositorio; }
  TClasificacion* Clasificacion(const std::string& nombre);

  // The library made anew on the same folder (a restart).
  void Reinicia();

 private:
  CarpetaTemporal carpeta_;
  ArchivosConFallos* archivos_ = nullptr;
  std::unique_ptr<TBiblioteca> biblioteca_;
};

std::string Hex(const Bytes& bytes);

// Everything below a folder, without following links: each item's relative path with its kind,
// permissions and content (a link's target), to show that nothing there changed.
std::map<std::string, std::string> Instantanea(const std::filesystem::path& carpeta);

// The names in a folder, sorted.
std::vector<std::string> NombresEn(const std::filesystem::path& carpeta);

// Makes a folder the current one until the guard goes.
class CarpetaActual {
 public:
  explicit CarpetaActual(const std::filesystem::path& carpeta);
  ~CarpetaActual();
  CarpetaActual(const CarpetaActual&) = delete;
  CarpetaActual& operator=(const CarpetaActual&) = delete;

 private:
  std::filesystem::path anterior_;
};

}  // namespace prueba
