#pragma once
// What the program says about itself: its name, version, legal notice and where its makers
// can be reached. Kept in one place so the about box, the splash window and the pages agree
// (the about box shows the legal notice in the interface language, text "VT4").
// The addresses are the project's own placeholders (reserved example domain), not anybody's
// real site or mailbox.

#include <string_view>

namespace producto {

inline constexpr std::string_view kNombre = "Vocalindorex";
inline constexpr std::string_view kVersion = "4.01";
inline constexpr std::string_view kAvisoLegal = "\u00a9 2026 The Vocalindorex project";
inline constexpr std::string_view kWeb = "https://vocalindorex.example.org/";
inline constexpr std::string_view kCorreo = "vocalindorex@example.org";

}  // namespace producto
