/*
 * Keeps one classification, a folder below "canciones", with its installed song entries. It gives
 * entries numbers and add dates through the context's number table, adds, copies and deletes song
 * files, fills the window's lists by initial, listing and search, and streams its name and
 * entries. A rebuild runs in steps: Recrea scans the folder tree into encontrados_, reusing an
 * entry of the previous classification with the same path and size, otherwise reading the file
 * anew; Tomadas reports the reused entries; CompletaRecreacion moves those, handed back by the
 * caller, and the new ones into Archivos; NumeraOQuita then numbers or drops the entries still
 * unnumbered.
 */
#include "TClasificacion.h"

#include <algorithm>

#include "CodigosIdioma.h"
#include "ContextoBiblioteca.h"
#include "OperacionesArchivo.h"
#include "RutaGuardada.h"
#include "Rutas.h"
#include "TBDCanciones.h"
#include "Texto.h"

namespace {

// The extension after the last dot only, case ignored: "A.Kar" passes, "a.kar.bak" does not.
bool TieneExtensionDeCancion(std::string_view nombre) {
  const auto punto = nombre.rfind('.');
  if (punto == std::string_view::npos) return false;
  const auto ext = nombre.substr(punto + 1);
  return plataforma::IgualSinCaso(ext, "KAR") || plataforma::IgualSinCaso(ext, "MID");
}

}  // namespace

char GrupoLetra(std::string_view texto) {
  // Only ASCII letters make their own group; empty text, digits, punctuation and any non-ASCII
  // first byte (an accented letter's UTF-8 lead byte, say) fall into '9'.
  if (texto.empty()) return '9';
  const char c = texto.front();
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return c;
  return '9';
}

// Group '9' is shown to the user as '*'.
char LetraVisible(char grupo) { return grupo == '9' ? '*' : grupo; }

