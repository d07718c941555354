#pragma once
// File steps that never leave a half file where the library would take it for a song: a copy
// goes to a hidden temporary name beside its target and is renamed without replacing anything.

#include <filesystem>
#include <string_view>

#include "ArchivosSistema.h"

// The prefixes of the hidden names, after the program's mark: a copy on its way to its name
// (".vx-copiaNNN.tmp"), and a song whose rename takes two steps (".vx-karNNN.tmp").
inline constexpr std::string_view kPrefijoCopia = "copia";
inline constexpr std::string_view kPrefijoRenombre = "kar";

// A name beside `destino`, in its folder, that does not exist yet; it begins with '.', so a
// folder scan passes over it, and carries the program's mark (plataforma::kMarcaTemporal).
std::filesystem::path RutaTemporalJunto(plataforma::ArchivosSistema& archivos,
                                        const std::filesystem::path& destino,
                                        std::string_view prefijo);
// Whether a file name has the form RutaTemporalJunto gives with this prefix ('.', the mark,
// prefix, digits, ".tmp").
bool EsNombreTemporalJunto(std::string_view nombre, std::string_view prefijo);
// Of such a name, the part between the mark and ".tmp" (prefix and digits).
std::string_view NucleoTemporalJunto(std::string_view nombre);

// Copies `origen` to `destino`, which must not exist: the whole copy or nothing. Why it
// failed goes to *fallo when given.
bool CopiaSinReemplazar(plataforma::ArchivosSistema& archivos, const std::filesystem::path& origen,
                        const std::filesystem::path& destino, plataforma::FalloArchivo* fallo = nullptr);

// Copies `origen` over `destino`, replacing it only once the copy is complete.
bool CopiaReemplazando(plataforma::ArchivosSistema& archivos, const std::filesystem::path& origen,
                       const std::filesystem::path& destino);
