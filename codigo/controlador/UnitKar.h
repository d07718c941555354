#pragma once
// The controller: a QObject that is never shown. It owns the player, the song library, the
// loaded song, the selection, the playback state and the three timers, decides everything the
// main window asks for, and writes every shown value back through the window's view
// (IVistaPrincipal) or through the prompts (plataforma::Dialogos). The implementation is split
// by concern: UnitKar.cpp (start-up and shutdown), UnitKarReproduccion.cpp (playback
// and states), UnitKarSeleccion.cpp (choosing and loading songs), UnitKarCanales.cpp
// (channels, transposition, tempo, voice volume), UnitKarPuerto.cpp (player and MIDI port),
// UnitKarInstalacion.cpp (songs and pictures into the library), UnitKarBiblioteca.cpp
// (library actions, going to a song, help and folders). Work asked for while a play starts or a
// batch runs waits in ColaAplazada, which holds every rule of that wait.
//
// Everything runs on the GUI thread. The library's entries are never held by pointer across
// calls: the selected and loaded songs are kept by song number and looked up when used, so a
// delete, a removal from favourites or a rebuild can never leave a reference to a freed entry.

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ColaAplazada.h"
#include "GrabadorWav.h"
#include "Ritmo.h"
#include "TDebug.h"

class CDirectMusicX;
class IVistaPrincipal;
class TArchivoInst;
class TArchivoKar;
class TBiblioteca;
class TClasificacion;
class TFabricaPlayer;
class TGestorConfig;
class TGestorIdiomas;
class TKaraokePlayer;
class TLDisplayExtra;
class TRegistroVoz;
class TRepositorio;
class TSistema;
enum class MotivoRechazo;
enum class RechazoCancion;
namespace plataforma {
class ArchivosSistema;
class Dialogos;
class Escritorio;
struct LineaDiagnostico;
struct PeticionArchivo;
enum class CarpetaUsuario;
}

class TAboutBox;
class TDialogoResultados;
class TForm3;
class TfrmBusqueda;
class TfrmDirectX;
class TfrmListado;
class TfrmRepositorio;

// The playback states, with the values the state label and the transitions use.
enum EstadoReproduccionKar : std::uint8_t {
  kEstadoStop = 1,
  kEstadoPlay = 2,
  kEstadoRec = 4,
  kEstadoPlayRec = 5,
  kEstadoStopRec = 6,
};

// Colours of the state label, 0x00BBGGRR.
inline constexpr std::uint32_t kColorEstadoVerde = 0x0000FF00;
inline constexpr std::uint32_t kColorEstadoRojo = 0x000000FF;

// The dialogs the controller opens; made by the program's start-up after the controller and
// owned by their windows. A null one is not offered.
struct TDialogosControlador {
  TfrmDirectX* frmDirectX = nullptr;
  TAboutBox* AboutBox = nullptr;
  TForm3* Form3 = nullptr;
  TfrmListado* frmListado = nullptr;
  TfrmRepositorio* frmRepositorio = nullptr;
  TfrmBusqueda* frmBusqueda = nullptr;
};

// Installation unpacks archives through this (UnitKarInstalacion.cpp).
namespace plataforma {
class Extractor;
}

class TForm1 : public QObject {
  Q_OBJECT

 public:
  // The role under which combo items carry their data: a song number in cboTitulos, a
  // classification's folder name in cboClasificacion.
  static constexpr int kRolDato = 0x0100;  // Qt::UserRole

