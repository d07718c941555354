/*
 * Links the abstract player factory to the DirectMusic engine. CreaPlayer builds a
 * TKaraokePlayerDirectX, and each port call casts the given player back to that type and forwards
 * to it. SondeaPuertoDefecto alone uses a short-lived engine of its own. PuertoDefecto and Motor
 * use the player's own engine, and give an empty name or null while the player has none.
 */
#include "FabricaPlayer.h"

#include "DirectMusicX.h"
#include "KaraokePlayerDirectX.h"

namespace {
// Only players this factory made come back to it.
TKaraokePlayerDirectX& Real(TKaraokePlayer& player) { return static_cast<TKaraokePlayerDirectX&>(player); }
}  // namespace

// Each step runs only if the one before passed, so the result names the first check that failed;
// the local engine is destroyed on every return.
TFabricaPlayer::Sondeo TFabricaPlayerDirectX::SondeaPuertoDefecto(std::string& nombre) {
  CDirectMusicX motor;
  if (!motor.CheckDirectX()) return Sondeo::SinDirectX;
  if (motor.Init(0) != CDirectMusicX::kOk) return Sondeo::ErrorInicio;
  if (!motor.EnumPorts()) return Sondeo::SinPuertos;
  PortInfo info;
  if (motor.GetDefaultPort(info) < 0) return Sondeo::SinPuertoDefecto;
  nombre = info.Description;
  return Sondeo::Bien;
}

std::unique_ptr<TKaraokePlayer> TFabricaPlayerDirectX::CreaPlayer(QTimer* temporizador,
                                                                  GrabadorWav::Aviso aviso) {
  return std::make_unique<TKaraokePlayerDirectX>(temporizador, TKaraokePlayerDirectX::FabricaMotor{},
                                                 std::move(aviso));
}

bool TFabricaPlayerDirectX::CreaMotor(TKaraokePlayer& player) { return Real(player).CreaMotor(); }

bool TFabricaPlayerDirectX::SeleccionaPuerto(TKaraokePlayer& player, const std::string& nombre) {
  return Real(player).SeleccionaPuerto(nombre);
}

bool TFabricaPlayerDirectX::CambiaPuerto(TKaraokePlayer& player, const std::string& nombre) {
  return Real(player).CambiaPuerto(nombre);
}

std::string TFabricaPlayerDirectX::PuertoDefecto(TKaraokePlayer& player) {
  CDirectMusicX* motor = Real(player).DameMotor();
  PortInfo info;
  // Ports are listed again before the default is asked for, as in the probe; a null engine, a
  // failed listing or a negative result all give an empty name.
  if (motor == nullptr || !motor->EnumPorts() || motor->GetDefaultPort(info) < 0) return {};
  return info.Description;
}

CDirectMusicX* TFabricaPlayerDirectX::Motor(TKaraokePlayer& player) { return Real(player).DameMotor(); }
