/*
 * Represents one installed song. It reads and checks the song file, derives its title, artist,
 * size and syllable count, renames the file when titles are file names, and keeps the user's
 * values and voice tracks in its tag text. IniciaDesdeArchivo starts a song by opening it through
 * AbreArchivoKar, filling its data in LeeDatosArchivo and then composing the tags. LeeDeFlujo
 * instead restores the fields stored in the index and parses the tags back, and that parse
 * registers the song's number with the context's Numeros. The destructor gives the number back.
 */
#include "TArchivoInst.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "Cadenas.h"
#include "CausaEscritura.h"
#include "ContextoBiblioteca.h"
#include "Conversion.h"
#include "Etiquetas.h"
#include "OperacionesArchivo.h"
#include "RutaGuardada.h"
#include "SistemaArchivos.h"
#include "Rutas.h"
#include "TArchivoKar.h"
#include "Texto.h"
#include "smfstep.h"

namespace {

constexpr std::size_t kLongitudCanciones = 10;  // "canciones" and the separator after it

}  // namespace

// Skips the first ten characters, then the classification folder up to the next separator. For
// "canciones\Pop\song.kar" the separator at index 13 gives 14, the start of "song.kar". A path of
// ten characters or fewer, or one with no later separator, gives 0.
std::size_t InicioBajoClasificacion(std::string_view ruta) {
  if (ruta.size() <= kLongitudCanciones) return 0;
  const auto p = ruta.find_first_of("\\/", kLongitudCanciones);
  return p == std::string_view::npos ? 0 : p + 1;
}

// Two sets of rules. When titles are not file names, only control characters and then '<' or '>'
// are refused. When they are file names, the checks run as blank, separator, control character,
// leading '.', and the first that matches is reported.
RechazoTitulo RechazoDeTitulo(std::string_view titulo, bool nombresArchivo) {
  const bool control = std::ranges::any_of(titulo, [](unsigned char c) { return c < 32 || c == 127; });
  if (!nombresArchivo) {
    if (control) return RechazoTitulo::Control;
    return EsTextoEtiquetaValido(titulo) ? RechazoTitulo::Ninguno : RechazoTitulo::MarcaEtiqueta;
  }
  if (plataforma::Recorta(titulo).empty()) return RechazoTitulo::Vacio;
  if (titulo.find_first_of("/\\") != std::string_view::npos) return RechazoTitulo::Separador;
  if (control) return RechazoTitulo::Control;
  // A leading '.' would hide the file from folder scans, as the temporary names are hidden.
  if (titulo.front() == '.') return RechazoTitulo::Oculto;
  return RechazoTitulo::Ninguno;
}

bool EsNombreArchivoValido(std::string_view nombre) {
  return RechazoDeTitulo(nombre, true) == RechazoTitulo::Ninguno;
}

TArchivoInst::TArchivoInst(TContextoBiblioteca& contexto) : contexto_(contexto) {}

// Numero 0 means no number was registered, so nothing is released.
TArchivoInst::~TArchivoInst() {
  if (Numero != 0) contexto_.Numeros.LiberaNumero(Numero, this);
}

namespace {

// A read the system refused, by its error number.
MotivoRechazo MotivoDeErrorLectura(int error) {
  switch (plataforma::ClaseDeFalloLectura(error)) {
    case plataforma::FalloLectura::NoExiste: return MotivoRechazo::NoExiste;
    case plataforma::FalloLectura::SinPermiso: return MotivoRechazo::SinPermiso;
    case plataforma::FalloLectura::Otro: break;
  }
  return MotivoRechazo::NoLegible;
}

}  // namespace

MotivoRechazo MotivoDeLectura(plataforma::ArchivosSistema& archivos, const std::filesystem::path& ruta) {
  // A recorded error decides. Without one, existence does: a file that exists but gave no data
  // counts as unreadable.
  if (const int error = archivos.UltimoFallo().error; error != 0) return MotivoDeErrorLectura(error);
  return archivos.Existe(ruta) ? MotivoRechazo::NoLegible : MotivoRechazo::NoExiste;
}

MotivoRechazo MotivoDeCopia(const plataforma::FalloArchivo& fallo, const std::filesystem::path& origen) {
  // A fault on the source path is a read fault. Any other fault is taken as a failed write on the
  // target side.
  if (fallo.ruta == origen) return MotivoDeErrorLectura(fallo.error);
  using Causa = plataforma::CausaEscritura::Tipo;
  switch (plataforma::CausaDeEscritura(fallo.error).tipo) {
    case Causa::DiscoLleno: return MotivoRechazo::DiscoLleno;
    case Causa::SinPermiso: return MotivoRechazo::CarpetaSinPermiso;
    case Causa::SoloLectura: return MotivoRechazo::CarpetaSoloLectura;
    default: return MotivoRechazo::CopiaFallida;
  }
}

