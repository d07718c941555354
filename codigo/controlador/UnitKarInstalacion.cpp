// Installing songs and background pictures into the library: one batch per open dialog or
// drop, one result line per song file, pictures copied into the backgrounds folder.
#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <system_error>

#include "Biblioteca.h"
#include "DialogoResultados.h"
#include "Extractor.h"
#include "GestorIdiomas.h"
#include "ListasBiblioteca.h"
#include "OperacionesArchivo.h"
#include "TArchivoInst.h"
#include "TArchivoKar.h"
#include "TClasificacion.h"
#include "Texto.h"
#include "TextosExtraccion.h"
#include "UnitKar.h"
#include "VistaPrincipal.h"
#include "qt/CarpetasUsuario.h"
#include "qt/CursorEspera.h"
#include "qt/Dialogos.h"
#include "qt/ExtractorZip.h"
#include "qt/Imagenes.h"
#include "qt/LocaleIdioma.h"
#include "qt/ProcesoExterno.h"
#include "qt/SinEntradaUsuario.h"

namespace fs = std::filesystem;

namespace {

// An archive listing more than this is not unpacked: a collection of songs is far smaller.
constexpr std::uintmax_t kTamanoMaximoZip = 1024u * 1024u * 1024u;

// Songs, in any letter case; of an archive only these, at its top, are unpacked.
constexpr const char* kExtensionesCancion[] = {".kar", ".mid"};

// The file name of a path chosen or dropped on the desktop: a Linux path, cut at "/" only,
// since "\" is an ordinary character of a file name there.
std::string NombreDeArchivo(std::string_view ruta) {
  const auto p = ruta.rfind('/');
  return std::string(p == std::string_view::npos ? ruta : ruta.substr(p + 1));
}

// The extension of the name part with its dot ("" when the name has none).
std::string ExtensionDe(std::string_view ruta) {
  const std::string nombre = NombreDeArchivo(ruta);
  const auto punto = nombre.rfind('.');
  return punto == std::string::npos ? std::string() : nombre.substr(punto);
}

// The line of a file that was not installed, with the reason.
std::string LineaRechazo(const std::string& motivo, std::string_view ruta) {
  return "[!] " + motivo + "   ( " + plataforma::MinusculasTexto(NombreDeArchivo(ruta)) + " )  ";
}

// The warning for a file that cannot be installed: what can be, songs and archives, and for
// drops the pictures as well.
std::string TextoNoInstalable(const TGestorIdiomas& idiomas, bool conFondos) {
  std::string texto = idiomas.DameTexto("V27") + "\n\n" + idiomas.DameTexto("V34") + " *.kar ; *.mid ; *.zip";
  if (conFondos) texto += "\n" + idiomas.DameTexto("V28") + " *.jpg ; *.jpeg ; *.bmp ; *.emf ; *.wmf";
  return texto;
}

bool EsZip(std::string_view extension) { return plataforma::IgualSinCaso(extension, ".ZIP"); }

// One result line: the mark, the song's number and name when the import gave an entry, and
// the file's name in lower case.
std::string LineaResultado(int codigo, const TArchivoInst* archivo, const std::string& nombre,
                           std::string_view ruta) {
  std::string linea = codigo == 1 ? "[+]" : codigo == -2 ? "[=]" : "[!]";
  linea += ' ';
  if (archivo != nullptr && (codigo == 1 || codigo == -2))
    linea += std::to_string(archivo->Numero) + " - " + nombre;
  linea += "   ( " + plataforma::MinusculasTexto(NombreDeArchivo(ruta)) + " )  ";
  return linea;
}

// A path the user chose or dropped, as the library takes it: absolute, so that it is never
// read as a path inside the data folder.
std::string RutaAbsoluta(const std::string& ruta) {
  std::error_code ec;
  const fs::path absoluta = fs::absolute(fs::path(ruta), ec);
  return ec ? ruta : absoluta.string();
}

// The results window of one batch, owned by the batch. It waits for the user as a modal window
// does but blocks no other window: a window that a modal one blocks refuses every drop before
// the program sees it, and a drop made while the results show waits for its turn. The user's
// clicks and keys elsewhere are dropped meanwhile (EjecutaLote).
class VentanaLote {
 public:
  VentanaLote() {
    // Modal to its parent window, and it has none.
    ventana_->setWindowModality(Qt::WindowModal);
  }
  TDialogoResultados& operator*() const { return *ventana_; }