  // Everything is borrowed and must outlive the controller.
  TForm1(TSistema& sistema, TGestorIdiomas& idiomas, TGestorConfig& config,
         plataforma::Dialogos& dialogos, plataforma::Escritorio& escritorio,
         TFabricaPlayer& fabrica, QObject* padre = nullptr);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // ---- Start-up and shutdown (UnitKar.cpp)
  // The controller's own set-up: configuration, folders, library, player. False when the
  // program must end; the reason has been shown.
  bool FormCreate();
  bool LeeConfiguracion();
  void PreparaCarpetas();
  // The main window, attached after it exists and before Inicializa.
  void PonVista(IVistaPrincipal* vista);
  IVistaPrincipal* Vista() const { return vista_; }
  void PonDialogos(const TDialogosControlador& dialogos) { dialogos_ = dialogos; }
  const TDialogosControlador& Dialogos() const { return dialogos_; }
  void Inicializa();
  // Writes "config.dat"; false (with the reason on standard error) when it could not.
  bool GuardaConfiguracion();
  // Runs once: later calls do nothing. Every step runs even when an earlier one failed.
  // Destroying a controller that was never finished releases everything but writes nothing.
  void Finaliza();
  void FormClose() { Finaliza(); }
  bool Finalizado() const { return finalizado_; }
  // One line on standard error, for whoever runs the program from a terminal.
  static void Informa(const std::string& texto);
  // The shutdown left the settings or the library index unwritten (the user gave up on them).
  bool SinGuardar() const { return sinGuardar_; }
  std::string DameCarpetaMisCanciones() const;
  std::string DameCarpetaFondos() const;
  std::string DameCarpetaVoces() const;

  // ---- Playback and states (UnitKarReproduccion.cpp)
  void PlayCancion();
  void StopCancion();
  void SaveWAV();
  void PlayWAV();
  std::string DameNombreWAV() const;
  void CambiaCalidadWAV(int indice);
  void MuestraCalidadWAV();
  void MuestraEstado();
  void MuestraCompas(int tempo, int compas, int pulso, int pulsosPorCompas);
  void MuestraTiempo(int longitudMs, int transcurridoS);
  void MuestraLongitud(int maximo);
  void MuestraPosicion(int posicion);
  // Back to zero, the time showing the song `longitudMs` long that is about to be played.
  void ReiniciaMarcadores(std::int64_t longitudMs);
  void PaintBox1Paint();
  void AbreMezclador(bool grabacion);

  // ---- Song selection and loading (UnitKarSeleccion.cpp)
  void CambiaClasificacion();
  void CambiaLetra(char letra, bool forzado);
  void MarcaLetra();
  void SeleccionaTitulo();
  void RestauraSeleccion();
  void CargaCancion();
  // Why the loaded song's file could not be read, naming the song, in the user's language;
  // empty when nothing was refused.
  std::string TextoCancionRechazada();
  // Stops the song, disarms recording and frees the song: what every action that closes a
  // song or frees library entries runs first. The loaded song number is forgotten.
  void CierraCancion();
  void ActualizaTitulo();
  void AsignaInformacion(const std::string& t1, const std::string& t2, const std::string& t3);
  // The numbered language text: 8 looks up "008"; an empty stored text gives "".
  std::string DameTextoNumero(int numero) const;
  void MuestraInfo(const std::string& texto);
  void MuestraRuta(const std::string& texto);
  void MuestraFavoritos(bool esFavoritos);
  void RellenaVoces();
  // The classification selected in cboClasificacion, or null.
  TClasificacion* ClasificacionSeleccionada() const;
  // The entry carrying a song number, or null.
  TArchivoInst* DameArchivo(int numero) const;

  // ---- Channels, transposition, tempo and voice volume (UnitKarCanales.cpp)
  bool SilenciaCanal(int canal);
  void CambiaSilencioVarios(bool activo);
  void MuestraSilencioVarios();
  void SilenciaTodos();
  void ActivaCanales(int canalQueQueda);
  void ReaplicaSilencios();
  std::int32_t DameMascaraSilencios() const;
  void AplicaMascaraSilencios(std::int32_t mascara);
  void MuestraCanales();
  void CambiaTono(int semitonos);
  void CambiaTempo(int porcentaje);
  void CambiaVolumenVoz(int volumen);
  void MuestraTono();
  void MuestraTempo();
  void MuestraVolumenVoz();
  void ReiniciaControles();
  // False when no song is loaded (nothing stored).
  bool GuardaPropiedades();
  // A voice list of a song changed (the typed song's): stored with the loaded song's values
  // when one is loaded, and counted as a library change in any case.
  void GuardaCambioVoces();

  // ---- Player and MIDI port (UnitKarPuerto.cpp)
  bool CreaPlayer();
  std::string DamePuertoDirectX();
  void AnadeDisplay(TLDisplayExtra* display);
  void ConfiguraDirectX();
  // The port chosen in the port dialog; a port the player refuses puts the old one back (or
  // says the player has none). True when the new port is in use.
  bool CambiaPuertoMidi(const std::string& nombre);

