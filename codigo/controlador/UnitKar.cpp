// The controller's start-up, its three configuration values and its shutdown.
#include <QCoreApplication>
#include <QEventLoop>
#include <QComboBox>
#include <QToolButton>
#include <QWidget>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "ArchivosSistema.h"
#include "Biblioteca.h"
#include "CausaEscritura.h"
#include "Config.h"
#include "Conversion.h"
#include "FabricaPlayer.h"
#include "GestorConfig.h"
#include "GestorIdiomas.h"
#include "KaraokePlayer.h"
#include "Sistema.h"
#include "SistemaArchivos.h"
#include "TArchivoInst.h"
#include "TArchivoKar.h"
#include "TClasificacion.h"
#include "Texto.h"
#include "TextosCausa.h"
#include "UnitKar.h"
#include "UnitRepositorio.h"
#include "VistaPrincipal.h"
#include "qt/CursorEspera.h"
#include "qt/Dialogos.h"
#include "qt/LocaleIdioma.h"

namespace {

// Runs one shutdown step; a failure is reported and the next step still runs.
template <class F>
bool Paso(const char* que, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    TForm1::Informa(std::string(que) + ": " + e.what());
  } catch (...) {
    TForm1::Informa(std::string(que) + ": unknown error");
  }
  return false;
}

}  // namespace

TForm1::TForm1(TSistema& sistema, TGestorIdiomas& idiomas, TGestorConfig& config,
               plataforma::Dialogos& dialogos, plataforma::Escritorio& escritorio,
               TFabricaPlayer& fabrica, QObject* padre)
    : QObject(padre),
      sistema_(sistema),
      idiomas_(idiomas),
      config_(config),
      prompts_(dialogos),
      escritorio_(escritorio),
      fabrica_(fabrica),
      cola_([this](const TrabajoAplazado& trabajo) { EjecutaAplazado(trabajo); },
            [this](ColaAplazada::AlTerminarInicio que) { TerminaInicioPlay(que); },
            [this](const std::string& texto) { MuestraFallo(texto); }) {
  setObjectName(QStringLiteral("Form1"));
  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer1.setTimerType(Qt::PreciseTimer);
  Timer1.setInterval(5);
  tmrInfo.setObjectName(QStringLiteral("tmrInfo"));
  tmrInfo.setInterval(3000);
  tmrCanales.setObjectName(QStringLiteral("tmrCanales"));
  tmrCanales.setInterval(50);
  connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  connect(&tmrInfo, &QTimer::timeout, this, &TForm1::tmrInfoTimer);
  connect(&tmrCanales, &QTimer::timeout, this, &TForm1::tmrCanalesTimer);
  tmrInfo.start();
  // The folder names follow the current language.
  sistema_.PonFuenteTextos([&idiomas](std::string_view codigo) { return idiomas.DameTexto(codigo); });
}

TForm1::~TForm1() {
  if (!finalizado_) Termina(false);
  sistema_.PonFuenteTextos({});
}

bool TForm1::FormCreate() {
  Traza().Lista = &trazaLista_;
  LeeConfiguracion();
  Cancion_.reset();
  numeroCargado_ = numeroSeleccionado_ = 0;
  Display_ = nullptr;
  PreparaCarpetas();
  biblioteca_ = archivos_ ? std::make_unique<TBiblioteca>(sistema_.DameCarpetaDatos(), std::move(archivos_))
                         : std::make_unique<TBiblioteca>(sistema_.DameCarpetaDatos());
  ConectaBiblioteca();
  biblioteca_->Repositorio.PonUsaNombresArchivo(modoTitulos_);
  biblioteca_->Repositorio.Carga();
  if (!CreaPlayer()) {
    // Nothing is written on this way out.
    finalizado_ = true;
    biblioteca_.reset();
    Traza().Lista = nullptr;
    return false;
  }
  RecuperaBiblioteca();
  creado_ = true;
  return true;
}

void TForm1::Informa(const std::string& texto) { std::fprintf(stderr, "vocalindorex: %s\n", texto.c_str()); }

void TForm1::RecuperaBiblioteca() {
  auto& repositorio = biblioteca_->Repositorio;
  if (repositorio.Hallado() == TRepositorio::Hallazgo::Indice) return;
  // The splash stands meanwhile: the folders are read and the index written under the busy
  // cursor, which gives way to the box. The box comes before the write, so that a start cut
  // short before the user has read it tells it again.
  std::optional<plataforma::CursorEspera> cursor(std::in_place);
  repositorio.RegeneraTrasCarga([&] {
    cursor.reset();
    CuentaRecuperacion();
    cursor.emplace();
  });
}

