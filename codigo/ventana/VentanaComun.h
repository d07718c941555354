#pragma once
// Small conversions the main window's source files share: UTF-8 text to and from Qt, a list's
// item by name, and the stored colour form 0x00BBGGRR to and from QColor (the platform's).

#include <cstdint>
#include <string>
#include <string_view>

#include <QComboBox>
#include <QString>

#include "Texto.h"

#include "qt/ColorQt.h"
#include "qt/TextoQt.h"

namespace ventana {

using plataforma::Qs;

inline std::string De(const QString& texto) { return texto.toUtf8().toStdString(); }

// The first item whose text is this name without regard to case (the program's one folding
// rule, not Qt's), or -1.
inline int IndiceSinCaso(const QComboBox& lista, std::string_view nombre) {
  for (int i = 0; i < lista.count(); ++i) {
    if (plataforma::IgualSinCaso(De(lista.itemText(i)), nombre)) return i;
  }
  return -1;
}

using plataforma::BgrDeColor;
using plataforma::ColorDeBgr;

inline constexpr std::uint32_t kColorPanel = 0xD6C7BD;
inline constexpr std::uint32_t kColorPanelInterior = 0xF5DFD1;
inline constexpr std::uint32_t kColorCampo = 0xF9F2F2;

}  // namespace ventana
