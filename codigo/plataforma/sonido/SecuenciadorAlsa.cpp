/*
 * Sends MIDI to other programs and devices through the ALSA sequencer. listaPuertos opens the
 * sequencer on demand, walks every client and port, and records the address of each writable one
 * in Impl::direcciones, in the same order as the returned list. abre then creates one port of its
 * own, connects it to the address at the chosen index and makes a byte-to-event encoder. envia
 * turns each message into a sequencer event sent straight down that connection. Impl::estado keeps
 * the last outcome for diagnostico.
 */
#include "SecuenciadorAlsa.h"

#include <alsa/asoundlib.h>
#include <unistd.h>

namespace plataforma {

namespace {

// Messages longer than this are dropped by envia; the same value sizes the encoder's buffer made
// in abre.
constexpr std::size_t kMaxMensaje = 512;  // longest system-exclusive message passed on

}  // namespace

struct SecuenciadorAlsa::Impl {
  struct Direccion {
    int cliente;
    int puerto;
  };
  snd_seq_t* seq = nullptr;
  int puertoPropio = -1;
  snd_midi_event_t* codificador = nullptr;
  // Index i here is port i of the last listaPuertos result, so abre only works after a listing;
  // each listing clears and refills it.
  std::vector<Direccion> direcciones;  // of the last list
  bool abiertaPuerto = false;
  LineaDiagnostico estado{LineaDiagnostico::Etiqueta::AlsaSinBuscar, {}};

  // The sequencer device missing is the normal case on machines without sound hardware;
  // asking the library then only prints its own complaint.
  bool abreSecuenciador() {
    // The sequencer stays open across listings and port changes; only cierraTodo closes it.
    if (seq != nullptr) return true;
    if (::access("/dev/snd/seq", F_OK) != 0) {
      estado = {LineaDiagnostico::Etiqueta::AlsaSinSecuenciador, {}};
      return false;
    }
    // Output only and non-blocking, so a send in envia fails rather than waits when the sequencer
    // cannot take it.
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0) {
      seq = nullptr;
      estado = {LineaDiagnostico::Etiqueta::AlsaNoSeAbre, {}};
      return false;
    }
    snd_seq_set_client_name(seq, "Vocalindorex");
    estado = {LineaDiagnostico::Etiqueta::AlsaAbierto, {}};
    return true;
  }

  void cierraPuerto() {
    if (codificador != nullptr) snd_midi_event_free(codificador);
    codificador = nullptr;
    // Only the own port and its encoder go here; seq stays open for the next listing or abre.
    if (seq != nullptr && puertoPropio >= 0) snd_seq_delete_simple_port(seq, puertoPropio);
    puertoPropio = -1;
    abiertaPuerto = false;
  }

  void cierraTodo() {
    cierraPuerto();
    if (seq != nullptr) snd_seq_close(seq);
    seq = nullptr;
  }
};

SecuenciadorAlsa::SecuenciadorAlsa() : impl_(std::make_unique<Impl>()) {}

SecuenciadorAlsa::~SecuenciadorAlsa() { impl_->cierraTodo(); }