void TForm1::CuentaRecuperacion() {
  using H = TRepositorio::Hallazgo;
  auto& repositorio = biblioteca_->Repositorio;
  const auto hallado = repositorio.Hallado();
  const std::string indice = biblioteca_->Contexto.RutaEnDatos(repositorio.ArchivoIndice).string();
  const std::string idioma = idiomas_.DameIdiomaActual();
  // The line on standard error (with `cola` at its end) and the box (with `lista` after the
  // files set aside).
  std::string linea;
  std::string cola;
  std::string texto;
  std::string lista;
  switch (hallado) {
    case H::Indice: return;
    // No index is no damage (a new data folder, or an index the user removed): its songs are
    // taken in without a word to the user.
    case H::SinIndice:
      if (const std::size_t canciones = repositorio.CuentaCanciones(); canciones > 0)
        Informa(indice + " was not found; the library was rebuilt from its folders: " + std::to_string(canciones) +
                " songs");
      return;
    case H::Danado: {
      const std::size_t canciones = repositorio.CuentaCanciones();
      linea = indice + " and its kept copy could not be read; the library was rebuilt from its folders: " +
              std::to_string(canciones) + " songs";
      texto = plataforma::RellenaHuecos(idiomas_.DameTexto("WB1"),
                                        {plataforma::NumeroEnIdioma(static_cast<long long>(canciones), idioma)});
      break;
    }
    case H::Copia:
    case H::CopiaSinIndice: {
      // The copy is one save older: what it does not name was installed or renamed since.
      const auto& nuevas = repositorio.Incorporadas;
      const auto cancion = [this, &nuevas](std::size_t i) {
        const TArchivoInst* archivo = DameArchivo(nuevas[i]);
        if (archivo == nullptr) return std::to_string(nuevas[i]);
        return std::to_string(nuevas[i]) + "  " + archivo->DameNombreVisible() + "  (" +
               archivo->Clasificacion->DameNombreVisible() + ")";
      };
      linea = indice + (hallado == H::Copia ? " could not be read" : " was not found") +
              "; it was restored from its kept copy " +
              (repositorio.DameRutaCanciones() / repositorio.ArchivoCopia).string();
      if (!nuevas.empty()) {
        cola = "; songs of the folders that the copy did not name were taken in";
        for (std::size_t i = 0; i < nuevas.size(); ++i) cola += (i == 0 ? ": " : ", ") + cancion(i);
        // The lines name the songs; a count before them would read as the first one's number.
        lista = "\n\n" + idiomas_.DameTexto("WR3") + LineasListadas(idiomas_, nuevas.size(), cancion);
      }
      texto = idiomas_.DameTexto(hallado == H::Copia ? "WR1" : "WR2");
      // What was changed after the copy was saved is lost, whatever the folders hold.
      if (const auto fecha = repositorio.FechaCopia()) {
        texto += " " + plataforma::RellenaHuecos(idiomas_.DameTexto("WK1"), {plataforma::FechaEnIdioma(*fecha, idioma)});
        linea += "; the changes made after it was saved, on " + plataforma::FechaEnIdioma(*fecha, "EN") +
                 ", could not be brought back";
      } else {
        texto += " " + idiomas_.DameTexto("WK2");
        linea += "; the changes made after it was saved could not be brought back";
      }
      break;
    }
  }
  for (const auto& apartado : repositorio.Apartados()) {
    linea += "; set aside as " + apartado.string();
    texto += " " + plataforma::RellenaHuecos(idiomas_.DameTexto("WB2"), {apartado.string()});
  }
  Informa(linea + cola);
  texto += lista;
  if (!repositorio.FueraPorNumeros.empty()) texto += "\n\n" + TextoFueraPorNumeros(idiomas_, repositorio.FueraPorNumeros);
  Mensaje(texto, DameTextoNumero(23), plataforma::kMbIconWarning);
}

bool TForm1::LeeConfiguracion() {
  const TConfig* registro = config_.BuscaConfig("GEN", "KAR");
  if (registro == nullptr) return true;
  NombrePuertoMidi_ = registro->DameValor("PDX");
  try {
    modoTitulos_ = registro->DameValorEntero("STR", 1) != 0;
  } catch (const EErrorConversion& e) {
    // A damaged value must not leave the controller half made: the key's own default holds.
    Informa(std::string("config.dat, GEN/KAR STR: ") + e.what());
    modoTitulos_ = true;
  }
  return true;
}

