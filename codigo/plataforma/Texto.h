#pragma once
// Text in Vocalindorex is UTF-8 in memory. Song files and data files written by older builds
// hold 8-bit Windows-1252 text; these helpers convert at those edges, and give the one rule
// for case-insensitive comparison and sorting (first match in list order, so it must be
// the same everywhere).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plataforma {

bool EsUtf8Valido(std::string_view bytes);

// Windows-1252 to UTF-8. The five bytes the code page leaves undefined map to the C1 control
// of the same number, so the conversion is a bijection and round-trips exactly.
std::string Cp1252AUtf8(std::string_view bytes);

// UTF-8 to Windows-1252; none when a character has no byte in the code page.
std::optional<std::string> Utf8ACp1252(std::string_view utf8);

// The 8-bit code page of song files written before UTF-8: Central European files (Hungarian)
// use Windows-1250, the others Windows-1252.
enum class CodigoPagina { Windows1252, Windows1250 };

// The code page of the song files of an interface language ("HU" gives Windows-1250).
CodigoPagina CodigoPaginaDeIdioma(std::string_view codigoIdioma);

// Windows-1250 to UTF-8; undefined bytes map to the C1 control of the same number.
std::string Cp1250AUtf8(std::string_view bytes);

// Text read from a song file: valid UTF-8 stays as it is, anything else is read in `pagina`.
std::string TextoDeCancion(std::string_view bytes, CodigoPagina pagina = CodigoPagina::Windows1252);

// Upper and lower case of Latin letters (ASCII, Latin-1 and Latin Extended-A), which covers
// the eight languages of the interface; other characters stay. For display only: comparisons
// use the folding below.
std::string MayusculasTexto(std::string_view utf8);
std::string MinusculasTexto(std::string_view utf8);

// Full Unicode case folding of a text (invalid bytes stay as they are): the form in which
// names are compared and searched without regard to case.
std::string PliegaCaso(std::string_view utf8);

// Compares the folded forms, character by character: < 0, 0 or > 0. Every check of "the same
// name without regard to case" goes through here.
int ComparaTextoSinCaso(std::string_view a, std::string_view b);
inline bool IgualSinCaso(std::string_view a, std::string_view b) { return ComparaTextoSinCaso(a, b) == 0; }

// Removes characters with codes 0 to 32 at the stated ends.
std::string_view Recorta(std::string_view t);
std::string_view RecortaIzquierda(std::string_view t);
std::string_view RecortaDerecha(std::string_view t);

// Number of characters (code points) of a UTF-8 text; invalid bytes count one each.
std::size_t CuentaCaracteres(std::string_view utf8);

// What becomes of the values beyond a wording's "%s": dropped, or added after it, each after a
// space, so that a reason is never lost to a wording that has no place for it.
enum class Sobrantes { SeDescartan, SeAnaden };

// The one filler of the program's texts: the wording with each "%s" replaced by the next
// value, in order, as plain text (never read as a format; a value's own "%s" stays). A "%s"
// without a value is left out. "%" has no escape: "%%s" is a "%" before a hole.
std::string RellenaHuecos(std::string_view plantilla, const std::vector<std::string>& valores,
                          Sobrantes sobrantes = Sobrantes::SeDescartan);

}  // namespace plataforma
