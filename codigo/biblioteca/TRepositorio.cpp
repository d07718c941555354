#include "TRepositorio.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "ArchivosSistema.h"
#include "CarpetaTrabajo.h"
#include "ContextoBiblioteca.h"
#include "OperacionesArchivo.h"
#include "Rutas.h"
#include "SistemaArchivos.h"
#include "TArchivoKar.h"
#include "TBDCanciones.h"
#include "Texto.h"

TRepositorio::TRepositorio(TContextoBiblioteca& contexto, TBDCanciones* catalogo)
    : Catalogo(catalogo), contexto_(contexto) {
  contexto_.UsaNombresArchivo = false;
  contexto_.Numeros.Limpia();
}

bool TRepositorio::UsaNombresArchivo() const { return contexto_.UsaNombresArchivo; }
void TRepositorio::PonUsaNombresArchivo(bool valor) { contexto_.UsaNombresArchivo = valor; }

void TRepositorio::Libera() { Clasificaciones.clear(); }

std::filesystem::path TRepositorio::DameRutaCanciones() const {
  return contexto_.RutaCompleta(CarpetaCanciones);
}

std::filesystem::path TRepositorio::RutaIndice() const {
  return contexto_.RutaEnDatos(ArchivoIndice);
}
std::filesystem::path TRepositorio::RutaIndiceNuevo() const {
  return contexto_.RutaEnDatos(ArchivoCopia);
}
std::filesystem::path TRepositorio::RutaCopia() const {
  return DameRutaCanciones() / ArchivoCopia;
}

void TRepositorio::Vacia() {
  Clasificaciones.clear();
  contexto_.Numeros.Limpia();
}

bool TRepositorio::LeeIndice() { return LeeDe(RutaIndice()) == Lectura::Leida; }

TRepositorio::Lectura TRepositorio::LeeDe(const std::filesystem::path& ruta) {
  auto datos = contexto_.Archivos().Lee(ruta);
  if (!datos) return Lectura::SinDatos;
  try {
    TFlujoMemoria flujo(std::move(*datos));
    TLectorFlujo lector(flujo);
    lector.LeeRaiz(*this);
    return Lectura::Leida;
  } catch (const std::exception&) {
    return Lectura::Ilegible;
  }
}

void TRepositorio::ApartaDanado(const std::filesystem::path& archivo, plataforma::Apartado modo) {
  if (auto apartado = plataforma::ApartaArchivoDanado(contexto_.Archivos(), archivo, modo))
    apartados_.push_back(std::move(*apartado));
}

namespace {

bool MismosBytes(plataforma::ArchivosSistema& archivos, const std::filesystem::path& a,
                 const std::filesystem::path& b) {
  if (archivos.Tamano(a) != archivos.Tamano(b)) return false;
  const auto datosA = archivos.Lee(a);
  const auto datosB = archivos.Lee(b);
  return datosA && datosB && *datosA == *datosB;
}

// ".vx-copiaNNN.tmp": a copy on its way to its name (the kept copy, a restored index, a song).
bool EsTemporalCopia(std::string_view nombre) { return EsNombreTemporalJunto(nombre, kPrefijoCopia); }

// The library makes its temporaries as plain files: a link or a folder of such a name is not one.
bool EsArchivoPropio(const plataforma::EntradaCarpeta& e) { return !e.esCarpeta && !e.esEnlace; }

// A folder the rebuild enters (hidden ones are passed over there and here).
bool EsCarpetaVisible(const plataforma::EntradaCarpeta& e) {
  return e.esCarpeta && !e.nombre.empty() && e.nombre.front() != '.';
}

}  // namespace

