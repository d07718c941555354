/*
 * Converts between UTF-8 and the two 8-bit code pages, changes and folds case, compares without
 * regard to case, trims, counts characters and fills "%s" holes. Every routine that walks UTF-8
 * steps with SiguienteCaracter, which never stops on a bad byte: it gives the byte's own value
 * back and moves one byte. Each caller then keeps that byte (Transforma, LectorPlegado), rejects
 * the text (EsUtf8Valido, Utf8ACp1252) or just counts it. AnadeUtf8 writes each result back out.
 */
#include "Texto.h"

#include <array>
#include <cstdint>
#include <vector>

#include "PliegueCaso.h"

namespace plataforma {

namespace {

// Code points of bytes 0x80 to 0x9F; the undefined ones keep their own number.
constexpr std::array<char32_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes 0x80 to 0xFF of Windows-1250; the undefined ones keep their own number.
constexpr std::array<char32_t, 128> kAltos1250 = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030,
    0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C,
    0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165,
    0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1,
    0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139,
    0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E,
    0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103,
    0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED,
    0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// Writes c as one to four UTF-8 bytes, chosen by its range; for instance 0xE9 gives 0xC3 (0xC0 |
// 3) then 0xA9 (0x80 | 0x29).
void AnadeUtf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (c >> 6)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (c >> 12)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | (c >> 18)));
    s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Decodes one UTF-8 character at i; an invalid byte gives itself and moves one byte (ok false).
char32_t SiguienteCaracter(std::string_view s, std::size_t& i, bool& ok) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  ok = true;
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // n is the count of continuation bytes, c starts with the lead byte's payload bits, and minimo
  // is the least code point that needs this many bytes.
  int n = 0;
  char32_t c = 0;
  char32_t minimo = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 1, c = b0 & 0x1F, minimo = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 2, c = b0 & 0x0F, minimo = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 3, c = b0 & 0x07, minimo = 0x10000;
  } else {
    ok = false;
  }
  if (ok) {
    for (int k = 1; k <= n; ++k) {
      // A sequence cut off by the end of the text is invalid, so the reads below never go past
      // s.size().
      if (i + static_cast<std::size_t>(k) >= s.size()) {
        ok = false;
        break;
      }
      const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Example: 0xC3 0xA9 starts with c = 3, then (3 << 6) | 0x29 gives 0xE9.
      c = (c << 6) | (b & 0x3F);
    }
  }
  // Overlong forms are rejected here, as are values past the Unicode range and UTF-16 surrogates:
  // 0xC0 0x80 decodes to 0, which is below its minimum of 0x80.
  if (ok && (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
  // On any failure only the lead byte is consumed, so decoding resumes at the very next byte.
  if (!ok) {
    ++i;
    return b0;
  }
  i += static_cast<std::size_t>(n) + 1;
  return c;
}

// Lower case by block. ASCII and Latin-1 capitals sit 32 below their small letters (0xD7
// excluded). In 0x100–0x137 and 0x14A–0x177 the pairs run even then odd, so c | 1 gives the small
// one. In 0x139–0x148 and 0x179–0x17E they run odd then even, so an odd c moves up one (0x141
// gives 0x142). 0x178 pairs with 0xFF, outside its block.
char32_t Minuscula(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE) && c != 0xD7) return c + 32;
  if (c >= 0x100 && c <= 0x137) return c | 1;
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
  if (c >= 0x14A && c <= 0x177) return c | 1;
  if (c == 0x178) return 0xFF;
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
  return c;
}

// The inverse of Minuscula: it clears the low bit or steps an even c down one, maps 0xFF to 0x178,
// and leaves 0x131 as it is.
char32_t Mayuscula(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if ((c >= 0xE0 && c <= 0xFE) && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x137 && c != 0x131) return c & ~char32_t{1};
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
  if (c >= 0x14A && c <= 0x177) return c & ~char32_t{1};
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
  return c;
}