RechazoCancion ExaminaCancion(plataforma::ArchivosSistema& archivos, const std::filesystem::path& ruta) {
  const auto tamano = archivos.Tamano(ruta);
  // When the size or the start cannot be read, the verdict is left to the full read that follows.
  if (!tamano) return RechazoCancion::Ninguno;
  if (*tamano > kTamanoMaximoCancion) return RechazoCancion::DemasiadoGrande;
  const auto inicio = archivos.LeeInicio(ruta, kInicioCabeceraCancion);
  if (!inicio) return RechazoCancion::Ninguno;
  // The song reader takes the first "MThd" wherever it is (a RIFF wrapper may come first).
  const long at = midiio::findheader(*inicio);
  if (at < 0) return RechazoCancion::SinCabecera;
  const auto cabecera = midiio::readsmfheader(*inicio);
  if (!cabecera) {
    // A header cut by the end of what was read may go on in the file.
    const bool entera = inicio->size() >= *tamano || static_cast<std::size_t>(at) + 14 <= inicio->size();
    return entera ? RechazoCancion::CabeceraDanada : RechazoCancion::Ninguno;
  }
  // What the player cannot play is refused by the player's own rule.
  switch (midiio::timing(*cabecera).refusal) {
    case midiio::smfrefusal::none: break;
    case midiio::smfrefusal::format: return RechazoCancion::FormatoDesconocido;
    case midiio::smfrefusal::division: return RechazoCancion::SinBaseDeTiempo;
    case midiio::smfrefusal::framerate: return RechazoCancion::FotogramasDesconocidos;
  }
  return RechazoCancion::Ninguno;
}

std::string TArchivoInst::RutaMostrada() const { return RutaArchivo().string(); }

std::filesystem::path TArchivoInst::RutaArchivo() const {
  return externo_ ? *externo_ : contexto_.RutaCompleta(Ruta);
}

bool TArchivoInst::IniciaDesdeArchivoExterno(const std::filesystem::path& archivo) {
  // Set before the read, so RutaArchivo gives this file and not one under the songs folder.
  externo_ = archivo;
  return IniciaDesdeArchivo(archivo.string());
}

bool TArchivoInst::IniciaDesdeArchivo(std::string_view ruta) {
  Ruta = std::string(ruta);
  rechazo_ = MotivoRechazo::Ninguno;
  // Uppercases the text after the last '.', so "song.kar" gives "KAR". Without any '.', Extension
  // keeps its previous value.
  if (const auto punto = Ruta.rfind('.'); punto != std::string::npos)
    Extension = plataforma::MayusculasTexto(std::string_view(Ruta).substr(punto + 1));
  if (Extension != "KAR" && Extension != "MID") {
    rechazo_ = MotivoRechazo::NoEsCancion;
    return false;
  }
  if (!LeeDatosArchivo()) return false;
  ComponeEtiquetas();
  // A song read from a file starts at version 0.
  IdVersion = 0;
  return true;
}

std::unique_ptr<TArchivoKar> TArchivoInst::AbreArchivoKar() {
  rechazo_ = MotivoRechazo::Ninguno;
  const auto ruta = RutaArchivo();
  auto cancion = std::make_unique<TArchivoKar>(RutaMostrada(), ruta);
  cancion->CodigoTextos = contexto_.CodigoTextosCanciones;
  // A small file is read whole at once (the reader looks for the header itself); a larger one
  // is refused first when it is too large or has no header near its start.
  const auto tamano = contexto_.Archivos().Tamano(ruta);
  // Only a file larger than the examined start is checked first; a smaller one goes straight to
  // the full read.
  if (tamano && *tamano > kInicioCabeceraCancion &&
      ExaminaCancion(contexto_.Archivos(), ruta) != RechazoCancion::Ninguno) {
    rechazo_ = MotivoRechazo::Examinada;
    return nullptr;
  }
  // Clears earlier faults so MotivoDeLectura judges this read alone.
  contexto_.Archivos().OlvidaFallo();
  std::optional<std::vector<std::uint8_t>> datos;
  try {
    datos = contexto_.Archivos().Lee(ruta);
  } catch (const std::bad_alloc&) {
    rechazo_ = MotivoRechazo::SinMemoria;
    return nullptr;
  }
  if (!datos) {
    rechazo_ = MotivoDeLectura(contexto_.Archivos(), ruta);
    return nullptr;
  }
  if (!cancion->CargaDesdeMemoria(*datos)) {
    switch (cancion->Fallo()) {
      case TArchivoKar::FalloCarga::DemasiadosEventos: rechazo_ = MotivoRechazo::DemasiadosEventos; break;
      case TArchivoKar::FalloCarga::DemasiadoLarga: rechazo_ = MotivoRechazo::DemasiadoLarga; break;
      case TArchivoKar::FalloCarga::SinMemoria: rechazo_ = MotivoRechazo::SinMemoria; break;
      // A load that failed without giving a cause counts as damaged.
      case TArchivoKar::FalloCarga::Ninguno:
      case TArchivoKar::FalloCarga::Danada: rechazo_ = MotivoRechazo::Danada; break;
    }
    return nullptr;
  }
  std::string titulo;
  cancion->DameTitulo(titulo);
  Titulo = std::move(titulo);
  return cancion;
}

