// Library actions, going to a song by name or number, the user manual and the folders.
// Songs are kept by number: after a delete, a removal from favourites or a rebuild the
// controller forgets the numbers whose entries went, and looks the rest up again.
#include <QComboBox>
#include <QScopeGuard>

#include <exception>
#include <filesystem>

#include "Biblioteca.h"
#include "CausaEscritura.h"
#include "Escritorio.h"
#include "GestorIdiomas.h"
#include "ListasBiblioteca.h"
#include "PaginasWeb.h"
#include "Sistema.h"
#include "TArchivoInst.h"
#include "TArchivoKar.h"
#include "TClasificacion.h"
#include "TDebug.h"
#include "TextosEscritorio.h"
#include "TExtractorTexto.h"
#include "Texto.h"
#include "UnitBusqueda.h"
#include "UnitDirectX.h"
#include "UnitIdioma.h"
#include "UnitKar.h"
#include "UnitListado.h"
#include "UnitRepositorio.h"
#include "VistaPrincipal.h"
#include "qt/Dialogos.h"

namespace {

// The favourites classification is the library's "Favoritos" folder itself, never another
// folder that happens to show the same name.
TClasificacion* ClasificacionFavoritos(const TRepositorio& repositorio) {
  for (const auto& c : repositorio.Clasificaciones)
    if (plataforma::IgualSinCaso(c->Nombre, "Favoritos")) return c.get();
  return nullptr;
}

// Only a song of the favourites folder itself is removed from them: never an original.
bool EnFavoritos(const TRepositorio& repositorio, const TArchivoInst* archivo) {
  return archivo != nullptr && archivo->Clasificacion == ClasificacionFavoritos(repositorio);
}

// Why a new title was refused, in the user's language; `causa` is why the file system refused
// the rename.
std::string TextoRechazoTitulo(const TGestorIdiomas& idiomas, RechazoTitulo porque, const std::string& causa) {
  switch (porque) {
    case RechazoTitulo::Ninguno: break;
    case RechazoTitulo::Vacio: return idiomas.DameTexto("WN3");
    case RechazoTitulo::Separador: return idiomas.DameTexto("WN4");
    case RechazoTitulo::Oculto: return idiomas.DameTexto("WN5");
    case RechazoTitulo::Control: return idiomas.DameTexto("WN6");
    case RechazoTitulo::MarcaEtiqueta: return idiomas.DameTexto("WN7");
    case RechazoTitulo::NombreOcupado: return idiomas.DameTexto("VRA");
    case RechazoTitulo::FueraDeCanciones: return idiomas.DameTexto("WN8");
    case RechazoTitulo::NoRenombrado: return plataforma::RellenaHuecos(idiomas.DameTexto("WN9"), {causa});
  }
  return {};
}

bool HayTitulos(IVistaPrincipal* vista) {
  const QComboBox* titulos = vista != nullptr ? vista->cboTitulos() : nullptr;
  return titulos != nullptr && titulos->count() > 0;
}

}  // namespace

TArchivoInst* TForm1::CancionDe(const TrabajoAplazado& trabajo) const {
  TArchivoInst* archivo = DameArchivo(trabajo.numero);
  return archivo != nullptr && archivo->Clasificacion != nullptr && archivo->RutaArchivo() == trabajo.archivo
             ? archivo
             : nullptr;
}

TrabajoAplazado TForm1::TrabajoSobreSeleccion(TrabajoAplazado::Tipo tipo) const {
  const TClasificacion* clasificacion = ClasificacionSeleccionada();
  const TArchivoInst* archivo = ArchivoSeleccionado();
  // Only a song the list shows, in the classification shown.
  if (clasificacion != nullptr && HayTitulos(vista_) && archivo != nullptr && archivo->Clasificacion == clasificacion)
    return TrabajoAplazado::SobreCancion(tipo, archivo->Numero, archivo->RutaArchivo());
  return TrabajoAplazado::SobreCancion(tipo, 0, {});
}

