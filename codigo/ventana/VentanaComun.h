#pragma once
// Small conversions the main window's source files share: UTF-8 text to and from Qt, a list's
// item by name, a list of the names of one section of the settings, and the stored colour form
// 0x00BBGGRR to and from QColor (the platform's).

#include <cstdint>
#include <string>
#include <string_view>

#include <QComboBox>
#include <QString>

#include "GestorConfig.h"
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

// Fills the list with the names of one section's records (TGestorConfig::DameNombresOrdenados)
// and selects the first (none when there is none).
inline void RellenaComboNombres(QComboBox& combo, const TGestorConfig& config, std::string_view seccion) {
  combo.clear();
  for (const auto& nombre : config.DameNombresOrdenados(seccion))
    combo.addItem(QString::fromStdString(nombre));
  combo.setCurrentIndex(combo.count() > 0 ? 0 : -1);
}

using plataforma::BgrDeColor;
using plataforma::ColorDeBgr;

inline constexpr std::uint32_t kColorPanel = 0xD6C7BD;
inline constexpr std::uint32_t kColorPanelInterior = 0xF5DFD1;
inline constexpr std::uint32_t kColorCampo = 0xF9F2F2;

}  // namespace ventana
