// vocalindorex-toca [--tempo N] [--tono N] [--segundos N] [--graba ARCHIVO.wav] [--puertos] [CANCION]
// Plays a song through the real player on the default port (the software synthesizer heard
// through the SDL output device) and prints each syllable of the lyrics on the terminal when
// the player's lyrics timing passes it, then the elapsed time. With --graba the microphone
// records the singer while the song plays, the take is saved and then replayed with the
// lyrics following it. --puertos lists the output ports and the engine's diagnostics lines.
// The 5 ms tick is driven from a plain loop, as the main window's timer drives it.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "CausaEscritura.h"
#include "KaraokePlayerDirectX.h"
#include "LyricDisplay.h"
#include "TArchivoKar.h"
#include "TEvento.h"
#include "TPista.h"

namespace {

using Reloj = std::chrono::steady_clock;
constexpr auto kTick = std::chrono::milliseconds(5);

struct Opciones {
  int tempo = 100;
  int tono = 0;
  std::optional<int> segundos;
  std::string graba;
  bool puertos = false;
  std::string cancion;
};

// A display registered with the player like the main window's: it draws nothing, it writes
// every syllable the player's timing has passed, with its line and page breaks.
class DisplayTerminal final : public TLyricDisplay {
 public:
  DisplayTerminal() : TLyricDisplay(nullptr, nullptr) {}

  void Reinicia() override {
    TLyricDisplay::Reinicia();
    escritas_ = 0;
  }

  void Pinta() override { Escribe(); }

  void Escribe() {
    if (!PistaLetra) return;
    for (; escritas_ < SilabaSiguiente; ++escritas_) {
      const TEvento* s = PistaLetra->DameSilaba(static_cast<std::size_t>(escritas_));
      if (!s) break;
      for (int i = PasosDeLinea(*s); i > 0; --i) std::fputc('\n', stdout);
      // An empty syllable writes nothing (its view may hold no pointer at all).
      const std::string_view texto = s->TextoVisible();
      if (!texto.empty()) std::fwrite(texto.data(), 1, texto.size(), stdout);
    }
    std::fflush(stdout);
  }

  int Escritas() const { return escritas_; }
  int Total() const { return PistaLetra ? static_cast<int>(PistaLetra->Silabas.size()) : 0; }

 private:
  int escritas_ = 0;
};

void Uso(const char* programa) {
  std::fprintf(stderr,
               "uso: %s [--tempo 50..150] [--tono -12..12] [--segundos N] [--graba ARCHIVO.wav] "
               "[--puertos] [CANCION]\n",
               programa);
}

std::optional<int> Entero(std::string_view texto) {
  int v = 0;
  const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), v);
  if (error != std::errc() || fin != texto.data() + texto.size()) return std::nullopt;
  return v;
}

std::optional<Opciones> LeeOpciones(int argc, char** argv) {
  Opciones o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const auto valor = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "falta el valor de %s\n", argv[i]);
        return std::nullopt;
      }
      return std::string_view(argv[++i]);
    };
    const auto enteroEn = [&](int minimo, int maximo, int& destino) {
      const auto v = valor();
      const auto n = v ? Entero(*v) : std::nullopt;
      if (!n || *n < minimo || *n > maximo) {
        if (v) std::fprintf(stderr, "%s espera un entero de %d a %d\n", a.data(), minimo, maximo);
        return false;
      }
      destino = *n;
      return true;
    };
    if (a == "--tempo") {
      if (!enteroEn(50, 150, o.tempo)) return std::nullopt;
    } else if (a == "--tono") {
      if (!enteroEn(-12, 12, o.tono)) return std::nullopt;
    } else if (a == "--segundos") {
      if (!enteroEn(1, 24 * 3600, o.segundos.emplace())) return std::nullopt;
    } else if (a == "--graba") {
      const auto v = valor();
      if (!v || v->empty()) return std::nullopt;
      o.graba = std::string(*v);
    } else if (a == "--puertos") {
      o.puertos = true;
    } else if (a.starts_with("--") || !o.cancion.empty()) {
      std::fprintf(stderr, "argumento no reconocido: %s\n", argv[i]);
      return std::nullopt;
    } else {
      o.cancion = std::string(a);
    }
  }
  if (o.cancion.empty() && !o.puertos) return std::nullopt;
  return o;
}