 private:
  std::unique_ptr<TDialogoResultados> ventana_ = std::make_unique<TDialogoResultados>(nullptr);
};

}  // namespace

bool TForm1::EsCancion(std::string_view extension) {
  return std::any_of(std::begin(kExtensionesCancion), std::end(kExtensionesCancion),
                     [&](const char* e) { return plataforma::IgualSinCaso(extension, e); });
}

bool TForm1::EsImagen(std::string_view extension) { return plataforma::EsExtensionImagen(extension); }

std::vector<std::string> TForm1::EligeArchivos(plataforma::PeticionArchivo peticion, std::string& ultimaCarpeta,
                                              plataforma::CarpetaUsuario porDefecto) {
  // Never the program's own folder, which is the current one.
  peticion.carpeta = ultimaCarpeta.empty() ? plataforma::DameCarpetaUsuario(porDefecto) : ultimaCarpeta;
  std::vector<std::string> elegidos = prompts_.AbreArchivos(Ventana(), peticion);
  if (!elegidos.empty()) ultimaCarpeta = std::filesystem::path(elegidos.front()).parent_path().string();
  return elegidos;
}

void TForm1::AnadeCanciones() {
  // A batch never starts inside another one, nor inside a play start.
  if (cola_.EnLote() || cola_.IniciandoPlay() || finalizado_) return;
  plataforma::PeticionArchivo peticion;
  peticion.titulo = idiomas_.DameTexto("V45");
  peticion.filtro = idiomas_.DameTexto("V55") + " (*.kar;*.mid;*.zip)|*.kar;*.mid;*.zip";
  peticion.varios = true;
  const std::vector<std::string> elegidos =
      EligeArchivos(std::move(peticion), ultimaCarpetaCanciones_, plataforma::CarpetaUsuario::Musica);
  if (elegidos.empty() || finalizado_ || cola_.EnLote()) return;
  EjecutaLote([&](TDialogoResultados& resultados, std::string& ultimoNombre, std::string&) {
    bool procesada = false;
    for (const auto& ruta : elegidos) {
      if (finalizado_) break;
      procesada = InstalaArchivo(ruta, resultados, ultimoNombre) || procesada;
    }
    return procesada;
  });
}

bool TForm1::InstalaArchivo(const std::string& ruta, TDialogoResultados& resultados,
                            std::string& ultimoNombre) {
  TClasificacion* clasificacion = ClasificacionSeleccionada();
  if (clasificacion == nullptr) return false;
  const std::string extension = ExtensionDe(ruta);
  if (extension.empty()) return false;
  if (EsCancion(extension)) {
    InstalaCancion(resultados, clasificacion, ultimoNombre, ruta);
    return true;
  }
  if (EsZip(extension)) return InstalaZip(resultados, clasificacion, ultimoNombre, ruta);
  Mensaje(TextoNoInstalable(idiomas_, false), DameTextoNumero(23),
          plataforma::kMbTaskModal | plataforma::kMbIconWarning);
  return false;
}

void TForm1::InstalaArchivosSoltados(const std::vector<std::string>& rutas, const std::string& carpeta) {
  if (finalizado_ || !biblioteca_ || ClasificacionDeNombre(biblioteca_->Repositorio, carpeta) == nullptr) return;
  // A drop that arrives while a batch runs or a play starts waits for its turn; it goes where it
  // was dropped.
  if (cola_.EnLote() || cola_.IniciandoPlay()) {
    cola_.Aplaza(TrabajoAplazado::Soltados(rutas, carpeta));
    return;
  }
  InstalaArchivosSoltadosEn(rutas, carpeta);
}