void TForm1::RellenaTitulosConservando(bool desdeLaA) {
  const int seleccionado = numeroSeleccionado_;
  if (desdeLaA) CambiaClasificacion();
  else CambiaLetra(LetraActual_, true);
  if (seleccionado != 0 && seleccionado != numeroSeleccionado_ && DameArchivo(seleccionado) != nullptr)
    SeleccionaNumero(seleccionado);
}

void TForm1::EliminaCancion() {
  // Nothing is freed under a running installation; under a play being started it waits.
  if (cola_.EnLote() || !biblioteca_) return;
  TrabajoAplazado trabajo = TrabajoSobreSeleccion(TrabajoAplazado::Tipo::EliminaCancion);
  if (!cola_.IniciandoPlay()) {
    EliminaCancionDe(trabajo);
  } else if (trabajo.numero != 0) {
    cola_.Aplaza(std::move(trabajo));
  }
}

void TForm1::EliminaCancionDe(const TrabajoAplazado& trabajo) {
  CierraCancion();
  // Closing may have shown a box: the song is looked up only now.
  TArchivoInst* archivo = CancionDe(trabajo);
  if (archivo == nullptr || !biblioteca_->Repositorio.EliminaCancion(archivo->Clasificacion, archivo)) return;
  if (numeroSeleccionado_ == trabajo.numero) numeroSeleccionado_ = 0;
  if (numeroCargado_ == trabajo.numero) numeroCargado_ = 0;
  RellenaTitulosConservando(false);
}

void TForm1::AnadeFavoritos() {
  if (!biblioteca_) return;
  TClasificacion* clasificacion = ClasificacionSeleccionada();
  TClasificacion* favoritos = ClasificacionFavoritos(biblioteca_->Repositorio);
  const TArchivoInst* archivo = ArchivoSeleccionado();
  if (clasificacion == nullptr || favoritos == nullptr || !HayTitulos(vista_) ||
      archivo == nullptr || archivo->Clasificacion == favoritos)
    return;
  // The copy would have no number to be chosen by.
  if (!biblioteca_->Contexto.Numeros.HayNumeroLibre() && !favoritos->BuscaMismaCancion(*archivo)) {
    Mensaje(plataforma::RellenaHuecos(idiomas_.DameTexto("VRG"), {CancionesMaximas()}), DameTextoNumero(23),
            plataforma::kMbIconWarning);
    return;
  }
  MotivoRechazo motivo = MotivoRechazo::Ninguno;
  if (!biblioteca_->Repositorio.CopiaCancion(favoritos, archivo, &motivo) && motivo != MotivoRechazo::Ninguno)
    Mensaje(plataforma::RellenaHuecos(idiomas_.DameTexto("VQ1"), {TextoRechazo(motivo, archivo->RutaArchivo(), *favoritos)}),
            DameTextoNumero(23), plataforma::kMbIconWarning);
}

void TForm1::EliminaFavoritos() {
  if (cola_.EnLote()) return;
  TrabajoAplazado trabajo = TrabajoSobreSeleccion(TrabajoAplazado::Tipo::QuitaFavorito);
  if (!cola_.IniciandoPlay()) {
    QuitaFavoritoDe(trabajo);
  } else if (biblioteca_ && EnFavoritos(biblioteca_->Repositorio, CancionDe(trabajo))) {
    cola_.Aplaza(std::move(trabajo));
  }
}

