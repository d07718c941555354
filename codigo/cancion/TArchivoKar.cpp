#include "TArchivoKar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "Instrumentos.h"
#include "SistemaArchivos.h"
#include "TDebug.h"
#include "Texto.h"
#include "smfbound.h"
#include "smfstep.h"

namespace {

constexpr int kMetaPuerto = 0x21;

std::string Numero(long long n) { return std::to_string(n); }

// A data or type byte as the song model stores numbers: signed 8-bit.
int ConSigno(std::uint8_t b) { return static_cast<std::int8_t>(b); }

// Binary data as a trace text: up to its first NUL, readable whatever its bytes.
std::string ComoTexto(std::string_view datos) {
  return plataforma::TextoDeCancion(datos.substr(0, datos.find('\0')));
}

// Microseconds per quarter note; 0 when the event holds fewer than three bytes.
std::uint32_t ValorTempo(std::string_view d) {
  return midiio::tempovalue(reinterpret_cast<const std::uint8_t*>(d.data()), static_cast<std::uint32_t>(d.size()));
}

// The FF bytes, eight at a time: a byte is FF when its complement is 0, and a zero byte is the
// one whose top bit stays clear after adding 7F to its low bits and or-ing in the byte.
std::size_t CuentaFF(std::span<const std::uint8_t> bytes) {
  constexpr std::uint64_t siete = 0x7F7F7F7F7F7F7F7Full;
  constexpr std::uint64_t pares = 0x00FF00FF00FF00FFull;
  std::size_t n = 0;
  std::size_t i = 0;
  while (bytes.size() - i >= 8) {
    // Up to 255 words at once, so that no byte of the running sums overflows.
    const std::size_t fin = i + 8 * std::min<std::size_t>(255, (bytes.size() - i) / 8);
    std::uint64_t sumas = 0;
    for (; i < fin; i += 8) {
      std::uint64_t w = 0;
      std::memcpy(&w, bytes.data() + i, 8);
      const std::uint64_t t = ~w;
      sumas += ~(((t & siete) + siete) | t | siete) >> 7;
    }
    const std::uint64_t dobles = (sumas & pares) + ((sumas >> 8) & pares);
    n += static_cast<std::size_t>((dobles * 0x0001000100010001ull) >> 48);
  }
  for (; i < bytes.size(); ++i) n += bytes[i] == 0xFF ? 1 : 0;
  return n;
}

// At most as many meta events as the track has FF bytes, each one's status, and no more than a
// quarter of its bytes, the least one takes: room made for them at once without a count of the
// song, which a small file needs not. One pass over the bytes, far quicker than a walk; a
// track of a few thousand events is as quick to grow as it goes.
std::size_t MetasPosibles(std::span<const std::uint8_t> archivo, const midiio::smfchunk& pista) {
  const auto bytes = archivo.subspan(pista.data, pista.end - pista.data);
  if (bytes.size() < std::size_t{1} << 16) return 0;
  return std::min(CuentaFF(bytes), bytes.size() / 4);
}

int DosBytes(std::string_view d) {
  const auto b = [&](std::size_t i) { return i < d.size() ? static_cast<std::uint8_t>(d[i]) : 0; };
  return b(0) * 256 + b(1);
}

}  // namespace

TArchivoKar::TArchivoKar(std::string nombre, std::filesystem::path archivo)
    : NombreArchivo(std::move(nombre)),
      Archivo(archivo.empty() ? std::filesystem::path(NombreArchivo) : std::move(archivo)) {
  for (int i = 0; i < 16; ++i) Canales[static_cast<std::size_t>(i)].Canal = i;
}

TArchivoKar::~TArchivoKar() = default;

std::uint64_t TArchivoKar::EventosMaximos() { return midiio::maxevents; }

int TArchivoKar::HorasMaximas() { return static_cast<int>(midiio::maxhours); }

std::string TArchivoKar::TextoFallo() const {
  switch (fallo_) {
    case FalloCarga::Ninguno: return {};
    case FalloCarga::Danada: return "archivo ilegible o datos MIDI danados";
    case FalloCarga::DemasiadosEventos: return "mas de " + Numero(static_cast<long long>(EventosMaximos())) + " eventos";
    case FalloCarga::DemasiadoLarga: return "mas de " + Numero(HorasMaximas()) + " horas";
    case FalloCarga::SinMemoria: return "sin memoria para leerla";
  }
  return {};
}

bool TArchivoKar::CargaArchivo() {
  std::optional<std::vector<std::uint8_t>> datos;
  try {
    datos = plataforma::LeeArchivoCompleto(Archivo);
  } catch (const std::bad_alloc&) {
    fallo_ = FalloCarga::SinMemoria;
    return false;
  } catch (const std::exception&) {  // a file that cannot be held is a file that cannot be read
    fallo_ = FalloCarga::Danada;
    return false;
  }
  if (!datos) {
    fallo_ = FalloCarga::Danada;
    return false;
  }
  return CargaDesdeMemoria(*datos);
}