void TForm1::InstalaArchivosSoltadosEn(const std::vector<std::string>& rutas, const std::string& carpeta) {
  // The classification is looked up again after every step that lets events run; one that has
  // gone takes nothing.
  if (finalizado_ || !biblioteca_ || ClasificacionDeNombre(biblioteca_->Repositorio, carpeta) == nullptr) return;
  EjecutaLote([&](TDialogoResultados& resultados, std::string& ultimoNombre, std::string& ultimoFondo) {
    bool procesada = false;
    for (const auto& ruta : rutas) {
      if (finalizado_ || !biblioteca_) break;
      TClasificacion* clasificacion = ClasificacionDeNombre(biblioteca_->Repositorio, carpeta);
      if (clasificacion == nullptr) break;
      const std::string extension = ExtensionDe(ruta);
      if (extension.empty()) continue;
      if (EsImagen(extension)) {
        CopiaFondo(ruta, ultimoFondo);
      } else if (EsCancion(extension)) {
        InstalaCancion(resultados, clasificacion, ultimoNombre, ruta);
        procesada = true;
      } else if (EsZip(extension)) {
        procesada = InstalaZip(resultados, clasificacion, ultimoNombre, ruta) || procesada;
      } else {
        Mensaje(TextoNoInstalable(idiomas_, true), DameTextoNumero(23),
                plataforma::kMbTaskModal | plataforma::kMbIconWarning);
      }
    }
    return procesada;
  });
}

void TForm1::EjecutaLote(const ArchivosLote& archivos) {
  const ColaAplazada::Tramo lote = cola_.Lote();
  ultimoNumeroInstalado_ = 0;
  const VentanaLote resultados;
  std::string ultimoNombre;
  std::string ultimoFondo;
  bool procesada = false;
  bool escrito = true;
  {
    // The batch's imports write the index together, when its files are done. A shutdown inside
    // the batch wrote them and freed the library.
    if (biblioteca_) biblioteca_->Repositorio.EmpiezaLote();
    const auto escribe = qScopeGuard([this, &escrito] {
      if (biblioteca_) escrito = biblioteca_->Repositorio.TerminaLote();
    });
    procesada = archivos(*resultados, ultimoNombre, ultimoFondo);
  }
  // Shutting down inside the batch ends it here.
  if (finalizado_) return;
  if (procesada) {
    // The songs stay installed and pending; the box comes from the failed save itself.
    if (!escrito) {
      (*resultados).AnadeLinea("");
      (*resultados).AnadeLinea(plataforma::RellenaHuecos(
          idiomas_.DameTexto("WE7"), {TextoCausaEscritura(biblioteca_ ? biblioteca_->Repositorio.FalloIndice().error : 0)}));
    }
    CabeceraResultados(*resultados);
    const plataforma::SinEntradaUsuario soloResultados(&*resultados);
    (*resultados).Muestra();
  }
  if (finalizado_) return;
  if (!ultimoNombre.empty()) {
    // A drop that waited may have gone into a classification no longer shown: the song's own is.
    if (const TArchivoInst* ultimo = DameArchivo(ultimoNumeroInstalado_)) MuestraClasificacionDe(*ultimo);
    SeleccionaCancion(ultimoNombre, ultimoNumeroInstalado_ > 0 ? ultimoNumeroInstalado_ : -1);
  }
  if (!ultimoFondo.empty() && vista_ != nullptr) {
    vista_->RellenaComboImagenes();
    vista_->SeleccionaFondo(ultimoFondo);
  }
}