bool TArchivoInst::LeeDatosArchivo() {
  auto cancion = AbreArchivoKar();
  if (!cancion) return false;
  Firma = FirmaDe(*cancion);
  const auto tamano = contexto_.Archivos().Tamano(RutaArchivo());
  // A size that is unknown or above 0x7FFFFFFF is stored as 0, which also drops the "s" tag.
  Tamano = tamano && *tamano <= 0x7FFFFFFF ? static_cast<std::int32_t>(*tamano) : 0;
  const TPista* letra = cancion->DamePistaLetra();
  NumSilabas = letra ? static_cast<std::int32_t>(letra->Silabas.size()) : 0;
  // A song with lyrics takes its artist from the file, trimmed. A MID without lyrics still gets
  // its info fields but the artist "MIDI". A KAR without lyrics is refused as PocasSilabas.
  if (NumSilabas != 0) {
    cancion->DameInformacion(Artista, Info1, Info2);
    Artista = std::string(plataforma::Recorta(Artista));
    return true;
  }
  if (plataforma::IgualSinCaso(Extension, "MID")) {
    std::string artista;
    cancion->DameInformacion(artista, Info1, Info2);
    Artista = "MIDI";
    return true;
  }
  rechazo_ = MotivoRechazo::PocasSilabas;
  return false;
}

// Copies only the user's choices, not the number, path or file data, and then rebuilds the tags so
// they match.
void TArchivoInst::CopiaDatosUsuario(const TArchivoInst& otro) {
  IdVersion = otro.IdVersion;
  Transposicion = otro.Transposicion;
  Velocidad = otro.Velocidad;
  CanalesSilenciados = otro.CanalesSilenciados;
  TituloUsuario = otro.TituloUsuario;
  ComponeEtiquetas();
}

bool TArchivoInst::CambiaTitulo(std::string_view nuevo, RechazoTitulo* porque) {
  RechazoTitulo sinMotivo = RechazoTitulo::Ninguno;
  // Without a caller's slot the reason goes to a local and is dropped.
  RechazoTitulo& motivo = porque != nullptr ? *porque : sinMotivo;
  nuevo = plataforma::Recorta(nuevo);
  motivo = RechazoDeTitulo(nuevo, contexto_.UsaNombresArchivo);
  if (motivo != RechazoTitulo::Ninguno) return false;
  if (!contexto_.UsaNombresArchivo) {
    TituloUsuario = std::string(nuevo);
    return true;
  }
  const std::string destino = RutaConNombre(nuevo);
  // A name that gives the current path succeeds without touching the file system.
  if (destino == Ruta) return true;
  auto& archivos = contexto_.Archivos();
  archivos.OlvidaFallo();
  if (MueveArchivo(destino)) return true;
  const auto actual = contexto_.RutaCompleta(Ruta);
  const auto nuevaRuta = contexto_.RutaCompleta(destino);
  // The reason is worked out after the failed move: a path outside the songs folder first, then a
  // target held by a different file, and otherwise a plain rename failure.
  motivo = !contexto_.PuedeCambiarCancion(actual) || !contexto_.PuedeCambiarCancion(nuevaRuta)
               ? RechazoTitulo::FueraDeCanciones
           : archivos.Existe(nuevaRuta) && !archivos.MismoArchivo(actual, nuevaRuta) ? RechazoTitulo::NombreOcupado
                                                                                     : RechazoTitulo::NoRenombrado;
  return false;
}

