/*
 * Reads whole files through POSIX calls and replaces files through EscritorSeguro: the constructor
 * makes a uniquely named temporary beside the target, Escribe appends bytes to it, and Termina
 * syncs, closes and renames it over the target. The destructor closes any descriptor still open
 * and unlinks the temporary unless the rename succeeded, so a writer dropped early or after a
 * throw leaves the target as it was. Every failure carries an errno-based message built by Motivo,
 * and the template-name checks let leftover temporaries be recognised by their names.
 */
#include "SistemaArchivos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plataforma {

namespace {

// Builds "<que> <path>: <strerror text>", e.g. "Cannot open file /x/a.dat: No such file or
// directory" for ENOENT.
std::string Motivo(const char* que, const std::filesystem::path& ruta, int error) {
  return std::string(que) + " " + ruta.string() + ": " + std::strerror(error);
}

EErrorArchivo Error(const char* que, const std::filesystem::path& ruta, int error) {
  return EErrorArchivo(Motivo(que, ruta, error), error);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> LeeArchivoCompleto(const std::filesystem::path& ruta,
                                                            std::string* motivo, std::size_t maximo,
                                                            int* numeroError) {
  // Without blocking, so that a named pipe in a file's place cannot hold the open up.
  const int d = open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // Both outputs are optional and are filled only when their pointers are given.
  if (d < 0) {
    if (numeroError) *numeroError = errno;
    if (motivo) *motivo = Motivo("Cannot open file", ruta, errno);
    return std::nullopt;
  }
  std::vector<std::uint8_t> datos;
  struct stat estado {};
  // Only a regular file has an end: a pipe or a device could be read for ever.
  int error = fstat(d, &estado) != 0      ? errno
              : S_ISDIR(estado.st_mode)   ? EISDIR
              : !S_ISREG(estado.st_mode)  ? EINVAL
                                          : 0;
  // The reservation is the listed size capped at maximo, so a wrong or huge st_size cannot
  // allocate more than the caller allows; the loop still reads until the real end.
  if (error == 0)
    datos.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(static_cast<std::uintmax_t>(estado.st_size), maximo)));
  std::uint8_t bloque[65536];
  while (error == 0 && datos.size() < maximo) {
    // Each read asks for no more than what is left of maximo, so a longer file is returned cut at
    // maximo bytes, with no error.
    const ssize_t n = read(d, bloque, std::min(sizeof bloque, maximo - datos.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    // Zero means end of file; a failed read also leaves the loop, with error already set.
    if (n <= 0) break;
    datos.insert(datos.end(), bloque, bloque + n);
  }
  close(d);
  if (error != 0) {
    if (numeroError) *numeroError = error;
    if (motivo) *motivo = Motivo("Cannot read file", ruta, error);
    return std::nullopt;
  }
  return datos;
}

FalloLectura ClaseDeFalloLectura(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return FalloLectura::NoExiste;
    case EACCES:
    case EPERM: return FalloLectura::SinPermiso;
    default: return FalloLectura::Otro;
  }
}

namespace {

std::string PrefijoTemporalDeEscritura(std::string_view archivo) {
  return "." + std::string(archivo) + "." + std::string(kMarcaTemporal);
}

}  // namespace

EscritorSeguro::EscritorSeguro(std::filesystem::path destino)
    : destino_(std::move(destino)),
      temporal_((destino_.parent_path() / PrefijoTemporalDeEscritura(destino_.filename().string())).string() +
                "XXXXXX") {
  // mkostemp replaces the trailing "XXXXXX" inside temporal_ and opens the file; for "/d/songs.db"
  // the temporary becomes "/d/.songs.db.vx-" plus six characters.
  descriptor_ = mkostemp(temporal_.data(), O_CLOEXEC);
  if (descriptor_ < 0) throw Error("Cannot create file", destino_, errno);
  // The new file keeps the permissions of the one it replaces.
  struct stat previo {};
  // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
  // bits; a target that does not exist yet gets 0644.
  const mode_t modo = stat(destino_.c_str(), &previo) == 0 ? (previo.st_mode & 07777) : 0644;
  fchmod(descriptor_, modo);
}

EscritorSeguro::~EscritorSeguro() {
  if (descriptor_ >= 0) close(descriptor_);
  // Until Termina's rename succeeds the temporary is removed, so a throw anywhere before it leaves
  // only the old file.
  if (!renombrado_) unlink(temporal_.c_str());
}

void EscritorSeguro::Escribe(std::span<const std::uint8_t> datos) {
  std::size_t escritos = 0;
  while (escritos < datos.size()) {
    const ssize_t n = write(descriptor_, datos.data() + escritos, datos.size() - escritos);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 makes no progress, so it is reported as ENOSPC instead of looping for
    // ever.
    if (n <= 0) throw Error("Cannot write file", destino_, n < 0 ? errno : ENOSPC);
    escritos += static_cast<std::size_t>(n);
  }
}

void EscritorSeguro::Termina() {
  // The descriptor is cleared first so that the destructor never closes it a second time,
  // whichever step below throws.
  const int d = descriptor_;
  descriptor_ = -1;
  if (fsync(d) != 0) {
    const int error = errno;
    close(d);
    throw Error("Cannot write file", destino_, error);
  }
  if (close(d) != 0) throw Error("Cannot write file", destino_, errno);
  // rename replaces the target in one step only within one file system, which is why the temporary
  // is made in the target's own folder.
  if (std::rename(temporal_.c_str(), destino_.c_str()) != 0)
    throw Error("Cannot create file", destino_, errno);
  renombrado_ = true;
  // The rename itself reaches the disk with the folder; a failure here loses nothing written.
  const std::filesystem::path carpeta = destino_.has_parent_path() ? destino_.parent_path() : ".";
  if (const int c = open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); c >= 0) {
    fsync(c);
    close(c);
  }
}

// With prefix ".a.vx-", ".a.vx-Q3z9Ab" matches; ".a.vx-Q3z9A" (five characters) and ".a.vx-Q3z9A_"
// do not.
bool EsNombreDePlantilla(std::string_view nombre, std::string_view prefijo) {
  constexpr std::size_t kLetras = 6;
  return nombre.size() == prefijo.size() + kLetras && nombre.starts_with(prefijo) &&
         nombre.substr(prefijo.size())
                 .find_first_not_of(
                     "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") ==
             std::string_view::npos;
}

bool EsTemporalDeEscritura(std::string_view nombre, std::string_view archivo) {
  return EsNombreDePlantilla(nombre, PrefijoTemporalDeEscritura(archivo));
}

void EscribeArchivoSeguro(const std::filesystem::path& ruta, std::span<const std::uint8_t> datos) {
  EscritorSeguro escritor(ruta);
  escritor.Escribe(datos);
  escritor.Termina();
}

}  // namespace plataforma
