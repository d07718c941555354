#pragma once
// Small conversions the main window's source files share: UTF-8 text to and from Qt, and the
// stored colour form 0x00BBGGRR to and from QColor.

#include <cstdint>
#include <string>
#include <string_view>

#include <QColor>
#include <QString>

namespace ventana {

inline QString Qs(std::string_view texto) {
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

inline std::string De(const QString& texto) { return texto.toUtf8().toStdString(); }

inline QColor ColorQt(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

inline std::uint32_t ColorBgr(const QColor& color) {
  return static_cast<std::uint32_t>(color.red()) |
         (static_cast<std::uint32_t>(color.green()) << 8) |
         (static_cast<std::uint32_t>(color.blue()) << 16);
}

inline constexpr std::uint32_t kColorPanel = 0xD6C7BD;
inline constexpr std::uint32_t kColorPanelInterior = 0xF5DFD1;
inline constexpr std::uint32_t kColorCampo = 0xF9F2F2;

}  // namespace ventana
