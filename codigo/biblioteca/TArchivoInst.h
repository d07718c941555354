#pragma once
// One installed song: a ".kar" or ".mid" file below "canciones", what was read from it when it
// was added, and the values the user attached to it. The index keeps it as eight values, the
// last of which, Etiquetas, carries every per-song value as tag text.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FirmaMidi.h"
#include "FlujoComponentes.h"
#include "TRegistroVoz.h"

class TArchivoKar;
class TClasificacion;
class TContextoBiblioteca;
namespace plataforma {
class ArchivosSistema;
struct FalloArchivo;
}

using ListaRegistrosVoz = std::vector<std::unique_ptr<TRegistroVoz>>;

// Why a song's new title was refused. Both modes refuse control characters; what else each
// refuses is what its storage cannot hold.
enum class RechazoTitulo {
  Ninguno,
  Vacio,             // file-name mode: no name is left
  Separador,         // file-name mode: a "/" or "\" would make the name a path
  Oculto,            // file-name mode: a name starting with '.' hides the file from every scan
  Control,           // control characters
  MarcaEtiqueta,     // title mode: '<' or '>', which the index's tag text cannot hold
  NombreOcupado,     // file-name mode: another file of that name is in the song's folder
  FueraDeCanciones,  // file-name mode: the song's file does not lie in the "canciones" tree
  NoRenombrado,      // file-name mode: the file system refused the rename (ArchivosSistema::UltimoFallo)
};

// Why `titulo`, its ends already trimmed, cannot be a song's new title in this mode. In title
// mode an empty title gives the song back the title read from its file.
RechazoTitulo RechazoDeTitulo(std::string_view titulo, bool nombresArchivo);

// Why a song file was not taken into the library: what the installation's results name.
enum class MotivoRechazo {
  Ninguno,
  NoEsCancion,        // not named ".kar" or ".mid"
  NoExiste,           // gone
  NoLegible,          // there, but it cannot be read
  SinPermiso,         // the user may not read it, or not enter a folder on its way
  Examinada,          // refused before it is read whole (ExaminaCancion tells why)
  Danada,             // the song reader refuses its MIDI data
  DemasiadosEventos,  // more events than any song holds (TArchivoKar::EventosMaximos)
  DemasiadoLarga,     // longer than any song lasts (TArchivoKar::HorasMaximas)
  SinMemoria,         // the memory ran out while it was read
  PocasSilabas,       // a karaoke file whose words have too few syllables
  SinCarpeta,         // the classification's folder is missing
  NombreOcupado,      // another file of that name is in the classification's folder
  FueraDeCanciones,   // the copy would land outside the songs tree
  CopiaFallida,       // the copy failed for another reason (TRepositorio::FalloCopia), or reads back damaged
  DiscoLleno,         // the copy found no room on the disk
  CarpetaSinPermiso,  // the user may not write in the classification's folder
  CarpetaSoloLectura, // the classification's folder is on a file system that is only read
  BibliotecaLlena,    // every song number is in use
};

// Why `ruta` could not be read, from the file system's last failure; when that did not say
// why, whether the file is there tells gone from unreadable.
MotivoRechazo MotivoDeLectura(plataforma::ArchivosSistema& archivos, const std::filesystem::path& ruta);
// Why a song could not be copied from `origen`: its reason as a read when the source failed,
// else what stopped the write into the target's folder.
MotivoRechazo MotivoDeCopia(const plataforma::FalloArchivo& fallo, const std::filesystem::path& origen);

class TArchivoInst : public TObjetoPersistente {
 public:
  explicit TArchivoInst(TContextoBiblioteca& contexto);
  // Frees the entry's song number, as far as the number table shows it for this entry.
  ~TArchivoInst() override;
  TArchivoInst(const TArchivoInst&) = delete;
  TArchivoInst& operator=(const TArchivoInst&) = delete;