void TForm1::QuitaFavoritoDe(const TrabajoAplazado& trabajo) {
  // A song installed into the favourites directly has no original: removing it deletes the song,
  // which is asked as a delete is, before the song is closed, so that "No" leaves it loaded.
  // The box lets events run: the entry is looked up again.
  if (const TArchivoInst* archivo = CancionDe(trabajo); biblioteca_ && EnFavoritos(biblioteca_->Repositorio, archivo) &&
                                                          !biblioteca_->Repositorio.TieneOtraCopia(*archivo) &&
                                                          Mensaje(idiomas_.DameTexto("WN1"), DameTextoNumero(23),
                                                                  plataforma::kMbYesNo | plataforma::kMbIconError) !=
                                                              plataforma::kIdYes)
    return;
  CierraCancion();
  if (TArchivoInst* archivo = CancionDe(trabajo); biblioteca_ && EnFavoritos(biblioteca_->Repositorio, archivo)) {
    if (biblioteca_->Repositorio.QuitaCancion(archivo->Clasificacion, archivo)) {
      if (numeroSeleccionado_ == trabajo.numero) numeroSeleccionado_ = 0;
      if (numeroCargado_ == trabajo.numero) numeroCargado_ = 0;
    }
    RellenaTitulosConservando(true);
  }
  AsignaInformacion("", "", "");
}

void TForm1::CambiaTitulo() {
  if (ArchivoCargado() == nullptr || !Cancion_ || cola_.IniciandoPlay()) return;
  StopCancion();
  SeleccionaTitulo();
  TArchivoInst* archivo = ArchivoCargado();
  if (archivo == nullptr) return;
  const std::string actual = archivo->DameNombreVisible();
  const int numero = archivo->Numero;
  bool aceptado = false;
  const std::string nuevo = prompts_.PideTexto(Ventana(), idiomas_.DameTexto("030"),
                                               idiomas_.DameTexto("075"), actual, &aceptado);
  // The box let events run: the entry is looked up again by its number.
  archivo = DameArchivo(numero);
  if (!aceptado || plataforma::Recorta(nuevo) == actual || archivo == nullptr) return;
  bool deshecho = false;
  RechazoTitulo porque = RechazoTitulo::Ninguno;
  if (!biblioteca_->Repositorio.CambiaTitulo(*archivo, nuevo, &deshecho, &porque)) {
    if (deshecho) {
      const int error = biblioteca_->Repositorio.FalloIndice().error;
      Informa(RutaIndice().string() + " could not be written (" +
              plataforma::EnIngles(plataforma::CausaDeEscritura(error)) + "); the song keeps its name");
      Mensaje(TextoNoEscrito("WE9", RutaIndice(), error), DameTextoNumero(23), plataforma::kMbIconWarning);
    } else if (porque != RechazoTitulo::Ninguno) {
      const std::string causa = TextoCausaEscritura(biblioteca_->Contexto.Archivos().UltimoFallo().error);
      Mensaje(plataforma::RellenaHuecos(idiomas_.DameTexto("WN2"), {TextoRechazoTitulo(idiomas_, porque, causa)}),
              DameTextoNumero(23), plataforma::kMbIconWarning);
    }
    return;
  }
  SeleccionaCancion(archivo->DameNombreVisible(), numero);
}

void TForm1::LetraCancion() {
  TArchivoInst* archivo = ArchivoCargado();
  if (!Cancion_ || archivo == nullptr || !biblioteca_) return;
  std::optional<std::filesystem::path> pagina;
  try {
    pagina = TExtractorTexto().GeneraPaginaLetra(archivo);
  } catch (const std::exception& e) {
    Informa(e.what());
    Mensaje(plataforma::RellenaHuecos(idiomas_.DameTexto("VI3"),
                                      {biblioteca_->Contexto.RutaEnDatos("letra.html").string()}),
            DameTextoNumero(23), plataforma::kMbIconWarning);
    return;
  }
  // A song without lyrics has no page.
  if (!pagina) return;
  if (const auto abierta = escritorio_.AbreDocumento(*pagina); !abierta)
    Mensaje(TextoFalloEscritorio(idiomas_, abierta), DameTextoNumero(23), plataforma::kMbIconWarning);
}

void TForm1::ListadoCanciones() {
  StopCancion();
  if (dialogos_.frmListado != nullptr) dialogos_.frmListado->Ejecuta();
}

