#pragma once
// Colours are stored as 0x00BBGGRR integers (red in the low byte); Qt draws with QColor.

#include <QColor>

#include <cstdint>

namespace plataforma {

inline QColor ColorDeBgr(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

inline std::uint32_t BgrDeColor(const QColor& color) {
  const QColor c = color.toRgb();
  return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
         (static_cast<std::uint32_t>(c.blue()) << 16);
}

}  // namespace plataforma