bool TArchivoKar::CargaDesdeMemoria(std::span<const std::uint8_t> archivo) {
  try {
    fallo_ = Carga(archivo);
  } catch (const std::bad_alloc&) {
    // What was read stays, as after any other fault; the song is refused.
    fallo_ = FalloCarga::SinMemoria;
  }
  PistaActual.reset();
  archivo_ = {};
  return fallo_ == FalloCarga::Ninguno;
}

TArchivoKar::FalloCarga TArchivoKar::Carga(std::span<const std::uint8_t> archivo) {
  const TDebug& traza = Traza();
  const auto cabecera = midiio::readsmfheader(archivo);
  if (!cabecera) return FalloCarga::Danada;
  archivo_ = archivo;
  Formato = cabecera->format;
  NumPistas = cabecera->ntracks;
  Division = cabecera->division;
  if (traza.Encendida()) {
    if (Formato == 0) traza.AnadeLinea("*** Error: Formato 0 no soportado");
    traza.AnadeLinea(NombreArchivo);
    traza.AnadeLinea("Formato :" + Numero(Formato));
    traza.AnadeLinea("Pistas :" + Numero(NumPistas));
    traza.AnadeLinea("Division :" + Numero(Division));
  }
  // A song the player cannot play is no song: the model, the tempo map and the player share
  // one rule for it and for how ticks become time.
  const midiio::smftiming tiempo = midiio::timing(*cabecera);
  if (tiempo.refusal != midiio::smfrefusal::none) {
    traza.AnadeLinea("*** Error: TArchivoKar::CargaDesdeMemoria-> Cabecera no reproducible");
    return FalloCarga::Danada;
  }
  TicksPorNegra = static_cast<int>(tiempo.ticksperquarter);
  tempoFijo_ = tiempo.fixed;
  if (tiempo.fixed) TempoInicial = static_cast<float>(60000000.0 / tiempo.tempo);
  // Nor is a song beyond the bound every reader holds a song to: one whose file could pass it
  // in events is refused before anything of it is kept, and the count gives each track room
  // for all its events at once. Any other is measured as it is read, in the same walk.
  const bool medidaPrevia = midiio::countfirst(archivo);
  midiio::smfmeasure medida;
  if (medidaPrevia) {
    medida = midiio::measure(archivo, *cabecera);
    if (const FalloCarga f = FalloDeMedida(medida); f != FalloCarga::Ninguno) return f;
  }
  const float tempoInicial = TempoInicial;
  midiio::smfmeter medidor(*cabecera);
  std::size_t pos = cabecera->firstchunk;
  bool danada = false;
  for (int indice = 0; indice < NumPistas && !danada;) {
    const auto chunk = midiio::chunkat(archivo, pos);
    if (!chunk) {
      traza.AnadeLinea("*** Error: TArchivoKar::LeePista-> Fin del Archivo");
      danada = true;
      break;
    }
    pos = chunk->end;
    if (!chunk->track) continue;  // alien chunks are skipped whole and are not tracks
    const auto i = static_cast<std::size_t>(indice);
    const std::size_t metas = medidaPrevia ? (i < medida.metas.size() ? medida.metas[i] : 0) : MetasPosibles(archivo, *chunk);
    danada = !LeePista(indice++, *chunk, metas, medidor);
  }
  if (medidaPrevia) {
    LongitudMs = static_cast<std::int64_t>(medida.lengthms);
    return danada ? FalloCarga::Danada : FalloCarga::Ninguno;
  }
  // Past the bound counts before damage, as a measure first would have found: a walk that
  // stopped at a damaged track is measured whole.
  medida = danada ? midiio::measure(archivo, *cabecera) : medidor.finish();
  const FalloCarga fallo = FalloDeMedida(medida);
  if (fallo == FalloCarga::Ninguno) {
    LongitudMs = static_cast<std::int64_t>(medida.lengthms);
    return danada ? FalloCarga::Danada : FalloCarga::Ninguno;
  }
  // Nothing of a song beyond the bound is kept.
  Pistas.clear();
  PistaActual.reset();
  NumTempos = 0;
  NumNotas = 0;
  TempoInicial = tempoInicial;
  hayTempo_ = false;
  for (int c = 0; c < 16; ++c) Canales[static_cast<std::size_t>(c)] = TInfoCanal{c};
  return fallo;
}

