#pragma once
// Background pictures from files, chosen by extension: JPEG through libjpeg (colour, grey and
// CMYK files), BMP through Qt. EMF and WMF are accepted names but cannot be drawn here. A
// damaged file or one too large to hold is refused with a message; nothing is half loaded.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QImage>

#include "Redaccion.h"

namespace plataforma {

// The picture-load error. The class library's own messages (an unknown extension, a bitmap or
// JPEG error) are shown as they are; the other reasons are a kind the window words in the
// user's language, naming the file, and what() gives them in English.
class EErrorImagen : public std::runtime_error {
 public:
  // A new kind goes before NumeroDeTipos, with its row in kRedacciones.
  enum class Motivo : std::uint8_t { Biblioteca, ArchivoGrande, JpegGrande, SinMemoria, BmpGrande, Metafile, NumeroDeTipos };

  explicit EErrorImagen(const std::string& mensaje) : std::runtime_error(mensaje) {}
  EErrorImagen(Motivo motivo, const std::string& ruta);

  Motivo DameMotivo() const { return motivo_; }
  const std::string& DameRuta() const { return ruta_; }

  // Every kind, in the order of the enum: its text code and its English wording, "%s" standing
  // for the file's path. The class library's own message has no code.
  static constexpr Redaccion<Motivo> kRedacciones[] = {
      {Motivo::Biblioteca, nullptr, "%s"},
      {Motivo::ArchivoGrande, "VF1", "Cannot open file \"%s\": the file is too large"},
      {Motivo::JpegGrande, "VF2", "JPEG image is too large: \"%s\""},
      {Motivo::SinMemoria, "VF3", "Not enough memory for the picture \"%s\""},
      {Motivo::BmpGrande, "VF4", "Bitmap image is too large: \"%s\""},
      {Motivo::Metafile, "VF5", "Metafile pictures cannot be drawn on this system: \"%s\""},
  };

 private:
  Motivo motivo_ = Motivo::Biblioteca;
  std::string ruta_;
};
static_assert(Completa(EErrorImagen::kRedacciones));

// Size limits of a decoded picture. A JPEG larger than that, or whose decoding would exceed
// its memory budget (Imagenes.cpp), is decoded at 1/2, 1/4 or 1/8 of its size when that makes
// it fit; a file whose stored size is beyond kPixelesArchivo, or whose decoder alone would
// exceed the budget, is refused before anything is decoded. Corrupt data is damage.
inline constexpr std::int64_t kPixelesMaximos = 16LL * 1024 * 1024;
inline constexpr std::int64_t kPixelesArchivo = 80LL * 1024 * 1024;
inline constexpr int kLadoMaximo = 16384;

// Whether a file of this extension (the text from the last '.', the dot included) is a
// picture: ".jpg", ".jpeg", ".bmp", ".emf", ".wmf" in any letter case.
bool EsExtensionImagen(std::string_view extension);

// The picture in a format ready to draw (RGB32). Throws EErrorImagen.
QImage CargaImagen(const std::string& ruta);

}  // namespace plataforma