void TRepositorio::LimpiaTemporales(bool alIniciar) {
  auto& archivos = contexto_.Archivos();
  const auto datos = contexto_.RutaCarpetaDatos();
  for (const auto& e : archivos.Lista(datos)) {
    if (EsArchivoPropio(e) &&
        (plataforma::EsTemporalDeEscritura(e.nombre, ArchivoCopia) || EsTemporalCopia(e.nombre) ||
         (alIniciar && (plataforma::EsTemporalDeEscritura(e.nombre, ArchivoConfig) ||
                        plataforma::EsTemporalDeEscritura(e.nombre, ArchivoRenombre)))))
      archivos.Elimina(datos / e.nombre);
    // A save may run while an archive is being unpacked: its work folder goes at start only.
    else if (alIniciar && e.esCarpeta && plataforma::CarpetaTrabajo::EsNombre(e.nombre))
      plataforma::CarpetaTrabajo::EliminaAbandonada(datos / e.nombre);
  }
  const auto canciones = DameRutaCanciones();
  for (const auto& e : archivos.Lista(canciones)) {
    if (EsArchivoPropio(e) && EsTemporalCopia(e.nombre))
      archivos.Elimina(canciones / e.nombre);
    else if (alIniciar && EsCarpetaVisible(e))
      LimpiaCarpetaCanciones(canciones / e.nombre);
  }
}

void TRepositorio::LimpiaCarpetaCanciones(const std::filesystem::path& carpeta) {
  auto& archivos = contexto_.Archivos();
  for (const auto& e : archivos.Lista(carpeta)) {
    if (EsCarpetaVisible(e)) {
      LimpiaCarpetaCanciones(carpeta / e.nombre);
    } else if (EsArchivoPropio(e)) {
      if (EsTemporalCopia(e.nombre))
        archivos.Elimina(carpeta / e.nombre);
      else if (EsNombreTemporalJunto(e.nombre, kPrefijoRenombre))
        RecuperaRenombre(carpeta / e.nombre, e.tamano);
    }
  }
}

void TRepositorio::RecuperaRenombre(const std::filesystem::path& temporal, std::uintmax_t tamano) {
  auto& archivos = contexto_.Archivos();
  const auto carpeta = temporal.parent_path();
  // The song is the entry of this folder whose file is missing, one of the same size first.
  std::filesystem::path destino;
  bool mismoTamano = false;
  for (const auto& c : Clasificaciones) {
    for (const auto& a : c->Archivos) {
      const auto ruta = contexto_.RutaCompleta(a->Ruta);
      if (ruta.parent_path() != carpeta || archivos.Existe(ruta)) continue;
      const bool igual = a->Tamano > 0 && static_cast<std::uintmax_t>(a->Tamano) == tamano;
      if (destino.empty() || (igual && !mismoTamano)) {
        destino = ruta;
        mismoTamano = igual;
      }
    }
  }
  // No entry knows it: a visible name, so that the next rebuild finds the song again.
  if (destino.empty()) {
    const std::string nombre = temporal.filename().string();
    destino = carpeta / (std::string(NucleoTemporalJunto(nombre)) + ".kar");
  }
  // Never deleted, and never put over another file: left hidden when the name is taken.
  if (contexto_.PuedeCambiarCancion(destino)) archivos.RenombraSinReemplazar(temporal, destino);
}

bool TRepositorio::Carga() {
  auto& archivos = contexto_.Archivos();
  apartados_.clear();
  fechaCopia_.reset();
  indiceIlegible_ = false;
  hallado_ = Hallazgo::Indice;
  bool leido = LeeIndice();
  if (!leido) {
    Vacia();
    const bool habiaIndice = archivos.Existe(RutaIndice());
    const bool habiaCopia = archivos.Existe(RutaCopia());
    // The damaged index keeps its place until the library brought up to its folders replaces
    // it, and the copy is read where it lies: a start cut short before that write meets the
    // same damage again and restores and tells again, and a full disk cannot make a good copy
    // look unreadable.
    ApartaDanado(RutaIndice(), plataforma::Apartado::ConservaEnSuSitio);
    indiceIlegible_ = archivos.Existe(RutaIndice());
    const Lectura copia = habiaCopia ? LeeDe(RutaCopia()) : Lectura::SinDatos;
    leido = copia == Lectura::Leida;
    hallado_ = leido                     ? (habiaIndice ? Hallazgo::Copia : Hallazgo::CopiaSinIndice)
               : habiaIndice || habiaCopia ? Hallazgo::Danado
                                           : Hallazgo::SinIndice;
    if (leido) {
      fechaCopia_ = archivos.FechaModificacion(RutaCopia());
    } else {
      Vacia();
      // A damaged copy keeps its place until a save replaces it, and a second name that nothing
      // replaces.
      if (copia == Lectura::Ilegible) ApartaDanado(RutaCopia(), plataforma::Apartado::ConservaEnSuSitio);
    }
  }
  // After the read, so that a song whose rename was cut short finds its entry's name.
  LimpiaTemporales(true);
  CompletaRenombreCortado();
  return leido;
}

