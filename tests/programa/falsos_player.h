#pragma once
// A player and a player factory for tests of the controller: every call is recorded, the
// numbers it answers are set by the test, a callback can run inside AbreCancion and Reproduce
// (where the real player lets pending events run), CierraCancion and Detiene, and a small
// recorder model answers DameModoWAV as the real recorder would.

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FabricaPlayer.h"
#include "GrabadorWav.h"
#include "KaraokePlayer.h"

namespace falsos {

class FalsoPlayer final : public TKaraokePlayer {
 public:
  // A null timer means Reproduce, ReproduceGrabacion and Detiene start and stop nothing. A null
  // `historial` means calls go only to `llamadas`.
  explicit FalsoPlayer(QTimer* temporizador = nullptr, GrabadorWav::Aviso aviso = {},
                       std::shared_ptr<std::vector<std::string>> historial = {})
      : temporizador(temporizador), aviso(std::move(aviso)), historial(std::move(historial)) {}
  // The destruction goes into the shared list, so a test can see it after the last call even once
  // the controller has freed the player.
  ~FalsoPlayer() override {
    if (historial) historial->push_back("~FalsoPlayer");
  }
  FalsoPlayer(const FalsoPlayer&) = delete;
  FalsoPlayer& operator=(const FalsoPlayer&) = delete;

  void AnadeDisplay(TLyricDisplay* display) override {
    Anota("AnadeDisplay");
    if (display != nullptr) displays.push_back(display);
  }
  // The voice warning comes before the hook and does not change the result, which is always
  // `abreBien`. With a null `voz`, the warning is titled "Voz".
  bool AbreCancion(TArchivoKar* c, TRegistroVoz* voz) override {
    Anota("AbreCancion");
    cancion = c;
    registroVoz = voz;
    if (!errorVoz.empty() && aviso)
      aviso(tipoVoz, voz != nullptr ? voz->Titulo : std::string("Voz"), errorVoz, 0);
    if (auto hook = std::exchange(dentroDeAbreCancion, nullptr)) hook();
    return abreBien;
  }
  // The hook runs before Detiene, so a take in progress is still saved or lost here. The log then
  // reads "CierraCancion" followed by "Detiene".
  bool CierraCancion() override {
    Anota("CierraCancion");
    if (auto hook = std::exchange(dentroDeCierraCancion, nullptr)) hook();
    Detiene();
    cancion = nullptr;
    return true;
  }
  int DamePosicion() override { return posicionMs; }
  int DameLongitud() override { return longitudBarra; }
  int DamePosicionMs() override { return posicionMs; }
  int DameLongitudMs() override { return longitudMs; }
  int DamePosicionBarra() override { return posicionBarra; }
  int DameLongitudBarra() override { return longitudBarra; }
  // With recording on, a microphone turns the mode into kGrabando. Without one, the mode is left
  // as it was and the warning names kOrdenAbre. The hook runs before `reproduciendo` is set, so
  // inside the hook EstaReproduciendo still answers false.
  bool Reproduce(bool reinicia) override {
    Anota(reinicia ? "Reproduce(true)" : "Reproduce(false)");
    if (grabacionActiva) {
      if (hayMicrofono) {
        modoWav = GrabadorWav::kGrabando;
      } else if (aviso) {
        aviso(GrabadorWav::TipoAviso::Grabacion, GrabadorWav::kOrdenAbre, "no capture device", 0);
      }
    }
    if (auto hook = std::exchange(dentroDeReproduce, nullptr)) hook();
    reproduciendo = true;
    if (temporizador != nullptr) temporizador->start();
    return true;
  }
  bool EstaReproduciendo() override { return reproduciendo; }
  // Detiene runs first, so a take in progress is saved before playback. After a failed save the
  // mode is kNoPreparado and stays so; there is no playback.
  bool ReproduceGrabacion() override {
    Anota("ReproduceGrabacion");
    Detiene();
    if (grabacionActiva && modoWav != GrabadorWav::kNoPreparado) modoWav = GrabadorWav::kReproduciendo;
    if (temporizador != nullptr) temporizador->start();
    return true;
  }
  // kGrabando becomes kDetenido when `guardaBien` is set, and the take's file is listed. Otherwise
  // it becomes kNoPreparado with a kOrdenGuarda warning. kReproduciendo becomes kDetenido. A
  // second Detiene from kDetenido changes nothing.
  bool Detiene() override {
    Anota("Detiene");
    if (auto hook = std::exchange(dentroDeDetiene, nullptr)) hook();
    if (temporizador != nullptr) temporizador->stop();
    reproduciendo = false;
    if (modoWav == GrabadorWav::kGrabando) {
      if (guardaBien) {
        modoWav = GrabadorWav::kDetenido;
        tomasGuardadas.push_back(archivoWav);
        Anota("toma guardada");
      } else {
        modoWav = GrabadorWav::kNoPreparado;
        if (aviso) aviso(GrabadorWav::TipoAviso::Grabacion, GrabadorWav::kOrdenGuarda, "cannot write " + archivoWav, 0);
      }
    } else if (modoWav == GrabadorWav::kReproduciendo) {
      modoWav = GrabadorWav::kDetenido;
    }
    return true;
  }
  // Every tick is counted, including the one that reports the end. The result is false once a test
  // sets `terminada`.
  bool ProcesaTemporizador() override {
    ++ticks;
    if (auto hook = std::exchange(dentroDeTick, nullptr)) hook();
    return !terminada;
  }
  void RepintaDisplays() override { ++repintados; }
  // Switching recording off resets the mode to kNoPreparado. Switching it on keeps the current
  // mode and only remembers the file.
  void ActivaGrabacionWAV(bool activa, const std::string& archivo) override {
    Anota(std::string("ActivaGrabacionWAV(") + (activa ? "true," : "false,") + archivo + ")");
    grabacionActiva = activa;
    if (activa) archivoWav = archivo;
    else modoWav = GrabadorWav::kNoPreparado;
  }
  void FijaCalidadWAV(int c) override {
    Anota("FijaCalidadWAV(" + std::to_string(c) + ")");
    calidad = c;
  }
  void FijaTono(int v) override { tono = v; }
  void FijaVelocidad(int v) override { velocidad = v; }
  float DameTempo() override { return tempo; }
  void DameCompas(int& c, int& p, int& ppc) override {
    c = compas;
    p = pulso;
    ppc = pulsosPorCompas;
  }
  void FijaVolumenCanal(int canal, int volumen) override { volumenesCanal.emplace_back(canal, volumen); }
  // Only `cual == 1` is kept, in `volumenVoz`; any other `cual` is dropped.
  void FijaVolumen(std::uint8_t cual, int volumen) override {
    if (cual == 1) volumenVoz = volumen;
  }
  int CalculaTiempos() override { return 0; }

