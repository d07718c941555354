// Background pictures from files: JPEG in colour, grey and CMYK, BMP, and every way a file can
// be refused without a crash or a huge allocation.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <QImage>

#include <jpeglib.h>

#include "bmp_comun.h"
#include "qt/Imagenes.h"

namespace {

namespace fs = std::filesystem;

struct CarpetaTemporal {
  CarpetaTemporal() {
    ruta = fs::temp_directory_path() / ("ventana_imagenes_" + std::to_string(::getpid()));
    fs::create_directories(ruta);
  }
  ~CarpetaTemporal() {
    std::error_code e;
    fs::remove_all(ruta, e);
  }
  std::string Archivo(const std::string& nombre) const { return (ruta / nombre).string(); }
  fs::path ruta;
};

enum class Tipo { Rgb, Gris, CmykAdobe };

// Writes a JPEG whose every pixel has one colour; for CMYK the four values are given as Adobe
// files store them (255 - ink).
void EscribeJpeg(const std::string& ruta, int ancho, int alto, Tipo tipo,
                 std::vector<unsigned char> pixel, bool progresivo = false) {
  FILE* archivo = std::fopen(ruta.c_str(), "wb");
  ASSERT_NE(archivo, nullptr);
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr error{};
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, archivo);
  cinfo.image_width = static_cast<JDIMENSION>(ancho);
  cinfo.image_height = static_cast<JDIMENSION>(alto);
  cinfo.input_components = static_cast<int>(pixel.size());
  cinfo.in_color_space = tipo == Tipo::Rgb ? JCS_RGB : tipo == Tipo::Gris ? JCS_GRAYSCALE : JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (progresivo) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> fila;
  for (int x = 0; x < ancho; ++x) fila.insert(fila.end(), pixel.begin(), pixel.end());
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW linea = fila.data();
    jpeg_write_scanlines(&cinfo, &linea, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(archivo);
}

std::vector<char> Lee(const std::string& ruta) {
  std::ifstream archivo(ruta, std::ios::binary);
  return {std::istreambuf_iterator<char>(archivo), {}};
}

void Escribe(const std::string& ruta, const std::vector<char>& bytes) {
  std::ofstream archivo(ruta, std::ios::binary);
  archivo.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void EsperaColor(const QImage& imagen, int r, int g, int b) {
  const QRgb centro = imagen.pixel(imagen.width() / 2, imagen.height() / 2);
  EXPECT_NEAR(qRed(centro), r, 6);
  EXPECT_NEAR(qGreen(centro), g, 6);
  EXPECT_NEAR(qBlue(centro), b, 6);
}

TEST(VentanaImagenes, JpegEnColorGrisYCmyk) {
  CarpetaTemporal carpeta;
  struct Caso {
    const char* nombre;
    Tipo tipo;
    std::vector<unsigned char> pixel;
    int r, g, b;
  };
  const Caso casos[] = {
      {"rojo.jpg", Tipo::Rgb, {220, 30, 40}, 220, 30, 40},
      {"gris.JPEG", Tipo::Gris, {128}, 128, 128, 128},
      // Adobe CMYK: cyan 0, magenta full, yellow full, black 0 is red.
      {"cmyk_rojo.jpg", Tipo::CmykAdobe, {255, 0, 0, 255}, 255, 0, 0},
      // Black ink at half: a grey.
      {"cmyk_gris.jpg", Tipo::CmykAdobe, {255, 255, 255, 128}, 128, 128, 128},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    const std::string ruta = carpeta.Archivo(caso.nombre);
    EscribeJpeg(ruta, 64, 48, caso.tipo, caso.pixel);
    const QImage imagen = plataforma::CargaImagen(ruta);
    EXPECT_EQ(imagen.size(), QSize(64, 48));
    EsperaColor(imagen, caso.r, caso.g, caso.b);
  }
}

TEST(VentanaImagenes, BmpPorQt) {
  CarpetaTemporal carpeta;
  QImage origen(40, 30, QImage::Format_RGB32);
  origen.fill(QColor(10, 200, 90));
  const std::string ruta = carpeta.Archivo("verde.BMP");
  ASSERT_TRUE(origen.save(QString::fromStdString(ruta), "BMP"));
  const QImage imagen = plataforma::CargaImagen(ruta);
  EXPECT_EQ(imagen.size(), QSize(40, 30));
  EsperaColor(imagen, 10, 200, 90);
}

// Qt draws a BMP cut short with black in place of what is missing; here it is damage.
TEST(VentanaImagenes, BmpQueGuardaMenosDeLoQueDiceSuCabecera) {
  using bmp_prueba::Bmp;
  CarpetaTemporal carpeta;
  // 3 x 2 pixels of 24 bits: rows of 9 bytes padded to 12.
  std::string filas;
  for (int fila = 0; fila < 2; ++fila) filas += std::string("\x5A\xC8\x0A\x5A\xC8\x0A\x5A\xC8\x0A\0\0\0", 12);
  const std::vector<std::uint32_t> paleta = {0x000000, 0x0AC85A};
  // Run-length rows of four pixels of colour 1, each ended; then the end of the picture.
  const std::string fila8("\x04\x01\x00\x00", 4);
  QImage deQt(40, 30, QImage::Format_RGB32);
  deQt.fill(QColor(10, 200, 90));
  ASSERT_TRUE(deQt.save(QString::fromStdString(carpeta.Archivo("qt.bmp")), "BMP"));
  const std::vector<char> entera = Lee(carpeta.Archivo("qt.bmp"));
  struct Caso {
    const char* nombre;
    std::string bytes;
    bool entera;
  };
  const Caso casos[] = {
      {"abajo_arriba", Bmp({3, 2, 24, 0, {}}, filas), true},
      {"arriba_abajo", Bmp({3, -2, 24, 0, {}}, filas), true},
      {"rle8", Bmp({4, 2, 8, 1, paleta}, fila8 + fila8 + std::string("\x00\x01", 2)), true},
      {"rle8_sin_fin", Bmp({4, 2, 8, 1, paleta}, fila8 + fila8), true},
      {"falta_un_byte", Bmp({3, 2, 24, 0, {}}, filas.substr(0, filas.size() - 1)), false},
      {"enorme_de_354_bytes", bmp_prueba::BmpEnormeDePocosBytes(), false},
      {"rle8_cortada", Bmp({4, 2, 8, 1, paleta}, fila8), false},
      {"qt_cortada", std::string(entera.begin(), entera.begin() + static_cast<long>(entera.size() / 2)), false},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    const std::string ruta = carpeta.Archivo(std::string(caso.nombre) + ".bmp");
    Escribe(ruta, std::vector<char>(caso.bytes.begin(), caso.bytes.end()));
    QImage imagen;
    std::string motivo;
    try {
      imagen = plataforma::CargaImagen(ruta);
    } catch (const plataforma::EErrorImagen& error) {
      motivo = error.what();
    }
    EXPECT_EQ(motivo, caso.entera ? "" : "Bitmap image is not valid");
    if (caso.entera && motivo.empty()) {
      EXPECT_EQ(imagen.height(), 2);
      EsperaColor(imagen, 10, 200, 90);
    }
  }
}

TEST(VentanaImagenes, JpegGrandeSeLeeReducido) {
  CarpetaTemporal carpeta;
  const std::string ruta = carpeta.Archivo("grande.jpg");
  EscribeJpeg(ruta, 5000, 4000, Tipo::Rgb, {0, 0, 255});
  const QImage imagen = plataforma::CargaImagen(ruta);
  EXPECT_EQ(imagen.size(), QSize(2500, 2000));
  EsperaColor(imagen, 0, 0, 255);
}

TEST(VentanaImagenes, ArchivosQueNoSeDibujan) {
  CarpetaTemporal carpeta;
  const std::string buena = carpeta.Archivo("buena.jpg");
  EscribeJpeg(buena, 32, 32, Tipo::Rgb, {1, 2, 3});
  const std::vector<char> bytes = Lee(buena);

  // Dimensions of 60000 x 60000 in the frame header: refused before anything is decoded.
  std::vector<char> enorme = bytes;
  for (std::size_t i = 0; i + 8 < enorme.size(); ++i) {
    if (static_cast<unsigned char>(enorme[i]) == 0xFF && static_cast<unsigned char>(enorme[i + 1]) == 0xC0) {
      enorme[i + 5] = static_cast<char>(0xEA);
      enorme[i + 6] = static_cast<char>(0x60);
      enorme[i + 7] = static_cast<char>(0xEA);
      enorme[i + 8] = static_cast<char>(0x60);
      break;
    }
  }
  Escribe(carpeta.Archivo("enorme.jpg"), enorme);
  Escribe(carpeta.Archivo("cortada.jpg"), std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)));
  std::vector<char> danada = bytes;
  for (std::size_t i = 2; i < 40 && i < danada.size(); ++i) danada[i] = 0x11;
  Escribe(carpeta.Archivo("danada.jpg"), danada);
  Escribe(carpeta.Archivo("vacia.jpg"), {});
  Escribe(carpeta.Archivo("texto.bmp"), {'h', 'o', 'l', 'a'});
  Escribe(carpeta.Archivo("dibujo.emf"), {'x'});
  Escribe(carpeta.Archivo("dibujo.WMF"), {'x'});
  Escribe(carpeta.Archivo("foto.png"), {'x'});
  fs::create_directories(carpeta.ruta / "carpeta.jpg");