// Each valid character handed to anade(c, r), which appends its form; invalid bytes stay.
template <typename F>
std::string Transforma(std::string_view s, F anade) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    bool ok = true;
    const std::size_t antes = i;
    const char32_t c = SiguienteCaracter(s, i, ok);
    if (ok) {
      anade(c, r);
    } else {
      // An invalid byte is copied unchanged (i - antes is one), so the output keeps every byte the
      // transform cannot read.
      r.append(s.substr(antes, i - antes));
    }
  }
  return r;
}

// An 8-bit text to UTF-8, each byte to the code point `punto` gives it.
template <typename F>
std::string DecodificaOchoBits(std::string_view bytes, F punto) {
  std::string r;
  r.reserve(bytes.size());
  // Each byte becomes exactly one code point, so these decodings accept any input and never fail.
  for (char ch : bytes) AnadeUtf8(r, punto(static_cast<unsigned char>(ch)));
  return r;
}

// Bytes 0 to 32 are trimmed, which takes in space, tab and line ends; the unsigned cast keeps
// bytes of 0x80 and up, which a signed char makes negative, from passing the test.
bool EsRecortable(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

bool EsUtf8Valido(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    bool ok = true;
    SiguienteCaracter(s, i, ok);
    if (!ok) return false;
  }
  return true;
}

std::string Cp1252AUtf8(std::string_view bytes) {
  // Only 0x80–0x9F go through the table; every other byte is its own code point.
  return DecodificaOchoBits(bytes, [](unsigned char b) { return (b >= 0x80 && b < 0xA0) ? kAltos[b - 0x80] : char32_t{b}; });
}

std::optional<std::string> Utf8ACp1252(std::string_view utf8) {
  std::string r;
  r.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    bool ok = true;
    const char32_t c = SiguienteCaracter(utf8, i, ok);
    if (!ok) return std::nullopt;
    // ASCII and 0xA0–0xFF are their own byte. Anything else must be found in the 32-entry table,
    // whose index k gives the byte 0x80 + k. A code point from 0x80 to 0x9F therefore comes back
    // only where the table holds it at its own number.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      r.push_back(static_cast<char>(c));
      continue;
    }
    bool hallado = false;
    for (std::size_t k = 0; k < kAltos.size(); ++k) {
      if (kAltos[k] == c) {
        r.push_back(static_cast<char>(0x80 + k));
        hallado = true;
        break;
      }
    }
    if (!hallado) return std::nullopt;
  }
  return r;
}

std::string Cp1250AUtf8(std::string_view bytes) {
  return DecodificaOchoBits(bytes, [](unsigned char b) { return b >= 0x80 ? kAltos1250[b - 0x80] : char32_t{b}; });
}

CodigoPagina CodigoPaginaDeIdioma(std::string_view codigoIdioma) {
  // Only the exact code "HU" picks Windows-1250; any other spelling, "hu" included, gives
  // Windows-1252.
  return codigoIdioma == "HU" ? CodigoPagina::Windows1250 : CodigoPagina::Windows1252;
}

std::string TextoDeCancion(std::string_view bytes, CodigoPagina pagina) {
  // Valid UTF-8 wins over the code page, so pure ASCII, which is valid UTF-8, passes through
  // unchanged.
  if (EsUtf8Valido(bytes)) return std::string(bytes);
  return pagina == CodigoPagina::Windows1250 ? Cp1250AUtf8(bytes) : Cp1252AUtf8(bytes);
}

std::string MayusculasTexto(std::string_view utf8) {
  return Transforma(utf8, [](char32_t c, std::string& r) { AnadeUtf8(r, Mayuscula(c)); });
}
std::string MinusculasTexto(std::string_view utf8) {
  return Transforma(utf8, [](char32_t c, std::string& r) { AnadeUtf8(r, Minuscula(c)); });
}

namespace {

// The folded characters of a text, one at a time; an invalid byte stands for itself.
class LectorPlegado {
 public:
  explicit LectorPlegado(std::string_view texto) : texto_(texto) {}
  // The reader is finished only when the buffer is spent and the whole text is read, so the
  // expansion of a last character is still handed out after i_ reaches the end.
  bool Fin() const { return pendiente_ == cuantos_ && i_ >= texto_.size(); }
  char32_t Siguiente() {
    // plegado_ holds the folded form of the current character, cuantos_ how many slots it fills
    // and pendiente_ the next slot to hand out. A new character is read only once the buffer is
    // used up, so a character that folds to several code points is compared one code point at a
    // time against the other text.
    if (pendiente_ == cuantos_) {
      bool ok = true;
      const char32_t c = SiguienteCaracter(texto_, i_, ok);
      // An invalid byte fills one slot with its own value, so it still takes part in the
      // comparison.
      cuantos_ = ok ? PliegaCaracter(c, plegado_) : 1;
      if (!ok) plegado_[0] = c;
      pendiente_ = 0;
    }
    return plegado_[pendiente_++];
  }

