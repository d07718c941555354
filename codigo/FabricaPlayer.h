#pragma once
// How the controller makes its one player and chooses the MIDI port it plays on. The program
// uses the engine-backed player; tests give a fake. The port operations act on a player that
// the same factory made.

#include <QTimer>

#include <memory>
#include <string>

#include "GrabadorWav.h"
#include "KaraokePlayer.h"

class CDirectMusicX;

class TFabricaPlayer {
 public:
  // What a probe of the default port found, in the order the probe checks.
  enum class Sondeo { Bien, SinDirectX, ErrorInicio, SinPuertos, SinPuertoDefecto };

  virtual ~TFabricaPlayer() = default;

  // Probes with an engine of its own, released before returning, so the audio device is free
  // again when the player opens it. On Bien, `nombre` is the default port's description.
  virtual Sondeo SondeaPuertoDefecto(std::string& nombre) = 0;
  // The tick timer is borrowed; `aviso` shows the player's warnings to the user.
  virtual std::unique_ptr<TKaraokePlayer> CreaPlayer(QTimer* temporizador,
                                                     GrabadorWav::Aviso aviso) = 0;
  virtual bool CreaMotor(TKaraokePlayer& player) = 0;
  virtual bool SeleccionaPuerto(TKaraokePlayer& player, const std::string& nombre) = 0;
  virtual bool CambiaPuerto(TKaraokePlayer& player, const std::string& nombre) = 0;
  // The default port of the player's own engine (empty when it has none): asked again
  // without a second engine, which a raw sound device could refuse while the player holds it.
  virtual std::string PuertoDefecto(TKaraokePlayer& player) = 0;
  // The player's engine, for the port dialog and the diagnostics; null when there is none.
  virtual CDirectMusicX* Motor(TKaraokePlayer& player) = 0;
};

// The program's factory: TKaraokePlayerDirectX on CDirectMusicX.
class TFabricaPlayerDirectX final : public TFabricaPlayer {
 public:
  Sondeo SondeaPuertoDefecto(std::string& nombre) override;
  std::unique_ptr<TKaraokePlayer> CreaPlayer(QTimer* temporizador,
                                             GrabadorWav::Aviso aviso) override;
  bool CreaMotor(TKaraokePlayer& player) override;
  bool SeleccionaPuerto(TKaraokePlayer& player, const std::string& nombre) override;
  bool CambiaPuerto(TKaraokePlayer& player, const std::string& nombre) override;
  std::string PuertoDefecto(TKaraokePlayer& player) override;
  CDirectMusicX* Motor(TKaraokePlayer& player) override;
};
