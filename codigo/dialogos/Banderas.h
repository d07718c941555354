#pragma once
// The flags of the eight interface languages, drawn in code (54 by 36 pixels).

#include <QPixmap>
#include <string_view>

inline constexpr int kAnchoBandera = 54;
inline constexpr int kAltoBandera = 36;

// The flag of a language code of the eight (exact, upper case); a null pixmap for others.
QPixmap BanderaIdioma(std::string_view codigo);
