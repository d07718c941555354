#pragma once
// Builds Standard MIDI Files byte by byte, so every song fixture is made in the test itself:
// right or wrong chunk lengths, running status, meta and system-exclusive events, raw bytes
// and truncation are all a call away.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prueba {

using Bytes = std::vector<std::uint8_t>;

// The variable-length encoding of a number (as many bytes as it needs, up to 5).
Bytes varlen(std::uint32_t valor);

// The data of one track chunk.
class PistaSmf {
 public:
  PistaSmf& delta(std::uint32_t ticks);
  PistaSmf& bytes(std::initializer_list<int> b);
  PistaSmf& bytes(const Bytes& b);
  // A delta followed by raw event bytes.
  PistaSmf& evento(std::uint32_t delta, std::initializer_list<int> b);
  PistaSmf& notaOn(std::uint32_t delta, int canal, int nota, int velocidad = 100);
  PistaSmf& notaOff(std::uint32_t delta, int canal, int nota, int velocidad = 0);
  PistaSmf& control(std::uint32_t delta, int canal, int controlador, int valor);
  PistaSmf& programa(std::uint32_t delta, int canal, int programa);
  PistaSmf& meta(std::uint32_t delta, int tipo, const Bytes& datos);
  PistaSmf& meta(std::uint32_t delta, int tipo, std::string_view datos);
  PistaSmf& texto(std::uint32_t delta, std::string_view t) { return meta(delta, 0x01, t); }
  PistaSmf& nombre(std::uint32_t delta, std::string_view t) { return meta(delta, 0x03, t); }
  PistaSmf& letra(std::uint32_t delta, std::string_view t) { return meta(delta, 0x05, t); }
  PistaSmf& tempo(std::uint32_t delta, std::uint32_t microsegundos);
  // Time signature with the denominator as a note value (4 = quarter).
  PistaSmf& compas(std::uint32_t delta, int numerador, int denominador);
  // F0, length, body (the body should end with F7 for a complete message).
  PistaSmf& sysex(std::uint32_t delta, const Bytes& cuerpo);
  PistaSmf& fin(std::uint32_t delta = 0);

  const Bytes& datos() const { return datos_; }

 private:
  Bytes datos_;
};

// A whole file: header, chunks and any raw bytes, in the order they are added.
class EscritorSmf {
 public:
  // "MThd", length 6 (or the one given, padded with zeros), format, tracks, division.
  EscritorSmf& cabecera(int formato, int pistas, int division, std::uint32_t longitud = 6);
  // A chunk with the given identifier; the declared length is the data's unless given.
  EscritorSmf& chunk(std::string_view id, const Bytes& datos,
                     std::optional<std::uint32_t> longitud = std::nullopt);
  EscritorSmf& pista(const PistaSmf& p, std::optional<std::uint32_t> longitud = std::nullopt);
  EscritorSmf& bytes(const Bytes& b);
  EscritorSmf& texto(std::string_view t);

  const Bytes& datos() const { return datos_; }
  // The first n bytes only.
  Bytes cortado(std::size_t n) const;
  void guarda(const std::filesystem::path& ruta) const;

 private:
  Bytes datos_;
};

// The same file with the format and division of a header that starts it replaced.
Bytes conCabecera(Bytes archivo, int formato, int division);

// Writes bytes to a file (replacing it).
void guardaBytes(const std::filesystem::path& ruta, const Bytes& datos);
Bytes leeBytes(const std::filesystem::path& ruta);

// A fresh folder for one test, removed with everything in it at the end.
class CarpetaTemporal {
 public:
  CarpetaTemporal();
  ~CarpetaTemporal();
  CarpetaTemporal(const CarpetaTemporal&) = delete;
  CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
  const std::filesystem::path& ruta() const { return ruta_; }
  std::filesystem::path operator/(std::string_view nombre) const { return ruta_ / nombre; }

 private:
  std::filesystem::path ruta_;
};

// The shared corpus of real song files, or an empty path when it is not there.
std::filesystem::path carpetaCorpus();
// Every file of the corpus, sorted by name.
std::vector<std::filesystem::path> archivosCorpus();

}  // namespace prueba