bool TRepositorio::RegeneraTrasCarga(const std::function<void()>& antesDeEscribir) {
  if (hallado_ == Hallazgo::Indice) return false;
  if (Regenera(antesDeEscribir)) return true;
  if (hallado_ != Hallazgo::Danado && hallado_ != Hallazgo::SinIndice) {
    // No folder was found to hold the copy's songs: the copy is read again rather than an
    // empty library kept.
    Vacia();
    if (LeeDe(RutaCopia()) != Lectura::Leida) Vacia();
  }
  if (antesDeEscribir) antesDeEscribir();
  // Written even without any folder, so that the next start does not meet the damage again.
  if (hallado_ != Hallazgo::SinIndice) Guarda(true);
  return false;
}

std::size_t TRepositorio::CuentaCanciones() const {
  std::size_t n = 0;
  for (const auto& c : Clasificaciones) n += c->Archivos.size();
  return n;
}

bool TRepositorio::EscribeIndice() {
  auto& archivos = contexto_.Archivos();
  archivos.OlvidaFallo();
  // Why the step that failed did, before the clean-up's own failures say otherwise.
  const auto falla = [&] {
    falloIndice_ = archivos.UltimoFallo();
    return false;
  };
  const auto nuevo = RutaIndiceNuevo();
  const auto indice = RutaIndice();
  if (!archivos.Escribe(nuevo, FlujoDeObjeto(*this))) return falla();
  // An index that could not be read nor set aside is no save to keep as the copy.
  if (!archivos.Existe(indice) || indiceIlegible_) {
    if (archivos.Renombra(nuevo, indice)) {
      indiceIlegible_ = false;
      return true;
    }
    falla();
    archivos.Elimina(nuevo);
    return false;
  }
  // The index being replaced is copied beside the kept copy first: on a full disk this copy is
  // what fails, and then nothing has changed yet.
  const auto copia = RutaCopia();
  const auto previo = RutaTemporalJunto(archivos, copia, kPrefijoCopia);
  if (!archivos.Copia(indice, previo) || !archivos.Renombra(nuevo, indice)) {
    falla();
    archivos.Elimina(previo);
    archivos.Elimina(nuevo);
    return false;
  }
  if (archivos.Renombra(previo, copia)) return true;
  falla();
  // The previous index goes back, so that the index and its kept copy stay a pair.
  if (!archivos.Renombra(previo, indice)) archivos.Elimina(previo);
  return false;
}

bool TRepositorio::Guarda(bool forzado) {
  if (!forzado && Cambios <= 0) return true;
  if (EscribePendientes()) return true;
  if (contexto_.Avisos.IndiceNoEscrito) contexto_.Avisos.IndiceNoEscrito(RutaIndice(), falloIndice_.error);
  return false;
}

bool TRepositorio::EscribePendientes() {
  LimpiaTemporales(false);
  if (EscribeIndice()) {
    Cambios = 0;
    pendienteLote_ = false;
    return true;
  }
  // The change stays pending, so the next save and the one at shutdown try again.
  if (Cambios <= 0) Cambios = 1;
  return false;
}

void TRepositorio::AnotaCambio() {
  const std::int32_t previos = Cambios++;
  if (previos > 5) Guarda(true);
}

void TRepositorio::EmpiezaLote() {
  if (lotes_++ == 0) guardadoLote_ = Reloj();
}

bool TRepositorio::TerminaLote() {
  if (lotes_ == 0 || --lotes_ > 0 || !pendienteLote_) return true;
  return Guarda(true);
}

void TRepositorio::GuardaImportacion() {
  if (lotes_ == 0) {
    Guarda(true);
    return;
  }
  // Counted as a change, so that a shutdown inside the batch writes it too.
  ++Cambios;
  pendienteLote_ = true;
  const auto ahora = Reloj();
  if (ahora - guardadoLote_ < IntervaloLote) return;
  guardadoLote_ = ahora;
  // A failure here is told once, when the batch's end tries again.
  EscribePendientes();
}

bool TRepositorio::RellenaClasificaciones(ListaTextos<TClasificacion>& lista) const {
  lista.Limpia();
  for (const auto& c : Clasificaciones) lista.Anade(c->DameNombreVisible(), c.get());
  return true;
}