void TForm1::InstalaCancion(TDialogoResultados& resultados, TClasificacion* clasificacion,
                            std::string& ultimoNombre, const std::string& ruta) {
  if (clasificacion == nullptr || !biblioteca_) return;
  int codigo = 0;
  const TArchivoInst* archivo = nullptr;
  // A file that cannot be a song says why, before anything reads it whole.
  const std::string motivo = MotivoNoCancion(fs::path(RutaAbsoluta(ruta)));
  if (!motivo.empty()) {
    codigo = -1;
    resultados.AnadeLinea(LineaRechazo(motivo, ruta));
  } else {
    MotivoRechazo rechazo = MotivoRechazo::Ninguno;
    archivo = biblioteca_->Repositorio.ImportaCancion(clasificacion, RutaAbsoluta(ruta), ultimoNombre, codigo,
                                                      &rechazo);
    if (archivo == nullptr && rechazo != MotivoRechazo::Ninguno)
      resultados.AnadeLinea(LineaRechazo(TextoRechazo(rechazo, fs::path(RutaAbsoluta(ruta)), *clasificacion), ruta));
    else
      resultados.AnadeLinea(LineaResultado(codigo, archivo, ultimoNombre, ruta));
  }
  if (codigo < 0) {
    ultimoNombre.clear();
    ultimoNumeroInstalado_ = 0;
  } else if (archivo != nullptr) {
    ultimoNumeroInstalado_ = archivo->Numero;
  }
  // The window keeps painting through a long batch, exposures included, and can be closed; user
  // input is dropped. The callers look the classification up again afterwards.
  if (ritmoLote_.Toca()) plataforma::ProcesaEventosSinEntrada();
}

bool TForm1::InstalaZip(TDialogoResultados& resultados, TClasificacion* clasificacion,
                        std::string& ultimoNombre, const std::string& ruta) {
  if (clasificacion == nullptr || !biblioteca_) return false;
  const std::string carpeta = clasificacion->Nombre;
  const plataforma::CursorEspera cursor;
  plataforma::ExtractorZip unzip;
  plataforma::Extractor& extractor = extractor_ != nullptr ? *extractor_ : unzip;
  // The work folder lives in the user data folder (the application folder may be read-only)
  // and goes, whole, when `extraccion` does. Only the songs at its top are unpacked, those larger
  // than any song stay packed, and a close asked for meanwhile stops unzip.
  const plataforma::ExtraccionArchivo extraccion = extractor.Extrae(
      fs::path(RutaAbsoluta(ruta)), biblioteca_->Contexto.RutaCarpetaDatos(),
      {kTamanoMaximoCancion, kTamanoMaximoZip, [this] { return finalizado_; },
       {std::begin(kExtensionesCancion), std::end(kExtensionesCancion)}});
  if (finalizado_) return false;
  if (!extraccion.Correcta()) {
    resultados.AnadeLinea(
        LineaRechazo(TextoFalloExtraccion(idiomas_, extraccion, fs::path(ruta).filename().string()), ruta));
    ultimoNombre.clear();
    ultimoNumeroInstalado_ = 0;
    return true;
  }
  bool encontrada = false;
  const auto rechaza = [&](const std::string& motivo, const std::string& miembro) {
    resultados.AnadeLinea(LineaRechazo(motivo, miembro));
    ultimoNombre.clear();
    ultimoNumeroInstalado_ = 0;
    encontrada = true;
  };
  for (const auto& grande : extraccion.grandes) rechaza(TextoTamanoMaximo(), grande);
  for (const auto& miembro : extraccion.rechazados)
    rechaza(TextoMotivoExtraccion(idiomas_, miembro.motivo), miembro.nombre);
  for (const auto& archivo : extraccion.archivos) {
    // Events ran while the extractor worked and run between songs: the library and
    // its classification are looked up again each time.
    if (finalizado_ || !biblioteca_) break;
    TClasificacion* destino = ClasificacionDeNombre(biblioteca_->Repositorio, carpeta);
    if (destino == nullptr) break;
    if (!EsCancion(ExtensionDe(archivo.string()))) continue;
    InstalaCancion(resultados, destino, ultimoNombre, archivo.string());
    encontrada = true;
  }
  return encontrada;
}