  for (const char* nombre : {"enorme.jpg", "cortada.jpg", "danada.jpg", "vacia.jpg", "texto.bmp",
                             "dibujo.emf", "dibujo.WMF", "foto.png", "falta.jpg", "carpeta.jpg"}) {
    SCOPED_TRACE(nombre);
    try {
      plataforma::CargaImagen(carpeta.Archivo(nombre));
      ADD_FAILURE() << "loaded";
    } catch (const plataforma::EErrorImagen& error) {
      EXPECT_FALSE(std::string(error.what()).empty());
    }
  }
}

// The place of the frame header's height in a JPEG (the width follows it), or 0.
std::size_t PosicionTamano(const std::vector<char>& bytes) {
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
    const auto marca = static_cast<unsigned char>(bytes[i + 1]);
    if (static_cast<unsigned char>(bytes[i]) == 0xFF && (marca == 0xC0 || marca == 0xC2)) return i + 5;
  }
  return 0;
}

// The place of the next marker at or after desde (0xFF followed by neither 0x00 nor a restart
// marker), or the end.
std::size_t SiguienteMarca(const std::vector<char>& bytes, std::size_t desde) {
  for (std::size_t i = desde; i + 1 < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    if (static_cast<unsigned char>(bytes[i]) == 0xFF && b != 0 && (b < 0xD0 || b > 0xD7)) return i;
  }
  return bytes.size();
}