void TRepositorio::Busca(const TClasificacion* clasificacion, std::string_view texto,
                         ListaTextos<TArchivoInst>& lista, int sangria, bool conNumero) const {
  lista.Limpia();
  if (clasificacion) {
    clasificacion->Busca(texto, lista, sangria, conNumero);
    return;
  }
  for (const auto& c : Clasificaciones) c->Busca(texto, lista, sangria, conNumero);
}

bool TRepositorio::Regenera() { return Regenera({}); }

bool TRepositorio::Regenera(const std::function<void()>& antesDeEscribir) {
  if (regenerando_) return false;
  regenerando_ = true;
  struct Fin {
    bool& bandera;
    ~Fin() { bandera = false; }
  } fin{regenerando_};
  bool encontrada = false;
  std::vector<std::unique_ptr<TClasificacion>> nuevas;
  for (const auto& e : contexto_.Archivos().Lista(DameRutaCanciones())) {
    if (!e.esCarpeta || e.nombre.empty() || e.nombre.front() == '.' ||
        e.nombre.find('\\') != std::string::npos)
      continue;
    TClasificacion* anterior = nullptr;
    for (const auto& c : Clasificaciones) {
      if (plataforma::IgualSinCaso(c->Nombre, e.nombre)) {
        anterior = c.get();
        break;
      }
    }
    auto clasificacion = std::make_unique<TClasificacion>(contexto_, Catalogo);
    clasificacion->Recrea(e.nombre, anterior);
    nuevas.push_back(std::move(clasificacion));
    encontrada = true;
  }

  // The new library takes over the entries it found unchanged; the rest of the old one goes.
  std::unordered_set<const TArchivoInst*> tomadas;
  for (const auto& c : nuevas)
    for (const auto* a : c->Tomadas()) tomadas.insert(a);
  std::unordered_map<const TArchivoInst*, std::unique_ptr<TArchivoInst>> sueltas;
  for (auto& c : Clasificaciones)
    for (auto& a : c->Archivos)
      if (tomadas.contains(a.get())) sueltas.emplace(a.get(), std::move(a));
  for (auto& c : nuevas) c->CompletaRecreacion(sueltas);
  auto viejas = std::exchange(Clasificaciones, std::move(nuevas));
  viejas.clear();
  // Songs found while every number was in use get one of the numbers just freed, else stay out.
  FueraPorNumeros.clear();
  for (auto& c : Clasificaciones) c->NumeraOQuita(FueraPorNumeros);
  Incorporadas.clear();
  for (const auto& c : Clasificaciones)
    for (const auto& a : c->Archivos)
      if (!tomadas.contains(a.get())) Incorporadas.push_back(a->Numero);

  if (encontrada) {
    ActualizaVersiones();
    if (antesDeEscribir) antesDeEscribir();
    Guarda(true);
  } else {
    // The index on disk keeps the old library: changes pending for songs no longer held must
    // not make the save at shutdown write the empty library over it.
    Cambios = 0;
  }
  return encontrada;
}

void TRepositorio::ActualizaVersiones() {
  for (const auto& c : Clasificaciones) c->ActualizaVersiones();
}