void MuestraDiagnostico(CDirectMusicX& motor, std::FILE* destino) {
  motor.EnumPorts();
  std::fprintf(destino, "puertos de salida:\n");
  for (int i = 0; i <= motor.LastPort; ++i) {
    const PortInfo& p = motor.Ports[static_cast<std::size_t>(i)];
    std::fprintf(destino, "  %d: %s%s%s\n", i, p.Description.c_str(),
                 (p.Flags & plataforma::kBanderaPuertoExterno) != 0 ? " (externo)" : " (sintetizador)",
                 i == motor.SelectedPort ? " [en uso]" : "");
  }
  std::fprintf(destino, "diagnostico:\n");
  for (const auto& l : motor.Diagnostico()) std::fprintf(destino, "  %s\n", plataforma::EnIngles(l).c_str());
}

std::string MinSeg(std::int64_t segundos) {
  char texto[48];
  std::snprintf(texto, sizeof texto, "%02lld:%02lld", static_cast<long long>(segundos / 60),
                static_cast<long long>(segundos % 60));
  return texto;
}

struct Resultado {
  int ultimaPosicionMs = 0;
  int longitudMs = 0;
  double realS = 0;
  bool cortada = false;  // stopped by --segundos
};

// The main window's tick every 5 ms until the player reports the end (or the time is up),
// then its stop.
Resultado Toca(TKaraokePlayerDirectX& player, DisplayTerminal& display, const Opciones& o, Reloj::time_point inicio) {
  Resultado r;
  auto siguiente = inicio;
  for (;;) {
    const int p = player.DamePosicionMs();
    r.longitudMs = player.DameLongitudMs();
    player.DamePosicionBarra();
    if (p > 0) r.ultimaPosicionMs = p;
    if (!player.ProcesaTemporizador()) break;
    if (o.segundos && Reloj::now() - inicio >= std::chrono::seconds(*o.segundos)) {
      r.cortada = true;
      break;
    }
    siguiente += kTick;
    const auto ahora = Reloj::now();
    if (siguiente < ahora) siguiente = ahora;  // a late tick is not caught up in a burst
    std::this_thread::sleep_until(siguiente);
  }
  r.realS = std::chrono::duration<double>(Reloj::now() - inicio).count();
  display.Escribe();  // whatever the last tick passed without a repaint
  player.Detiene();
  return r;
}

// As the main window shows it: elapsed (never past the length) and the length.
void MuestraTiempo(const char* que, const Resultado& r, const DisplayTerminal& display) {
  const std::int64_t n = r.longitudMs;
  std::int64_t transcurrido = r.ultimaPosicionMs / 1000;
  if (n < transcurrido * 1000) transcurrido = n / 1000;
  std::printf("\n%s: %s (%s)  real %.1f s%s  silabas %d de %d\n", que, MinSeg(transcurrido).c_str(),
              MinSeg(n / 1000).c_str(), r.realS, r.cortada ? " (cortada por --segundos)" : "",
              display.Escritas(), display.Total());
  std::fflush(stdout);
}

