#include "Interpretacion.h"

#include <algorithm>
#include <cmath>

#include "KaraokePlayer.h"
#include "sonido/SalidaMidi.h"

namespace reproductor {

namespace {

constexpr std::uint8_t kControl = 0xB0;

}  // namespace

void Interpretacion::envia(std::span<const std::uint8_t> mensaje) {
  if (salida_ != nullptr) salida_->envia(mensaje);
}

void Interpretacion::envia(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  const std::uint8_t m[3] = {a, b, c};
  const std::size_t n = ((a & 0xF0) == 0xC0 || (a & 0xF0) == 0xD0) ? 2 : 3;
  envia(std::span<const std::uint8_t>(m, n));
}

// Silencing: every note we sent is released by the key it was sent with; then sound off,
// all controllers reset. The volume is set back to its default explicitly, because a reset of
// all controllers leaves controller 7 alone and a mute must not carry into the next song.
void Interpretacion::reiniciaCanales(bool silencia) {
  for (std::uint8_t c = 0; c < 16; ++c) {
    if (silencia) {
      for (std::size_t k = 0; k < 128; ++k) {
        const std::int16_t enviada = sonando_[c][k];
        if (enviada >= 0) envia(static_cast<std::uint8_t>(0x80 | c), static_cast<std::uint8_t>(enviada), 0);
      }
      envia(kControl | c, 64, 0);   // sustain off
      envia(kControl | c, 123, 0);  // all notes off
      envia(kControl | c, 120, 0);  // all sound off
    }
    sonando_[c].fill(kSinNota);
    envia(kControl | c, 121, 0);  // reset all controllers
    envia(kControl | c, 7, TKaraokePlayer::kVolumenCanalInicial);
    envia(kControl | c, 10, 64);
    if (!silencia) {
      // Pitch-bend range back to two semitones, then no parameter selected.
      envia(kControl | c, 101, 0);
      envia(kControl | c, 100, 0);
      envia(kControl | c, 6, 2);
      envia(kControl | c, 38, 0);
      envia(kControl | c, 101, 127);
      envia(kControl | c, 100, 127);
      envia(kControl | c, 0, 0);
      envia(kControl | c, 32, 0);
      envia(static_cast<std::uint8_t>(0xC0 | c), 0, 0);
      envia(static_cast<std::uint8_t>(0xE0 | c), 0, 64);
    }
  }
}

void Interpretacion::reproduce(const Segmento& segmento, std::uint32_t juego) {
  if (segmento_ != nullptr) reiniciaCanales(true);
  reiniciaCanales(false);
  segmento_ = &segmento;
  juego_ = juego;
  posicionQ_ = 0;
  siguiente_ = 0;
  terminado_ = false;
  pulsoTick_ = 0;
  pulso_ = 0;
  compasSiguiente_ = 0;
  avisa({AvisoInterpretacion::Tipo::Inicio, juego, 0, 0, segmento.compasEn(0).numerador});
}

void Interpretacion::detiene() {
  reiniciaCanales(true);
  segmento_ = nullptr;
  terminado_ = false;
}

void Interpretacion::fijaFactorTempo(double factor) {
  if (!(factor > 0.0)) return;
  const double q = std::round(factor * static_cast<double>(std::int64_t{1} << kBitsFactor));
  factorQ_ = static_cast<std::int64_t>(std::clamp(q, 1.0, 64.0 * (1 << kBitsFactor)));
}

void Interpretacion::fijaTransposicion(int canal, int semitonos) {
  if (canal < 0 || canal > 15 || canal == kCanalPercusion) return;
  transposicion_[static_cast<std::size_t>(canal)] = std::clamp(semitonos, -127, 127);
}

void Interpretacion::volumenCanal(int canal, int valor) {
  if (canal < 0 || canal > 15) return;
  envia(static_cast<std::uint8_t>(kControl | canal), 7, static_cast<std::uint8_t>(std::clamp(valor, 0, 127)));
}

void Interpretacion::avisa(const AvisoInterpretacion& aviso) {
  // A full queue means nobody is polling; beats are then simply lost.
  avisos_.mete(aviso);
}

// Notes are transposed when they start; the key actually sent is remembered so that the
// note-off (and aftertouch) of that note reaches the same key after a transposition change.
void Interpretacion::enviaEvento(std::span<const std::uint8_t> m) {
  const std::uint8_t tipo = m[0] & 0xF0;
  if ((tipo != 0x80 && tipo != 0x90 && tipo != 0xA0) || m.size() < 3) {
    envia(m);
    return;
  }
  const std::size_t canal = m[0] & 0x0F;
  const std::size_t tecla = m[1] & 0x7F;
  auto& enviada = sonando_[canal][tecla];
  const int transpuesta = static_cast<int>(tecla) + transposicion_[canal];
  const bool enRango = transpuesta >= 0 && transpuesta <= 127;
  std::uint8_t salida[3] = {m[0], static_cast<std::uint8_t>(transpuesta), m[2]};
  if (tipo == 0x90 && m[2] != 0) {
    if (enviada >= 0 && enviada != transpuesta) envia(static_cast<std::uint8_t>(0x80 | canal), static_cast<std::uint8_t>(enviada), 0);
    enviada = enRango ? static_cast<std::int16_t>(transpuesta) : kDescartada;
    if (enRango) envia(salida);
    return;
  }
  if (enviada == kDescartada) {
    if (tipo != 0xA0) enviada = kSinNota;
    return;
  }
  if (enviada >= 0) {
    salida[1] = static_cast<std::uint8_t>(enviada);
  } else if (!enRango) {
    return;
  }
  if (tipo != 0xA0) enviada = kSinNota;
  envia(salida);
}

// Beats only move on, so the time signatures are walked once a play, not searched per beat.
void Interpretacion::emitePulsos(std::int64_t hasta) {
  const Segmento& s = *segmento_;
  const auto& compases = s.compases();  // by tick, the first at tick 0
  for (std::size_t n = 0; n < kPulsosPorAvance && pulsoTick_ < s.tickFinal() && s.usDeTick(pulsoTick_) < hasta; ++n) {
    while (compasSiguiente_ < compases.size() && compases[compasSiguiente_].tick <= pulsoTick_) ++compasSiguiente_;
    const CambioCompas& c = compases[compasSiguiente_ - 1];
    avisa({AvisoInterpretacion::Tipo::Pulso, juego_, s.usDeTick(pulsoTick_), pulso_, c.numerador});
    // The next beat, unless a new time signature begins a new measure first.
    const std::uint64_t largo =
        std::max<std::uint64_t>(1, static_cast<std::uint64_t>(s.division()) * 4 / static_cast<std::uint64_t>(c.denominador));
    std::uint64_t siguiente = pulsoTick_ + largo;
    int pulso = (pulso_ + 1) % c.numerador;
    if (compasSiguiente_ < compases.size() && compases[compasSiguiente_].tick <= siguiente) {
      siguiente = compases[compasSiguiente_].tick;
      pulso = 0;
    }
    pulsoTick_ = siguiente;
    pulso_ = pulso;
  }
}

void Interpretacion::avanza(std::int64_t microsegundos) {
  if (segmento_ == nullptr || microsegundos <= 0) return;
  posicionQ_ += microsegundos * factorQ_;
  const std::int64_t hasta = posicionUs();
  const Segmento& s = *segmento_;
  const auto& eventos = s.eventos();
  for (std::size_t n = 0; n < kEventosPorAvance && siguiente_ < eventos.size() && eventos[siguiente_].us < hasta; ++n) {
    enviaEvento(s.mensaje(eventos[siguiente_]));
    ++siguiente_;
  }
  emitePulsos(hasta);
  // Beats may be lost to a full queue, the end never: it is offered again on every advance
  // until the queue takes it, or the song would never stop.
  if (!terminado_ && siguiente_ == eventos.size() && hasta > s.usFinal())
    terminado_ = avisos_.mete({AvisoInterpretacion::Tipo::Fin, juego_, s.usFinal(), 0, 0});
}

}  // namespace reproductor