std::string TForm1::TextoTamanoMaximo(const char* codigo) const {
  return plataforma::RellenaHuecos(idiomas_.DameTexto(codigo),
                                   {std::to_string(kTamanoMaximoCancion / (1024 * 1024)) + " MB"});
}

std::string TForm1::TextoEventosMaximos(const char* codigo) const {
  return plataforma::RellenaHuecos(
      idiomas_.DameTexto(codigo),
      {plataforma::NumeroEnIdioma(static_cast<long long>(TArchivoKar::EventosMaximos()), idiomas_.DameIdiomaActual())});
}

std::string TForm1::TextoHorasMaximas(const char* codigo) const {
  return plataforma::RellenaHuecos(idiomas_.DameTexto(codigo), {std::to_string(TArchivoKar::HorasMaximas())});
}

RechazoCancion TForm1::Examina(const fs::path& archivo) {
  plataforma::ArchivosSistemaReal real;
  return ExaminaCancion(biblioteca_ ? biblioteca_->Contexto.Archivos() : real, archivo);
}

std::string TForm1::MotivoNoCancion(const fs::path& archivo) {
  switch (Examina(archivo)) {
    case RechazoCancion::DemasiadoGrande: return TextoTamanoMaximo();
    case RechazoCancion::SinCabecera: return idiomas_.DameTexto("VZ2");
    case RechazoCancion::FormatoDesconocido: return idiomas_.DameTexto("VZ3");
    case RechazoCancion::SinBaseDeTiempo: return idiomas_.DameTexto("VZ4");
    case RechazoCancion::FotogramasDesconocidos: return idiomas_.DameTexto("VZ5");
    case RechazoCancion::CabeceraDanada: return idiomas_.DameTexto("VZ6");
    case RechazoCancion::Ninguno: break;
  }
  return {};
}

std::string TForm1::CancionesMaximas() const {
  return plataforma::NumeroEnIdioma(TablaNumerosCancion::NumeroMaximo, idiomas_.DameIdiomaActual());
}

std::string TForm1::TextoBibliotecaLlena() const {
  return plataforma::RellenaHuecos(idiomas_.DameTexto("VR4"), {CancionesMaximas()});
}

std::string TForm1::TextoRechazo(MotivoRechazo motivo, const fs::path& archivo, const TClasificacion& clasificacion) {
  // A reason that names the classification's folder.
  const auto enCarpeta = [&](const char* codigo) {
    return plataforma::RellenaHuecos(idiomas_.DameTexto(codigo), {clasificacion.DameRuta().string()});
  };
  switch (motivo) {
    case MotivoRechazo::Ninguno: break;
    case MotivoRechazo::NoEsCancion: return idiomas_.DameTexto("VRD");
    case MotivoRechazo::NoExiste: return idiomas_.DameTexto("VR6");
    case MotivoRechazo::NoLegible: return idiomas_.DameTexto("VR7");
    case MotivoRechazo::SinPermiso: return idiomas_.DameTexto("WB3");
    case MotivoRechazo::Examinada:
      // The file changed since it was examined: examined again.
      if (std::string porque = MotivoNoCancion(archivo); !porque.empty()) return porque;
      return idiomas_.DameTexto("VR8");
    case MotivoRechazo::Danada: return idiomas_.DameTexto("VR8");
    case MotivoRechazo::DemasiadosEventos: return TextoEventosMaximos("WL1");
    case MotivoRechazo::DemasiadoLarga: return TextoHorasMaximas("WL2");
    case MotivoRechazo::SinMemoria: return idiomas_.DameTexto("WL3");
    case MotivoRechazo::PocasSilabas:
      return plataforma::RellenaHuecos(idiomas_.DameTexto("VR9"), {std::to_string(kSilabasMinimasLetra)});
    case MotivoRechazo::SinCarpeta: return enCarpeta("VR5");
    case MotivoRechazo::NombreOcupado: return idiomas_.DameTexto("VRA");
    case MotivoRechazo::FueraDeCanciones: return idiomas_.DameTexto("VRB");
    case MotivoRechazo::CopiaFallida:
      return plataforma::RellenaHuecos(
          idiomas_.DameTexto("WEH"),
          {clasificacion.DameRuta().string(), TextoCausaEscritura(biblioteca_ ? biblioteca_->Repositorio.FalloCopia().error : 0)});
    case MotivoRechazo::DiscoLleno: return enCarpeta("WB4");
    case MotivoRechazo::CarpetaSinPermiso: return enCarpeta("WB5");
    case MotivoRechazo::CarpetaSoloLectura: return enCarpeta("WB6");
    case MotivoRechazo::BibliotecaLlena: return TextoBibliotecaLlena();
  }
  return {};
}

