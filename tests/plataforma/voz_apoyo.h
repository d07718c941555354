#pragma once
// Helpers of the voice tests: voice tracks made with the ffmpeg tool, and SDL's disk audio
// driver pointed at files of the test.

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace prueba {

// Runs a program with its arguments (no shell); true when it exits with 0.
inline bool ejecuta(std::vector<std::string> argumentos) {
  std::vector<char*> argv;
  for (auto& a : argumentos) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int estado = 0;
  if (waitpid(pid, &estado, 0) != pid) return false;
  return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

// One second of a 440 Hz sine at 22050 Hz mono, encoded as the extension of `ruta` asks
// (".mp3", ".wav" or ".wma"). False when the tool or its encoder is missing.
inline bool creaPistaVoz(const std::filesystem::path& ruta, double segundos = 1.0) {
  std::vector<std::string> args{"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                "sine=frequency=440:sample_rate=22050:duration=" +
                                    std::to_string(segundos),
                                "-ac", "1"};
  const auto ext = ruta.extension().string();
  if (ext == ".mp3") args.insert(args.end(), {"-c:a", "libmp3lame", "-b:a", "64k"});
  if (ext == ".wma") args.insert(args.end(), {"-c:a", "wmav2", "-b:a", "64k"});
  args.push_back(ruta.string());
  return ejecuta(std::move(args));
}

// Sets an environment variable for the life of the object.
class VariableEntorno {
 public:
  VariableEntorno(const char* nombre, const std::string& valor) : nombre_(nombre) {
    if (const char* v = std::getenv(nombre)) anterior_ = v;
    ::setenv(nombre, valor.c_str(), 1);
  }
  ~VariableEntorno() {
    if (anterior_)
      ::setenv(nombre_, anterior_->c_str(), 1);
    else
      ::unsetenv(nombre_);
  }
  VariableEntorno(const VariableEntorno&) = delete;
  VariableEntorno& operator=(const VariableEntorno&) = delete;

 private:
  const char* nombre_;
  std::optional<std::string> anterior_;
};

// Whether this process holds `archivo` open: SDL's disk driver holds its file while the device
// is open.
inline bool archivoAbierto(const std::filesystem::path& archivo) {
  std::error_code e;
  const auto buscado = std::filesystem::weakly_canonical(archivo, e);
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", e))
    if (std::filesystem::read_symlink(fd.path(), e) == buscado) return true;
  return false;
}

// SDL's disk driver, running faster than real time: capture reads `entrada` (raw samples of
// the device format), output writes into `salida`.
class AudioEnDisco {
 public:
  AudioEnDisco(const std::filesystem::path& entrada, const std::filesystem::path& salida)
      : driver_("SDL_AUDIODRIVER", "disk"),
        entrada_("SDL_DISKAUDIOFILEIN", entrada.string()),
        salida_("SDL_DISKAUDIOFILE", salida.string()),
        retraso_("SDL_DISKAUDIODELAY", "0") {}

 private:
  VariableEntorno driver_, entrada_, salida_, retraso_;
};

}  // namespace prueba