  // ---- Installing songs and pictures (UnitKarInstalacion.cpp)
  void AnadeCanciones();
  bool InstalaArchivo(const std::string& ruta, TDialogoResultados& resultados,
                      std::string& ultimoNombre);
  // One drop: the local paths in the order they were dropped, into the classification whose
  // folder is `carpeta`: the one shown where they were dropped, whatever was chosen since.
  void InstalaArchivosSoltados(const std::vector<std::string>& rutas, const std::string& carpeta);
  void InstalaCancion(TDialogoResultados& resultados, TClasificacion* clasificacion,
                      std::string& ultimoNombre, const std::string& ruta);
  bool InstalaZip(TDialogoResultados& resultados, TClasificacion* clasificacion,
                  std::string& ultimoNombre, const std::string& ruta);
  // Why a chosen or dropped file cannot be a song, in the user's language; empty when it may
  // be one (the import decides).
  std::string MotivoNoCancion(const std::filesystem::path& archivo);
  // A reason that carries a bound (the size, the events, the hours), in the row `codigo`.
  std::string TextoTamanoMaximo(const char* codigo = "VZ1") const;
  std::string TextoEventosMaximos(const char* codigo) const;
  std::string TextoHorasMaximas(const char* codigo) const;
  // Why the library did not take a song file, in the user's language.
  std::string TextoRechazo(MotivoRechazo motivo, const std::filesystem::path& archivo,
                           const TClasificacion& clasificacion);
  // The reason a chosen song cannot be played, worded to fit the information line (the full
  // wording is in its tip and in the box at Play); `examen` tells why an examined file was
  // refused. Empty for a reason no chosen song is given.
  std::string TextoRechazoEnLinea(MotivoRechazo motivo, RechazoCancion examen) const;
  // Why a file cannot be a song by its size or header (the examination before a whole read).
  RechazoCancion Examina(const std::filesystem::path& archivo);
  // "the library is full: 65,534 songs" in the user's language and its way of writing numbers.
  std::string TextoBibliotecaLlena() const;
  // How many songs a library holds, written that way ("65,534").
  std::string CancionesMaximas() const;
  // Starts a program with its arguments (no shell) and waits for its end; false when it could
  // not be started.
  bool EjecutaComando(const std::string& programa, const std::vector<std::string>& argumentos);
  void CabeceraResultados(TDialogoResultados& resultados);
  static bool EsCancion(std::string_view extension);
  static bool EsImagen(std::string_view extension);
  bool CopiaFondo(const std::string& ruta, std::string& nombre);
  void InsertaFondos();

  // ---- Library actions, going to a song, help and folders (UnitKarBiblioteca.cpp)
  void EliminaCancion();
  void AnadeFavoritos();
  void EliminaFavoritos();
  void CambiaTitulo();
  void LetraCancion();
  void ListadoCanciones();
  void RegeneraRepositorio();
  void Buscar();
  void SeleccionaIdioma();
  void MuestraAcercaDe();
  void SeleccionaCancion(const std::string& nombre, int numero);
  void SeleccionaNumero(int numero);
  // `tecla` may be swallowed (set to 0).
  void editUIDCancionKeyPress(char& tecla, int numero);
  void MuestraAyuda();
  void LocalizaCanciones();
  void AbreCarpetaVoces();
  void AbreCarpetaFondos();
  void AbreMisCanciones();

  // ---- Timer events; tests call them directly.
  void Timer1Timer();
  void tmrInfoTimer();
  void tmrCanalesTimer();

