#pragma once
// The program's text is UTF-8 (Texto.h); Qt's is QString. The one way from the one to the other.

#include <string_view>

#include <QString>

namespace plataforma {

inline QString Qs(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace plataforma