void TForm1::RegeneraRepositorio() {
  if (cola_.EnLote() || !biblioteca_) return;
  if (cola_.IniciandoPlay()) {
    cola_.Aplaza(TrabajoAplazado::Regeneracion());
    return;
  }
  StopCancion();
  if (dialogos_.frmRepositorio == nullptr) return;
  QComboBox* combo = vista_ != nullptr ? vista_->cboClasificacion() : nullptr;
  const std::string anterior =
      combo != nullptr && combo->currentIndex() >= 0
          ? combo->currentData(kRolDato).toString().toStdString()
          : std::string();
  bool regenerado = false;
  {
    // No trace of the thousands of songs read again.
    const auto restaura = qScopeGuard([activa = Traza().Activo] { Traza().Activo = activa; });
    Traza().Activo = false;
    regenerado = dialogos_.frmRepositorio->Ejecuta();
  }
  if (!regenerado || !biblioteca_) return;
  // Every entry may have been freed: the song is closed and the selection forgotten, with what
  // the information line said of them (and of the last song the scan found).
  CierraCancion();
  numeroSeleccionado_ = 0;
  AsignaInformacion(" ", " ", " ");
  if (dialogos_.frmBusqueda != nullptr) dialogos_.frmBusqueda->AplicaIdioma(idiomas_.DameIdiomaActual());
  if (combo == nullptr) return;
  {
    const QSignalBlocker bloqueo(combo);
    RellenaComboClasificaciones(*combo, biblioteca_->Repositorio, idiomas_.DameIdiomaActual());
    const int indice = combo->findData(QString::fromStdString(anterior), kRolDato);
    combo->setCurrentIndex(indice >= 0 ? indice : (combo->count() > 0 ? 0 : -1));
  }
  CambiaLetra(LetraActual_, true);
}

void TForm1::Buscar() {
  if (dialogos_.frmBusqueda != nullptr) dialogos_.frmBusqueda->Muestra();
}

void TForm1::SeleccionaIdioma() {
  if (dialogos_.Form3 == nullptr) return;
  const std::string codigo = dialogos_.Form3->EligeIdioma(idiomas_);
  if (codigo == idiomas_.DameIdiomaActual()) return;
  idiomas_.PonIdiomaActual(codigo);
  if (biblioteca_) biblioteca_->Contexto.CodigoTextosCanciones = plataforma::CodigoPaginaDeIdioma(codigo);
  PreparaCarpetas();
  if (vista_ != nullptr) vista_->AplicaIdioma(codigo);
  if (dialogos_.frmDirectX != nullptr) dialogos_.frmDirectX->AplicaIdioma(codigo);
  if (dialogos_.frmListado != nullptr) dialogos_.frmListado->AplicaIdioma(codigo);
  if (dialogos_.frmRepositorio != nullptr) dialogos_.frmRepositorio->AplicaIdioma(codigo);
  if (dialogos_.frmBusqueda != nullptr) dialogos_.frmBusqueda->AplicaIdioma(codigo);
  QComboBox* combo = vista_ != nullptr ? vista_->cboClasificacion() : nullptr;
  if (combo == nullptr || !biblioteca_) return;
  {
    const QSignalBlocker bloqueo(combo);
    RellenaComboClasificaciones(*combo, biblioteca_->Repositorio, idiomas_.DameIdiomaActual());
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
  }
  CambiaClasificacion();
}

void TForm1::SeleccionaCancion(const std::string& nombre, int numero) {
  if (nombre.empty()) return;
  CambiaClasificacion();
  CambiaLetra(GrupoLetra(nombre), false);
  QComboBox* titulos = vista_ != nullptr ? vista_->cboTitulos() : nullptr;
  if (titulos == nullptr) return;
  int elegido = -1;
  for (int i = 0; i < titulos->count() && elegido < 0; ++i)
    if (plataforma::IgualSinCaso(titulos->itemText(i).toStdString(), nombre)) elegido = i;
  if (elegido >= 0 && numero != -1) {
    for (int i = elegido; i < titulos->count(); ++i) {
      if (titulos->itemData(i, kRolDato).toInt() == numero) {
        elegido = i;
        break;
      }
    }
  }
  {
    const QSignalBlocker bloqueo(titulos);
    titulos->setCurrentIndex(elegido);
  }
  if (elegido >= 0) SeleccionaTitulo();
}