// The whole run once the options are read: its exit status.
int Ejecuta(const Opciones& o) {
  TKaraokePlayerDirectX player(nullptr, {}, [](GrabadorWav::TipoAviso tipo, const std::string& titulo,
                                               const std::string& texto, int error) {
    // The output device's warnings carry no words of their own: the window words them.
    using T = GrabadorWav::TipoAviso;
    if (tipo == T::DispositivoPerdido)
      std::fprintf(stderr, "aviso: la salida de sonido se detuvo durante la cancion\n");
    else if (tipo == T::DispositivoSinRespuesta)
      std::fprintf(stderr, "aviso: el servidor de sonido no respondio en %s segundos\n", texto.c_str());
    else if (tipo == T::GrabacionNoEscrita)
      std::fprintf(stderr, "aviso: %s: %s: %s\n", titulo.c_str(), texto.c_str(),
                   plataforma::EnIngles(plataforma::CausaDeEscritura(error)).c_str());
    else
      std::fprintf(stderr, "aviso: %s: %s\n", titulo.c_str(), texto.c_str());
  });
  const bool creado = player.CreaMotor();
  CDirectMusicX* motor = player.DameMotor();
  PortInfo porDefecto;
  const bool conPuerto = creado && motor != nullptr && motor->EnumPorts() && motor->GetDefaultPort(porDefecto) >= 0 &&
                         player.SeleccionaPuerto(porDefecto.Description);
  const bool sintetizador = (porDefecto.Flags & plataforma::kBanderaPuertoExterno) == 0;
  const bool audible = conPuerto && (!sintetizador || (motor->SalidaAudio() && motor->SalidaAudio()->abierta()));
  if (o.puertos && motor) MuestraDiagnostico(*motor, stdout);
  if (!audible) {
    std::fprintf(stderr, "el motor no arranca: %s\n",
                 !creado || !motor ? "no hay puerto que se oiga (sintetizador con SoundFont y dispositivo de audio, o puerto MIDI externo)"
                 : !conPuerto      ? "no se pudo abrir el puerto por defecto"
                                   : "el dispositivo de audio no se abre: el sintetizador no se oiria");
    if (motor && !o.puertos) MuestraDiagnostico(*motor, stderr);
    return 3;
  }
  if (o.cancion.empty()) return 0;

  TArchivoKar cancion(std::filesystem::absolute(o.cancion).string());
  if (!cancion.CargaArchivo()) {
    std::fprintf(stderr, "no se puede cargar la cancion: %s (%s)\n", o.cancion.c_str(), cancion.TextoFallo().c_str());
    return 4;
  }
  DisplayTerminal display;
  player.AnadeDisplay(&display);
  if (!o.graba.empty()) player.ActivaGrabacionWAV(true, std::filesystem::absolute(o.graba).string());

  player.Detiene();
  if (!player.AbreCancion(&cancion, nullptr)) {
    std::fprintf(stderr, "el reproductor no puede abrir la cancion: %s\n", o.cancion.c_str());
    return 4;
  }
  std::string titulo;
  cancion.DameTitulo(titulo);
  std::printf("%s\npuerto: %s  tempo %d%%  tono %+d  duracion %s\n", titulo.c_str(), porDefecto.Description.c_str(),
              o.tempo, o.tono, MinSeg(player.DameLongitudMs() / 1000).c_str());
  if (!display.Total()) std::printf("(la cancion no tiene letra)\n");
  std::fflush(stdout);

  player.DameLongitudBarra();
  auto inicio = Reloj::now();
  player.Reproduce(true);
  player.FijaTono(o.tono);
  player.FijaVelocidad(o.tempo);
  // An open recorder means the take started (it may have filled already, on a fast driver).
  const bool grabando = !o.graba.empty() && player.DameModoWAV() != GrabadorWav::kNoPreparado;
  const Resultado tocada = Toca(player, display, o, inicio);
  MuestraTiempo("tiempo", tocada, display);
  if (o.graba.empty()) return 0;

  if (!grabando) {
    std::fprintf(stderr, "no se grabo nada: no hay dispositivo de captura (microfono)\n");
    return 5;
  }
  const std::filesystem::path wav = std::filesystem::absolute(o.graba);
  std::error_code error;
  const auto bytes = std::filesystem::file_size(wav, error);
  if (error) {
    std::fprintf(stderr, "la toma no se guardo en %s\n", wav.c_str());
    return 5;
  }
  std::printf("toma guardada: %s (%d ms, %ju bytes)\nrepeticion de la toma:\n", wav.c_str(), player.DameLongitudWAV(),
              static_cast<std::uintmax_t>(bytes));
  std::fflush(stdout);
  inicio = Reloj::now();
  player.ReproduceGrabacion();
  const Resultado repetida = Toca(player, display, o, inicio);
  MuestraTiempo("repeticion", repetida, display);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto opciones = LeeOpciones(argc, argv);
  if (!opciones) {
    Uso(argv[0]);
    return 2;
  }
  try {
    return Ejecuta(*opciones);
  } catch (const std::bad_alloc&) {
    // The readers refuse what the memory cannot hold; whatever else runs out ends here, said.
    std::fprintf(stderr, "sin memoria: %s\n", opciones->cancion.c_str());
    return 4;
  }
}