  // These always succeed. Recorder state changes only through the methods above.
  bool AbreWAV() override { return true; }
  void CierraWAV() override {}
  bool GrabaWAV(std::int64_t) override { return true; }
  bool GuardaWAV() override { return true; }
  bool ReproduceWAV() override { return true; }
  bool DetieneWAV() override { return true; }
  bool FijaFormatoWAV() override { return true; }
  int DamePosicionWAV() override { return 0; }
  int DameLongitudWAV() override { return 0; }
  int DameModoWAV() override { return modoWav; }

  // Whether the recorded calls hold `llamada`, and how many times.
  int Cuenta(const std::string& llamada) const {
    int n = 0;
    for (const auto& l : llamadas) n += l == llamada ? 1 : 0;
    return n;
  }

  QTimer* temporizador;
  GrabadorWav::Aviso aviso;
  // Shared with the factory, so it outlives the player: every call, then its destruction.
  std::shared_ptr<std::vector<std::string>> historial;
  std::vector<std::string> llamadas;
  std::vector<TLyricDisplay*> displays;
  TArchivoKar* cancion = nullptr;
  TRegistroVoz* registroVoz = nullptr;
  std::function<void()> dentroDeAbreCancion;
  std::function<void()> dentroDeReproduce;
  std::function<void()> dentroDeCierraCancion;
  std::function<void()> dentroDeDetiene;
  std::function<void()> dentroDeTick;
  bool abreBien = true;
  bool reproduciendo = false;
  bool terminada = false;
  int ticks = 0;
  int repintados = 0;
  int posicionMs = 0;
  int longitudMs = 0;
  int posicionBarra = 0;
  int longitudBarra = 0;
  float tempo = 120.0f;
  int compas = 1;
  int pulso = 1;
  int pulsosPorCompas = 4;
  int tono = 0;
  int velocidad = 100;
  int volumenVoz = 1000;
  int calidad = 0;
  std::vector<std::pair<int, int>> volumenesCanal;
  // The recorder model.
  bool hayMicrofono = true;
  std::string errorVoz;  // set: AbreCancion warns that the voice track cannot be played, for this reason
  GrabadorWav::TipoAviso tipoVoz = GrabadorWav::TipoAviso::PistaVoz;
  bool guardaBien = true;
  bool grabacionActiva = false;
  std::string archivoWav;
  int modoWav = GrabadorWav::kNoPreparado;
  std::vector<std::string> tomasGuardadas;

