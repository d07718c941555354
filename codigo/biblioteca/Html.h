#pragma once
// The pieces of the HTML pages that come from outside the page itself: every text from a song,
// a path or the user is escaped, and links point at the real files.

#include <filesystem>
#include <string>
#include <string_view>

std::string EscapaHtml(std::string_view texto);
// A file:// URL of an absolute path, every byte outside the unreserved set and '/'
// percent-encoded.
std::string UrlDeArchivo(const std::filesystem::path& ruta);
// A text as the fragment of a link (#...), percent-encoded like a path.
std::string FragmentoUrl(std::string_view texto);
