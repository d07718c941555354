#pragma once
// The song library: the classifications with their installed songs, the title mode, the count
// of unsaved changes, and the index "repositorio.dat" in the data folder with its kept copy
// "canciones/repositorio.bak". Also the operations that change what is installed and the
// HTML song list.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ArchivosSistema.h"
#include "FlujoComponentes.h"
#include "ListaTextos.h"
#include "TClasificacion.h"

class TBDCanciones;
class TContextoBiblioteca;

class TRepositorio : public TObjetoPersistente {
 public:
  TRepositorio(TContextoBiblioteca& contexto, TBDCanciones* catalogo);
  TRepositorio(const TRepositorio&) = delete;
  TRepositorio& operator=(const TRepositorio&) = delete;

  // Title mode (kept in the context, which the songs read).
  bool UsaNombresArchivo() const;
  void PonUsaNombresArchivo(bool valor);

  // Frees every classification with its songs (the song numbers are left as they are).
  void Libera();
  // "canciones" in the data folder, as the file system names it.
  std::filesystem::path DameRutaCanciones() const;

  // Reads the index, else its kept copy where it lies; false when neither could be read (the
  // library is then empty). Nothing is put in the index's place: a damaged index stays there,
  // with a second name, until the first write replaces it. Hallado() and Apartados() tell what
  // it found.
  bool Carga();
  // What the last load found.
  enum class Hallazgo {
    Indice,          // the index was read
    Copia,           // the index could not be read; its kept copy was, in its place
    CopiaSinIndice,  // no index was there; its kept copy was read in its place
    SinIndice,       // neither file was there: a new data folder, or an index the user removed
    Danado,          // neither could be read, and one of them was there
  };
  Hallazgo Hallado() const { return hallado_; }
  // The damaged files the last load set aside, under their new names.
  const std::vector<std::filesystem::path>& Apartados() const { return apartados_; }
  // When the kept copy read by the last load was saved (its file's modification time); none
  // when no copy was read or its time is unknown.
  std::optional<std::time_t> FechaCopia() const { return fechaCopia_; }
  // After a load that did not read the index: the library rebuilt from its folders, as Regenera
  // does, and its index written. A kept copy read in the index's place is one save older: the
  // rebuild keeps what it holds for every song still in its folder and takes in the songs
  // installed or renamed since (Incorporadas); without any folder the copy stays as read. The
  // index is written even when no folder is found, so that the next start does not meet the
  // damage again; nothing is in the index's place before. `antesDeEscribir` runs once the
  // library is brought up, just before that write (also when nothing is to be written): what
  // the load cost is told while a kill would still have the next start tell it again. False
  // when nothing was rebuilt.
  bool RegeneraTrasCarga(const std::function<void()>& antesDeEscribir = {});
  // How many entries the library holds.
  std::size_t CuentaCanciones() const;
  bool LeeIndice();
  // Writes the index when forced or when changes are pending, and refreshes the kept copy with
  // the index it replaces. False when that could not be done whole: the pending changes are
  // then kept, the index and the kept copy stay as they were, and `IndiceNoEscrito` is told.
  bool Guarda(bool forzado);
  // Why the last write of the index that failed did (the step that failed, as the file system
  // said it).
  const plataforma::FalloArchivo& FalloIndice() const { return falloIndice_; }
  void AnotaCambio();

  // A batch of imports (the files of one open dialog, one drop, their archives). While a batch
  // runs an import is a pending change instead of a write of the whole index: the index is
  // written when the batch ends and, while it runs, once `IntervaloLote` has passed since the
  // batch began or last wrote it. A crash loses at most that stretch of the batch, and a
  // rebuild finds those songs in their folders. Every other change still writes at once.
  void EmpiezaLote();
  // Ends the batch and writes what it left pending; false when that write failed (the changes
  // stay pending, as after any failed save).
  bool TerminaLote();
  std::chrono::milliseconds IntervaloLote{3000};
  // The batch's clock.
  std::function<std::chrono::steady_clock::time_point()> Reloj = [] {
    return std::chrono::steady_clock::now();
  };

  bool RellenaClasificaciones(ListaTextos<TClasificacion>& lista) const;
  void Busca(const TClasificacion* clasificacion, std::string_view texto,
             ListaTextos<TArchivoInst>& lista, int sangria, bool conNumero) const;

  // Library maintenance. A rebuild asked for while one runs does nothing and gives false.
  bool Regenera();
  // The songs the last rebuild found but left out, every number being in use: each one's place
  // below "canciones" ("Pop/song.kar").
  std::vector<std::filesystem::path> FueraPorNumeros;
  // The numbers of the songs the last rebuild took in from the folders that the library did
  // not hold before, in the library's order.
  std::vector<std::int32_t> Incorporadas;
  void ActualizaVersiones();
  // Codes: 1 added, -1 not a song, -2 the same song is there (returned), -3 not added, -4
  // the classification's folder is missing. `motivo` gets why a song was not added.
  TArchivoInst* ImportaCancion(TClasificacion* clasificacion, std::string_view origen,
                               std::string& nombre, int& codigo, MotivoRechazo* motivo = nullptr);
  // The entry's new title (file-name mode: its file's new name); false when refused, with why in
  // *porque. A file whose move the index cannot be written for goes back to its name, so that
  // index and file never disagree: false, with *deshecho set. A kill between the move and the
  // index write is made good at the next load (the rename record).
  bool CambiaTitulo(TArchivoInst& archivo, std::string_view nuevo, bool* deshecho = nullptr,
                    RechazoTitulo* porque = nullptr);
  bool CopiaCancion(TClasificacion* clasificacion, const TArchivoInst* archivo,
                    MotivoRechazo* motivo = nullptr);
  // Why the last copy of a song into a classification that failed (ImportaCancion, CopiaCancion)
  // did, as the file system said it; error 0 when it did not say, or when the copy was made but
  // could not be read back.
  const plataforma::FalloArchivo& FalloCopia() const { return falloCopia_; }
  bool EliminaCancion(TClasificacion* clasificacion, TArchivoInst* archivo);
  // Deletes the song's file and entry without asking, then saves.
  bool QuitaCancion(TClasificacion* clasificacion, TArchivoInst* archivo);
  // Whether a classification other than the entry's holds the same song (a favourite's
  // original).
  bool TieneOtraCopia(const TArchivoInst& archivo) const;

