#pragma once
// The pages shipped in the application folder's "web/" folder: one per language, named
// <name>_<code>.html with the code in lower case ("manual_en.html"), so the lookup finds them
// on a case-sensitive file system whatever case the language code comes in.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The page `nombre` ("manual", "sintetizador") in that language, else the English one; none
// when neither exists.
std::optional<std::filesystem::path> BuscaPaginaWeb(const std::filesystem::path& carpetaAplicacion,
                                                    std::string_view nombre, std::string_view idioma);

// The words a link to the page shows: its <title> without the program's name in front
// ("Vocalindorex: "), with a capital first letter; the file's name when it has no title.
std::string TextoEnlacePagina(const std::filesystem::path& pagina);
