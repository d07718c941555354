#pragma once
// Work the controller is asked for at a moment it cannot do it: while a play starts (the player
// lets events run then, and the song being started must stay), while a batch of installations
// runs, or while an earlier piece of such work still runs (its boxes let events run too). Every
// rule of that wait lives here:
// - each piece keeps the target it was asked for; whoever runs it checks that the target is
//   still there and drops the piece when it is not, never turning it to another song;
// - pieces run from the event loop, one at a time, in the order asked, once no play start, no
//   batch and no earlier piece is under way; the next never runs inside the boxes of one;
// - a piece equal to one still waiting is not queued again;
// - a stop, a close of the song or of the program asked during a play start waits for its end,
//   where the strongest of them is done at once (not from the event loop), the queue still
//   held; a failure there is shown from the event loop;
// - once a close of the program is asked, what the play start still does is work the close
//   overtook: its boxes are not shown (CierreEnEspera), the shutdown's own ones after it are;
// - a failure of a piece is shown; at the program's close what waits is dropped.

#include <QTimer>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// One piece of deferred work and the target it was asked for, fixed then.
struct TrabajoAplazado {
  enum class Tipo : std::uint8_t {
    EliminaCancion,  // the song `numero`, whose file was `archivo`
    QuitaFavorito,   // likewise, a copy in the favourites
    Regenera,        // the whole library
    Suelta,          // the dropped files `rutas`, into the classification folder `carpeta`
    AvisoIndice,     // the box for the index file `archivo` that could not be written, and `error`
    AvisoSalida,     // the box for a sound output lost while a song played
    Fallo,           // the box for the failure `texto` (shown by the queue itself)
  };
  Tipo tipo = Tipo::Regenera;
  // A song is its number and the file that number named: a number given to another file since
  // names another song.
  int numero = 0;
  std::filesystem::path archivo;
  std::vector<std::string> rutas;
  std::string carpeta;
  std::string texto;
  int error = 0;  // why the index could not be written: the system's error number

  static TrabajoAplazado SobreCancion(Tipo tipo, int numero, std::filesystem::path archivo) {
    TrabajoAplazado t;
    t.tipo = tipo;
    t.numero = numero;
    t.archivo = std::move(archivo);
    return t;
  }
  static TrabajoAplazado Regeneracion() { return {}; }
  static TrabajoAplazado Soltados(std::vector<std::string> rutas, std::string carpeta) {
    TrabajoAplazado t;
    t.tipo = Tipo::Suelta;
    t.rutas = std::move(rutas);
    t.carpeta = std::move(carpeta);
    return t;
  }
  static TrabajoAplazado IndiceNoEscrito(std::filesystem::path indice, int error) {
    TrabajoAplazado t;
    t.tipo = Tipo::AvisoIndice;
    t.archivo = std::move(indice);
    t.error = error;
    return t;
  }
  static TrabajoAplazado SalidaPerdida() {
    TrabajoAplazado t;
    t.tipo = Tipo::AvisoSalida;
    return t;
  }
  static TrabajoAplazado FalloDe(std::string texto) {
    TrabajoAplazado t;
    t.tipo = Tipo::Fallo;
    t.texto = std::move(texto);
    return t;
  }

  bool operator==(const TrabajoAplazado&) const = default;
};

class ColaAplazada {
 public:
  // What a stop, a close of the song or of the program asked during a play start leaves for its
  // end; each one does what the ones before it do.
  enum class AlTerminarInicio : std::uint8_t { Nada, Detener, CerrarCancion, Finalizar };

  // `ejecuta` runs a piece; `terminaInicio` does what a play start left for its end;
  // `muestraFallo` shows why either failed.
  ColaAplazada(std::function<void(const TrabajoAplazado&)> ejecuta,
               std::function<void(AlTerminarInicio)> terminaInicio,
               std::function<void(const std::string&)> muestraFallo);
  ColaAplazada(const ColaAplazada&) = delete;
  ColaAplazada& operator=(const ColaAplazada&) = delete;

  // A span that makes the queue wait (a play start, a batch), held by the frame doing it.
  class Tramo {
   public:
    ~Tramo();
    Tramo(const Tramo&) = delete;
    Tramo& operator=(const Tramo&) = delete;

   private:
    friend class ColaAplazada;
    Tramo(ColaAplazada& cola, int& cuenta);
    ColaAplazada& cola_;
    int& cuenta_;
  };
  [[nodiscard]] Tramo InicioPlay() { return Tramo(*this, iniciosPlay_); }
  [[nodiscard]] Tramo Lote() { return Tramo(*this, lotes_); }
  bool IniciandoPlay() const { return iniciosPlay_ > 0 && !cerrada_; }
  bool EnLote() const { return lotes_ > 0; }

  void PideAlTerminarInicio(AlTerminarInicio que);
  // A close of the program asked during the play start still under way waits for its end.
  bool CierreEnEspera() const { return alTerminarInicio_ == AlTerminarInicio::Finalizar && !cerrada_; }
  // Called once the play start's span is over: does what was asked meanwhile.
  void TerminaInicioPlay();

  void Aplaza(TrabajoAplazado trabajo);
  // The program closes: nothing that waits runs, and nothing more is queued.
  void Cierra();
  bool Cerrada() const { return cerrada_; }

 private:
  bool Ocupada() const { return iniciosPlay_ > 0 || lotes_ > 0 || terminandoInicio_ > 0 || ejecutando_; }
  // Whatever ends a busy spell asks again.
  void Programa();
  void EjecutaSiguiente();

  std::function<void(const TrabajoAplazado&)> ejecuta_;
  std::function<void(AlTerminarInicio)> terminaInicio_;
  std::function<void(const std::string&)> muestraFallo_;
  std::deque<TrabajoAplazado> pendientes_;
  QTimer temporizador_;
  int iniciosPlay_ = 0;
  int lotes_ = 0;
  int terminandoInicio_ = 0;
  bool ejecutando_ = false;
  bool cerrada_ = false;
  AlTerminarInicio alTerminarInicio_ = AlTerminarInicio::Nada;
};