TArchivoInst* TRepositorio::ImportaCancion(TClasificacion* clasificacion, std::string_view origen,
                                           std::string& nombre, int& codigo, MotivoRechazo* motivo) {
  MotivoRechazo sinMotivo = MotivoRechazo::Ninguno;
  MotivoRechazo& porque = motivo != nullptr ? *motivo : sinMotivo;
  porque = MotivoRechazo::Ninguno;
  falloCopia_ = {};
  codigo = 0;
  if (!clasificacion->Existe()) {
    codigo = -4;
    porque = MotivoRechazo::SinCarpeta;
    return nullptr;
  }
  // The source is a file of the system, outside the library: named as the system names it.
  const std::filesystem::path archivoOrigen{std::string(origen)};
  TArchivoInst prueba(contexto_);
  if (!prueba.IniciaDesdeArchivoExterno(archivoOrigen)) {
    codigo = -1;
    porque = prueba.Rechazo();
    return nullptr;
  }
  // A stored path cannot hold a "\" inside a name: the copy is named with "_" in its place.
  std::string nombreArchivo = archivoOrigen.filename().string();
  std::replace(nombreArchivo.begin(), nombreArchivo.end(), '\\', '_');
  codigo = -3;
  if (TArchivoInst* misma = clasificacion->BuscaMismaCancion(prueba)) {
    // A title taken from the file name makes every file of that name, in any letter case, look
    // like the installed song: only one with its very bytes is it.
    if (prueba.Titulo == TituloDeNombre(archivoOrigen.filename().string()) &&
        plataforma::IgualSinCaso(plataforma::NombreDeRuta(misma->Ruta), nombreArchivo) &&
        !MismosBytes(contexto_.Archivos(), archivoOrigen, misma->RutaArchivo())) {
      porque = MotivoRechazo::NombreOcupado;
      return nullptr;
    }
    codigo = -2;
    nombre = misma->DameNombreVisible();
    return misma;
  }
  const std::string destino = CarpetaCanciones + "\\" + clasificacion->Nombre + "\\" + nombreArchivo;
  auto& archivos = contexto_.Archivos();
  const auto rutaDestino = contexto_.RutaCompleta(destino);
  if (nombreArchivo.empty() || !contexto_.PuedeCambiarCancion(rutaDestino)) {
    porque = MotivoRechazo::FueraDeCanciones;
    return nullptr;
  }
  if (archivos.Existe(rutaDestino)) {
    porque = MotivoRechazo::NombreOcupado;
    return nullptr;
  }
  // A song without a number could never be chosen: nothing is copied when none is free.
  if (!contexto_.Numeros.HayNumeroLibre()) {
    porque = MotivoRechazo::BibliotecaLlena;
    return nullptr;
  }
  if (!CopiaSinReemplazar(archivos, archivoOrigen, rutaDestino, &falloCopia_)) {
    porque = MotivoDeCopia(falloCopia_, archivoOrigen);
    return nullptr;
  }
  auto entrada = std::make_unique<TArchivoInst>(contexto_);
  if (!entrada->IniciaDesdeArchivo(destino)) {
    // The source was read whole, so the fault lies with the copy (or with the memory, which
    // ran out this time), and the copy goes again: no file outside the index is left behind.
    porque = entrada->Rechazo() == MotivoRechazo::SinMemoria ? MotivoRechazo::SinMemoria : MotivoRechazo::CopiaFallida;
    archivos.Elimina(rutaDestino);
    return nullptr;
  }
  TArchivoInst* nueva = clasificacion->AnadeArchivo(std::move(entrada));
  nombre = nueva->DameNombreVisible();
  codigo = 1;
  GuardaImportacion();
  return nueva;
}

bool TRepositorio::CambiaTitulo(TArchivoInst& archivo, std::string_view nuevo, bool* deshecho,
                                RechazoTitulo* porque) {
  if (deshecho != nullptr) *deshecho = false;
  const std::string ruta = archivo.Ruta;
  const std::int32_t cambios = Cambios;
  const std::string_view recortado = plataforma::Recorta(nuevo);
  const bool anotado = UsaNombresArchivo() &&
                       RechazoDeTitulo(recortado, true) == RechazoTitulo::Ninguno &&
                       AnotaRenombre(ruta, archivo.RutaConNombre(recortado));
  const auto olvidaRegistro = [&] {
    if (anotado) contexto_.Archivos().Elimina(RutaRenombre());
  };
  if (!archivo.CambiaTitulo(nuevo, porque)) {
    olvidaRegistro();
    return false;
  }
  archivo.ComponeEtiquetas();
  if (archivo.Ruta == ruta) {
    olvidaRegistro();
    AnotaCambio();
    return true;
  }
  // A moved file is written into the index at once, as a deleted one is: an index left with
  // the old name after a kill would lose the song's values at the next rebuild.
  if (EscribePendientes()) {
    olvidaRegistro();
    return true;
  }
  // The index on disk still names the old file, and may stay so if the user gives up at
  // shutdown: the file takes that name again.
  if (archivo.MueveArchivo(ruta)) {
    olvidaRegistro();
    archivo.ComponeEtiquetas();
    Cambios = cambios;
    if (deshecho != nullptr) *deshecho = true;
    return false;
  }
  // Neither could be done: the new name is a change pending like any other, and the record
  // stays for a start that comes before the next save.
  if (contexto_.Avisos.IndiceNoEscrito) contexto_.Avisos.IndiceNoEscrito(RutaIndice(), falloIndice_.error);
  return true;
}

