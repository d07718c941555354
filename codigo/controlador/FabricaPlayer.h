#pragma once
// How the controller makes its one player and chooses the MIDI port it plays on. The program
// uses the engine-backed player; tests give a fake. The port operations act on a player that
// the same factory made.

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "GrabadorWav.h"
#include "KaraokePlayer.h"
#include "sonido/LineaDiagnostico.h"

class CDirectMusicX;

class TFabricaPlayer {
 public:
  // What a probe of the default port found, in the order the probe checks.
  enum class Sondeo { Bien, SinDirectX, ErrorInicio, SinPuertos, SinPuertoDefecto };

  virtual ~TFabricaPlayer() = default;

  // Probes with an engine of its own. On Bien, `nombre` is the default port's description,
  // and the next player made here may take over that engine with its open audio device.
  virtual Sondeo SondeaPuertoDefecto(std::string& nombre) = 0;
  // Why the last probe or engine made found no synthesizer to hear when its SoundFont is
  // there: the sound output did not open, for this reason (the library's words in an Error
  // line, possibly empty, or a sound server that did not answer). None when that was not the
  // cause.
  virtual std::optional<plataforma::LineaDiagnostico> FalloSalidaAudio() const = 0;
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

// The program's factory: TKaraokePlayerDirectX on CDirectMusicX. The probe's engine becomes
// the player's, so start-up opens the output device once: on a sound server every further
// open and close costs as much as the rest of the start-up.
class TFabricaPlayerDirectX final : public TFabricaPlayer {
 public:
  using FabricaMotor = std::function<std::unique_ptr<CDirectMusicX>()>;

  // Every engine comes from `motor`; by default the real one.
  explicit TFabricaPlayerDirectX(FabricaMotor motor = {});
  ~TFabricaPlayerDirectX() override;
  TFabricaPlayerDirectX(const TFabricaPlayerDirectX&) = delete;
  TFabricaPlayerDirectX& operator=(const TFabricaPlayerDirectX&) = delete;

  Sondeo SondeaPuertoDefecto(std::string& nombre) override;
  std::optional<plataforma::LineaDiagnostico> FalloSalidaAudio() const override { return falloSalida_; }
  std::unique_ptr<TKaraokePlayer> CreaPlayer(QTimer* temporizador,
                                             GrabadorWav::Aviso aviso) override;
  bool CreaMotor(TKaraokePlayer& player) override;
  bool SeleccionaPuerto(TKaraokePlayer& player, const std::string& nombre) override;
  bool CambiaPuerto(TKaraokePlayer& player, const std::string& nombre) override;
  std::string PuertoDefecto(TKaraokePlayer& player) override;
  CDirectMusicX* Motor(TKaraokePlayer& player) override;

 private:
  void AnotaFalloSalida(const CDirectMusicX& motor);

  FabricaMotor fabricaMotor_;
  std::unique_ptr<CDirectMusicX> sondeado_;  // the probe's engine, until a player takes it
  std::optional<plataforma::LineaDiagnostico> falloSalida_;
};
