#pragma once
// A private PulseAudio server for a benchmark: the system's pulseaudio program started with a
// null sink in a scratch folder (its own socket, cookie and state, no configuration of the
// system or the user, no autospawn), and stopped when this goes. While it lives, SDL in this
// process plays to it. Nothing is installed: without the program there is no server.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EscritorSmf.h"

extern char** environ;

namespace banco {

class ServidorPulse {
 public:
  // The pulseaudio program on the PATH; empty when it is not installed.
  static std::filesystem::path Programa() {
    const char* ruta = std::getenv("PATH");
    std::string resto = ruta != nullptr ? ruta : "/usr/bin:/bin";
    while (!resto.empty()) {
      const auto fin = resto.find(':');
      const std::filesystem::path candidato = std::filesystem::path(resto.substr(0, fin)) / "pulseaudio";
      if (::access(candidato.c_str(), X_OK) == 0) return candidato;
      resto = fin == std::string::npos ? std::string() : resto.substr(fin + 1);
    }
    return {};
  }

  // Starts the server and waits until it answers on its socket; Listo() says whether it did.
  ServidorPulse() {
    const auto programa = Programa();
    if (programa.empty()) {
      motivo_ = "pulseaudio is not installed";
      return;
    }
    socket_ = carpeta_.ruta() / "native";
    std::ofstream(carpeta_.ruta() / "client.conf") << "autospawn = no\n";
    const std::string d = carpeta_.ruta().string();
    std::vector<std::string> args = {
        programa.string(), "--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no",
        "--log-target=file:" + d + "/servidor.log",
        "--load=module-null-sink sink_name=vocalindorex_banco",
        "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_.string()};
    // The server's own folders are the scratch folder, never the user's.
    std::vector<std::string> entorno;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string v = *e;
      if (v.rfind("HOME=", 0) != 0 && v.rfind("XDG_", 0) != 0 && v.rfind("PULSE_", 0) != 0) entorno.push_back(v);
    }
    for (const char* nombre : {"HOME=", "XDG_RUNTIME_DIR=", "XDG_CONFIG_HOME=", "XDG_STATE_HOME=", "PULSE_RUNTIME_PATH=",
                               "PULSE_STATE_PATH="})
      entorno.push_back(nombre + d);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : entorno) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
      pid_ = -1;
      motivo_ = "pulseaudio could not be started";
      return;
    }
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Responde()) {
      int estado = 0;
      if (::waitpid(pid_, &estado, WNOHANG) == pid_) {
        pid_ = -1;
        motivo_ = "pulseaudio ended at once (see its log)";
        return;
      }
      if (std::chrono::steady_clock::now() > hasta) {
        motivo_ = "pulseaudio did not answer within 10 s";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    listo_ = true;
  }
  ~ServidorPulse() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int estado = 0;
    ::waitpid(pid_, &estado, 0);
  }
  ServidorPulse(const ServidorPulse&) = delete;
  ServidorPulse& operator=(const ServidorPulse&) = delete;

  bool Listo() const { return listo_; }
  const std::string& Motivo() const { return motivo_; }

  // While it lives, SDL (initialised after this) plays to this server and to nothing else.
  class Uso {
   public:
    explicit Uso(const ServidorPulse& s) {
      Pon("SDL_AUDIODRIVER", "pulseaudio");
      Pon("PULSE_SERVER", "unix:" + s.socket_.string());
      Pon("PULSE_CLIENTCONFIG", (s.carpeta_.ruta() / "client.conf").string());
      Pon("PULSE_COOKIE", (s.carpeta_.ruta() / "cookie").string());
    }
    ~Uso() {
      for (const auto& [nombre, valor] : anteriores_) {
        if (valor) ::setenv(nombre.c_str(), valor->c_str(), 1);
        else ::unsetenv(nombre.c_str());
      }
    }
    Uso(const Uso&) = delete;
    Uso& operator=(const Uso&) = delete;

   private:
    void Pon(const std::string& nombre, const std::string& valor) {
      const char* antes = std::getenv(nombre.c_str());
      anteriores_.emplace_back(nombre, antes != nullptr ? std::optional<std::string>(antes) : std::nullopt);
      ::setenv(nombre.c_str(), valor.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> anteriores_;
  };

 private:
  bool Responde() const {
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    std::strncpy(direccion.sun_path, socket_.c_str(), sizeof(direccion.sun_path) - 1);
    const bool bien = ::connect(s, reinterpret_cast<const sockaddr*>(&direccion), sizeof(direccion)) == 0;
    ::close(s);
    return bien;
  }

  prueba::CarpetaTemporal carpeta_;
  std::filesystem::path socket_;
  pid_t pid_ = -1;
  bool listo_ = false;
  std::string motivo_;
};

}  // namespace banco
