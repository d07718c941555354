#include "Html.h"

std::string EscapaHtml(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (char c : texto) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&#39;"; break;
      default: r += c;
    }
  }
  return r;
}

std::string FragmentoUrl(std::string_view texto) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : texto) {
    const bool libre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (libre) {
      r += static_cast<char>(c);
    } else {
      r += '%';
      // High nibble first, then the low one: a space (0x20) becomes "%20", and a UTF-8 lead byte
      // 0xC3 becomes "%C3".
      r += kHex[c >> 4];
      r += kHex[c & 15];
    }
  }
  return r;
}

std::string UrlDeArchivo(const std::filesystem::path& ruta) {
  return "file://" + FragmentoUrl(ruta.lexically_normal().string());
}
