/*
 * Carries out the song library's file interface on a POSIX system, using std::filesystem for
 * queries and raw system calls where the order of opening, writing, flushing and closing matters.
 * A failing operation records its errno and the path it refused through Falla or AnotaFallo, so
 * UltimoFallo can tell a copy's or rename's source from its target. Copia removes a target it
 * created when any later step fails, and the no-replace rename and Enlaza fail rather than
 * overwrite an existing name. ApartaArchivoDanado uses only the interface, so it works with any
 * implementation.
 */
#include "ArchivosSistema.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "SistemaArchivos.h"
#include "Texto.h"

namespace plataforma {

namespace fs = std::filesystem;

namespace {

// A file descriptor that closes itself.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valido() const { return fd_ >= 0; }
  // Closes now, so that a failing close counts as a failed write.
  bool cierra() {
    const int fd = fd_;
    // Cleared before close, so the destructor cannot close the same number a second time, whether
    // or not close succeeded.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Loops because write may take fewer bytes than asked. An interrupted call is retried, and on
// false errno still holds the write's error for the caller.
bool EscribeTodo(int fd, const std::uint8_t* datos, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, datos, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    datos += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

// symlink_status does not follow links, so a link whose target is gone still exists. An error
// leaves an unknown status, which counts as missing.
bool ArchivosSistemaReal::Existe(const fs::path& ruta) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(ruta, ec));
}

// Unlike Existe, this follows links, so a link to a folder counts as a folder. Errors give false.
bool ArchivosSistemaReal::EsCarpeta(const fs::path& ruta) {
  std::error_code ec;
  return fs::is_directory(ruta, ec);
}

std::optional<std::uintmax_t> ArchivosSistemaReal::Tamano(const fs::path& ruta) {
  std::error_code ec;
  const auto t = fs::file_size(ruta, ec);
  if (ec) return std::nullopt;
  return t;
}

std::optional<std::time_t> ArchivosSistemaReal::FechaModificacion(const fs::path& ruta) {
  struct stat estado {};
  if (::stat(ruta.c_str(), &estado) != 0) return std::nullopt;
  return estado.st_mtime;
}

std::vector<EntradaCarpeta> ArchivosSistemaReal::Lista(const fs::path& carpeta) {
  std::vector<EntradaCarpeta> r;
  std::error_code ec;
  fs::directory_iterator it(carpeta, ec), fin;
  // A listing error ends the loop quietly and returns whatever was gathered so far.
  for (; !ec && it != fin; it.increment(ec)) {
    EntradaCarpeta e;
    e.nombre = it->path().filename().string();
    std::error_code ec2;
    const auto propio = it->symlink_status(ec2);
    if (fs::is_symlink(propio)) {
      e.esEnlace = true;
      e.esEnlaceCarpeta = fs::is_directory(it->status(ec2));
    } else {
      e.esCarpeta = fs::is_directory(propio);
    }
    // Folders and links to folders get no size, and a file whose size cannot be read keeps 0.
    if (!e.esCarpeta && !e.esEnlaceCarpeta) {
      const auto t = it->file_size(ec2);
      e.tamano = ec2 ? 0 : t;
    }
    r.push_back(std::move(e));
  }
  // Names that differ only in case fall back to a byte comparison, so "Song" always sorts before
  // "song" whatever order the listing gave.
  std::sort(r.begin(), r.end(), [](const EntradaCarpeta& a, const EntradaCarpeta& b) {
    const int c = ComparaTextoSinCaso(a.nombre, b.nombre);
    return c != 0 ? c < 0 : a.nombre < b.nombre;
  });
  return r;
}

std::optional<fs::path> ArchivosSistemaReal::Resuelve(const fs::path& ruta) {
  std::error_code ec;
  auto r = fs::canonical(ruta, ec);
  if (ec) return std::nullopt;
  return r;
}

std::optional<std::vector<std::uint8_t>> ArchivosSistemaReal::Lee(const fs::path& ruta) {
  // SIZE_MAX as the limit reads the whole file.
  return LeeHasta(ruta, SIZE_MAX);
}

std::optional<std::vector<std::uint8_t>> ArchivosSistemaReal::LeeInicio(const fs::path& ruta,
                                                                         std::size_t cuantos) {
  return LeeHasta(ruta, cuantos);
}

std::optional<std::vector<std::uint8_t>> ArchivosSistemaReal::LeeHasta(const fs::path& ruta, std::size_t cuantos) {
  int error = 0;
  auto datos = LeeArchivoCompleto(ruta, nullptr, cuantos, &error);
  // Only a failed read is noted; a success leaves any earlier failure in place.
  if (!datos) AnotaFallo(error, ruta);
  return datos;
}

bool ArchivosSistemaReal::Escribe(const fs::path& ruta, const std::vector<std::uint8_t>& datos) {
  try {
    EscribeArchivoSeguro(ruta, datos);
    return true;
  } catch (const EErrorArchivo& e) {
    // The exception's error number is noted rather than passed on, so callers see only false.
    AnotaFallo(e.Error(), ruta);
    return false;
  }
}

bool ArchivosSistemaReal::Copia(const fs::path& origen, const fs::path& destino) {
  // Without blocking, and only a regular file: a named pipe or a device in a file's place
  // would hold the copy up for ever or never end.
  Descriptor in(::open(origen.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!in.valido()) return Falla(errno, origen);
  struct stat estado {};
  if (::fstat(in.get(), &estado) != 0) return Falla(errno, origen);
  // A folder is refused as EISDIR, and any other item that is not a regular file as EINVAL.
  if (!S_ISREG(estado.st_mode)) return Falla(S_ISDIR(estado.st_mode) ? EISDIR : EINVAL, origen);
  // O_EXCL makes this open fail when the target already exists, so the later clean-up only ever
  // removes a file this call created.
  Descriptor out(::open(destino.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (!out.valido()) return Falla(errno, destino);
  // The side that failed and why, kept past the clean-up below.
  int error = 0;
  // Write errors blame the target by default; only a failed read switches the blame to the source.
  const fs::path* lado = &destino;
  std::uint8_t bloque[65536];
  for (;;) {
    const ssize_t n = ::read(in.get(), bloque, sizeof bloque);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      lado = &origen;
      break;
    }
    if (n == 0) break;
    if (!EscribeTodo(out.get(), bloque, static_cast<std::size_t>(n))) {
      error = errno;
      break;
    }
  }
  // The copy gets the source's modification time, while UTIME_OMIT leaves its access time as the
  // system set it.
  if (error == 0) {
    // Not worth failing the copy for.
    const struct timespec tiempos[2] = {{0, UTIME_OMIT}, estado.st_mtim};
    ::futimens(out.get(), tiempos);
  }
  // Flushing and then closing can each report a failed write; only the first error is kept.
  if (error == 0 && ::fsync(out.get()) != 0) error = errno;
  if (!out.cierra() && error == 0) error = errno;
  // On any failure the partial copy is unlinked, and the error is reported against the side that
  // caused it.
  if (error == 0) return true;
  ::unlink(destino.c_str());
  return Falla(error, *lado);
}

bool ArchivosSistemaReal::Renombra(const fs::path& origen, const fs::path& destino) {
  return ::rename(origen.c_str(), destino.c_str()) == 0 || Falla(errno, destino);
}

bool ArchivosSistemaReal::RenombraSinReemplazar(const fs::path& origen, const fs::path& destino) {
  // RENAME_NOREPLACE makes the kernel fail with EEXIST rather than replace the target.
  if (::renameat2(AT_FDCWD, origen.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  // EINVAL or ENOSYS mean the flag itself is not supported; any other error is a real refusal.
  if (errno != EINVAL && errno != ENOSYS) return Falla(errno, destino);
  // File systems without the no-replace flag: a hard link fails when the target exists.
  if (::link(origen.c_str(), destino.c_str()) != 0) return Falla(errno, destino);
  ::unlink(origen.c_str());
  return true;
}

bool ArchivosSistemaReal::MismoArchivo(const fs::path& a, const fs::path& b) {
  struct stat sa {}, sb {};
  // lstat looks at the names themselves, so a symbolic link and its target count as two files.
  // Device and inode together identify one file.
  return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool ArchivosSistemaReal::Enlaza(const fs::path& origen, const fs::path& destino) {
  return ::linkat(AT_FDCWD, origen.c_str(), AT_FDCWD, destino.c_str(), 0) == 0 || Falla(errno, destino);
}

std::optional<fs::path> ApartaArchivoDanado(ArchivosSistema& archivos, const fs::path& archivo, Apartado modo) {
  if (!archivos.Existe(archivo)) return std::nullopt;
  const std::time_t ahora = std::time(nullptr);
  std::tm t{};
  localtime_r(&ahora, &t);
  char sello[32];
  std::strftime(sello, sizeof sello, "%Y%m%d-%H%M%S", &t);
  // Try 0 uses the bare stamp, and tries 1 to 99 append "-1" to "-99". A taken name makes the
  // calls fail, and the loop moves on.
  for (int i = 0; i < 100; ++i) {
    std::string nombre = archivo.filename().string() + ".danado-" + sello;
    if (i > 0) nombre += "-" + std::to_string(i);
    fs::path destino = archivo.parent_path() / nombre;
    // A hard link keeps the original name in use. When linking fails, as it does for a folder, the
    // file is moved instead.
    if (modo == Apartado::ConservaEnSuSitio && archivos.Enlaza(archivo, destino)) return destino;
    if (archivos.RenombraSinReemplazar(archivo, destino)) return destino;
  }
  return std::nullopt;
}

// unlink removes a link itself, never what it leads to, and refuses folders.
bool ArchivosSistemaReal::Elimina(const fs::path& ruta) { return ::unlink(ruta.c_str()) == 0 || Falla(errno, ruta); }

void ArchivosSistemaReal::QuitaSoloLectura(const fs::path& ruta) {
  // lstat ensures a symbolic link is never S_ISREG. Masking with 07777 keeps only the permission
  // bits of st_mode before the owner's write bit is added.
  struct stat st {};
  // A file with more than one name may be a hard link to a file elsewhere: left alone too.
  if (::lstat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
      (st.st_mode & S_IWUSR) == 0)
    ::chmod(ruta.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

}  // namespace plataforma
