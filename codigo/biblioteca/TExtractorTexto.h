#pragma once
// The lyrics page: the whole lyrics of one installed song as an HTML page ("letra.html" in the
// data folder) for reading or printing outside the program. Opening it is the caller's job.

#include <filesystem>
#include <optional>
#include <string>

class TArchivoInst;

class TExtractorTexto {
 public:
  // Appends the song's lyrics, escaped, with "<br>" for every line break (two for a page
  // break). False, and the text unchanged, without an entry, a readable file or lyrics.
  bool ExtraeLetra(TArchivoInst* archivo, std::string& texto) const;
  // Writes the page; its path, or none when the song has no lyrics (the previous page stays).
  std::optional<std::filesystem::path> GeneraPaginaLetra(TArchivoInst* archivo) const;
};