 private:
  void Anota(std::string llamada) {
    if (historial) historial->push_back(llamada);
    llamadas.push_back(std::move(llamada));
  }
};

// Makes FalsoPlayer; what the probe and the ports answer is set by the test.
class FalsaFabricaPlayer final : public TFabricaPlayer {
 public:
  // `nombre` is written only when the probe answers Bien; on any other answer the caller's string
  // is left untouched.
  Sondeo SondeaPuertoDefecto(std::string& nombre) override {
    ++sondeos;
    if (sondeo == Sondeo::Bien) nombre = puertoDefecto;
    return sondeo;
  }
  // The player gets the factory's history, so one list holds the calls of every player created.
  // `alCrear` runs before ownership passes to the caller.
  std::unique_ptr<TKaraokePlayer> CreaPlayer(QTimer* t, GrabadorWav::Aviso aviso) override {
    auto p = std::make_unique<FalsoPlayer>(t, std::move(aviso), historial);
    ultimo = p.get();
    if (alCrear) alCrear(*p);
    return p;
  }
  bool CreaMotor(TKaraokePlayer&) override { return motorBien; }
  // Every attempt is recorded, even one for a port not in `puertos`. A failure keeps the previous
  // `puertoActual`.
  bool SeleccionaPuerto(TKaraokePlayer&, const std::string& nombre) override {
    seleccionados.push_back(nombre);
    if (puertos.count(nombre) == 0) return false;
    puertoActual = nombre;
    return true;
  }
  // The current port is cleared before the check, so a failed change leaves none. Example: with
  // `rechazaCambios` = {"Piano: 0"}, CambiaPuerto("Piano: 0") returns false and `puertoActual` is
  // empty.
  bool CambiaPuerto(TKaraokePlayer&, const std::string& nombre) override {
    cambios.push_back(nombre);
    puertoActual.clear();
    if (puertos.count(nombre) == 0 || rechazaCambios.count(nombre) != 0) return false;
    puertoActual = nombre;
    return true;
  }
  std::string PuertoDefecto(TKaraokePlayer&) override {
    ++defectosDelMotor;
    return puertoDefectoMotor;
  }
  CDirectMusicX* Motor(TKaraokePlayer&) override { return nullptr; }
  std::optional<plataforma::LineaDiagnostico> FalloSalidaAudio() const override { return falloSalida; }

  Sondeo sondeo = Sondeo::Bien;
  // Set: the synthesizer is silent, the output did not open, for this reason.
  std::optional<plataforma::LineaDiagnostico> falloSalida;
  std::string puertoDefecto = "Synth";
  std::string puertoDefectoMotor = "Synth";
  bool motorBien = true;
  std::set<std::string> puertos{"Synth", "Piano: 0"};
  std::set<std::string> rechazaCambios;
  std::function<void(FalsoPlayer&)> alCrear;

  FalsoPlayer* ultimo = nullptr;  // owned by the controller
  std::shared_ptr<std::vector<std::string>> historial = std::make_shared<std::vector<std::string>>();
  int sondeos = 0;
  int defectosDelMotor = 0;
  std::vector<std::string> seleccionados;
  std::vector<std::string> cambios;
  std::string puertoActual;
};

}  // namespace falsos
