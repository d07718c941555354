#pragma once
// One classification: a folder below "canciones" and the installed songs found in it. It adds
// songs (giving each a number and a date), deletes them, recognises a song it already holds,
// and fills the lists of the user interface and of the HTML song list.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FlujoComponentes.h"
#include "ListaTextos.h"
#include "TArchivoInst.h"

class TBDCanciones;
class TContextoBiblioteca;

// The letter group of a text: 'A'..'Z' for a first character a..z or A..Z, '9' for anything
// else (digits, punctuation, accented letters, the empty text).
char GrupoLetra(std::string_view texto);
// How a group is shown to the user: '*' for '9'.
char LetraVisible(char grupo);

// A classification's name is one plain folder name below "canciones": not empty, not "." or
// "..", no "/" or "\", no NUL. An index that holds another is refused when it is read.
bool EsNombreClasificacionValido(std::string_view nombre);

class TClasificacion : public TObjetoPersistente {
 public:
  TClasificacion(TContextoBiblioteca& contexto, TBDCanciones* catalogo);
  TClasificacion(const TClasificacion&) = delete;
  TClasificacion& operator=(const TClasificacion&) = delete;

  std::string DameNombreVisible() const;
  // The folder as the file system names it.
  std::filesystem::path DameRuta() const;
  // The folder exists and is a folder of the "canciones" tree (links resolved).
  bool Existe() const;

  // Appends the entry; gives it a number and today's date when it has no number.
  TArchivoInst* AnadeArchivo(std::unique_ptr<TArchivoInst> archivo);
  // An entry made from a song file and added; none when the file is refused.
  TArchivoInst* CreaArchivo(std::string_view ruta);
  // Deletes the song's file, then the entry (its number is freed). When the file is still
  // there afterwards, or is there but outside the "canciones" tree, the entry is kept and the
  // result is false.
  bool EliminaArchivo(TArchivoInst* archivo);
  std::unique_ptr<TArchivoInst> QuitaArchivo(const TArchivoInst* archivo);
  TArchivoInst* BuscaMismaCancion(const TArchivoInst& archivo) const;
  void ActualizaVersiones();
  // Copies an installed song into this classification's folder; the new entry, or none (nothing
  // is copied when every song number is in use). `motivo` says why no copy was made; it stays
  // Ninguno when the song is there already. A copy that failed (CopiaFallida among others) says
  // in `fallo` what the file system said (error 0 when the copy was made but could not be read).
  TArchivoInst* CopiaArchivo(const TArchivoInst& archivo, MotivoRechazo* motivo = nullptr,
                             plataforma::FalloArchivo* fallo = nullptr);

  bool RellenaPorInicial(ListaTextos<TArchivoInst>& lista, char letra) const;
  int RellenaListado(ListaTextos<TArchivoInst>& lista, char letra, bool filtroNuevas, int edad,
                     int tipoOrden, bool rutasCompletas, bool soloNuevas, bool soloConVoces) const;
  // The songs whose display name holds texto, which the caller gives case-folded
  // (plataforma::PliegaCaso).
  void Busca(std::string_view texto, ListaTextos<TArchivoInst>& lista, int sangria,
             bool conNumero) const;
  // New for an age in days: added on or after today minus the age.
  static bool EsNueva(const TArchivoInst& archivo, int edad);

  // The folder scan of a rebuild. Entries found are kept aside (the library in use stays as
  // it is until the whole scan is done); CompletaRecreacion then takes them into the list.
  void Recrea(std::string_view nombre, TClasificacion* anterior);
  void RecreaSubCarpeta(const std::string& carpeta);
  void AnadeArchivoEncontrado(const std::string& ruta, std::uintmax_t tamano);
  // Entries of previous classifications that this scan takes over.
  std::vector<const TArchivoInst*> Tomadas() const;
  void CompletaRecreacion(
      std::unordered_map<const TArchivoInst*, std::unique_ptr<TArchivoInst>>& tomadas);
  // After a rebuild has freed the numbers of the songs that went: a number for each entry
  // still without one; those left without (every number in use) leave the list, their places
  // below "canciones" appended to `fuera`.
  void NumeraOQuita(std::vector<std::filesystem::path>& fuera);

  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TClasificacion"; }

  std::string Nombre;
  std::vector<std::unique_ptr<TArchivoInst>> Archivos;
  TBDCanciones* Catalogo;
  TClasificacion* Anterior = nullptr;

 private:
  // Gives a number and today's date to an entry that has none.
  void NumeraYFecha(TArchivoInst& archivo);

  struct Encontrado {
    std::unique_ptr<TArchivoInst> nueva;
    const TArchivoInst* tomada = nullptr;
  };
  // An entry of the previous classification by its path and size.
  struct ClaveArchivo {
    std::string_view ruta;
    std::int32_t tamano;
    bool operator==(const ClaveArchivo&) const = default;
  };
  struct HashClave {
    std::size_t operator()(const ClaveArchivo& c) const noexcept;
  };
  // The entry of `Anterior` with this stored path and size (the first in list order), through
  // a map made at the first call of a scan.
  TArchivoInst* BuscaEnAnterior(std::string_view ruta, std::int32_t tamano);

  TContextoBiblioteca& contexto_;
  std::vector<Encontrado> encontrados_;
  std::unordered_map<ClaveArchivo, TArchivoInst*, HashClave> previas_;
  const TClasificacion* previasDe_ = nullptr;
};