  // Fills a new entry from a song file: a path relative to the data folder (library files) or
  // absolute (a file outside the library). False when the file is refused.
  bool IniciaDesdeArchivo(std::string_view ruta);
  // The same from a file outside the library named as the system names it (a chosen or
  // dropped file): "\" is part of its name there, never a separator.
  bool IniciaDesdeArchivoExterno(const std::filesystem::path& archivo);
  // Why the last of these reads, or of AbreArchivoKar, refused the file (Ninguno after one that
  // did not).
  MotivoRechazo Rechazo() const { return rechazo_; }
  // The song model of the entry's file (refreshing Titulo from it), or none.
  std::unique_ptr<TArchivoKar> AbreArchivoKar();
  bool LeeDatosArchivo();
  void CopiaDatosUsuario(const TArchivoInst& otro);
  // Title mode: a new user title. File-name mode: the file gets the new name in its folder; the
  // file must lie in the "canciones" tree. The title's ends are trimmed first; `porque` says why
  // a title was refused (RechazoDeTitulo, else what stopped the rename).
  bool CambiaTitulo(std::string_view nuevo, RechazoTitulo* porque = nullptr);
  // File-name mode: the stored path the file would get under this new name (its folder and
  // extension kept).
  std::string RutaConNombre(std::string_view nombre) const;
  // Moves the entry's file to another stored path in the "canciones" tree and takes that path;
  // false, with nothing moved, when it cannot.
  bool MueveArchivo(const std::string& destino);
  std::string DameNombreVisible() const;

  void ComponeEtiquetas();
  void InterpretaEtiquetas(std::string_view texto);

  TRegistroVoz* AnadeRegistroVoz(std::unique_ptr<TRegistroVoz> registro);
  void QuitaRegistroVoz(const TRegistroVoz* registro);
  std::string DameRegistrosVozHex() const;
  void PonRegistrosVozHex(std::string_view hex);

  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TArchivoInst"; }

  TContextoBiblioteca& Contexto() const { return contexto_; }
  // The song file as the file system names it (an outside file's own path).
  std::filesystem::path RutaArchivo() const;
  // The song as the window shows it: its file's path as the system writes it, never the
  // stored form's separators.
  std::string RutaMostrada() const;

  TClasificacion* Clasificacion = nullptr;
  std::string Ruta;
  std::string Extension;
  std::string Titulo;
  std::string Artista;
  std::string Info1;
  std::string Info2;
  std::int32_t IdVersion = 0;
  std::string Etiquetas;
  std::int32_t Tamano = 0;
  std::int32_t Numero = 0;
  std::int32_t Transposicion = 0;
  std::int32_t Velocidad = 100;
  std::int32_t CanalesSilenciados = 0;
  std::int32_t FechaAlta = 0;
  std::string TituloUsuario;
  std::optional<ListaRegistrosVoz> RegistrosVoz;
  std::int32_t NumSilabas = 0;
  FirmaMidi Firma;

 private:
  TContextoBiblioteca& contexto_;
  std::optional<std::filesystem::path> externo_;  // an outside file's own path
  MotivoRechazo rechazo_ = MotivoRechazo::Ninguno;
};

// No real karaoke or MIDI file comes near this size: larger files are refused before they are
// read.
constexpr std::uintmax_t kTamanoMaximoCancion = 64u * 1024u * 1024u;
// How far into a file its MIDI header ("MThd") is looked for before it is read whole.
constexpr std::size_t kInicioCabeceraCancion = 64 * 1024;

// Why a file cannot be a song, known before it is read whole: too large, no MIDI header, or a
// header the player cannot play (midiio::timing).
enum class RechazoCancion {
  Ninguno,
  DemasiadoGrande,
  SinCabecera,
  CabeceraDanada,
  FormatoDesconocido,
  SinBaseDeTiempo,
  FotogramasDesconocidos,
};
// A file that cannot be examined is not refused here: its read fails later.
RechazoCancion ExaminaCancion(plataforma::ArchivosSistema& archivos, const std::filesystem::path& ruta);

// Where the part of a stored path below the classification folder begins: just after the
// first separator at or after index 10 ("canciones" and one more character); 0 when none.
std::size_t InicioBajoClasificacion(std::string_view ruta);

// A name that the file-name mode accepts: one file name, not empty or blank, no separator,
// not starting with '.', no control characters.
bool EsNombreArchivoValido(std::string_view nombre);