TArchivoKar::FalloCarga TArchivoKar::FalloDeMedida(const midiio::smfmeasure& medida) const {
  switch (medida.excess) {
    case midiio::smfexcess::none: return FalloCarga::Ninguno;
    case midiio::smfexcess::events:
      Traza().AnadeLinea("*** Error: TArchivoKar::CargaDesdeMemoria-> Demasiados eventos");
      return FalloCarga::DemasiadosEventos;
    case midiio::smfexcess::length:
      Traza().AnadeLinea("*** Error: TArchivoKar::CargaDesdeMemoria-> Demasiado larga");
      return FalloCarga::DemasiadoLarga;
    case midiio::smfexcess::damaged:
      Traza().AnadeLinea("*** Error: TArchivoKar::CargaDesdeMemoria-> Demasiados bytes sueltos");
      return FalloCarga::Danada;
  }
  return FalloCarga::Danada;
}

bool TArchivoKar::LeePista(int indice, const midiio::smfchunk& chunk, std::size_t metas, midiio::smfmeter& medidor) {
  IniciaPista(indice);
  medidor.begintrack();
  // Room for every meta event of the track at once, as the song's measure counted them: no
  // block or list of it grows while it is read.
  PistaActual->ReservaEventos(metas);
  midiio::trackwalker walker(archivo_, chunk);
  midiio::smfstep paso;
  const std::uint8_t* const archivo = archivo_.data();
  // Channel messages are most of a song, and only notes, volumes and programs count; a note
  // of a channel already in use, most of them, only adds to the count.
  const auto canal = [&](std::uint8_t estado, std::size_t datos) {
    const int tipo = estado & 0xF0;
    if (tipo == 0x90 && Canales[estado & 0x0F].Usado) {
      ++NumNotas;
    } else if (tipo == 0x90 || tipo == 0xB0 || tipo == 0xC0) {
      const std::uint8_t* d = archivo + datos;
      ProcesaMensajeCanal(estado, ConSigno(d[0]), tipo == 0xC0 ? 0 : ConSigno(d[1]));
    }
  };
  for (;;) {
    // The run is walked before its tick is read: the tick is where the run ended.
    const std::uint64_t enRacha = walker.channels(medidor.room(), canal);
    if (!medidor.addchannels(enRacha, walker.tick())) return false;
    if (!walker.next(paso)) break;
    if (paso.kind != midiio::stepkind::broken && !medidor.add(archivo_, paso)) return false;
    switch (paso.kind) {
      case midiio::stepkind::channel:
        canal(paso.status, paso.data);
        break;
      case midiio::stepkind::meta:
      case midiio::stepkind::endoftrack:
        ProcesaEventoMeta(paso);
        break;
      case midiio::stepkind::sysex:
        break;  // read and dropped
      case midiio::stepkind::common:
      case midiio::stepkind::invalid:
        ProcesaOtroPaso(paso);
        break;
      case midiio::stepkind::broken:
        if (chunk.cut) {
          // The event runs past the end of the file: the file is cut short.
          Traza().AnadeLinea("*** Error: TArchivoKar::LeeDeArchivo");
          return false;
        }
        if (paso.status == 0xFF) {
          Traza().AnadeLinea("*** Error: TArchivoKar::LeePista");
          return false;
        }
        medidor.endtrack();
        return true;  // the track ends here, unfinished
    }
  }
  medidor.endtrack();
  // A chunk cut by the end of the file whose track did not end lacks its last events.
  if (chunk.cut && PistaActual) {
    Traza().AnadeLinea("*** Error: TArchivoKar::LeeDeArchivo");
    return false;
  }
  return true;
}

void TArchivoKar::IniciaPista(int indice) {
  PistaActual = std::make_unique<TPista>(indice, Division);
  if (Traza().Encendida()) Traza().AnadeLinea("Inicio pista:" + Numero(indice));
}

void TArchivoKar::FinalizaPista() {
  if (!PistaActual) return;
  PistaActual->Finaliza();
  if (Traza().Encendida()) {
    Traza().AnadeLinea("Fin pista: N\u00BAEv: " + Numero(static_cast<long long>(PistaActual->Eventos.size())) +
                       " N\u00BAEvL: " + Numero(static_cast<long long>(PistaActual->Silabas.size())));
  }
  Pistas.push_back(std::move(PistaActual));
}

