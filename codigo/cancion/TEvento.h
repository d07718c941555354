#pragma once
// One meta event of a track: tempo, track name, "@" tag or syllable. Text events are held as
// UTF-8 from the moment they are read; the other types keep their bytes as the file had them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Texto.h"

class TEvento {
 public:
  // Text types (1 to 15) are decoded (valid UTF-8 stays, anything else is read in `pagina`) and
  // read only up to a NUL byte; other types keep every byte. `longitud` is the data length as
  // read, kept whatever later happens to the text.
  TEvento(int tipo, std::int64_t tiempo, std::string_view datos, int longitud,
          plataforma::CodigoPagina pagina = plataforma::CodigoPagina::Windows1252);

  // Replaces the text; the shown text becomes all of it, the break counts stay.
  void CambiaTexto(std::string_view texto);
  // The same as CambiaTexto with the shown text and a blank after it, done in place.
  void DejaVisibleConBlanco();
  // Counts the line and page breaks before the syllable and moves the shown text past them.
  // A line feed, a carriage return and '/' are line breaks, '\' a page break; a CR and the LF
  // right after it are one, also when the CR ended the syllable before (`trasRetorno`).
  void CuentaSaltos(bool trasRetorno = false);
  // The text of a text event ends with a carriage return. Its text was cut at its first NUL
  // when it was read, so its last byte is its end: no walk for every syllable of a song.
  bool TerminaEnRetorno() const { return !Texto.empty() && Texto.back() == '\r'; }
  // Cuts the break markers (and blanks) that end a syllable after its text and gives the
  // breaks they mark, which belong before the next syllable. Nothing when no text precedes them.
  void SeparaSaltosFinales(int& lineas, int& paginas);
  // The shown text, trimmed, is not empty.
  bool TieneTexto() const;

  // The shown part of `Texto`, read as a text (up to a NUL byte of binary data).
  std::string_view TextoVisible() const;
  // Where the shown text starts inside `Texto`.
  std::size_t InicioVisible() const { return inicioVisible_; }
  // Cuts the stored text at position n (the shown text stays inside it).
  void AcortaTexto(std::size_t n);
  static bool EsTipoTexto(int tipo) { return tipo >= 0x01 && tipo <= 0x0F; }

  int Tipo;                   // a type byte of 0x80 or above is negative
  std::int64_t Tiempo;        // tick from the start of the track
  std::int64_t TiempoMs = 0;  // written by the player for the lyrics track's syllables
  std::string Texto;
  int Longitud;
  int SaltosLinea = 0;
  int SaltosPagina = 0;

 private:
  std::size_t inicioVisible_ = 0;
};