void TForm1::SeleccionaNumero(int numero) {
  // The loaded song's number is a shortcut only while it is also the selected and the typed
  // one: otherwise the next play would play another selection, or the window would show
  // another song and its voice tracks.
  const bool tecleado = vista_ == nullptr || vista_->NumeroTecleado() == numero;
  if (numero == 0 || (numero == numeroCargado_ && numero == numeroSeleccionado_ && tecleado)) return;
  // Callers check the number; one that went meanwhile (a search row) selects nothing.
  const TArchivoInst* archivo = DameArchivo(numero);
  if (archivo == nullptr || archivo->Clasificacion == nullptr) return;
  MuestraClasificacionDe(*archivo);
  SeleccionaCancion(archivo->DameNombreVisible(), numero);
}

void TForm1::MuestraClasificacionDe(const TArchivoInst& archivo) {
  QComboBox* combo = vista_ != nullptr ? vista_->cboClasificacion() : nullptr;
  if (combo == nullptr || archivo.Clasificacion == nullptr) return;
  const int indice = combo->findData(QString::fromStdString(archivo.Clasificacion->Nombre), kRolDato);
  if (indice < 0) return;
  const QSignalBlocker bloqueo(combo);
  combo->setCurrentIndex(indice);
}

void TForm1::editUIDCancionKeyPress(char& tecla, int numero) {
  if (tecla != 13) return;
  if (numero >= 1 && numero <= 65534 && DameArchivo(numero) != nullptr) SeleccionaNumero(numero);
  // The entry never receives the Enter.
  tecla = 0;
}

void TForm1::MuestraAyuda() {
  const std::string& aplicacion = sistema_.DameCarpetaAplicacion();
  const auto pagina = BuscaPaginaWeb(aplicacion, "manual", idiomas_.DameIdiomaActual());
  if (!pagina) {
    Mensaje(plataforma::RellenaHuecos(idiomas_.DameTexto("VI2"),
                                      {(std::filesystem::path(aplicacion) / "web").string()}),
            DameTextoNumero(23), plataforma::kMbIconWarning);
    return;
  }
  if (const auto abierta = escritorio_.AbreDocumento(*pagina); !abierta)
    Mensaje(TextoFalloEscritorio(idiomas_, abierta), DameTextoNumero(23), plataforma::kMbIconWarning);
}

namespace {

void AbreCarpetaEn(TForm1& controlador, const std::filesystem::path& carpeta) {
  if (const auto abierta = controlador.Escritorio().AbreCarpeta(carpeta); !abierta) {
    QWidget* ventana = controlador.Vista() != nullptr ? controlador.Vista()->Ventana() : nullptr;
    controlador.Prompts().Mensaje(ventana, TextoFalloEscritorio(controlador.Idiomas(), abierta), controlador.DameTextoNumero(23),
                                  plataforma::kMbIconWarning);
  }
}

}  // namespace

void TForm1::LocalizaCanciones() {
  if (Cancion_) {
    // With its trailing separator, as the other folders are named.
    AbreCarpetaEn(*this, Cancion_->Archivo.parent_path() / "");
  } else if (biblioteca_) {
    AbreCarpetaEn(*this, biblioteca_->Repositorio.DameRutaCanciones());
  }
}

void TForm1::AbreCarpetaVoces() { AbreCarpetaEn(*this, DameCarpetaVoces()); }

void TForm1::AbreCarpetaFondos() { AbreCarpetaEn(*this, DameCarpetaFondos()); }

void TForm1::AbreMisCanciones() {
  AbreCarpetaEn(*this, DameCarpetaMisCanciones());
}
