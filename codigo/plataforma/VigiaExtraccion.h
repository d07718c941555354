#pragma once
// What unzip has written so far, held against what the archive's listing promised while it
// runs. The look comes every 50 ms on the GUI thread and an archive may hold twenty thousand
// songs, so a file is looked at again on every look only while it may still grow (new, or
// changed since its last look); one that has stopped growing, once in twenty looks (each look
// takes its share of those), and every file on a look asked to be whole.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Extractor.h"

namespace plataforma {

class VigiaExtraccion {
 public:
  using Listado = std::map<std::string, std::uintmax_t, std::less<>>;
  static constexpr int kMiradasPorEntera = 20;

  // `listado`: the largest size listed for each name at the folder's top; `tope`: what no
  // file may reach; `total`: the most in all (0: no limit).
  VigiaExtraccion(std::filesystem::path carpeta, const Listado& listado, std::uintmax_t tope, std::uintmax_t total)
      : carpeta_(std::move(carpeta)), listado_(listado), tope_(tope), total_(total) {}

  // The first limit passed: a file at the top larger than its member lists, a file as large as
  // the cap, or more in all than the total.
  std::optional<MotivoExtraccion> Mira(bool entera = false);

 private:
  struct Visto {
    std::uintmax_t tamano = 0;
    bool quieto = false;  // the same size at its last two looks
    int turno = 0;        // the look, of each twenty, that looks at it while it is quiet
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::optional<MotivoExtraccion> MiraCarpeta(int descriptor, const std::string& prefijo, bool entera);

  const std::filesystem::path carpeta_;
  const Listado& listado_;
  const std::uintmax_t tope_;
  const std::uintmax_t total_;
  std::unordered_map<std::string, Visto, Hash, std::equal_to<>> vistos_;  // by path below the folder
  std::string clave_;
  std::uintmax_t suma_ = 0;
  int miradas_ = 0;
  int turno_ = 0;
};

}  // namespace plataforma