std::string TArchivoInst::RutaConNombre(std::string_view nombre) const {
  const std::string_view ruta = Ruta;
  const auto punto = ruta.rfind('.');
  const auto carpeta = plataforma::CarpetaDeRuta(ruta);
  std::string_view extension;
  // The extension is kept only when its '.' lies in the file name and not in a folder name, and it
  // is capped at 64 characters counting the dot.
  if (punto != std::string_view::npos && punto >= carpeta.size())
    extension = ruta.substr(punto, std::min<std::size_t>(64, ruta.size() - punto));
  return std::string(carpeta) + std::string(nombre) + std::string(extension);
}

bool TArchivoInst::MueveArchivo(const std::string& destino) {
  auto& archivos = contexto_.Archivos();
  const auto actual = contexto_.RutaCompleta(Ruta);
  const auto nuevaRuta = contexto_.RutaCompleta(destino);
  if (!contexto_.PuedeCambiarCancion(actual) || !contexto_.PuedeCambiarCancion(nuevaRuta))
    return false;
  // One step, so that no kill can leave the song under a name nobody knows.
  if (!archivos.RenombraSinReemplazar(actual, nuevaRuta)) {
    // A file system that ignores letter case finds the song itself under a name that differs
    // in case only, and a plain rename onto itself changes nothing: such a rename goes through
    // a hidden name, which the library's next load gives back to the song if it is cut short.
    if (!archivos.MismoArchivo(actual, nuevaRuta)) return false;
    // Two renames through a hidden name. If the second fails, the song is moved back to its old
    // name.
    const auto temporal = RutaTemporalJunto(archivos, actual, kPrefijoRenombre);
    if (!archivos.RenombraSinReemplazar(actual, temporal)) return false;
    if (!archivos.RenombraSinReemplazar(temporal, nuevaRuta)) {
      archivos.RenombraSinReemplazar(temporal, actual);
      return false;
    }
  }
  // Ruta changes only once the file is really under its new name.
  Ruta = destino;
  return true;
}

std::string TArchivoInst::DameNombreVisible() const {
  // With titles, the user's title wins over the one read from the song. With file names, the part
  // below the classification folder without its extension is used: "canciones\Pop\song.kar" gives
  // "song", and a '.' that lies only in a folder name keeps the whole remainder.
  if (!contexto_.UsaNombresArchivo) return TituloUsuario.empty() ? Titulo : TituloUsuario;
  const std::string_view ruta = Ruta;
  const std::size_t inicio = InicioBajoClasificacion(ruta);
  const auto punto = ruta.rfind('.');
  if (punto == std::string_view::npos || punto < inicio) return std::string(ruta.substr(inicio));
  return std::string(ruta.substr(inicio, punto - inicio));
}

void TArchivoInst::ComponeEtiquetas() {
  // The elements keep a fixed order, and each is left out at its default ("v" at 100, the others
  // at 0 or empty). "rv" appears only while voice tracks exist. TituloUsuario is passed so it can
  // lose '<' and '>' if the text would not read back.
  Etiquetas = ComponeEtiquetasSeguras(
      [this] {
        return std::vector<ElementoEtiqueta>{
            {"i", NumeroSiNoEs(Numero, 0)},
            {"t", NumeroSiNoEs(Transposicion, 0)},
            {"v", NumeroSiNoEs(Velocidad, 100)},
            {"m", NumeroSiNoEs(CanalesSilenciados, 0)},
            {"s", NumeroSiNoEs(Tamano, 0)},
            {"tc", TextoSiNoVacio(TituloUsuario)},
            {"f", NumeroSiNoEs(FechaAlta, 0)},
            {"rv", RegistrosVoz ? std::optional<std::string>(DameRegistrosVozHex()) : std::nullopt},
        };
      },
      {&TituloUsuario});
}

void TArchivoInst::InterpretaEtiquetas(std::string_view texto) {
  Etiquetas = std::string(texto);
  // A missing key leaves its field unchanged, so a tag text without it keeps the current value.
  LeeEnteroEtiqueta(Etiquetas, "t", Transposicion);
  LeeEnteroEtiqueta(Etiquetas, "v", Velocidad);
  LeeEnteroEtiqueta(Etiquetas, "m", CanalesSilenciados);
  LeeEnteroEtiqueta(Etiquetas, "s", Tamano);
  LeeTextoEtiqueta(Etiquetas, "tc", TituloUsuario);
  std::int32_t numero = 0;
  std::string valor;
  // The number is taken only if Numeros accepts it for this song. A different number held before
  // is then released. If the number is refused, the old one stays. A value that is not a number
  // throws from StrToInt.
  if (DameValorEtiqueta(Etiquetas, "i", valor)) {
    numero = StrToInt(valor);
    if (contexto_.Numeros.RegistraNumero(numero, this)) {
      if (Numero != 0 && Numero != numero) contexto_.Numeros.LiberaNumero(Numero, this);
      Numero = numero;
    }
  }
  LeeEnteroEtiqueta(Etiquetas, "f", FechaAlta);
  // Without "rv" the voice tracks stay as they are.
  if (DameValorEtiqueta(Etiquetas, "rv", valor)) PonRegistrosVozHex(valor);
}