 private:
  std::string_view texto_;
  std::size_t i_ = 0;
  std::array<char32_t, 3> plegado_{};
  std::size_t cuantos_ = 0;
  std::size_t pendiente_ = 0;
};

}  // namespace

std::string PliegaCaso(std::string_view utf8) {
  return Transforma(utf8, [](char32_t c, std::string& r) {
    std::array<char32_t, 3> plegado{};
    // PliegaCaracter fills plegado and returns how many code points it used; each one is written
    // out as UTF-8.
    const std::size_t n = PliegaCaracter(c, plegado);
    for (std::size_t k = 0; k < n; ++k) AnadeUtf8(r, plegado[k]);
  });
}

// Example: "Abc" against "aBd" stays in the ASCII loop, where a and b match once lowered and c < d
// gives -1.
int ComparaTextoSinCaso(std::string_view a, std::string_view b) {
  // Plain ASCII, the common case, needs no folding table.
  std::size_t comun = 0;
  while (comun < a.size() && comun < b.size()) {
    const auto ca = static_cast<unsigned char>(a[comun]);
    const auto cb = static_cast<unsigned char>(b[comun]);
    // The fast loop stops at the first byte of 0x80 or more in either text; everything before it
    // matched, so the folding readers start from there.
    if (ca >= 0x80 || cb >= 0x80) break;
    const int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
    const int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
    if (la != lb) return la < lb ? -1 : 1;
    ++comun;
  }
  LectorPlegado pa(a.substr(comun));
  LectorPlegado pb(b.substr(comun));
  while (!pa.Fin() && !pb.Fin()) {
    const char32_t ca = pa.Siguiente();
    const char32_t cb = pb.Siguiente();
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // When one text runs out first it is the smaller: "ab" against "abc" gives -1.
  if (!pa.Fin()) return 1;
  if (!pb.Fin()) return -1;
  return 0;
}

std::string_view RecortaIzquierda(std::string_view t) {
  while (!t.empty() && EsRecortable(t.front())) t.remove_prefix(1);
  return t;
}

std::string_view RecortaDerecha(std::string_view t) {
  while (!t.empty() && EsRecortable(t.back())) t.remove_suffix(1);
  return t;
}

// Trims the left end first, then the right; an all-blank text ends up empty.
std::string_view Recorta(std::string_view t) { return RecortaDerecha(RecortaIzquierda(t)); }

std::size_t CuentaCaracteres(std::string_view utf8) {
  std::size_t n = 0;
  // Each step counts one, whether it read a whole character or a single invalid byte, since
  // SiguienteCaracter always moves i forward.
  for (std::size_t i = 0; i < utf8.size(); ++n) {
    bool ok = true;
    SiguienteCaracter(utf8, i, ok);
  }
  return n;
}

std::string RellenaHuecos(std::string_view plantilla, const std::vector<std::string>& valores,
                          Sobrantes sobrantes) {
  std::string texto;
  std::size_t siguiente = 0;
  for (std::size_t i = 0; i < plantilla.size(); ++i) {
    // substr never reads past the end, so a "%" as the last character is copied as itself.
    if (plantilla.substr(i, 2) == "%s") {
      if (siguiente < valores.size()) texto += valores[siguiente++];
      // Skips the "s". The hole is consumed even when no value is left, so it vanishes from the
      // text.
      ++i;
    } else {
      texto += plantilla[i];
    }
  }
  if (sobrantes == Sobrantes::SeAnaden)
    for (; siguiente < valores.size(); ++siguiente) texto += " " + valores[siguiente];
  return texto;
}

}  // namespace plataforma
