#pragma once
// One song file read into memory: header values, tracks with their meta events and
// syllables, tempo and note counts and what each MIDI channel does. Loaded once, then only
// queried (lyrics track, title, artist, information lines, lyrics, signature).

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "TPista.h"

namespace midiio {
struct smfchunk;
struct smfmeasure;
class smfmeter;
struct smfstep;
}  // namespace midiio

// What a song does on one MIDI channel.
struct TInfoCanal {
  int Canal = 0;
  bool Usado = false;      // a note-on, a channel volume or a program change
  int Programa = -1;       // last program change; -1 while none
  int VolumenMax = 0;      // largest channel volume seen; 127 when a note came first
  bool ConVolumen = false; // the song sets the channel volume (a controller 7 was seen)
  bool Silenciado = false; // set by the channel mixer only
};

// A track holds the words only with more syllables than this.
inline constexpr std::size_t kSilabasMinimasLetra = 16;

// The title a song without one of its own takes from its file name: the name without folder and
// extension, marked as plain MIDI for a ".mid..." extension.
std::string TituloDeNombre(std::string_view nombre);

class TArchivoKar {
 public:
  // `nombre` is the song as its owner shows it (the trace and the window show it, and the
  // title is taken from it when the file has none); `archivo` is the file as the system names
  // it, `nombre` itself when not given.
  explicit TArchivoKar(std::string nombre, std::filesystem::path archivo = {});
  ~TArchivoKar();
  TArchivoKar(const TArchivoKar&) = delete;
  TArchivoKar& operator=(const TArchivoKar&) = delete;

  // Why a load refused the file.
  enum class FalloCarga {
    Ninguno,
    Danada,             // unreadable, not a song the player can play, or damaged MIDI data
    DemasiadosEventos,  // more events than any song holds: EventosMaximos()
    DemasiadoLarga,     // longer than any song lasts: HorasMaximas()
    SinMemoria,         // the memory ran out while it was read
  };
  // The bound every reader holds a song to (midiio/smfbound.h).
  static std::uint64_t EventosMaximos();
  static int HorasMaximas();

  // Reads the file and builds the model. False when the file cannot be read, is not a song
  // file the player can play (midiio::timing) or is beyond the bound (Fallo says which); the
  // model then keeps what was read before the fault. A file that could hold more events than
  // the bound is counted, and refused past it, before anything of it is kept; a smaller one is
  // counted as it is read, and nothing is kept of one past the bound. Running out of memory is
  // a refusal, not an exception.
  bool CargaArchivo();
  // The same from bytes already in memory.
  bool CargaDesdeMemoria(std::span<const std::uint8_t> archivo);
  FalloCarga Fallo() const { return fallo_; }
  // The same for the developer tools, in their words; empty after a load that went well.
  std::string TextoFallo() const;

  // The track that holds the words, or none; may rename the chosen track "Words".
  TPista* DamePistaLetra();
  // The song's title; may cut the stored text of a "@T" tag at its last line feed.
  void DameTitulo(std::string& titulo);
  // Artist and the two information lines; each is written only when its tag exists.
  void DameInformacion(std::string& artista, std::string& linea1, std::string& linea2);
  // Appends the lyrics with `salto` for every line break (two for a page break); false,
  // with nothing appended, when there is no lyrics track.
  bool DameLetra(std::string& texto, std::string_view salto);
  // Program sum (absolute value) and mask of the used channels.
  void DameFirmaCanales(int& sumaProgramas, int& mascaraCanales) const;

  std::string NombreArchivo;
  std::filesystem::path Archivo;
  // How 8-bit texts of the file are read; set before loading.
  plataforma::CodigoPagina CodigoTextos = plataforma::CodigoPagina::Windows1252;
  int Formato = 0;
  int NumPistas = 0;
  int Division = 0;       // as the header has it (an SMPTE division too): part of the signature
  int TicksPorNegra = 0;  // ticks per quarter note as the song is timed (midiio::timing)
  std::vector<std::unique_ptr<TPista>> Pistas;  // only tracks that reached their end
  int NumTempos = 0;
  float TempoInicial = 120.0f;
  std::int64_t LongitudMs = 0;  // by the tempo map, as the player times the song
  std::array<TInfoCanal, 16> Canales;
  int NumNotas = 0;

 private:
  FalloCarga Carga(std::span<const std::uint8_t> archivo);
  // The reason a measure refuses the song, or none.
  FalloCarga FalloDeMedida(const midiio::smfmeasure& medida) const;
  // `metas`: the meta events of the track, as measured, 0 when not measured first; the walk
  // gives every step to `medidor`. False when the track is damaged or the song is past the
  // bound.
  bool LeePista(int indice, const midiio::smfchunk& chunk, std::size_t metas, midiio::smfmeter& medidor);
  void IniciaPista(int indice);
  void FinalizaPista();
  void ProcesaEventoMeta(const midiio::smfstep& paso);
  void ProcesaMensajeCanal(int estado, int dato1, int dato2);
  void ProcesaOtroPaso(const midiio::smfstep& paso);

  std::span<const std::uint8_t> archivo_;  // only while loading
  std::unique_ptr<TPista> PistaActual;     // the track being read; none between tracks
  bool hayTempo_ = false;
  bool tempoFijo_ = false;  // timed in frames: tempo events change nothing
  FalloCarga fallo_ = FalloCarga::Ninguno;
};
