#pragma once
// The one player: the song plays through the engine (CDirectMusicX), every syllable gets its
// time in milliseconds from the song's tempo map, the registered displays advance and repaint
// on every tick of the controller's 5 ms timer, the singer is recorded by GrabadorWav and the
// voice track plays through TKaraokeVoz, both in the engine's mixer.

#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DirectMusicX.h"
#include "GrabadorWav.h"
#include "KaraokePlayer.h"
#include "KaraokeVoz.h"
#include "MidiTimeTable.h"
#include "SalidaVoz.h"

class QComboBox;

class TKaraokePlayerDirectX final : public TKaraokePlayer {
 public:
  using FabricaMotor = std::function<std::unique_ptr<CDirectMusicX>()>;

  // The tick timer is borrowed. The engine comes from `fabrica` (by default the real one);
  // `aviso` shows the recorder's and the voice track's warnings to the user.
  explicit TKaraokePlayerDirectX(QTimer* temporizador, FabricaMotor fabrica = {},
                                 GrabadorWav::Aviso aviso = {},
                                 GrabadorWav::FabricaCaptura captura = plataforma::creaCapturaSdl);
  ~TKaraokePlayerDirectX() override;

  bool CreaMotor();
  // Takes this engine (one that already listed its ports, say) instead of making one.
  bool UsaMotor(std::unique_ptr<CDirectMusicX> motor);
  bool SeleccionaPuerto(const std::string& nombre);
  bool CambiaPuerto(const std::string& nombre);
  bool RellenaComboPuertos(QComboBox* combo);
  // The engine (null before CreaMotor): its port table, for the port dialog and diagnostics.
  CDirectMusicX* DameMotor() { return MotorDirectMusic.get(); }

  void AnadeDisplay(TLyricDisplay* display) override;
  bool AbreCancion(TArchivoKar* cancion, TRegistroVoz* voz) override;
  bool CierraCancion() override;
  int DamePosicion() override;
  int DameLongitud() override;
  int DamePosicionMs() override;
  int DameLongitudMs() override;
  int DamePosicionBarra() override;
  int DameLongitudBarra() override;
  bool Reproduce(bool reiniciaDisplays) override;
  bool EstaReproduciendo() override;
  bool ReproduceGrabacion() override;
  bool Detiene() override;
  bool ProcesaTemporizador() override;
  void RepintaDisplays() override;
  void ActivaGrabacionWAV(bool activa, const std::string& archivo) override;
  void FijaCalidadWAV(int calidad) override;
  void FijaTono(int semitonos) override;
  void FijaVelocidad(int porcentaje) override;
  float DameTempo() override { return Tempo; }
  void DameCompas(int& compases, int& pulso, int& pulsosPorCompas) override;
  void FijaVolumenCanal(int canal, int volumen) override;
  void FijaVolumen(std::uint8_t cual, int volumen) override;
  int CalculaTiempos() override;

  bool AbreWAV() override { return Grabador.AbreWAV(); }
  void CierraWAV() override { Grabador.CierraWAV(); }
  bool GrabaWAV(std::int64_t finMs) override { return Grabador.GrabaWAV(finMs); }
  bool GuardaWAV() override { return Grabador.GuardaWAV(); }
  bool ReproduceWAV() override;
  bool DetieneWAV() override { return Grabador.DetieneWAV(); }
  bool FijaFormatoWAV() override { return Grabador.FijaFormatoWAV(); }
  int DamePosicionWAV() override { return Grabador.DamePosicionWAV(); }
  int DameLongitudWAV() override { return Grabador.DameLongitudWAV(); }
  int DameModoWAV() override { return Grabador.DameModoWAV(); }

 private:
  // Voices reach the mixer of whichever engine exists when they start.
  class SalidaVozDelMotor final : public SalidaVoz {
   public:
    explicit SalidaVozDelMotor(TKaraokePlayerDirectX& player) : player_(player) {}
    bool Conecta(plataforma::FuenteAudio& fuente) override;
    void Desconecta(plataforma::FuenteAudio& fuente) override;

   private:
    TKaraokePlayerDirectX& player_;
  };

  void enciendeTemporizador();
  void apagaTemporizador();
  // Wakes the output device; one that would not open again is reported through the warning.
  bool despiertaAudio();
  void avisaFalloAudio();
  void avisa(GrabadorWav::TipoAviso tipo, const std::string& texto);

  QPointer<QTimer> Temporizador;
  FabricaMotor fabrica_;
  GrabadorWav::Aviso aviso_;
  std::unique_ptr<CDirectMusicX> MotorDirectMusic;
  std::unique_ptr<SalidaVozMezclador> salidaMezclador_;
  std::unique_ptr<MidiTimeTable> TablaTiempos;
  const TArchivoKar* tablaDe_ = nullptr;  // the song the tempo map was made for
  SalidaVozDelMotor salidaVoz_{*this};
  GrabadorWav Grabador;
  TKaraokeVoz Voz;

  TArchivoKar* Cancion = nullptr;
  std::vector<TLyricDisplay*> Displays;
  bool ModoRepeticion = false;
  int Tono = 0;
  int Velocidad = 100;
  float Tempo = 0.0f;
  std::int64_t PosicionBruta = 0;
  std::int64_t LongitudMs = 0;
  bool Repintando = false;
};
