#pragma once
// Small text helpers of the song library and the song catalogue: the byte complement in
// which the catalogue stores names, the hexadecimal text in which a song keeps its list of
// voice tracks, and the value of one key in a tag text such as "<t>5</t><tc>Voz</tc>".
// None keeps state and none reports an error.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "FlujoMemoria.h"

// Every byte b becomes 0xFF - b, in place; applied twice it gives the text back.
std::string& InvierteBytes(std::string& texto);

// Two upper-case digits per byte.
std::string BytesAHex(std::span<const std::uint8_t> bytes);
// '0'..'9' and 'A'..'F' give 0..15; any other character its own code (0..255).
int ValorDigitoHex(char c);
// Decodes the digit pairs of the first `caracteres` characters into salida; an odd last
// digit is ignored and nothing is written past salida.
void HexABytes(std::string_view hex, std::span<std::uint8_t> salida, std::size_t caracteres);

// The whole content of the stream, whatever its position; empty without a stream.
std::string FlujoAHex(const TFlujoMemoria* flujo);
// A new stream of length / 2 bytes at position 0; none for the empty text.
std::unique_ptr<TFlujoMemoria> HexAFlujo(std::string_view hex);

// The text between the first "<clave>" and the first "</clave>" of the whole text (empty
// when the closing tag is missing or comes first). False, and salida unchanged, when the
// opening tag does not occur.
bool DameValorEtiqueta(std::string_view texto, std::string_view clave, std::string& salida);
