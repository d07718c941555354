#include "SistemaArchivos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plataforma {

namespace {

std::string Motivo(const char* que, const std::filesystem::path& ruta, int error) {
  return std::string(que) + " " + ruta.string() + ": " + std::strerror(error);
}

// Closes the descriptor and removes the temporary file unless it was renamed into place.
class Temporal {
 public:
  explicit Temporal(std::string ruta) : ruta_(std::move(ruta)) {
    descriptor_ = mkostemp(ruta_.data(), O_CLOEXEC);
    creado_ = descriptor_ >= 0;
  }
  ~Temporal() {
    if (descriptor_ >= 0) close(descriptor_);
    if (creado_ && !renombrado_) unlink(ruta_.c_str());
  }
  Temporal(const Temporal&) = delete;
  Temporal& operator=(const Temporal&) = delete;

  bool Abierto() const { return descriptor_ >= 0; }
  int Descriptor() const { return descriptor_; }
  const std::string& Ruta() const { return ruta_; }
  int Cierra() {
    const int r = close(descriptor_);
    descriptor_ = -1;
    return r;
  }
  void Renombrado() { renombrado_ = true; }

 private:
  std::string ruta_;
  int descriptor_ = -1;
  bool creado_ = false;
  bool renombrado_ = false;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> LeeArchivoCompleto(const std::filesystem::path& ruta,
                                                            std::string* motivo) {
  // Without blocking, so that a named pipe in a file's place cannot hold the open up.
  const int d = open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (d < 0) {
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
  if (error == 0) datos.reserve(static_cast<std::size_t>(estado.st_size));
  std::uint8_t bloque[65536];
  while (error == 0) {
    const ssize_t n = read(d, bloque, sizeof bloque);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    datos.insert(datos.end(), bloque, bloque + n);
  }
  close(d);
  if (error != 0) {
    if (motivo) *motivo = Motivo("Cannot read file", ruta, error);
    return std::nullopt;
  }
  return datos;
}

void EscribeArchivoSeguro(const std::filesystem::path& ruta, std::span<const std::uint8_t> datos) {
  Temporal temporal(ruta.string() + ".XXXXXX");
  if (!temporal.Abierto()) throw EErrorArchivo(Motivo("Cannot create file", ruta, errno));

  // The new file keeps the permissions of the one it replaces.
  struct stat previo {};
  const mode_t modo = stat(ruta.c_str(), &previo) == 0 ? (previo.st_mode & 07777) : 0644;
  fchmod(temporal.Descriptor(), modo);

  std::size_t escritos = 0;
  while (escritos < datos.size()) {
    const ssize_t n = write(temporal.Descriptor(), datos.data() + escritos, datos.size() - escritos);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EErrorArchivo(Motivo("Cannot write file", ruta, n < 0 ? errno : ENOSPC));
    escritos += static_cast<std::size_t>(n);
  }
  if (fsync(temporal.Descriptor()) != 0 || temporal.Cierra() != 0)
    throw EErrorArchivo(Motivo("Cannot write file", ruta, errno));
  if (std::rename(temporal.Ruta().c_str(), ruta.c_str()) != 0)
    throw EErrorArchivo(Motivo("Cannot create file", ruta, errno));
  temporal.Renombrado();
  // The rename itself reaches the disk with the folder; a failure here loses nothing written.
  const std::filesystem::path carpeta = ruta.has_parent_path() ? ruta.parent_path() : ".";
  if (const int d = open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
    fsync(d);
    close(d);
  }
}

}  // namespace plataforma