TRegistroVoz* TArchivoInst::AnadeRegistroVoz(std::unique_ptr<TRegistroVoz> registro) {
  // The list is created by the first add, and removing the last track resets it, so the tags then
  // leave out "rv".
  if (!RegistrosVoz) RegistrosVoz.emplace();
  RegistrosVoz->push_back(std::move(registro));
  return RegistrosVoz->back().get();
}

void TArchivoInst::QuitaRegistroVoz(const TRegistroVoz* registro) {
  if (!RegistrosVoz) return;
  // Matches by pointer identity; a track this song does not hold removes nothing.
  std::erase_if(*RegistrosVoz, [registro](const auto& r) { return r.get() == registro; });
  if (RegistrosVoz->empty()) RegistrosVoz.reset();
}

std::string TArchivoInst::DameRegistrosVozHex() const {
  if (!RegistrosVoz) return {};
  TFlujoMemoria flujo;
  const auto cuenta = static_cast<std::uint32_t>(RegistrosVoz->size());
  // The count comes first as four bytes, least significant first: 3 tracks give 03 00 00 00.
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(cuenta), static_cast<std::uint8_t>(cuenta >> 8),
                                 static_cast<std::uint8_t>(cuenta >> 16),
                                 static_cast<std::uint8_t>(cuenta >> 24)};
  flujo.Escribe(bytes);
  TEscritorFlujo escritor(flujo);
  for (const auto& r : *RegistrosVoz) escritor.EscribeRaiz(*r);
  return FlujoAHex(&flujo);
}

void TArchivoInst::PonRegistrosVozHex(std::string_view hex) {
  auto flujo = HexAFlujo(hex);
  // Text that HexAFlujo cannot turn into a stream leaves the tracks unchanged.
  if (!flujo) return;
  std::uint8_t bytes[4];
  if (!flujo->Lee(bytes)) throw EErrorFlujo(EErrorFlujo::Tipo::ErrorLectura);
  // Rebuilt in the same byte order: 02 00 00 00 gives 2. A count with the top bit set comes out
  // negative, and then no track is read.
  const auto cuenta = static_cast<std::int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                                (static_cast<std::uint32_t>(bytes[3]) << 24));
  ListaRegistrosVoz lista;
  TLectorFlujo lector(*flujo);
  for (std::int32_t i = 0; i < cuenta; ++i) {
    auto registro = std::make_unique<TRegistroVoz>();
    lector.LeeRaiz(*registro);
    lista.push_back(std::move(registro));
  }
  // The old list is replaced only after every track has been read. A read that throws leaves it
  // untouched.
  RegistrosVoz = std::move(lista);
}

void TArchivoInst::LeeDeFlujo(TLectorFlujo& lector) {
  // The fields are read in exactly the order GuardaEnFlujo writes them: the base part, six
  // strings, IdVersion, then the tag text.
  TObjetoPersistente::LeeDeFlujo(lector);
  Ruta = lector.LeeCadena();
  Extension = lector.LeeCadena();
  Titulo = lector.LeeCadena();
  Artista = lector.LeeCadena();
  Info1 = lector.LeeCadena();
  Info2 = lector.LeeCadena();
  IdVersion = lector.LeeEntero();
  // The tags come last and are parsed, which also registers the song's number.
  InterpretaEtiquetas(lector.LeeCadena());
}

void TArchivoInst::GuardaEnFlujo(TEscritorFlujo& escritor) const {
  TObjetoPersistente::GuardaEnFlujo(escritor);
  escritor.EscribeCadena(Ruta);
  escritor.EscribeCadena(Extension);
  escritor.EscribeCadena(Titulo);
  escritor.EscribeCadena(Artista);
  escritor.EscribeCadena(Info1);
  escritor.EscribeCadena(Info2);
  escritor.EscribeEntero(IdVersion);
  escritor.EscribeCadena(Etiquetas);
}