  // The HTML song list, written into the data folder under the file name part of
  // `nombreArchivo`; its path.
  std::filesystem::path GeneraListadoHtml(std::string_view nombreArchivo, int modo,
                                          const TClasificacion* clasificacion, bool marcaNuevas,
                                          int edad, int tipoOrden, bool enlaces,
                                          bool rutasCompletas, bool soloNuevas, bool voces,
                                          bool soloConVoces) const;
  void EscribeFilasListado(const ListaTextos<TArchivoInst>& lista, std::string& salida,
                           bool marcaNuevas, int edad, int tipoOrden, bool enlaces,
                           bool rutasCompletas, bool soloNuevas, bool voces) const;

  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TRepositorio"; }

  TContextoBiblioteca& Contexto() const { return contexto_; }

  std::int32_t Cambios = 0;
  std::vector<std::unique_ptr<TClasificacion>> Clasificaciones;
  const std::string CarpetaCanciones = "canciones";
  const std::string ArchivoIndice = "repositorio.dat";
  const std::string ArchivoCopia = "repositorio.bak";
  // The program's settings beside the index: a write of it cut short is cleared at start too.
  const std::string ArchivoConfig = "config.dat";
  // The record of a rename in file-name mode, while the index does not name the new file yet.
  const std::string ArchivoRenombre = "repositorio.ren";
  TBDCanciones* Catalogo;

 private:
  std::filesystem::path RutaIndice() const;
  std::filesystem::path RutaIndiceNuevo() const;
  std::filesystem::path RutaCopia() const;
  // Empties the library after a failed read: no classification, no song number.
  void Vacia();
  enum class Lectura { Leida, SinDatos, Ilegible };
  // Reads the library from an index file: SinDatos when the file could not be read, Ilegible
  // when what it holds is no library.
  Lectura LeeDe(const std::filesystem::path& ruta);
  // The fresh index in place and the replaced one as the kept copy, or neither.
  bool EscribeIndice();
  // Removes what a save or a restore cut short by a crash left behind:
  // ".repositorio.bak.vx-XXXXXX" and ".vx-copiaNNN.tmp" in the data folder, ".vx-copiaNNN.tmp"
  // in "canciones". At start also what any other kill left: ".config.dat.vx-XXXXXX" and work
  // folders ".vocalindorex-temp-XXXXXX" in the data folder, ".vx-copiaNNN.tmp" in the
  // classification folders; and a song left under ".vx-karNNN.tmp" by a rename cut short gets
  // a name back. Only plain files and real folders of exactly these names (hidden and marked
  // as the program's, so never a user's), never through a link; nothing else.
  void LimpiaTemporales(bool alIniciar);
  void LimpiaCarpetaCanciones(const std::filesystem::path& carpeta);
  // Renames the hidden temporary to the name the index knows for it, else to a visible name.
  void RecuperaRenombre(const std::filesystem::path& temporal, std::uintmax_t tamano);
  // The rename record "repositorio.ren" in the data folder: a file-name mode rename's stored
  // paths before and after, written before the file moves and removed once the index names the
  // new path.
  std::filesystem::path RutaRenombre() const;
  bool AnotaRenombre(const std::string& anterior, const std::string& nueva);
  // At load: an entry that still names the file a rename moved, whose file now lies under the
  // new name only, takes the new name, and the index read is written again; the record goes
  // once nothing is left for it to do.
  void CompletaRenombreCortado();
  // Sets a damaged file aside under a name with the time, so it is never overwritten; noted
  // in Apartados().
  void ApartaDanado(const std::filesystem::path& archivo, plataforma::Apartado modo);

  bool Regenera(const std::function<void()>& antesDeEscribir);

  // After an import: the index written at once, or within the running batch.
  void GuardaImportacion();
  // Guarda's write, telling nobody of a failure.
  bool EscribePendientes();

  TContextoBiblioteca& contexto_;
  Hallazgo hallado_ = Hallazgo::SinIndice;
  std::vector<std::filesystem::path> apartados_;
  std::optional<std::time_t> fechaCopia_;
  // What stands in the index's place could not be read nor set aside.
  bool indiceIlegible_ = false;
  // A paint let through during a rebuild must not start another one.
  bool regenerando_ = false;
  int lotes_ = 0;
  bool pendienteLote_ = false;
  std::chrono::steady_clock::time_point guardadoLote_;
  plataforma::FalloArchivo falloIndice_;
  plataforma::FalloArchivo falloCopia_;
};
