/*
 * Makes a private temporary folder with mkdtemp and removes it, with everything in it, when
 * Elimina is called or the object is destroyed. BorraArbol walks the tree depth first without
 * following links and keeps only the first error it meets. Elimina judges success by whether the
 * folder is still there and remembers a success, so later calls and the destructor then do
 * nothing. EliminaAbandonada applies the same removal to a leftover folder recognised by its name.
 */
#include "CarpetaTrabajo.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "SistemaArchivos.h"
#include "Texto.h"

namespace plataforma {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefijo = ".vocalindorex-temp-";

// Depth first; a folder gets its owner's permissions back before it is entered, since an
// archive can make a folder nobody may write to. A link is removed as itself.
void BorraArbol(const fs::path& ruta, std::error_code& primero) {
  std::error_code ec;
  const auto estado = fs::symlink_status(ruta, ec);
  if (ec) {
    if (!primero) primero = ec;
    return;
  }
  // Only a real folder is descended into. A link to a folder reports its own link type here and is
  // removed as itself below.
  if (estado.type() == fs::file_type::directory) {
    // Adding the owner's rights first lets the folder be listed and its entries removed.
    fs::permissions(ruta, fs::perms::owner_all, fs::perm_options::add, ec);
    // Children are gathered before any of them is removed, so deleting does not disturb the
    // directory iteration.
    std::vector<fs::path> hijos;
    for (fs::directory_iterator it(ruta, ec), fin; !ec && it != fin; it.increment(ec))
      hijos.push_back(it->path());
    if (ec && !primero) primero = ec;
    for (const auto& h : hijos) BorraArbol(h, primero);
  }
  fs::remove(ruta, ec);
  if (ec && !primero) primero = ec;
}

}  // namespace

std::unique_ptr<CarpetaTrabajo> CarpetaTrabajo::Crea(const fs::path& padre, FalloCarpeta* fallo) {
  std::error_code ec;
  // A parent that is missing, or is not a folder, is reported as padreNoExiste with no error
  // number.
  if (!fs::is_directory(padre, ec)) {
    if (fallo) *fallo = {true, 0};
    return nullptr;
  }
  // mkdtemp makes the folder with mode 0700 under a name nobody else can have taken.
  std::string plantilla = (padre / (std::string(kPrefijo) + "XXXXXX")).string();
  // mkdtemp replaces the trailing XXXXXX in place, so plantilla ends up holding the new folder's
  // path.
  if (!::mkdtemp(plantilla.data())) {
    if (fallo) *fallo = {false, errno};
    return nullptr;
  }
  return std::make_unique<CarpetaTrabajo>(Llave{}, fs::path(plantilla));
}

CarpetaTrabajo::~CarpetaTrabajo() { Elimina(); }

std::vector<fs::path> CarpetaTrabajo::ArchivosRegulares(const fs::path& sub) const {
  std::vector<fs::path> archivos;
  std::error_code ec;
  const fs::path carpeta = sub.empty() ? ruta_ : ruta_ / sub;
  // A link in place of the subfolder gives no files.
  if (fs::symlink_status(carpeta, ec).type() != fs::file_type::directory) return archivos;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::error_code ee;
    if (fs::symlink_status(it->path(), ee).type() != fs::file_type::regular) continue;
    // Read and write rights are added for the owner, so each listed file can be opened either way
    // by the user.
    fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add, ee);
    archivos.push_back(it->path());
  }
  std::sort(archivos.begin(), archivos.end(), [](const fs::path& a, const fs::path& b) {
    return ComparaTextoSinCaso(a.filename().string(), b.filename().string()) < 0;
  });
  return archivos;
}

bool CarpetaTrabajo::Elimina(std::string* motivo) {
  if (eliminada_) return true;
  std::error_code error;
  BorraArbol(ruta_, error);
  std::error_code ec;
  // Success is judged by what remains rather than by the errors, so a folder that is already gone
  // counts as removed.
  eliminada_ = !fs::exists(fs::symlink_status(ruta_, ec));
  if (!eliminada_ && motivo)
    *motivo = "Cannot remove the work folder " + ruta_.string() + ": " + error.message();
  return eliminada_;
}

bool CarpetaTrabajo::EsNombre(std::string_view nombre) {
  return EsNombreDePlantilla(nombre, kPrefijo);
}

bool CarpetaTrabajo::EliminaAbandonada(const fs::path& ruta) {
  std::error_code ec;
  if (!EsNombre(ruta.filename().string()) ||
      fs::symlink_status(ruta, ec).type() != fs::file_type::directory)
    return false;
  // The temporary object's destructor calls Elimina again, which returns at once when the removal
  // succeeded.
  return CarpetaTrabajo(Llave{}, ruta).Elimina();
}

}  // namespace plataforma
