#include "Imagenes.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <jpeglib.h>
#include <jerror.h>

#include "SistemaArchivos.h"
#include "Texto.h"

namespace plataforma {

namespace {

// A file larger than this is no picture anyone would use as a background.
constexpr std::uintmax_t kBytesMaximos = 256ull * 1024 * 1024;
// What decoding one JPEG may cost: libjpeg's working memory (for a file of several scans, such
// as a progressive one, the coefficients of the whole picture at full size, whatever the
// scale) plus the decoded picture twice (libjpeg's output and the QImage drawn), 8 bytes per
// pixel. The picture is decoded at a smaller scale to stay within it, or refused. libjpeg's own
// allocations are capped at the same figure.
constexpr std::int64_t kMemoriaJpeg = 192LL * 1024 * 1024;
constexpr std::int64_t kBytesPorPixelDecodificado = 8;

std::string Extension(const std::string& ruta) {
  const auto barra = ruta.find_last_of("/\\");
  const auto punto = ruta.rfind('.');
  if (punto == std::string::npos || (barra != std::string::npos && punto < barra)) return {};
  return ruta.substr(punto + 1);
}

std::vector<std::uint8_t> LeeBytes(const std::string& ruta) {
  std::error_code error;
  const auto tamano = std::filesystem::file_size(ruta, error);
  if (!error && tamano > kBytesMaximos) {
    throw EErrorImagen(EErrorImagen::Motivo::ArchivoGrande, ruta);
  }
  std::string motivo;
  auto bytes = LeeArchivoCompleto(ruta, &motivo);
  if (!bytes) throw EErrorImagen(motivo);
  return std::move(*bytes);
}

bool CabeEnMemoria(std::int64_t ancho, std::int64_t alto) {
  return ancho > 0 && alto > 0 && ancho <= kLadoMaximo && alto <= kLadoMaximo &&
         ancho * alto <= kPixelesMaximos;
}

// libjpeg reports a fatal error by calling error_exit, which must not return; it jumps back
// into DecodificaJpeg. Only plain values live in that function's frame, so the jump skips no
// destructor; the output buffer belongs to the caller.
struct ErrorJpeg {
  jpeg_error_mgr gestor;
  std::jmp_buf salto;
  int codigo;
};

void SalidaErrorJpeg(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<ErrorJpeg*>(cinfo->err);
  error->codigo = error->gestor.msg_code;
  std::longjmp(error->salto, 1);
}

// libjpeg goes on over corrupt data (grey in place of what is missing or wrong); every such
// warning counts as damage. Warnings about metadata alone leave a whole picture.
void MensajeJpeg(j_common_ptr cinfo, int nivel) {
  auto* error = reinterpret_cast<ErrorJpeg*>(cinfo->err);
  if (nivel >= 0) return;
  const int codigo = error->gestor.msg_code;
  if (codigo == JWRN_ADOBE_XFORM || codigo == JWRN_JFIF_MAJOR || codigo == JWRN_BOGUS_ICC) return;
  error->codigo = codigo;
  std::longjmp(error->salto, 1);
}

// libjpeg's working memory that does not shrink with the output scale: a file of several scans
// keeps every coefficient block of every component.
std::int64_t MemoriaCoeficientes(j_decompress_ptr cinfo) {
  if (!jpeg_has_multiple_scans(cinfo)) return 0;
  std::int64_t total = 0;
  for (int c = 0; c < cinfo->num_components; ++c) {
    const jpeg_component_info& componente = cinfo->comp_info[c];
    total += static_cast<std::int64_t>(componente.width_in_blocks) * componente.height_in_blocks *
             DCTSIZE2 * static_cast<std::int64_t>(sizeof(JCOEF));
  }
  return total;
}

bool CabeEnPresupuesto(std::int64_t coeficientes, std::int64_t ancho, std::int64_t alto) {
  return CabeEnMemoria(ancho, alto) &&
         coeficientes + ancho * alto * kBytesPorPixelDecodificado <= kMemoriaJpeg;
}

enum class Espacio { Rgbx, Cmyk, CmykInvertido };

struct JpegLeido {
  int ancho = 0;
  int alto = 0;
  Espacio espacio = Espacio::Rgbx;
  std::vector<std::uint8_t> pixeles;  // 4 bytes per pixel
};

// 0 when decoded, else the libjpeg message code (-1: too large).
int DecodificaJpeg(const std::vector<std::uint8_t>& bytes, JpegLeido& salida) {
  jpeg_decompress_struct cinfo{};
  ErrorJpeg error{};
  cinfo.err = jpeg_std_error(&error.gestor);
  error.gestor.error_exit = SalidaErrorJpeg;
  error.gestor.emit_message = MensajeJpeg;
  if (setjmp(error.salto) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return error.codigo == 0 ? -2 : error.codigo;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMemoriaJpeg;
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  const std::int64_t coeficientes = MemoriaCoeficientes(&cinfo);
  if (static_cast<std::int64_t>(cinfo.image_width) * cinfo.image_height > kPixelesArchivo ||
      coeficientes >= kMemoriaJpeg) {
    jpeg_destroy_decompress(&cinfo);
    return -1;
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
  cinfo.scale_num = 1;
  cinfo.scale_denom = 1;
  jpeg_calc_output_dimensions(&cinfo);
  while (!CabeEnPresupuesto(coeficientes, cinfo.output_width, cinfo.output_height) &&
         cinfo.scale_denom < 8) {
    cinfo.scale_denom *= 2;
    jpeg_calc_output_dimensions(&cinfo);
  }
  if (!CabeEnPresupuesto(coeficientes, cinfo.output_width, cinfo.output_height)) {
    jpeg_destroy_decompress(&cinfo);
    return -1;
  }
  jpeg_start_decompress(&cinfo);
  salida.ancho = static_cast<int>(cinfo.output_width);
  salida.alto = static_cast<int>(cinfo.output_height);
  salida.espacio = !cmyk ? Espacio::Rgbx
                         : (cinfo.saw_Adobe_marker ? Espacio::CmykInvertido : Espacio::Cmyk);
  const std::size_t fila = static_cast<std::size_t>(salida.ancho) * 4;
  salida.pixeles.assign(fila * static_cast<std::size_t>(salida.alto), 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW linea = salida.pixeles.data() + fila * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &linea, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return 0;
}

QImage CargaJpeg(const std::string& ruta) {
  const auto bytes = LeeBytes(ruta);
  JpegLeido leido;
  const int codigo = DecodificaJpeg(bytes, leido);
  if (codigo == -1) throw EErrorImagen(EErrorImagen::Motivo::JpegGrande, ruta);
  if (codigo != 0) throw EErrorImagen("JPEG error #" + std::to_string(codigo));
  QImage imagen(leido.ancho, leido.alto, QImage::Format_RGB32);
  if (imagen.isNull()) throw EErrorImagen(EErrorImagen::Motivo::SinMemoria, ruta);
  for (int y = 0; y < leido.alto; ++y) {
    const std::uint8_t* p = leido.pixeles.data() + static_cast<std::size_t>(y) * leido.ancho * 4;
    auto* destino = reinterpret_cast<QRgb*>(imagen.scanLine(y));
    for (int x = 0; x < leido.ancho; ++x, p += 4) {
      switch (leido.espacio) {
        case Espacio::Rgbx:
          destino[x] = qRgb(p[0], p[1], p[2]);
          break;
        case Espacio::CmykInvertido:  // Adobe stores 255 - ink: the value is already the light
          destino[x] = qRgb(p[0] * p[3] / 255, p[1] * p[3] / 255, p[2] * p[3] / 255);
          break;
        case Espacio::Cmyk:
          destino[x] = qRgb((255 - p[0]) * (255 - p[3]) / 255, (255 - p[1]) * (255 - p[3]) / 255,
                            (255 - p[2]) * (255 - p[3]) / 255);
          break;
      }
    }
  }
  return imagen;
}

std::uint32_t Le16(const std::vector<std::uint8_t>& b, std::size_t i) {
  return i + 2 <= b.size() ? b[i] | (b[i + 1] << 8) : 0;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t i) {
  return i + 4 <= b.size() ? Le16(b, i) | (Le16(b, i + 2) << 16) : 0;
}

// Whether a run-length stream starting at inicio draws every one of its rows before the file
// ends: an end-of-bitmap code, or as many ends of line as rows.
bool RleCompleto(const std::vector<std::uint8_t>& b, std::size_t inicio, std::int64_t filas, bool cuatroBits) {
  std::size_t i = inicio;
  std::int64_t fila = 0;
  while (fila < filas) {
    if (i + 2 > b.size()) return false;
    const unsigned cuenta = b[i];
    const unsigned codigo = b[i + 1];
    i += 2;
    if (cuenta != 0) continue;  // a run: one value repeated
    if (codigo == 0) {
      ++fila;
    } else if (codigo == 1) {
      return true;
    } else if (codigo == 2) {
      if (i + 2 > b.size()) return false;
      fila += b[i + 1];
      i += 2;
    } else {  // that many literal pixels, padded to a 16-bit boundary
      const std::size_t bytes = cuatroBits ? (codigo + 1) / 2 : codigo;
      i += bytes + (bytes & 1);
    }
  }
  return true;
}

// Qt draws what a BMP holds and leaves the rest of the picture black: a file cut short, or
// whose header claims more than it stores, is damage here.
bool BmpEntero(const std::vector<std::uint8_t>& b) {
  constexpr std::size_t kCabeceraArchivo = 14;
  const std::uint32_t tamanoInfo = Le32(b, kCabeceraArchivo);
  const std::size_t info = kCabeceraArchivo + 4;
  std::int64_t ancho = 0;
  std::int64_t alto = 0;
  std::uint32_t bits = 0;
  std::uint32_t compresion = 0;
  if (tamanoInfo == 12) {  // the old OS/2 header
    ancho = Le16(b, info);
    alto = Le16(b, info + 2);
    bits = Le16(b, info + 6);
  } else if (tamanoInfo >= 40) {
    ancho = static_cast<std::int32_t>(Le32(b, info));
    alto = static_cast<std::int32_t>(Le32(b, info + 4));
    bits = Le16(b, info + 10);
    compresion = Le32(b, info + 12);
  } else {
    return true;  // Qt judges what it does not know
  }
  // Qt reads the pixels from the stated place, or straight after the headers when it points
  // before them.
  const std::uint64_t inicio = std::max<std::uint64_t>(Le32(b, 10), kCabeceraArchivo + tamanoInfo);
  if (inicio > b.size()) return false;
  const std::int64_t filas = alto < 0 ? -alto : alto;
  switch (compresion) {
    case 0:  // uncompressed, or colours through masks
    case 3:
    case 6: {
      const std::int64_t porFila = (std::llabs(ancho) * bits + 31) / 32 * 4;
      return static_cast<std::int64_t>(b.size() - inicio) >= porFila * filas;
    }
    case 1:
    case 2:
      return RleCompleto(b, inicio, filas, compresion == 2);
    default:
      return true;
  }
}

QImage CargaBmp(const std::string& ruta) {
  const auto bytes = LeeBytes(ruta);
  QByteArray datos = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&datos);
  buffer.open(QIODevice::ReadOnly);
  QImageReader lector(&buffer, "bmp");
  lector.setAutoTransform(false);
  // Qt gives a picture stored top down a negative height.
  const QSize leido = lector.size();
  if (leido.width() <= 0 || leido.height() == 0) throw EErrorImagen("Bitmap image is not valid");
  const QSize tamano(leido.width(), std::abs(leido.height()));
  if (!CabeEnMemoria(tamano.width(), tamano.height())) {
    throw EErrorImagen(EErrorImagen::Motivo::BmpGrande, ruta);
  }
  if (!BmpEntero(bytes)) throw EErrorImagen("Bitmap image is not valid");
  QImage imagen = lector.read();
  if (imagen.isNull()) throw EErrorImagen("Bitmap image is not valid");
  return imagen.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

EErrorImagen::EErrorImagen(Motivo motivo, const std::string& ruta)
    : std::runtime_error(EnIngles(kRedacciones, motivo, {ruta})), motivo_(motivo), ruta_(ruta) {}

bool EsExtensionImagen(std::string_view extension) {
  for (const char* conocida : {".jpg", ".jpeg", ".bmp", ".emf", ".wmf"}) {
    if (IgualSinCaso(extension, conocida)) return true;
  }
  return false;
}

QImage CargaImagen(const std::string& ruta) {
  const std::string extension = Extension(ruta);
  if (IgualSinCaso(extension, "jpg") || IgualSinCaso(extension, "jpeg")) return CargaJpeg(ruta);
  if (IgualSinCaso(extension, "bmp")) return CargaBmp(ruta);
  if (IgualSinCaso(extension, "emf") || IgualSinCaso(extension, "wmf")) {
    throw EErrorImagen(EErrorImagen::Motivo::Metafile, ruta);
  }
  throw EErrorImagen("Unknown picture file extension (." + extension + ")");
}

}  // namespace plataforma