bool EsNombreClasificacionValido(std::string_view nombre) {
  // The three-character view also holds the NUL byte, so a name with an embedded NUL is refused
  // along with separators, "." and "..": the name is always one folder component.
  return !nombre.empty() && nombre != "." && nombre != ".." &&
         nombre.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

TClasificacion::TClasificacion(TContextoBiblioteca& contexto, TBDCanciones* catalogo)
    : Catalogo(catalogo), contexto_(contexto) {}

std::string TClasificacion::DameNombreVisible() const {
  // A name equal to a language code, case ignored, is shown as that code's text.
  for (const auto codigo : plataforma::kCodigosIdioma)
    if (plataforma::IgualSinCaso(Nombre, codigo)) return contexto_.TextoIdioma(codigo);
  if (plataforma::IgualSinCaso(Nombre, "Favoritos")) return contexto_.TextoIdioma("013");
  return Nombre;
}

std::filesystem::path TClasificacion::DameRuta() const {
  // Stored form, with "\" as separator; RutaCompleta makes the full path from it.
  return contexto_.RutaCompleta("canciones\\" + Nombre);
}

bool TClasificacion::Existe() const {
  // The name is checked first, so an invalid name never reaches the file system.
  return EsNombreClasificacionValido(Nombre) && contexto_.EsCarpetaDeCanciones(DameRuta());
}

void TClasificacion::NumeraYFecha(TArchivoInst& archivo) {
  // An entry with no number takes a free one; when none is free (0), it stays unnumbered and
  // undated. An entry that already has a number but no date only gets today's date.
  if (archivo.Numero == 0) {
    const int numero = contexto_.Numeros.AsignaNumeroLibre(&archivo);
    if (numero != 0) {
      archivo.Numero = numero;
      archivo.FechaAlta = contexto_.Hoy();
      // Etiquetas carries the per-song values, so it is composed again after each change here.
      archivo.ComponeEtiquetas();
    }
  } else if (archivo.FechaAlta == 0) {
    archivo.FechaAlta = contexto_.Hoy();
    archivo.ComponeEtiquetas();
  }
}

TArchivoInst* TClasificacion::AnadeArchivo(std::unique_ptr<TArchivoInst> archivo) {
  archivo->Clasificacion = this;
  TArchivoInst* r = archivo.get();
  // The entry is in the list before it is numbered; r stays valid because the unique_ptr's object
  // does not move.
  Archivos.push_back(std::move(archivo));
  NumeraYFecha(*r);
  return r;
}

TArchivoInst* TClasificacion::CreaArchivo(std::string_view ruta) {
  auto archivo = std::make_unique<TArchivoInst>(contexto_);
  // A refused file's entry is destroyed here, so the caller sees only nullptr, not its Rechazo.
  if (!archivo->IniciaDesdeArchivo(ruta)) return nullptr;
  return AnadeArchivo(std::move(archivo));
}

bool TClasificacion::EliminaArchivo(TArchivoInst* archivo) {
  auto& archivos = contexto_.Archivos();
  const auto ruta = contexto_.RutaCompleta(archivo->Ruta);
  // A file already gone holds the entry back no more than it changes anything.
  if (archivos.Existe(ruta)) {
    if (!contexto_.PuedeCambiarCancion(ruta)) return false;
    // A failed delete still counts when the file is gone afterwards.
    if (!archivos.Elimina(ruta) && archivos.Existe(ruta)) return false;
  }
  // The entry's destructor frees its number.
  QuitaArchivo(archivo);
  return true;
}

std::unique_ptr<TArchivoInst> TClasificacion::QuitaArchivo(const TArchivoInst* archivo) {
  // Ownership goes back to the caller; a pointer not in this list gives nullptr and changes
  // nothing.
  for (auto it = Archivos.begin(); it != Archivos.end(); ++it) {
    if (it->get() == archivo) {
      auto r = std::move(*it);
      Archivos.erase(it);
      return r;
    }
  }
  return nullptr;
}

TArchivoInst* TClasificacion::BuscaMismaCancion(const TArchivoInst& archivo) const {
  // The version id is the entry's own, or else the catalogue's; a version match wins over a title
  // match.
  std::int32_t id = archivo.IdVersion;
  if (id == 0 && Catalogo)
    if (const auto* v = Catalogo->Versiones.BuscaVersion(archivo)) id = v->Id;
  if (id != 0)
    for (const auto& a : Archivos)
      if (a->IdVersion == id) return a.get();
  // Otherwise the same title and artist, case ignored: "YESTERDAY"/"beatles" matches
  // "Yesterday"/"Beatles".
  for (const auto& a : Archivos)
    if (plataforma::IgualSinCaso(a->Titulo, archivo.Titulo) &&
        plataforma::IgualSinCaso(a->Artista, archivo.Artista))
      return a.get();
  return nullptr;
}

void TClasificacion::ActualizaVersiones() {
  if (!Catalogo) return;
  for (const auto& a : Archivos)
    if (const auto* v = Catalogo->Versiones.BuscaVersion(*a)) a->IdVersion = v->Id;
}

TArchivoInst* TClasificacion::CopiaArchivo(const TArchivoInst& archivo, MotivoRechazo* motivo,
                                           plataforma::FalloArchivo* falloCopia) {
  MotivoRechazo sinMotivo = MotivoRechazo::Ninguno;
  MotivoRechazo& porque = motivo != nullptr ? *motivo : sinMotivo;
  porque = MotivoRechazo::Ninguno;
  // The same song already here gives nullptr with reason Ninguno.
  if (BuscaMismaCancion(archivo)) return nullptr;
  const std::string_view ruta = archivo.Ruta;
  porque = MotivoRechazo::FueraDeCanciones;
  if (plataforma::UltimoSeparador(ruta) == std::string_view::npos) return nullptr;
  // Always into this classification's own folder, whatever the stored path begins with.
  const std::string destino =
      "canciones\\" + Nombre + "\\" + std::string(plataforma::NombreDeRuta(ruta));
  auto& archivos = contexto_.Archivos();
  const auto rutaDestino = contexto_.RutaCompleta(destino);
  if (!EsNombreClasificacionValido(Nombre) || !contexto_.PuedeCambiarCancion(rutaDestino)) return nullptr;
  const auto origen = contexto_.RutaCompleta(archivo.Ruta);
  plataforma::FalloArchivo fallo;
  // Checked in this order: a taken name, then a full library, then the copy itself; no copy is
  // made unless a number is free.
  porque = archivos.Existe(rutaDestino)                                   ? MotivoRechazo::NombreOcupado
           : !contexto_.Numeros.HayNumeroLibre()                          ? MotivoRechazo::BibliotecaLlena
           : !CopiaSinReemplazar(archivos, origen, rutaDestino, &fallo) ? MotivoDeCopia(fallo, origen)
                                                                          : MotivoRechazo::Ninguno;
  // Passed out even when no copy was tried, holding the default-made value then.
  if (falloCopia != nullptr) *falloCopia = fallo;
  if (porque != MotivoRechazo::Ninguno) return nullptr;
  // CreaArchivo reads the copy back as a new entry and numbers it.
  TArchivoInst* copia = CreaArchivo(destino);
  if (copia) {
    copia->CopiaDatosUsuario(archivo);
  } else {
    // A copy the library cannot read is no song: nothing outside the index is left behind.
    porque = MotivoRechazo::CopiaFallida;
    archivos.Elimina(rutaDestino);
  }
  return copia;
}

bool TClasificacion::RellenaPorInicial(ListaTextos<TArchivoInst>& lista, char letra) const {
  // Returns whether the classification has entries at all, even when none lands in the list for
  // this letter.
  lista.Limpia();
  for (const auto& a : Archivos) {
    // A song without a number cannot be chosen to play (a damaged index's, until a rebuild).
    if (a->Numero == 0) continue;
    std::string nombre = a->DameNombreVisible();
    if (GrupoLetra(nombre) == letra) lista.Anade(std::move(nombre), a.get());
  }
  return !Archivos.empty();
}

bool TClasificacion::EsNueva(const TArchivoInst& archivo, int edad) {
  // Days as Hoy counts them: with Hoy 1000 and edad 30, a FechaAlta of 970 or later is new; an
  // undated entry (0) is never new.
  return archivo.FechaAlta != 0 && archivo.FechaAlta >= archivo.Contexto().Hoy() - edad;
}

int TClasificacion::RellenaListado(ListaTextos<TArchivoInst>& lista, char letra, bool filtroNuevas,
                                   int edad, int tipoOrden, bool rutasCompletas, bool soloNuevas,
                                   bool soloConVoces) const {
  lista.Limpia();
  for (const auto& a : Archivos) {
    std::string texto;
    // Order 0 lists visible names; any other lists paths, whole or just the file name. The group
    // is taken from the listed text, so a whole stored path "canciones\..." falls in group 'C'.
    if (tipoOrden == 0)
      texto = a->DameNombreVisible();
    else
      texto = rutasCompletas ? a->Ruta : std::string(plataforma::NombreDeRuta(a->Ruta));
    if (letra != '*' && GrupoLetra(texto) != letra) continue;
    if (soloConVoces && !a->RegistrosVoz) continue;
    // Unlike RellenaPorInicial, unnumbered entries are listed here. The age filter applies only
    // when both flags are set.
    if (filtroNuevas && soloNuevas && !EsNueva(*a, edad)) continue;
    lista.Anade(std::move(texto), a.get());
  }
  return static_cast<int>(lista.Cuenta());
}

void TClasificacion::Busca(std::string_view texto, ListaTextos<TArchivoInst>& lista, int sangria,
                           bool conNumero) const {
  // Does not clear the list, so several classifications can add to one. `texto` is matched against
  // the case-folded name, so it must already be folded.
  for (const auto& a : Archivos) {
    if (a->Numero == 0) continue;
    const std::string nombre = a->DameNombreVisible();
    if (plataforma::PliegaCaso(nombre).find(texto) == std::string::npos) continue;
    // A negative indent gives none. Example: indent 2, numbered, song "Hola" number 15 gives "
    // Hola  (15)".
    std::string fila(static_cast<std::size_t>(std::max(sangria, 0)), ' ');
    fila += nombre;
    if (conNumero) fila += "  (" + std::to_string(a->Numero) + ")";
    lista.Anade(std::move(fila), a.get());
  }
}

void TClasificacion::Recrea(std::string_view nombre, TClasificacion* anterior) {
  // Anterior is set only for the scan; afterwards the cache is emptied so it keeps no pointers
  // into the previous classification. Archivos is not touched: finds go to encontrados_.
  Anterior = anterior;
  Nombre = std::string(nombre);
  RecreaSubCarpeta("canciones\\" + Nombre);
  Anterior = nullptr;
  previas_.clear();
  previasDe_ = nullptr;
}

std::size_t TClasificacion::HashClave::operator()(const ClaveArchivo& c) const noexcept {
  return std::hash<std::string_view>()(c.ruta) ^ (static_cast<std::size_t>(c.tamano) * 0x9E3779B97F4A7C15ULL);
}

TArchivoInst* TClasificacion::BuscaEnAnterior(std::string_view ruta, std::int32_t tamano) {
  // A linear search for every file found made a classification of tens of thousands of songs
  // quadratic. The previous entries do not change while the scan runs (the library in use is
  // replaced only once the scan is done).
  if (previasDe_ != Anterior) {
    // Rebuilt whenever Anterior differs from the classification it was built for.
    previas_.clear();
    previas_.reserve(Anterior->Archivos.size());
    // The first entry of a path and size is the one found, as the search in list order finds it.
    for (const auto& a : Anterior->Archivos) previas_.try_emplace({a->Ruta, a->Tamano}, a.get());
    previasDe_ = Anterior;
  }
  const auto it = previas_.find({ruta, tamano});
  return it == previas_.end() ? nullptr : it->second;
}

void TClasificacion::RecreaSubCarpeta(const std::string& carpeta) {
  for (const auto& e : contexto_.Archivos().Lista(contexto_.RutaCompleta(carpeta))) {
    // Hidden items, links to folders, and names that a stored path cannot hold are passed over.
    if (e.nombre.empty() || e.nombre.front() == '.' || e.esEnlaceCarpeta ||
        e.nombre.find('\\') != std::string::npos)
      continue;
    const std::string ruta = carpeta + "\\" + e.nombre;
    if (e.esCarpeta) {
      RecreaSubCarpeta(ruta);
      continue;
    }
    try {
      AnadeArchivoEncontrado(ruta, e.tamano);
    } catch (const std::exception&) {
      // One unreadable file does not stop the scan.
    }
  }
}

void TClasificacion::AnadeArchivoEncontrado(const std::string& ruta, std::uintmax_t tamano) {
  // Reused entries are still numbered and dated, in case they had neither, and recorded as taken.
  if (!TieneExtensionDeCancion(plataforma::NombreDeRuta(ruta))) return;
  if (Anterior) {
    if (TArchivoInst* previa = BuscaEnAnterior(ruta, static_cast<std::int32_t>(tamano))) {
      NumeraYFecha(*previa);
      encontrados_.push_back({nullptr, previa});
      return;
    }
  }
  // The scan enters real folders only, so the file lies in the tree; a link to a file is
  // left alone.
  contexto_.Archivos().QuitaSoloLectura(contexto_.RutaCompleta(ruta));
  auto archivo = std::make_unique<TArchivoInst>(contexto_);
  // A refused file leaves no entry and is not reported; the paint call still runs for it.
  if (archivo->IniciaDesdeArchivo(ruta)) {
    archivo->Clasificacion = this;
    NumeraYFecha(*archivo);
    const std::string nombre = archivo->DameNombreVisible();
    encontrados_.push_back({std::move(archivo), nullptr});
    if (contexto_.Avisos.Informacion) contexto_.Avisos.Informacion(nombre);
  }
  if (contexto_.Avisos.ProcesaPintado) contexto_.Avisos.ProcesaPintado();
}

std::vector<const TArchivoInst*> TClasificacion::Tomadas() const {
  std::vector<const TArchivoInst*> r;
  // Scan order; the caller hands these entries back through CompletaRecreacion's map.
  for (const auto& e : encontrados_)
    if (e.tomada) r.push_back(e.tomada);
  return r;
}

void TClasificacion::CompletaRecreacion(
    std::unordered_map<const TArchivoInst*, std::unique_ptr<TArchivoInst>>& tomadas) {
  for (auto& e : encontrados_) {
    std::unique_ptr<TArchivoInst> archivo;
    if (e.tomada) {
      const auto it = tomadas.find(e.tomada);
      // A taken entry that is missing from the map, or already moved out, is skipped; moving
      // leaves the map's pointers null.
      if (it == tomadas.end() || !it->second) continue;
      archivo = std::move(it->second);
    } else {
      archivo = std::move(e.nueva);
    }
    archivo->Clasificacion = this;
    Archivos.push_back(std::move(archivo));
  }
  // Entries go into Archivos in scan order, each with this classification set.
  encontrados_.clear();
}

void TClasificacion::NumeraOQuita(std::vector<std::filesystem::path>& fuera) {
  std::erase_if(Archivos, [&](const std::unique_ptr<TArchivoInst>& a) {
    // An entry is removed only when it is still unnumbered after NumeraYFecha; removal destroys
    // it.
    if (a->Numero != 0) return false;
    NumeraYFecha(*a);
    if (a->Numero != 0) return false;
    // A rebuild's entries are "canciones\<classification>\...".
    const std::string_view ruta = a->Ruta;
    // The first component is dropped: "canciones\Rock\a.kar" is reported as "Rock\a.kar". Without
    // any "\", npos + 1 wraps to 0 and the whole path is kept.
    fuera.push_back(RutaDeSistema(ruta.substr(std::min(ruta.find('\\') + 1, ruta.size()))));
    return true;
  });
}

void TClasificacion::LeeDeFlujo(TLectorFlujo& lector) {
  TObjetoPersistente::LeeDeFlujo(lector);
  Nombre = lector.LeeCadena();
  // The name is checked before any entry is read, so a damaged name stops the read.
  if (!EsNombreClasificacionValido(Nombre)) throw EErrorFlujo(EErrorFlujo::Tipo::ValorInvalido);
  const std::int32_t n = lector.LeeCuenta();
  for (std::int32_t i = 0; i < n; ++i) {
    auto archivo = std::make_unique<TArchivoInst>(contexto_);
    // Each entry knows its classification before its own fields are read.
    archivo->Clasificacion = this;
    lector.LeeComponente(*archivo);
    Archivos.push_back(std::move(archivo));
  }
}

void TClasificacion::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeCadena(Nombre);
  escritor.EscribeLista(Archivos);
}
