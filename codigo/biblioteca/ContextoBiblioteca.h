#pragma once
// What the library's objects share instead of globals: the data folder, the title mode, the
// song number table, the file system, today's date and the callbacks through which the
// library reaches the user interface without knowing it. The program owns one context, which
// must outlive every library object made with it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ArchivosSistema.h"
#include "TablaNumerosCancion.h"
#include "Texto.h"

// Looks a language text up by its code ("013", "V07", a language code...).
using FuncionTextoIdioma = std::function<std::string(std::string_view codigo)>;

struct TAvisosBiblioteca {
  // The controller's numbered texts (22 and 23 ask before a song is deleted).
  std::function<std::string(int numero)> TextoNumero;
  // A Yes/No question with the stop icon; true when the answer is Yes.
  std::function<bool(const std::string& texto, const std::string& titulo)> PreguntaSiNo;
  // The first information line of the main window, during a folder scan.
  std::function<void(const std::string& linea)> Informacion;
  // Lets at most one pending paint through, during a folder scan.
  std::function<void()> ProcesaPintado;
  // The index could not be written, for the system's error number `error` (0: it did not
  // say); the changes stay pending for the next save.
  std::function<void(const std::filesystem::path& indice, int error)> IndiceNoEscrito;
};

class TContextoBiblioteca {
 public:
  // The data folder ends with a separator; it is added when missing.
  TContextoBiblioteca(std::string carpetaDatos, plataforma::ArchivosSistema& archivos);

  const std::string& CarpetaDatos() const { return carpetaDatos_; }
  // The data folder as the file system names it.
  std::filesystem::path RutaCarpetaDatos() const;
  plataforma::ArchivosSistema& Archivos() const { return archivos_; }

  // A stored path (relative to the data folder, or absolute) as the file system names it.
  std::filesystem::path RutaCompleta(std::string_view ruta) const;
  // A file directly in the data folder, by a plain name that is never taken as absolute.
  std::filesystem::path RutaEnDatos(std::string_view nombre) const;

  // The library deletes, renames, creates or changes files only below the classification
  // folders of the data folder's "canciones" tree, so that a damaged or foreign index can
  // reach nothing else. True when `ruta` lies there once its folders are resolved with every
  // link; the item itself is resolved too when `sigueEnlace` (an operation that follows it).
  bool PuedeCambiarCancion(const std::filesystem::path& ruta, bool sigueEnlace = false) const;
  // A folder that resolves to a folder below "canciones" (a classification's own folder).
  bool EsCarpetaDeCanciones(const std::filesystem::path& carpeta) const;

  // Title mode: true shows songs by file name, false by title.
  bool UsaNombresArchivo = false;
  // How 8-bit texts of song files are read; follows the program's language.
  plataforma::CodigoPagina CodigoTextosCanciones = plataforma::CodigoPagina::Windows1252;
  TablaNumerosCancion Numeros;
  // Today as a day count with 30 December 1899 as day 0, local time.
  std::function<std::int32_t()> Hoy;
  FuncionTextoIdioma TextoIdioma;
  TAvisosBiblioteca Avisos;

 private:
  // The part of `ruta` below the resolved "canciones" folder; none when it lies elsewhere.
  std::optional<std::filesystem::path> BajoCanciones(const std::filesystem::path& ruta,
                                                     bool sigueEnlace) const;

  std::string carpetaDatos_;
  plataforma::ArchivosSistema& archivos_;
};

// Local date of a moment as a day count from 30 December 1899.
std::int32_t DiaLocal(std::time_t momento);
