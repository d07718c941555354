/*
 * Support for library tests. It builds small MIDI songs in memory and provides a file system that
 * passes calls to the real one but fails on demand, through optional per-path predicates and a
 * byte capacity. It also provides a test library over its own folder with a fixed day and
 * bracketed language texts, plus helpers for folder snapshots, listings and a scoped current
 * directory. Reinicia builds each new TBiblioteca, and archivos_ always points at the file system
 * that library owns.
 */
#include "apoyo_biblioteca.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <system_error>

namespace prueba {

// Builds a two-track file at 96 ticks per quarter: a tempo track, plus a "Words" track holding
// title and artist as "@T" texts. Syllables follow 10 ticks apart, where indices 0, 5, 10… start
// with "/", then 5-tick note pairs. With silabas=6 the syllables are "/la ", four "la ", then "/la
// ".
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

// A single track with notes and no text events.
Bytes CancionSinLetra(int notas) {
  PistaSmf pista;
  pista.tempo(0, 500000).programa(0, 0, 5);
  for (int i = 0; i < notas; ++i) pista.notaOn(5, 0, 60).notaOff(5, 0, 60);
  pista.fin();
  EscritorSmf smf;
  smf.cabecera(0, 1, 96).pista(pista);
  return smf.datos();
}

// Each falla* predicate, when set and true for the paths, makes that operation fail; otherwise the
// real one runs.
bool ArchivosConFallos::Elimina(const Ruta& ruta) {
  if (fallaElimina && fallaElimina(ruta)) return false;
  return ArchivosSistemaReal::Elimina(ruta);
}

std::optional<std::vector<std::uint8_t>> ArchivosConFallos::Lee(const Ruta& ruta) {
  if (fallaLee && fallaLee(ruta)) {
    AnotaFallo(errorFallo, ruta);
    return std::nullopt;
  }
  // Throwing bad_alloc simulates running out of memory, unlike fallaLee, which records an error.
  if (sinMemoriaLee && sinMemoriaLee(ruta)) throw std::bad_alloc();
  return ArchivosSistemaReal::Lee(ruta);
}

// Sums the sizes of the regular files under raiz; symlinks add nothing.
std::uintmax_t ArchivosConFallos::Ocupado() const {
  std::uintmax_t total = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(raiz))
    if (e.is_regular_file() && !e.is_symlink()) total += e.file_size();
  return total;
}

// Over capacity, only the bytes that fit are written before ENOSPC is recorded. With capacity
// 1000, 900 used and a 300-byte source, 100 bytes land. An unreadable source skips this check.
bool ArchivosConFallos::Copia(const Ruta& origen, const Ruta& destino) {
  if (capacidad) {
    const auto datos = Lee(origen);
    const auto ocupado = Ocupado();
    if (datos && ocupado + datos->size() > *capacidad) {
      const auto cabe = *capacidad > ocupado ? *capacidad - ocupado : 0;
      guardaBytes(destino, Bytes(datos->begin(), datos->begin() + static_cast<std::ptrdiff_t>(cabe)));
      AnotaFallo(ENOSPC, destino);
      return false;
    }
  }
  if (fallaCopia && fallaCopia(origen, destino)) {
    // A forced copy failure leaves half the source in the destination. falloEnOrigen chooses which
    // path the error names.
    if (auto datos = Lee(origen)) {
      datos->resize(datos->size() / 2);
      guardaBytes(destino, *datos);
    }
    AnotaFallo(errorFallo, falloEnOrigen ? origen : destino);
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
  if (fallaEscribe && fallaEscribe(ruta)) {
    AnotaFallo(errorFallo, ruta);
    return false;
  }
  // The new data is counted on top of every current file, including the one being overwritten.
  if (capacidad && Ocupado() + datos.size() > *capacidad) {
    AnotaFallo(ENOSPC, ruta);
    return false;
  }
  return ArchivosSistemaReal::Escribe(ruta, datos);
}

bool ArchivosConFallos::Enlaza(const Ruta& origen, const Ruta& destino) {
  if (fallaEnlaza && fallaEnlaza(origen, destino)) return false;
  return ArchivosSistemaReal::Enlaza(origen, destino);
}

bool ArchivosConFallos::MismoArchivo(const Ruta& a, const Ruta& b) {
  return mismoArchivo ? mismoArchivo(a, b) : ArchivosSistemaReal::MismoArchivo(a, b);
}

BibliotecaDePrueba::BibliotecaDePrueba(std::vector<std::string> clasificaciones) {
  std::filesystem::create_directories(canciones());
  for (const auto& c : clasificaciones) std::filesystem::create_directories(canciones() / c);
  Reinicia();
}

// The old library is destroyed before the new one is built. TextoIdioma turns "V26" into "[V26]".
void BibliotecaDePrueba::Reinicia() {
  biblioteca_.reset();
  auto archivos = std::make_unique<ArchivosConFallos>();
  archivos_ = archivos.get();
  archivos_->raiz = carpeta_.ruta();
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

// Two uppercase hex digits per byte: {0x0A,0xFF} gives "0AFF".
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

namespace prueba {

// Maps each relative path to "permissions kind detail" without following symlinks. Links record
// their target, and files record their full content, so any change alters the map. A 0644 file
// reads "420 archivo …".
std::map<std::string, std::string> Instantanea(const std::filesystem::path& carpeta) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(carpeta)) {
    const auto estado = e.symlink_status();
    std::string valor = std::to_string(static_cast<unsigned>(estado.permissions())) + " ";
    if (fs::is_symlink(estado)) {
      valor += "enlace " + fs::read_symlink(e.path()).string();
    } else if (fs::is_directory(estado)) {
      valor += "carpeta";
    } else {
      const auto bytes = leeBytes(e.path());
      valor += "archivo " + std::string(bytes.begin(), bytes.end());
    }
    r[fs::relative(e.path(), carpeta).string()] = std::move(valor);
  }
  return r;
}

// Lists direct entries only, sorted by name.
std::vector<std::string> NombresEn(const std::filesystem::path& carpeta) {
  std::vector<std::string> r;
  for (const auto& e : std::filesystem::directory_iterator(carpeta))
    r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

// Restores the previous folder on destruction, ignoring errors.
CarpetaActual::CarpetaActual(const std::filesystem::path& carpeta)
    : anterior_(std::filesystem::current_path()) {
  std::filesystem::current_path(carpeta);
}

CarpetaActual::~CarpetaActual() {
  std::error_code ec;
  std::filesystem::current_path(anterior_, ec);
}

}  // namespace prueba
