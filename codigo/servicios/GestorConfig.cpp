/*
 * Loads and saves the configuration store as one persisted object read whole through a memory
 * stream. LeeORecupera wraps LeeDeArchivo for start-up, falling back to a seed file that it writes
 * in place at once. It leaves state (apartado_, intocable_, the failure texts) that the accessors
 * report and that GuardaEnArchivo checks before writing the whole record list back.
 */
#include "GestorConfig.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ArchivosSistema.h"
#include "CausaEscritura.h"
#include "SistemaArchivos.h"
#include "Texto.h"

bool TGestorConfig::LeeDeArchivo() {
  motivoFallo_.clear();
  // One byte past the limit tells a file that is too large without reading it whole.
  auto datos = plataforma::LeeArchivoCompleto(archivo_, &motivoFallo_, kTamanoMaximo + 1);
  if (!datos) return false;
  if (datos->size() > kTamanoMaximo) {
    // Shifting right by 20 gives whole megabytes: 16 << 20 bytes reads as 16 MB.
    motivoFallo_ = archivo_.string() + ": larger than " + std::to_string(kTamanoMaximo >> 20) + " MB";
    throw EErrorFlujo(EErrorFlujo::Tipo::FormatoInvalido);
  }
  TFlujoMemoria flujo(std::move(*datos));
  // Records read before a throw stay in registros_; LeeORecupera clears them before using the
  // seed.
  TLectorFlujo(flujo).LeeRaiz(*this);
  return true;
}

TGestorConfig::Hallado TGestorConfig::LeeORecupera(const std::filesystem::path& semilla) {
  plataforma::ArchivosSistemaReal archivos;
  return LeeORecupera(semilla, archivos);
}

TGestorConfig::Hallado TGestorConfig::LeeORecupera(const std::filesystem::path& semilla,
                                                  plataforma::ArchivosSistema& archivos) {
  apartado_.reset();
  falloEscritura_.clear();
  errorEscritura_ = 0;
  intocable_ = false;
  const bool falta = !archivos.Existe(archivo_);
  if (!falta) {
    try {
      // A false return (unreadable, or no regular file) falls through to recovery like a damaged
      // file, keeping LeeDeArchivo's reason.
      if (LeeDeArchivo()) return Hallado::Bueno;
    } catch (const EErrorFlujo& e) {
      // LeeDeArchivo may already have set a reason, as for the size limit; only otherwise is the
      // exception's text used.
      if (motivoFallo_.empty()) motivoFallo_ = archivo_.string() + ": " + e.what();
    }
  } else {
    motivoFallo_ = archivo_.string() + ": missing";
  }
  registros_.clear();
  TGestorConfig inicial(semilla);
  try {
    // An empty seed path or an unreadable seed leaves the store empty; a seed that throws partway
    // is emptied too, so no partial records remain.
    if (!semilla.empty() && inicial.LeeDeArchivo()) registros_ = std::move(inicial.registros_);
  } catch (const EErrorFlujo&) {
    registros_.clear();
  }
  const Hallado hallado = falta ? Hallado::Falta : Hallado::Danado;
  if (!falta) {
    // Kept under its new name while it still stands in its place, so no moment is without it.
    apartado_ = plataforma::ApartaArchivoDanado(archivos, archivo_, plataforma::Apartado::ConservaEnSuSitio);
    if (!apartado_) {
      falloEscritura_ = archivo_.string() + ": it could not be set aside";
      // The damaged file still stands in place and is kept nowhere else, so writing the seed would
      // destroy it; nothing is written now and later saves refuse.
      intocable_ = true;
      return hallado;
    }
  }
  // In place at once, so a later start finds a good file even if this one never ends well.
  archivos.OlvidaFallo();
  if (archivos.Escribe(archivo_, FlujoDeObjeto(*this))) return hallado;
  falloEscritura_ = "Cannot write file " + archivo_.string();
  errorEscritura_ = archivos.UltimoFallo().error;
  if (errorEscritura_ != 0) falloEscritura_ += std::string(": ") + std::strerror(errorEscritura_);
  // The damaged file is kept beside it: the next start then finds none and tries again.
  if (apartado_ && archivos.MismoArchivo(archivo_, *apartado_)) archivos.Elimina(archivo_);
  return hallado;
}

void TGestorConfig::GuardaEnArchivo() const {
  plataforma::ArchivosSistemaReal archivos;
  GuardaEnArchivo(archivos);
}

void TGestorConfig::GuardaEnArchivo(plataforma::ArchivosSistema& archivos) const {
  if (intocable_)
    throw plataforma::EErrorArchivo("Cannot write file " + archivo_.string() +
                                    ": the damaged file there could not be set aside and is kept as it is");
  archivos.OlvidaFallo();
  if (archivos.Escribe(archivo_, FlujoDeObjeto(*this))) return;
  const int error = archivos.UltimoFallo().error;
  throw plataforma::EErrorArchivo(
      "Cannot write file " + archivo_.string() + ": " + plataforma::EnIngles(plataforma::CausaDeEscritura(error)), error);
}

TConfig* TGestorConfig::BuscaConfig(std::string_view seccion, std::string_view nombre) {
  for (const auto& r : registros_)
    if (plataforma::IgualSinCaso(r->Seccion(), seccion) && r->Nombre() == nombre) return r.get();
  return nullptr;
}

TConfig& TGestorConfig::AgregaConfig(std::string seccion, std::string nombre) {
  return *registros_.emplace_back(std::make_unique<TConfig>(std::move(seccion), std::move(nombre)));
}

void TGestorConfig::EliminaConfig(const TConfig* registro) {
  // Compares pointers, so only that exact record goes; a pointer to no record removes nothing.
  std::erase_if(registros_, [registro](const auto& r) { return r.get() == registro; });
}

std::vector<std::string> TGestorConfig::DameNombresOrdenados(std::string_view seccion) const {
  std::vector<std::string> nombres;
  for (const auto& r : registros_) {
    if (!plataforma::IgualSinCaso(r->Seccion(), seccion)) continue;
    // Keeps nombres sorted without regard to case by inserting at the lower bound: for "b", "A",
    // "a" the list becomes ["b"], then ["A","b"], and "a" matches "A" and is skipped.
    const auto sitio = std::lower_bound(nombres.begin(), nombres.end(), r->Nombre(),
                                        [](const std::string& a, const std::string& b) {
                                          return plataforma::ComparaTextoSinCaso(a, b) < 0;
                                        });
    if (sitio == nombres.end() || !plataforma::IgualSinCaso(*sitio, r->Nombre()))
      nombres.insert(sitio, r->Nombre());
  }
  return nombres;
}

void TGestorConfig::LeeDeFlujo(TLectorFlujo& lector) {
  // The base part, then the list, in the same order GuardaEnFlujo writes them.
  TObjetoPersistente::LeeDeFlujo(lector);
  lector.LeeLista(registros_);
}

void TGestorConfig::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeLista(registros_);
}