void TForm1::PreparaCarpetas() {
  for (const auto& carpeta : {DameCarpetaMisCanciones(), DameCarpetaVoces()}) {
    std::error_code ec;
    std::filesystem::create_directory(carpeta, ec);
  }
}

void TForm1::PonVista(IVistaPrincipal* vista) { vista_ = vista; }

void TForm1::Inicializa() {
  carpetaWAV_ = DameCarpetaMisCanciones();
  if (vista_ == nullptr) return;
  vista_->Muestra();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  ReiniciaControles();
  if (auto* calidad = vista_->cbCalidadWAV()) {
    const QSignalBlocker bloqueo(calidad);
    calidad->setCurrentIndex(0);
  }
  MuestraCalidadWAV();
  if (auto* combo = vista_->cboClasificacion(); combo != nullptr && biblioteca_) {
    const QSignalBlocker bloqueo(combo);
    combo->clear();
    ListaTextos<TClasificacion> lista(true);
    biblioteca_->Repositorio.RellenaClasificaciones(lista);
    for (const auto& e : lista.Elementos())
      combo->addItem(QString::fromStdString(e.Texto), QString::fromStdString(e.Objeto->Nombre));
  }
  RestauraSeleccion();
  // A song chosen but not loaded keeps the line that says why.
  if (Cancion_ || ArchivoCargado() == nullptr) AsignaInformacion(" ", " ", " ");
}

bool TForm1::GuardaConfiguracion() {
  TConfig* registro = config_.BuscaConfig("GEN", "KAR");
  if (registro == nullptr) registro = &config_.AgregaConfig("GEN", "KAR");
  registro->PonValor("IDI", idiomas_.DameIdiomaActual());
  registro->PonValor("PDX", NombrePuertoMidi_);
  registro->PonValor("STR", UsaNombresArchivo() ? "1" : "0");
  // The last chance for what this session changed: the user may make room or mend the cause
  // first. Each file is written even when the other could not be.
  const auto reintenta = [this](const char* codigo, const std::filesystem::path& archivo, int error) {
    return Mensaje(TextoNoEscrito(codigo, archivo, error), DameTextoNumero(23),
                   plataforma::kMbYesNo | plataforma::kMbIconWarning) == plataforma::kIdYes;
  };
  // The library's file system, when there is one, writes the settings too.
  plataforma::ArchivosSistemaReal real;
  plataforma::ArchivosSistema& archivos = biblioteca_ ? biblioteca_->Contexto.Archivos() : real;
  bool configuracion = false;
  int errorConfiguracion = 0;
  while (!(configuracion = Paso("config.dat",
                                [&] {
                                  // A try that fails without an error number says so.
                                  errorConfiguracion = 0;
                                  try {
                                    config_.GuardaEnArchivo(archivos);
                                  } catch (const plataforma::EErrorArchivo& e) {
                                    errorConfiguracion = e.Error();
                                    throw;
                                  }
                                })) &&
         !config_.EsIntocable() && reintenta("WE8", config_.Archivo(), errorConfiguracion)) {
  }
  bool indice = true;
  while (biblioteca_ && !(indice = biblioteca_->Repositorio.Guarda(false)) &&
         reintenta("WE6", RutaIndice(), biblioteca_->Repositorio.FalloIndice().error)) {
  }
  // A damaged config.dat kept as it is is never written over: the close says what that costs.
  if (!configuracion && config_.EsIntocable())
    Mensaje(idiomas_.DameTexto("VQ3"), DameTextoNumero(23), plataforma::kMbIconWarning);
  sinGuardar_ = !(configuracion || config_.EsIntocable()) || !indice;
  return configuracion;
}

void TForm1::Finaliza() {
  if (finalizado_) return;
  if (cola_.IniciandoPlay()) {
    cola_.PideAlTerminarInicio(ColaAplazada::AlTerminarInicio::Finalizar);
    return;
  }
  Termina(true);
}

void TForm1::Termina(bool guarda) {
  finalizado_ = true;
  cola_.Cierra();
  Timer1.stop();
  tmrCanales.stop();
  tmrInfo.stop();
  if (creado_) {
    // A take being recorded is saved by the stop; the player says when it could not be.
    Paso("closing the song", [&] { CierraCancion(); });
    if (guarda) {
      sinGuardar_ = true;  // unless the save gets through
      Paso("configuration", [&] { GuardaConfiguracion(); });
    }
  }
  Paso("library", [&] {
    if (biblioteca_) biblioteca_->Repositorio.Libera();
  });
  Paso("player", [&] { Player_.reset(); });
  Paso("catalogue", [&] { biblioteca_.reset(); });
  Traza().Lista = nullptr;
  if (guarda) emit ProgramaTerminado();
}