bool TForm1::EjecutaComando(const std::string& programa, const std::vector<std::string>& argumentos) {
  return plataforma::EjecutaYEspera(programa, argumentos).iniciado;
}

void TForm1::CabeceraResultados(TDialogoResultados& resultados) {
  resultados.PonTitulo(idiomas_.DameTexto("049"));
  const std::string cabecera = idiomas_.DameTexto("045");
  resultados.AnadeLinea("");
  resultados.AnadeLinea(cabecera);
  resultados.AnadeLinea(std::string(plataforma::CuentaCaracteres(cabecera), '='));
  for (const char* codigo : {"046", "047", "048"}) resultados.AnadeLinea(idiomas_.DameTexto(codigo));
}

bool TForm1::CopiaFondo(const std::string& ruta, std::string& nombre) {
  const std::string extension = ExtensionDe(ruta);
  if (extension.empty() || !EsImagen(extension)) return false;
  const std::string archivo = NombreDeArchivo(ruta);
  const fs::path carpeta(DameCarpetaFondos());
  const fs::path origen(RutaAbsoluta(ruta));
  std::error_code ec;
  std::string motivo;
  if (!fs::is_regular_file(origen, ec)) {
    motivo = "it is not a readable file";
  } else if (fs::create_directories(carpeta, ec); !fs::is_directory(carpeta, ec)) {
    motivo = "the folder " + carpeta.string() + " cannot be made";
  } else {
    // The copy goes to a hidden name in the folder and then takes the picture's name, so a
    // failed copy never leaves a cut picture in place of a good one. The user's file is read
    // only, never changed.
    plataforma::ArchivosSistemaReal real;
    plataforma::ArchivosSistema& archivos = biblioteca_ ? biblioteca_->Contexto.Archivos() : real;
    if (CopiaReemplazando(archivos, origen, carpeta / archivo)) {
      nombre = archivo.substr(0, archivo.rfind('.'));
      return true;
    }
    motivo = "it could not be copied into " + carpeta.string();
  }
  Informa(ruta + ": " + motivo);
  Mensaje(plataforma::RellenaHuecos(idiomas_.DameTexto("VI1"), {ruta}), DameTextoNumero(23),
          plataforma::kMbIconWarning);
  return false;
}

void TForm1::InsertaFondos() {
  if (cola_.EnLote() || cola_.IniciandoPlay() || finalizado_) return;
  plataforma::PeticionArchivo peticion;
  peticion.titulo = idiomas_.DameTexto("V45");
  peticion.filtro =
      idiomas_.DameTexto("V56") + " (*.jpg;*.bmp;*.emf;*.wmf)|*.jpg;*.bmp;*.emf;*.wmf";
  peticion.varios = true;
  const std::vector<std::string> elegidos =
      EligeArchivos(std::move(peticion), ultimaCarpetaFondos_, plataforma::CarpetaUsuario::Imagenes);
  if (elegidos.empty() || finalizado_ || cola_.EnLote()) return;
  // Files that are not pictures are passed over without a word.
  EjecutaLote([&](TDialogoResultados&, std::string&, std::string& ultimoFondo) {
    for (const auto& ruta : elegidos) {
      if (finalizado_) break;
      CopiaFondo(ruta, ultimoFondo);
    }
    return false;
  });
}