  // ---- What the window and the tests read.
  std::uint8_t EstadoReproduccion() const { return estado_; }
  TArchivoKar* Cancion() const { return Cancion_.get(); }
  TArchivoInst* ArchivoSeleccionado() const;
  TArchivoInst* ArchivoCargado() const;
  int NumeroSeleccionado() const { return numeroSeleccionado_; }
  int NumeroCargado() const { return numeroCargado_; }
  char LetraActual() const { return LetraActual_; }
  int Tono() const { return Tono_; }
  int Tempo() const { return Tempo_; }
  int VolumenVoz() const { return VolumenVoz_; }
  bool SilencioVarios() const { return SilencioVarios_; }
  TLDisplayExtra* Display() const { return Display_; }
  const std::string& NombrePuertoMidi() const { return NombrePuertoMidi_; }
  bool UsaNombresArchivo() const;
  const std::array<std::string, 3>& LineasInformacion() const { return LineasInformacion_; }
  const std::vector<std::string>& LineasTraza() const { return trazaLista_.lineas; }
  TKaraokePlayer* Player() const { return Player_.get(); }
  // The player's engine (port table, diagnostics), or null.
  CDirectMusicX* MotorPlayer() const;
  // Opens again, under the busy cursor, an output device closed while it rested.
  void DespiertaSalida();
  TBiblioteca* Biblioteca() const { return biblioteca_.get(); }
  TRepositorio* Repositorio() const;
  TSistema& Sistema() const { return sistema_; }
  TGestorIdiomas& Idiomas() const { return idiomas_; }
  TGestorConfig& Config() const { return config_; }
  plataforma::Dialogos& Prompts() const { return prompts_; }
  plataforma::Escritorio& Escritorio() const { return escritorio_; }
  // The voice track chosen in the main window (borrowed from the loaded entry), handed to the
  // player when a song is opened; null for none.
  void PonRegistroVoz(TRegistroVoz* registro) { RegistroVoz_ = registro; }
  TRegistroVoz* RegistroVoz() const { return RegistroVoz_; }
  // True while a play is being started: the player lets pending events run then, and actions
  // that would stop or close the song wait until the start is over.
  bool IniciandoPlay() const { return cola_.IniciandoPlay(); }

  QTimer Timer1;
  QTimer tmrInfo;
  QTimer tmrCanales;

 signals:
  // Shutdown has run: the program's event loop may end.
  void ProgramaTerminado();

 private:
  // The hidden trace list the song reader writes to while its trace is on.
  struct ListaTraza final : DestinoTraza {
    void AnadeLinea(std::string_view linea) override { lineas.emplace_back(linea); }
    std::vector<std::string> lineas;
  };
  void ConectaBiblioteca();
  // At start, when the index was not read: the library rebuilt from its folders (over the kept
  // copy when that was read), and the user told when the index was damaged or restored from
  // its copy.
  void RecuperaBiblioteca();
  // What that start found and what it cost, on standard error and in a box.
  void CuentaRecuperacion();
  // The box for an index that could not be written, for the system's error number `error`,
  // shown once the library call that failed has returned (a box lets a close run, which frees
  // the library).
  void AvisaIndiceNoEscrito(const std::filesystem::path& indice, int error);
  // The text `codigo` about a file that could not be written: its path and why, in the user's
  // language.
  std::string TextoNoEscrito(const char* codigo, const std::filesystem::path& archivo, int error) const;
  // Why a write failed with the system's error number `error`, in the user's language.
  std::string TextoCausaEscritura(int error) const;
  // The index's path, as TextoNoEscrito names it.
  std::filesystem::path RutaIndice() const;
  bool sinGuardar_ = false;
  // Sets the information lines without showing them.
  void PonLineasInformacion(const std::string& t1, const std::string& t2, const std::string& t3);
  void AvisoPlayer(GrabadorWav::TipoAviso tipo, const std::string& titulo, const std::string& texto, int error);
  // The play start proper; PlayCancion holds the queue around it.
  void IniciaPlay();
  // A stop or a close asked while the play started, done as soon as it is over.
  void TerminaInicioPlay(ColaAplazada::AlTerminarInicio que);
  // A piece of work the queue held back (ColaAplazada.h says when).
  void EjecutaAplazado(const TrabajoAplazado& trabajo);
  // The song a deferred piece acts on, when it is still in the library; else null.
  TArchivoInst* CancionDe(const TrabajoAplazado& trabajo) const;
  // A delete or a removal from the favourites of the selected song, queued during a play start.
  TrabajoAplazado TrabajoSobreSeleccion(TrabajoAplazado::Tipo tipo) const;
  void EliminaCancionDe(const TrabajoAplazado& trabajo);
  void QuitaFavoritoDe(const TrabajoAplazado& trabajo);
  // The title list of the current letter again, keeping the selected song when it is still there.
  void RellenaTitulosConservando(bool desdeLaA);
  void InstalaArchivosSoltadosEn(const std::vector<std::string>& rutas, const std::string& carpeta);
  // Chooses the song's classification in the list, without running its change.
  void MuestraClasificacionDe(const TArchivoInst& archivo);
  void MuestraFallo(const std::string& texto) const;
  void PintaPendiente();
  QWidget* Ventana() const;
  int Mensaje(const std::string& texto, const std::string& titulo, unsigned banderas) const;
  // A failure that ends the start-up: on standard error, and in a box.
  void FallaArranque(const std::string& texto, const std::string& titulo, unsigned banderas);
  // The shutdown; without `guarda` nothing is written (a start-up cut short by an error).
  void Termina(bool guarda);
  void PreguntaDirectX();
  std::string TextoMotivoAudio(const plataforma::LineaDiagnostico& motivo) const;

