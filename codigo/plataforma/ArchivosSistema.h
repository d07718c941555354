#pragma once
// The file operations of the song library, behind one small interface so that tests can make
// a copy fail half-way or a file refuse to be deleted. All calls come from the user-interface
// thread; paths are file-system paths (stored "\" paths are converted before they get here).

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plataforma {

// One item of a folder listing.
struct EntradaCarpeta {
  std::string nombre;
  bool esCarpeta = false;       // a real folder, never a symbolic link to one
  bool esEnlaceCarpeta = false;  // a symbolic link that leads to a folder
  bool esEnlace = false;        // a symbolic link, whatever it leads to
  std::uintmax_t tamano = 0;    // bytes, for files
};

// Why a call failed: the system's error number (errno; 0 when the call did not say) and the
// path it refused, which for a copy or a rename tells the source from the target.
struct FalloArchivo {
  int error = 0;
  std::filesystem::path ruta;
};

class ArchivosSistema {
 public:
  virtual ~ArchivosSistema() = default;

  virtual bool Existe(const std::filesystem::path& ruta) = 0;
  virtual bool EsCarpeta(const std::filesystem::path& ruta) = 0;
  virtual std::optional<std::uintmax_t> Tamano(const std::filesystem::path& ruta) = 0;
  // When the file's data were last written; none when the file is missing.
  virtual std::optional<std::time_t> FechaModificacion(const std::filesystem::path& ruta) = 0;
  // The items of a folder ("." and ".." left out), sorted by name without regard to case.
  virtual std::vector<EntradaCarpeta> Lista(const std::filesystem::path& carpeta) = 0;
  // The absolute path with every link, "." and ".." resolved; none when the item is missing.
  virtual std::optional<std::filesystem::path> Resuelve(const std::filesystem::path& ruta) = 0;

  virtual std::optional<std::vector<std::uint8_t>> Lee(const std::filesystem::path& ruta) = 0;
  // At most the first `cuantos` bytes of a regular file.
  virtual std::optional<std::vector<std::uint8_t>> LeeInicio(const std::filesystem::path& ruta,
                                                             std::size_t cuantos) = 0;
  // Replaces the file with these bytes, whole and flushed to the disk, or leaves it as it was.
  virtual bool Escribe(const std::filesystem::path& ruta, const std::vector<std::uint8_t>& datos) = 0;
  // A complete copy, flushed to the disk, with the source's modification time (a kept copy
  // tells when what it holds was saved); the target is created anew and must not exist.
  virtual bool Copia(const std::filesystem::path& origen, const std::filesystem::path& destino) = 0;
  // Moves a file, replacing the target when it exists.
  virtual bool Renombra(const std::filesystem::path& origen, const std::filesystem::path& destino) = 0;
  // Moves a file only when the target does not exist; never replaces anything.
  virtual bool RenombraSinReemplazar(const std::filesystem::path& origen,
                                     const std::filesystem::path& destino) = 0;
  // A second name for a file (a hard link; a symbolic link itself, never what it leads to);
  // never replaces anything.
  virtual bool Enlaza(const std::filesystem::path& origen, const std::filesystem::path& destino) = 0;
  // Whether two paths name one existing file (a file system that ignores letter case finds a
  // file under a name that differs in case only).
  virtual bool MismoArchivo(const std::filesystem::path& a, const std::filesystem::path& b) = 0;
  virtual bool Elimina(const std::filesystem::path& ruta) = 0;
  // Gives the owner write permission (the read-only attribute of other systems) to a regular
  // file with a single name. A link, symbolic or hard (more than one name), is left alone:
  // the permission would change a file that may lie elsewhere.
  virtual void QuitaSoloLectura(const std::filesystem::path& ruta) = 0;

  // Why the last call that failed and said why failed (reads, writes, copies, renames, links,
  // deletes). A caller that wants the reason of one call forgets the last one first.
  const FalloArchivo& UltimoFallo() const { return fallo_; }
  void OlvidaFallo() { fallo_ = {}; }

 protected:
  void AnotaFallo(int error, const std::filesystem::path& ruta) { fallo_ = {error, ruta}; }

 private:
  FalloArchivo fallo_;
};

// How a damaged file is set aside: moved, or given its new name while it keeps its own until
// something replaces it (moved after all when it cannot have two names, as a folder).
enum class Apartado { Mueve, ConservaEnSuSitio };

// Sets a damaged data file aside, beside itself, as "<name>.danado-YYYYMMDD-HHMMSS" (local
// time; "-1" .. "-99" added when that name is taken), so it is kept and never overwritten.
// The new path; none when the file is missing or could not be set aside.
std::optional<std::filesystem::path> ApartaArchivoDanado(ArchivosSistema& archivos,
                                                         const std::filesystem::path& archivo,
                                                         Apartado modo = Apartado::Mueve);

// The real file system.
class ArchivosSistemaReal : public ArchivosSistema {
 public:
  bool Existe(const std::filesystem::path& ruta) override;
  bool EsCarpeta(const std::filesystem::path& ruta) override;
  std::optional<std::uintmax_t> Tamano(const std::filesystem::path& ruta) override;
  std::optional<std::time_t> FechaModificacion(const std::filesystem::path& ruta) override;
  std::vector<EntradaCarpeta> Lista(const std::filesystem::path& carpeta) override;
  std::optional<std::filesystem::path> Resuelve(const std::filesystem::path& ruta) override;
  std::optional<std::vector<std::uint8_t>> Lee(const std::filesystem::path& ruta) override;
  std::optional<std::vector<std::uint8_t>> LeeInicio(const std::filesystem::path& ruta,
                                                     std::size_t cuantos) override;
  bool Escribe(const std::filesystem::path& ruta, const std::vector<std::uint8_t>& datos) override;
  bool Copia(const std::filesystem::path& origen, const std::filesystem::path& destino) override;
  bool Renombra(const std::filesystem::path& origen, const std::filesystem::path& destino) override;
  bool RenombraSinReemplazar(const std::filesystem::path& origen,
                             const std::filesystem::path& destino) override;
  bool Enlaza(const std::filesystem::path& origen, const std::filesystem::path& destino) override;
  bool MismoArchivo(const std::filesystem::path& a, const std::filesystem::path& b) override;
  bool Elimina(const std::filesystem::path& ruta) override;
  void QuitaSoloLectura(const std::filesystem::path& ruta) override;

 private:
  std::optional<std::vector<std::uint8_t>> LeeHasta(const std::filesystem::path& ruta, std::size_t cuantos);
  // Notes why and gives false.
  bool Falla(int error, const std::filesystem::path& ruta) {
    AnotaFallo(error, ruta);
    return false;
  }
};

}  // namespace plataforma
