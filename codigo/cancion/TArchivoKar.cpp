#include "TArchivoKar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Instrumentos.h"
#include "SistemaArchivos.h"
#include "TDebug.h"
#include "Texto.h"
#include "smfstep.h"

namespace {

constexpr int kMetaPuerto = 0x21;
constexpr int kMetaTempo = 0x51;

std::string Numero(long long n) { return std::to_string(n); }

// A data or type byte as the song model stores numbers: signed 8-bit.
int ConSigno(std::uint8_t b) { return static_cast<std::int8_t>(b); }

// Binary data as a trace text: up to its first NUL, readable whatever its bytes.
std::string ComoTexto(std::string_view datos) {
  return plataforma::TextoDeCancion(datos.substr(0, datos.find('\0')));
}

// Microseconds per quarter note; 0 when the event holds fewer than three bytes.
std::uint32_t ValorTempo(std::string_view d) {
  if (d.size() < 3) return 0;
  const auto b = [&](std::size_t i) { return std::uint32_t{static_cast<std::uint8_t>(d[i])}; };
  return (b(0) << 16) | (b(1) << 8) | b(2);
}

int DosBytes(std::string_view d) {
  const auto b = [&](std::size_t i) { return i < d.size() ? static_cast<std::uint8_t>(d[i]) : 0; };
  return b(0) * 256 + b(1);
}

// How many 0xFF bytes the bytes hold: at least one per meta event, since a meta event never
// takes running status. Eight bytes at a time; a byte counts when all its bits are set.
std::size_t CuentaBytesFF(std::span<const std::uint8_t> b) {
  constexpr std::uint64_t k7F = 0x7F7F7F7F7F7F7F7FULL;
  std::size_t n = 0;
  std::size_t i = 0;
  for (; i + 8 <= b.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, b.data() + i, sizeof w);
    const std::uint64_t x = ~w;  // an 0xFF byte is now 0
    // The high bit of each byte is set exactly where the byte of x is 0; the product adds the
    // eight bits up in its top byte.
    const std::uint64_t marcas = ~(((x & k7F) + k7F) | x | k7F) >> 7;
    n += static_cast<std::size_t>((marcas * 0x0101010101010101ULL) >> 56);
  }
  for (; i < b.size(); ++i) n += b[i] == 0xFF;
  return n;
}

// How many meta events the rest of a track can still hold: each starts with an 0xFF byte and
// takes at least four bytes (delta, 0xFF, type, length). Capped far above any real words
// track, so bytes crafted to look like events cannot ask for more; past the cap the track's
// store grows block by block.
std::size_t EventosPosibles(std::span<const std::uint8_t> resto) {
  constexpr std::size_t kBytesMinimosMeta = 4;
  constexpr std::size_t kReservaMaxima = 32768;
  return std::min({CuentaBytesFF(resto), resto.size() / kBytesMinimosMeta, kReservaMaxima});
}

}  // namespace

TArchivoKar::TArchivoKar(std::string nombre, std::filesystem::path archivo)
    : NombreArchivo(std::move(nombre)),
      Archivo(archivo.empty() ? std::filesystem::path(NombreArchivo) : std::move(archivo)) {
  for (int i = 0; i < 16; ++i) Canales[static_cast<std::size_t>(i)].Canal = i;
}

TArchivoKar::~TArchivoKar() = default;

bool TArchivoKar::CargaArchivo() {
  std::optional<std::vector<std::uint8_t>> datos;
  try {
    datos = plataforma::LeeArchivoCompleto(Archivo);
  } catch (const std::exception&) {  // a file too large for memory is a file that cannot be read
    return false;
  }
  return datos && CargaDesdeMemoria(*datos);
}

bool TArchivoKar::CargaDesdeMemoria(std::span<const std::uint8_t> archivo) {
  const TDebug& traza = Traza();
  const auto cabecera = midiio::readsmfheader(archivo);
  if (!cabecera) return false;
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
    archivo_ = {};
    return false;
  }
  TicksPorNegra = static_cast<int>(tiempo.ticksperquarter);
  tempoFijo_ = tiempo.fixed;
  if (tiempo.fixed) TempoInicial = static_cast<float>(60000000.0 / tiempo.tempo);

  bool ok = true;
  std::size_t pos = cabecera->firstchunk;
  for (int indice = 0; ok && indice < NumPistas;) {
    const auto chunk = midiio::chunkat(archivo, pos);
    if (!chunk) {
      traza.AnadeLinea("*** Error: TArchivoKar::LeePista-> Fin del Archivo");
      ok = false;
      break;
    }
    pos = chunk->end;
    if (!chunk->track) continue;  // alien chunks are skipped whole and are not tracks
    ok = LeePista(indice++, *chunk);
  }
  PistaActual.reset();
  archivo_ = {};
  return ok;
}

bool TArchivoKar::LeePista(int indice, const midiio::smfchunk& chunk) {
  IniciaPista(indice);
  // A track with many meta events (the words, a syllable on every note) gets room for all the
  // rest at once, counted in the bytes left and bounded: no block or list of it grows any more.
  // Tracks of notes never reach the count and are not scanned.
  constexpr int kMetasAntesDeReservar = 64;
  int metas = 0;
  midiio::trackwalker walker(archivo_, chunk);
  midiio::smfstep paso;
  while (walker.next(paso)) {
    // Channel messages are most of a song, and only notes, volumes and programs count.
    if (paso.kind == midiio::stepkind::channel) {
      const int tipo = paso.status & 0xF0;
      if (tipo == 0x90 || tipo == 0xB0 || tipo == 0xC0) {
        const std::uint8_t* d = archivo_.data() + paso.data;
        ProcesaMensajeCanal(paso.status, ConSigno(d[0]), paso.length > 1 ? ConSigno(d[1]) : 0);
      }
      continue;
    }
    switch (paso.kind) {
      case midiio::stepkind::channel:
        break;
      case midiio::stepkind::meta:
      case midiio::stepkind::endoftrack:
        ProcesaEventoMeta(paso);
        if (++metas == kMetasAntesDeReservar && PistaActual) {
          const std::size_t resto = paso.data + paso.length;
          PistaActual->ReservaEventos(EventosPosibles(archivo_.subspan(resto, chunk.end - std::min(resto, chunk.end))));
        }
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
        return true;  // the track ends here, unfinished
    }
  }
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
  if (paso.type == kMetaTempo) {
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
      case kMetaTempo: {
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