void TArchivoKar::ProcesaEventoMeta(const midiio::smfstep& paso) {
  if (paso.kind == midiio::stepkind::endoftrack) {
    FinalizaPista();
    return;
  }
  const std::string_view datos(reinterpret_cast<const char*>(archivo_.data()) + paso.data, paso.length);
  const auto tiempo = static_cast<std::int64_t>(paso.tick);
  if (paso.type == midiio::metatempo) {
    ++NumTempos;
    // A tempo of fewer than three bytes or of 0 gives no usable tempo: it is counted, not used.
    if (const std::uint32_t valor = ValorTempo(datos); !hayTempo_ && !tempoFijo_ && valor != 0) {
      TempoInicial = static_cast<float>(60000000.0 / valor);
      hayTempo_ = true;
    }
  }
  // Every track began before its events; a stray one would still be traced, then dropped.
  std::unique_ptr<TEvento> suelto;
  const TEvento& evento =
      PistaActual ? PistaActual->CreaEvento(ConSigno(paso.type), tiempo, datos, static_cast<int>(paso.length), CodigoTextos)
                  : *(suelto = std::make_unique<TEvento>(ConSigno(paso.type), tiempo, datos, static_cast<int>(paso.length), CodigoTextos));
  const TDebug& traza = Traza();
  if (traza.Encendida()) {
    const std::string texto(evento.TextoVisible());
    const std::string t = Numero(tiempo);
    switch (paso.type) {
      case 0x00: traza.AnadeLinea("aMf_seqnum :" + Numero(DosBytes(datos))); break;
      case 0x01: traza.AnadeLinea("Text event :" + texto + "<- : " + t); break;
      case 0x02: traza.AnadeLinea("Copyright notice :" + texto); break;
      case 0x03: traza.AnadeLinea("Sequence/Track name :" + texto); break;
      case 0x04: traza.AnadeLinea("Instrument name :" + texto); break;
      case 0x05: traza.AnadeLinea("Lyric :" + texto + "<- : " + t); break;
      case 0x06: traza.AnadeLinea("Marker :" + texto); break;
      case 0x07: case 0x08: case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x0E: case 0x0F:
        traza.AnadeLinea("All text events :" + texto);
        break;
      case kMetaPuerto:
        traza.AnadeLinea("OBSOLETO: MIDI Buss: " + Numero(datos.empty() ? 0 : ConSigno(static_cast<std::uint8_t>(datos[0]))) +
                         " [" + t + ":" + Numero(paso.delta) + "(Anulado)]");
        break;
      case midiio::metatempo: {
        traza.AnadeLinea("aMf_tempo :" + Numero(ValorTempo(datos)));
        char bpm[32];
        std::snprintf(bpm, sizeof bpm, "%.15g", static_cast<double>(TempoInicial));
        traza.AnadeLinea(std::string("Tempo (bpm) :") + bpm);
        break;
      }
      case 0x54: {
        std::string l = "Mf_smpte(h:m:s:f:f) :";
        for (std::size_t i = 0; i < 5 && i < datos.size(); ++i) {
          l += (i ? ":" : "") + Numero(ConSigno(static_cast<std::uint8_t>(datos[i])));
        }
        traza.AnadeLinea(l);
        break;
      }
      case 0x58: traza.AnadeLinea("Mf_timesig :" + ComoTexto(datos)); break;
      case 0x59:
        traza.AnadeLinea("Mf_keysig :" + Numero(DosBytes(datos)));
        traza.AnadeLinea("Posicion: " + Numero(static_cast<long long>(paso.data + paso.length)));
        break;
      case 0x7F: traza.AnadeLinea("Mf_seqspecific :" + ComoTexto(datos)); break;
      default: traza.AnadeLinea("!!! Evento desconocido:" + Numero(ConSigno(paso.type))); break;
    }
  }
  // After the trace, which shows the text as the file has it.
  if (PistaActual) PistaActual->PreparaSilabas();
}

void TArchivoKar::ProcesaMensajeCanal(int estado, int dato1, int dato2) {
  TInfoCanal& canal = Canales[static_cast<std::size_t>(estado & 0x0F)];
  switch (estado & 0xF0) {
    case 0x90:
      if (!canal.Usado) {
        canal.Usado = true;
        if (canal.VolumenMax == 0) canal.VolumenMax = 127;
      }
      ++NumNotas;
      break;
    case 0xB0:
      if (dato1 != 7) break;
      if (dato2 > canal.VolumenMax) canal.VolumenMax = dato2;
      canal.ConVolumen = true;
      canal.Usado = true;
      if (Traza().Encendida()) Traza().AnadeLinea("Volumen Canal ( " + Numero(canal.Canal) + ") : " + Numero(dato2));
      break;
    case 0xC0:
      canal.Programa = dato1;
      canal.Usado = true;
      if (Traza().Encendida()) {
        Traza().AnadeLinea("Programa Canal ( " + Numero(canal.Canal) + ") : " +
                           std::string(DameNombreInstrumento(canal.Canal, dato1).value_or("")));
      }
      break;
    default:
      break;
  }
}

void TArchivoKar::ProcesaOtroPaso(const midiio::smfstep& paso) {
  const TDebug& traza = Traza();
  if (!traza.Encendida()) return;
  const std::string donde = " [" + Numero(static_cast<long long>(paso.tick)) + ":" + Numero(paso.delta) + "]";
  if (paso.status == 0xF2) {
    traza.AnadeLinea("*** Song Position Pointer" + donde);
  } else {
    traza.AnadeLinea("*** Byte Incorrecto: " + Numero(ConSigno(paso.status)) + donde);
  }
}