std::filesystem::path TRepositorio::RutaRenombre() const { return contexto_.RutaEnDatos(ArchivoRenombre); }

bool TRepositorio::AnotaRenombre(const std::string& anterior, const std::string& nueva) {
  // A stored path holds no NUL.
  std::vector<std::uint8_t> datos(anterior.begin(), anterior.end());
  datos.push_back(0);
  datos.insert(datos.end(), nueva.begin(), nueva.end());
  return contexto_.Archivos().Escribe(RutaRenombre(), datos);
}

void TRepositorio::CompletaRenombreCortado() {
  auto& archivos = contexto_.Archivos();
  const auto registro = RutaRenombre();
  const auto datos = archivos.Lee(registro);
  if (!datos) return;
  const std::string texto(datos->begin(), datos->end());
  const auto corte = texto.find('\0');
  // A file of that name that holds no record is not ours to remove.
  if (corte == std::string::npos) return;
  const std::string anterior = texto.substr(0, corte);
  const std::string nueva = texto.substr(corte + 1);
  const bool movido = !nueva.empty() && !archivos.Existe(contexto_.RutaCompleta(anterior)) &&
                      archivos.Existe(contexto_.RutaCompleta(nueva)) &&
                      contexto_.PuedeCambiarCancion(contexto_.RutaCompleta(nueva));
  for (const auto& c : Clasificaciones) {
    for (const auto& a : c->Archivos) {
      if (!movido || a->Ruta != anterior) continue;
      a->Ruta = nueva;
      if (Cambios <= 0) Cambios = 1;
      // A restored copy is written by the rebuild that follows; until then the record stays.
      if (hallado_ != Hallazgo::Indice || !EscribePendientes()) return;
    }
  }
  archivos.Elimina(registro);
}

bool TRepositorio::CopiaCancion(TClasificacion* clasificacion, const TArchivoInst* archivo,
                                MotivoRechazo* motivo) {
  MotivoRechazo porque = MotivoRechazo::Ninguno;
  falloCopia_ = {};
  clasificacion->CopiaArchivo(*archivo, &porque, &falloCopia_);
  if (motivo != nullptr) *motivo = porque;
  // A song already there counts as copied; one that is not there was not copied.
  if (porque != MotivoRechazo::Ninguno) return false;
  return Guarda(true);
}

bool TRepositorio::EliminaCancion(TClasificacion* clasificacion, TArchivoInst* archivo) {
  const auto& avisos = contexto_.Avisos;
  const auto texto = [&avisos](int n) { return avisos.TextoNumero ? avisos.TextoNumero(n) : std::string(); };
  if (!avisos.PreguntaSiNo || !avisos.PreguntaSiNo(texto(22), texto(23))) return false;
  // The file goes before the index is written: a kill between them leaves an entry whose file
  // is missing, which is told when it is chosen and deleted like any other, rather than a file
  // no entry names, which nobody sees until a rebuild brings the deleted song back.
  if (!clasificacion->EliminaArchivo(archivo)) return false;
  Guarda(true);
  return true;
}

bool TRepositorio::TieneOtraCopia(const TArchivoInst& archivo) const {
  return std::ranges::any_of(Clasificaciones, [&archivo](const auto& c) {
    return c.get() != archivo.Clasificacion && c->BuscaMismaCancion(archivo) != nullptr;
  });
}

bool TRepositorio::QuitaCancion(TClasificacion* clasificacion, TArchivoInst* archivo) {
  if (!clasificacion->EliminaArchivo(archivo)) return false;
  Guarda(true);
  return true;
}

void TRepositorio::LeeDeFlujo(TLectorFlujo& lector) {
  TObjetoPersistente::LeeDeFlujo(lector);
  const std::int32_t n = lector.LeeCuenta();
  for (std::int32_t i = 0; i < n; ++i) {
    auto clasificacion = std::make_unique<TClasificacion>(contexto_, Catalogo);
    lector.LeeComponente(*clasificacion);
    Clasificaciones.push_back(std::move(clasificacion));
  }
}

void TRepositorio::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeLista(Clasificaciones);
}
