#pragma once
// What the results window says when an archive of songs could not be unpacked: the reason in
// the current language, naming the archive, with the values the extractor found as they are.

#include <string>
#include <string_view>

#include "Extractor.h"

class TGestorIdiomas;

// A reason in the current language, with its values as they are and its cause worded.
std::string TextoMotivoExtraccion(const TGestorIdiomas& idiomas, const plataforma::MotivoExtraccion& motivo);

// `nombre` is the archive's name. An extraction without a kind gives its error as it is.
std::string TextoFalloExtraccion(const TGestorIdiomas& idiomas, const plataforma::ExtraccionArchivo& extraccion,
                                 const std::string& nombre);
