#pragma once
// What the results window says when an archive of songs could not be unpacked: the reason in
// the current language, naming the archive, with the values the extractor found as they are.

#include <string>
#include <string_view>

#include "Extractor.h"

class TGestorIdiomas;

// The entry's name in what unzip said of an entry it refused ("d exists but is not directory"
// gives "d"); a text of another form is taken as the name itself.
std::string EntradaDeUnzip(std::string_view queja);

// A reason in the current language, with its values as they are; the entry unzip refused is
// named without unzip's words.
std::string TextoMotivoExtraccion(const TGestorIdiomas& idiomas, plataforma::MotivoExtraccion motivo);

// `nombre` is the archive's name. An extraction without a kind gives its error as it is.
std::string TextoFalloExtraccion(const TGestorIdiomas& idiomas, const plataforma::ExtraccionArchivo& extraccion,
                                 const std::string& nombre);
