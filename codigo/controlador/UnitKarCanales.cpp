// Channel mutes, transposition, tempo and voice volume, and storing them with the song.
#include "Biblioteca.h"
#include "KaraokePlayer.h"
#include "TArchivoInst.h"
#include "TArchivoKar.h"
#include "UnitKar.h"
#include "VistaPrincipal.h"

namespace {
// The loops below cover channels 0 to 15, and the saved mask uses bit i for channel i.
constexpr int kCanales = 16;

// The volume a channel unmuted sounds at, as before its mute: the largest the song sets it to,
// or the one every song starts with for a channel whose volume the song never sets.
int VolumenSinSilencio(const TInfoCanal& info) {
  return info.ConVolumen ? info.VolumenMax : TKaraokePlayer::kVolumenCanalInicial;
}
}  // namespace

bool TForm1::SilenciaCanal(int canal) {
  // With no song or an out-of-range channel, nothing changes and false ("not muted") is returned.
  if (!Cancion_ || canal < 0 || canal >= kCanales) return false;
  // When several mutes are not allowed, every other muted channel is unmuted first, so this one
  // ends up the only muted channel. For example, with 3 muted, muting 5 unmutes 3; with 5 itself
  // muted, it ends with none muted.
  if (!SilencioVarios_) ActivaCanales(canal);
  auto& info = Cancion_->Canales[static_cast<std::size_t>(canal)];
  info.Silenciado = !info.Silenciado;
  // Unmuting goes back to the channel's own level rather than to a fixed one.
  if (Player_) Player_->FijaVolumenCanal(canal, info.Silenciado ? 0 : VolumenSinSilencio(info));
  return info.Silenciado;
}

void TForm1::CambiaSilencioVarios(bool activo) {
  SilencioVarios_ = activo;
  if (!activo) ActivaCanales(-1);
  MuestraSilencioVarios();
}

void TForm1::MuestraSilencioVarios() {
  if (vista_ != nullptr) vista_->MuestraSilencioVarios(SilencioVarios_);
}

void TForm1::SilenciaTodos() {
  if (!Cancion_) return;
  for (int i = 0; i < kCanales; ++i) {
    auto& info = Cancion_->Canales[static_cast<std::size_t>(i)];
    if (Player_) Player_->FijaVolumenCanal(i, 0);
    info.Silenciado = true;
    if (vista_ != nullptr) vista_->MuestraSilencio(i, &info);
  }
}

void TForm1::ActivaCanales(int canalQueQueda) {
  for (int i = 0; i < kCanales; ++i) {
    // Without a song, each channel's view is still reset, with null info.
    if (!Cancion_) {
      if (vista_ != nullptr) vista_->MuestraSilencio(i, nullptr);
      continue;
    }
    auto& info = Cancion_->Canales[static_cast<std::size_t>(i)];
    // Unmuted channels are skipped so their playing volume is not overwritten. The kept channel
    // stays as it is, and -1 matches none, which unmutes all.
    if (!info.Silenciado || i == canalQueQueda) continue;
    if (Player_) Player_->FijaVolumenCanal(i, VolumenSinSilencio(info));
    info.Silenciado = false;
    if (vista_ != nullptr) vista_->MuestraSilencio(i, &info);
  }
}

// Lets no pending event run: the song read here is the one the caller saw.
void TForm1::ReaplicaSilencios() {
  if (!Cancion_ || !Player_) return;
  // Only muted channels get volume 0; the others keep whatever the player already has.
  for (int i = 0; i < kCanales; ++i)
    if (Cancion_->Canales[static_cast<std::size_t>(i)].Silenciado) Player_->FijaVolumenCanal(i, 0);
}

std::int32_t TForm1::DameMascaraSilencios() const {
  std::uint32_t mascara = 0;
  if (Cancion_)
    for (int i = 0; i < kCanales; ++i) {
      const auto& info = Cancion_->Canales[static_cast<std::size_t>(i)];
      // Only channels the song uses are stored. For example, used channels 0 and 9 muted give 1 +
      // 512 = 513. The highest bit is 15, so the value is never negative.
      if (info.Usado && info.Silenciado) mascara |= 1U << i;
    }
  return static_cast<std::int32_t>(mascara);
}

void TForm1::AplicaMascaraSilencios(std::int32_t mascara) {
  // Any stored mute switches several-mute mode on, since a mask can hold more than one channel;
  // zero switches it off.
  SilencioVarios_ = mascara > 0;
  MuestraSilencioVarios();
  if (mascara <= 0 || !Cancion_) return;
  for (int i = 0; i < kCanales; ++i) {
    auto& info = Cancion_->Canales[static_cast<std::size_t>(i)];
    // This sets only the flags and the view, and unused channels' bits are ignored; the player
    // goes silent when ReaplicaSilencios next runs.
    if (!info.Usado || (static_cast<std::uint32_t>(mascara) & (1U << i)) == 0) continue;
    info.Silenciado = true;
    if (vista_ != nullptr) vista_->MuestraSilencio(i, &info);
  }
}

void TForm1::MuestraCanales() {
  if (!Cancion_ || vista_ == nullptr) return;
  for (int i = 0; i < kCanales; ++i) vista_->MuestraCanal(i, Cancion_->Canales[static_cast<std::size_t>(i)]);
}

void TForm1::tmrCanalesTimer() {
  // Mutes are sent again on every tick, except while a play is starting.
  if (!cola_.IniciandoPlay()) ReaplicaSilencios();
}

void TForm1::CambiaTono(int semitonos) {
  Tono_ = semitonos;
  MuestraTono();
  if (Player_) Player_->FijaTono(semitonos);
}

void TForm1::CambiaTempo(int porcentaje) {
  Tempo_ = porcentaje;
  MuestraTempo();
  if (Player_) Player_->FijaVelocidad(porcentaje);
}

void TForm1::CambiaVolumenVoz(int volumen) {
  VolumenVoz_ = volumen;
  MuestraVolumenVoz();
  if (Player_) Player_->FijaVolumen(1, volumen);
}

void TForm1::MuestraTono() {
  if (vista_ != nullptr) vista_->MuestraTono(Tono_);
}

void TForm1::MuestraTempo() {
  if (vista_ != nullptr) vista_->MuestraTempo(Tempo_);
}

void TForm1::MuestraVolumenVoz() {
  if (vista_ != nullptr) vista_->MuestraVolumenVoz(VolumenVoz_);
}

// Afterwards no channel is muted, with no transposition, 100% tempo and voice volume 1000.
void TForm1::ReiniciaControles() {
  ActivaCanales(-1);
  CambiaTono(0);
  CambiaTempo(100);
  CambiaVolumenVoz(1000);
}

bool TForm1::GuardaPropiedades() {
  TArchivoInst* archivo = ArchivoCargado();
  if (archivo == nullptr || !Cancion_ || !biblioteca_) return false;
  // Transposition, tempo and the mute mask go into the loaded song's entry, and the library is
  // then marked as changed.
  archivo->Transposicion = Tono_;
  archivo->Velocidad = Tempo_;
  archivo->CanalesSilenciados = DameMascaraSilencios();
  archivo->ComponeEtiquetas();
  biblioteca_->Repositorio.AnotaCambio();
  return true;
}

void TForm1::GuardaCambioVoces() {
  // When the properties cannot be stored (no loaded file or no song), the library is still marked
  // as changed.
  if (!GuardaPropiedades() && biblioteca_) biblioteca_->Repositorio.AnotaCambio();
}