// A whole progressive file cut in the middle of its second scan's data and closed there:
// libjpeg reads on over the missing data with a corrupt-data warning only.
std::vector<char> CortadaYCerrada(const std::vector<char>& bytes) {
  std::size_t barrido = 0;
  for (int n = 0; n < 2; ++n) {
    do {
      barrido = SiguienteMarca(bytes, barrido + 1);
    } while (barrido + 1 < bytes.size() && static_cast<unsigned char>(bytes[barrido + 1]) != 0xDA);
  }
  const std::size_t datos = barrido + 2 + ((static_cast<unsigned char>(bytes[barrido + 2]) << 8) |
                                           static_cast<unsigned char>(bytes[barrido + 3]));
  const std::size_t fin = SiguienteMarca(bytes, datos);
  std::vector<char> cortada(bytes.begin(), bytes.begin() + static_cast<long>(datos + (fin - datos) / 2));
  cortada.push_back(static_cast<char>(0xFF));
  cortada.push_back(static_cast<char>(0xD9));
  return cortada;
}

TEST(VentanaImagenes, JpegProgresivoDentroDeSuPresupuesto) {
  CarpetaTemporal carpeta;
  const std::string buena = carpeta.Archivo("progresiva.jpg");
  EscribeJpeg(buena, 64, 48, Tipo::Rgb, {200, 100, 50}, true);
  const QImage imagen = plataforma::CargaImagen(buena);
  EXPECT_EQ(imagen.size(), QSize(64, 48));
  EsperaColor(imagen, 200, 100, 50);

  // A few hundred bytes whose header claims 65000 x 1200: its coefficients alone would take
  // hundreds of megabytes at any scale, so it is refused before decoding.
  std::vector<char> pequena;
  EscribeJpeg(carpeta.Archivo("semilla.jpg"), 32, 8, Tipo::Rgb, {9, 9, 9}, true);
  pequena = CortadaYCerrada(Lee(carpeta.Archivo("semilla.jpg")));
  const std::size_t tamano = PosicionTamano(pequena);
  ASSERT_NE(tamano, 0u);
  const unsigned char enorme[] = {0x04, 0xB0, 0xFD, 0xE8};  // 1200 high, 65000 wide
  for (std::size_t k = 0; k < 4; ++k) pequena[tamano + k] = static_cast<char>(enorme[k]);
  ASSERT_LT(pequena.size(), 2000u);
  Escribe(carpeta.Archivo("enorme_progresiva.jpg"), pequena);

  // Of sane size but damaged: corrupt data is damage, not a grey picture.
  Escribe(carpeta.Archivo("danada_progresiva.jpg"), CortadaYCerrada(Lee(buena)));

  struct Caso {
    const char* nombre;
    const char* motivo;
  };
  for (const Caso& caso : {Caso{"enorme_progresiva.jpg", "too large"}, Caso{"danada_progresiva.jpg", "JPEG error #"}}) {
    SCOPED_TRACE(caso.nombre);
    try {
      plataforma::CargaImagen(carpeta.Archivo(caso.nombre));
      ADD_FAILURE() << "loaded";
    } catch (const plataforma::EErrorImagen& error) {
      EXPECT_NE(std::string(error.what()).find(caso.motivo), std::string::npos) << error.what();
    }
  }
}

TEST(VentanaImagenes, ExtensionesDeImagen) {
  for (const char* si : {".jpg", ".JPG", ".jpeg", ".Jpeg", ".bmp", ".emf", ".WMF"}) {
    EXPECT_TRUE(plataforma::EsExtensionImagen(si)) << si;
  }
  for (const char* no : {"", ".", "jpg", ".png", ".jpg2", ".gif"}) {
    EXPECT_FALSE(plataforma::EsExtensionImagen(no)) << no;
  }
}

}  // namespace