std::vector<PuertoMidi> SecuenciadorAlsa::listaPuertos() {
  std::vector<PuertoMidi> puertos;
  impl_->direcciones.clear();
  if (!impl_->abreSecuenciador()) return puertos;
  const int propio = snd_seq_client_id(impl_->seq);
  snd_seq_client_info_t* cliente = nullptr;
  snd_seq_port_info_t* puerto = nullptr;
  snd_seq_client_info_malloc(&cliente);
  snd_seq_port_info_malloc(&puerto);
  snd_seq_client_info_set_client(cliente, -1);
  while (snd_seq_query_next_client(impl_->seq, cliente) >= 0) {
    const int id = snd_seq_client_info_get_client(cliente);
    // Skips this program's own client, so its port never lists itself, and the system client.
    if (id == propio || id == SND_SEQ_CLIENT_SYSTEM) continue;
    snd_seq_port_info_set_client(puerto, id);
    snd_seq_port_info_set_port(puerto, -1);
    while (snd_seq_query_next_port(impl_->seq, puerto) >= 0) {
      const unsigned capacidad = snd_seq_port_info_get_capability(puerto);
      // Both flags are needed: writable, and open to subscription, since abre reaches the port by
      // subscribing to it.
      constexpr unsigned kEscribible = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
      if ((capacidad & kEscribible) != kEscribible) continue;
      PuertoMidi p;
      p.nombre = std::string(snd_seq_client_info_get_name(cliente)) + ": " +
                 snd_seq_port_info_get_name(puerto);
      p.banderas = kBanderaPuertoExterno;
      p.maxGruposCanales = 1;
      puertos.push_back(std::move(p));
      // Pushed right after the PuertoMidi so both lists keep the same indices.
      impl_->direcciones.push_back({id, snd_seq_port_info_get_port(puerto)});
    }
  }
  snd_seq_port_info_free(puerto);
  snd_seq_client_info_free(cliente);
  impl_->estado = {LineaDiagnostico::Etiqueta::AlsaPuertos, {std::to_string(puertos.size())}};
  return puertos;
}

bool SecuenciadorAlsa::abre(std::size_t indice) {
  // Any open port goes first, so a failed abre leaves none open.
  cierra();
  // An index past the last listing fails here; before any listing direcciones is empty and every
  // index fails.
  if (indice >= impl_->direcciones.size() || !impl_->abreSecuenciador()) return false;
  const auto destino = impl_->direcciones[indice];
  // The own port is readable and subscribable for reading: events flow out of it to the chosen
  // destination.
  impl_->puertoPropio = snd_seq_create_simple_port(
      impl_->seq, "salida", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
  if (impl_->puertoPropio < 0 ||
      snd_seq_connect_to(impl_->seq, impl_->puertoPropio, destino.cliente, destino.puerto) < 0 ||
      snd_midi_event_new(kMaxMensaje, &impl_->codificador) < 0) {
    // Any failed step undoes the partial port and encoder, so abiertaPuerto stays false.
    impl_->estado = {LineaDiagnostico::Etiqueta::AlsaSinConexion, {}};
    impl_->cierraPuerto();
    return false;
  }
  snd_midi_event_no_status(impl_->codificador, 1);
  impl_->abiertaPuerto = true;
  return true;
}

void SecuenciadorAlsa::cierra() { impl_->cierraPuerto(); }

bool SecuenciadorAlsa::abierta() const { return impl_->abiertaPuerto; }

void SecuenciadorAlsa::envia(std::span<const std::uint8_t> m) noexcept {
  // Empty messages, ones over kMaxMensaje, and any call while closed return before touching the
  // library.
  if (!impl_->abiertaPuerto || m.empty() || m.size() > kMaxMensaje) return;
  // Reset so each message starts fresh and never continues bytes left in the encoder by an earlier
  // call.
  snd_midi_event_reset_encode(impl_->codificador);
  snd_seq_event_t ev;
  snd_seq_ev_clear(&ev);
  // A result of zero or less, or an event of type NONE, means the bytes did not make a complete
  // event; nothing is sent.
  if (snd_midi_event_encode(impl_->codificador, m.data(), static_cast<long>(m.size()), &ev) <= 0 ||
      ev.type == SND_SEQ_EVENT_NONE)
    return;
  // Goes to every subscriber of the own port, outside any queue, written directly rather than
  // buffered.
  snd_seq_ev_set_source(&ev, impl_->puertoPropio);
  snd_seq_ev_set_subs(&ev);
  snd_seq_ev_set_direct(&ev);
  snd_seq_event_output_direct(impl_->seq, &ev);
}

std::vector<LineaDiagnostico> SecuenciadorAlsa::diagnostico() const {
  // The library's version line first, then the last state.
  return {{LineaDiagnostico::Etiqueta::Valor, {std::string("ALSA ") + snd_asoundlib_version()}}, impl_->estado};
}

}  // namespace plataforma
