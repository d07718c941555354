/*
 * Makes karaoke players backed by a DirectMusic-style engine and routes port operations to them. A
 * probe builds an engine, checks it, and keeps it when it passes. CreaMotor then hands that engine
 * to the player instead of opening another. Both the probe and CreaMotor record why audio output
 * failed, and FalloSalidaAudio reports it.
 */
#include "FabricaPlayer.h"

#include "DirectMusicX.h"
#include "KaraokePlayerDirectX.h"

namespace {

// Only players this factory made come back to it.
TKaraokePlayerDirectX& Real(TKaraokePlayer& player) { return static_cast<TKaraokePlayerDirectX&>(player); }

// The checks of a probe, in order, on the engine that made its port list.
TFabricaPlayer::Sondeo Sondea(CDirectMusicX& motor, std::string& nombre) {
  using Sondeo = TFabricaPlayer::Sondeo;
  // The first check that fails decides the result; an engine with ports but no default one gives
  // SinPuertoDefecto.
  if (!motor.CheckDirectX()) return Sondeo::SinDirectX;
  if (motor.Init(0) != CDirectMusicX::kOk) return Sondeo::ErrorInicio;
  if (!motor.EnumPorts()) return Sondeo::SinPuertos;
  PortInfo info;
  if (motor.GetDefaultPort(info) < 0) return Sondeo::SinPuertoDefecto;
  nombre = info.Description;
  return Sondeo::Bien;
}

}  // namespace

// An empty engine maker falls back to building the real engine.
TFabricaPlayerDirectX::TFabricaPlayerDirectX(FabricaMotor motor)
    : fabricaMotor_(motor ? std::move(motor) : FabricaMotor([] { return std::make_unique<CDirectMusicX>(); })) {}

TFabricaPlayerDirectX::~TFabricaPlayerDirectX() = default;

void TFabricaPlayerDirectX::AnotaFalloSalida(const CDirectMusicX& motor) {
  using E = plataforma::LineaDiagnostico::Etiqueta;
  // The old reason is cleared first, so an engine with working output reports none.
  falloSalida_.reset();
  if (motor.SintetizadorSinSalida())
    falloSalida_ = motor.MotivoAudio().value_or(plataforma::LineaDiagnostico{E::Error, {""}});
}

TFabricaPlayer::Sondeo TFabricaPlayerDirectX::SondeaPuertoDefecto(std::string& nombre) {
  // Any earlier probe's engine is released before this probe opens another.
  sondeado_.reset();
  auto motor = fabricaMotor_();
  // A maker that yields nothing counts as a failed start.
  if (!motor) return Sondeo::ErrorInicio;
  const Sondeo sondeo = Sondea(*motor, nombre);
  // The output failure is recorded whatever the probe found.
  AnotaFalloSalida(*motor);
  // Only a fully passing engine is kept; any other is destroyed on return.
  if (sondeo == Sondeo::Bien) sondeado_ = std::move(motor);
  return sondeo;
}

std::unique_ptr<TKaraokePlayer> TFabricaPlayerDirectX::CreaPlayer(QTimer* temporizador,
                                                                  GrabadorWav::Aviso aviso) {
  // The player gets the engine maker so it can build its own engine later.
  return std::make_unique<TKaraokePlayerDirectX>(temporizador, fabricaMotor_, std::move(aviso));
}

bool TFabricaPlayerDirectX::CreaMotor(TKaraokePlayer& player) {
  auto& real = Real(player);
  // A kept probe engine, when there is one, is reused so the audio device is not opened twice.
  const bool bien = sondeado_ ? real.UsaMotor(std::move(sondeado_)) : real.CreaMotor();
  // The reason is recorded from whichever engine the player ended with, if any.
  if (const CDirectMusicX* motor = real.DameMotor()) AnotaFalloSalida(*motor);
  return bien;
}

bool TFabricaPlayerDirectX::SeleccionaPuerto(TKaraokePlayer& player, const std::string& nombre) {
  return Real(player).SeleccionaPuerto(nombre);
}

bool TFabricaPlayerDirectX::CambiaPuerto(TKaraokePlayer& player, const std::string& nombre) {
  return Real(player).CambiaPuerto(nombre);
}

std::string TFabricaPlayerDirectX::PuertoDefecto(TKaraokePlayer& player) {
  CDirectMusicX* motor = Real(player).DameMotor();
  PortInfo info;
  // This asks the player's own engine and gives an empty name when there is no engine, the ports
  // cannot be listed, or there is no default port.
  if (motor == nullptr || !motor->EnumPorts() || motor->GetDefaultPort(info) < 0) return {};
  return info.Description;
}

CDirectMusicX* TFabricaPlayerDirectX::Motor(TKaraokePlayer& player) { return Real(player).DameMotor(); }