std::string TForm1::DameCarpetaMisCanciones() const { return sistema_.DameCarpetaMisCanciones(); }
std::string TForm1::DameCarpetaFondos() const { return sistema_.DameCarpetaFondos(); }
std::string TForm1::DameCarpetaVoces() const { return sistema_.DameCarpetaVoces(); }

bool TForm1::UsaNombresArchivo() const {
  return biblioteca_ ? biblioteca_->Repositorio.UsaNombresArchivo() : modoTitulos_;
}

TRepositorio* TForm1::Repositorio() const { return biblioteca_ ? &biblioteca_->Repositorio : nullptr; }

void TForm1::ConectaBiblioteca() {
  auto& contexto = biblioteca_->Contexto;
  contexto.CodigoTextosCanciones = plataforma::CodigoPaginaDeIdioma(idiomas_.DameIdiomaActual());
  contexto.TextoIdioma = [this](std::string_view codigo) { return idiomas_.DameTexto(codigo); };
  contexto.Avisos.TextoNumero = [this](int numero) { return DameTextoNumero(numero); };
  contexto.Avisos.PreguntaSiNo = [this](const std::string& texto, const std::string& titulo) {
    return Mensaje(texto, titulo, plataforma::kMbYesNo | plataforma::kMbIconError) ==
           plataforma::kIdYes;
  };
  // A rebuild finds thousands of songs: each one's name becomes the first information line,
  // and the labels show it at most every 100 ms (showing every one cost three times the scan).
  contexto.Avisos.Informacion = [this](const std::string& linea) {
    if (ritmoEscaneo_.Toca())
      AsignaInformacion(linea, "", "");
    else
      PonLineasInformacion(linea, "", "");
  };
  contexto.Avisos.ProcesaPintado = [this] { PintaPendiente(); };
  contexto.Avisos.IndiceNoEscrito = [this](const std::filesystem::path& indice, int error) {
    AvisaIndiceNoEscrito(indice, error);
  };
}

void TForm1::AvisaIndiceNoEscrito(const std::filesystem::path& indice, int error) {
  Informa(indice.string() + " could not be written (" + plataforma::EnIngles(plataforma::CausaDeEscritura(error)) +
          "); the changes are kept for the next save");
  // One box for a run of failures; the shutdown asks on its own.
  if (finalizado_) return;
  cola_.Aplaza(TrabajoAplazado::IndiceNoEscrito(indice, error));
}

std::string TForm1::TextoNoEscrito(const char* codigo, const std::filesystem::path& archivo, int error) const {
  return plataforma::RellenaHuecos(idiomas_.DameTexto(codigo), {archivo.string(), TextoCausaEscritura(error)});
}

std::string TForm1::TextoCausaEscritura(int error) const {
  return ::TextoCausaEscritura(idiomas_, plataforma::CausaDeEscritura(error));
}

std::filesystem::path TForm1::RutaIndice() const {
  return biblioteca_ ? biblioteca_->Contexto.RutaEnDatos(biblioteca_->Repositorio.ArchivoIndice) : std::filesystem::path();
}

void TForm1::PonArchivos(std::unique_ptr<plataforma::ArchivosSistema> archivos) { archivos_ = std::move(archivos); }

// Only repaints already asked for: no input, no timer and no queued call runs here.
void TForm1::PintaPendiente() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

QWidget* TForm1::Ventana() const { return vista_ != nullptr ? vista_->Ventana() : nullptr; }

int TForm1::Mensaje(const std::string& texto, const std::string& titulo, unsigned banderas) const {
  // A close made while a play start held the window (a sound server that does not answer) is
  // still queued: a box's loop would swallow it, since a window under a box takes no close.
  // It is taken in first, as the player does between its steps.
  if (cola_.IniciandoPlay()) QCoreApplication::processEvents();
  // Once the window is closed, a box of the play start the close waits for would stand alone
  // on the screen: the close overtook that work. Only standard error hears of it.
  if (cola_.CierreEnEspera()) {
    Informa(texto);
    return plataforma::kIdCancel;
  }
  return prompts_.Mensaje(Ventana(), texto, titulo, banderas);
}

void TForm1::FallaArranque(const std::string& texto, const std::string& titulo,
                           unsigned banderas) {
  Informa(texto);
  Mensaje(texto, titulo, banderas);
}