  TSistema& sistema_;
  TGestorIdiomas& idiomas_;
  TGestorConfig& config_;
  plataforma::Dialogos& prompts_;
  plataforma::Escritorio& escritorio_;
  TFabricaPlayer& fabrica_;
  IVistaPrincipal* vista_ = nullptr;
  TDialogosControlador dialogos_;

  ListaTraza trazaLista_;
  std::unique_ptr<TBiblioteca> biblioteca_;
  std::unique_ptr<TKaraokePlayer> Player_;
  std::unique_ptr<TArchivoKar> Cancion_;

  std::string NombrePuertoMidi_;
  std::string carpetaWAV_;
  bool modoTitulos_ = false;
  char LetraActual_ = 0;
  int numeroSeleccionado_ = 0;
  int numeroCargado_ = 0;
  int Tono_ = 0;
  int Tempo_ = 100;
  int VolumenVoz_ = 1000;
  bool SilencioVarios_ = false;
  TLDisplayExtra* Display_ = nullptr;
  TRegistroVoz* RegistroVoz_ = nullptr;
  int UltimoCompas_ = 0;
  int UltimoTempo_ = 0;
  int UltimoPulso_ = 0;
  int UltimoPulsosCompas_ = 0;
  int UltimoTiempo_ = 0;
  std::uint8_t estado_ = kEstadoStop;
  std::array<std::string, 3> LineasInformacion_;
  int TurnoInformacion_ = 1;
  // A rebuild's scan shows the song it found at most this often.
  Ritmo ritmoEscaneo_{100};

  bool enTick_ = false;
  // Play starts, batches and the work they hold back.
  ColaAplazada cola_;
  bool finalizado_ = false;
  bool creado_ = false;

  // ---- Installation batches (UnitKarInstalacion.cpp)
 public:
  // The archive extractor, borrowed; null unpacks with Info-ZIP unzip.
  void PonExtractor(plataforma::Extractor* extractor) { extractor_ = extractor; }
  // The file system the library is made on at FormCreate (tests make it fail); the real one
  // when none is given.
  void PonArchivos(std::unique_ptr<plataforma::ArchivosSistema> archivos);
  // True while an installation batch runs: another batch, a delete or a rebuild must wait.
  bool InstalandoLote() const { return cola_.EnLote(); }

 private:
  // One batch around `archivos`, which installs its files into the batch's results window,
  // the last installed song's name and the last picture's name, and answers whether a song
  // file was handed to the library. Shows the results, then the last song and picture.
  using ArchivosLote = std::function<bool(TDialogoResultados& resultados, std::string& ultimoNombre,
                                          std::string& ultimoFondo)>;
  void EjecutaLote(const ArchivosLote& archivos);
  // The open dialog for songs or pictures, on the folder last chosen from for that kind during
  // this session, else the desktop's folder for it; the chosen files' folder is remembered.
  std::vector<std::string> EligeArchivos(plataforma::PeticionArchivo peticion, std::string& ultimaCarpeta,
                                         plataforma::CarpetaUsuario porDefecto);
  std::string ultimaCarpetaCanciones_;
  std::string ultimaCarpetaFondos_;
  plataforma::Extractor* extractor_ = nullptr;
  std::unique_ptr<plataforma::ArchivosSistema> archivos_;
  // A batch lets the window paint between songs at most this often.
  Ritmo ritmoLote_{100};
  // The song the batch added last, by number: among songs of one name it is the one chosen.
  int ultimoNumeroInstalado_ = 0;
};
