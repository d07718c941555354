#pragma once
// A private work folder made for one job (unpacking one archive) and removed whole when the job
// ends. Whatever the job leaves in it (files, folders, links, odd permissions), removing it
// stays inside it: links are removed, never followed.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

// Why a work folder could not be made: the parent is missing, or the system's error number.
struct FalloCarpeta {
  bool padreNoExiste = false;
  int error = 0;
};

class CarpetaTrabajo {
 public:
  // A fresh folder, readable by the user alone, inside an existing parent; none when it
  // cannot be made, and *fallo then says why.
  static std::unique_ptr<CarpetaTrabajo> Crea(const std::filesystem::path& padre,
                                              FalloCarpeta* fallo);
  ~CarpetaTrabajo();
  CarpetaTrabajo(const CarpetaTrabajo&) = delete;
  CarpetaTrabajo& operator=(const CarpetaTrabajo&) = delete;

  const std::filesystem::path& Ruta() const { return ruta_; }

  // The regular files directly inside, or inside its subfolder `sub` (links, devices, folders
  // and what is in deeper folders are not), sorted by name without regard to case; each is
  // made readable and writable by its owner.
  std::vector<std::filesystem::path> ArchivosRegulares(const std::filesystem::path& sub = {}) const;

  // Removes the folder with everything in it. False, with the reason, when anything stayed.
  bool Elimina(std::string* motivo = nullptr);

  // Whether a name is one Crea gives.
  static bool EsNombre(std::string_view nombre);
  // Removes, as Elimina does, a work folder that a killed process left behind: only a real
  // folder (never a link) with a name Crea gives. False when anything stayed or it was none.
  static bool EliminaAbandonada(const std::filesystem::path& ruta);

 private:
  struct Llave {};

 public:
  // Made only through Crea.
  CarpetaTrabajo(Llave, std::filesystem::path ruta) : ruta_(std::move(ruta)) {}

 private:

  std::filesystem::path ruta_;
  bool eliminada_ = false;
};

}  // namespace plataforma
