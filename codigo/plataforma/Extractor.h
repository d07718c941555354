#pragma once
// Unpacking an archive of songs: what the installation asks for, so that its tests can give a
// fake. The real extractor is ExtractorZip (Info-ZIP unzip).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CarpetaTrabajo.h"
#include "CausaEscritura.h"
#include "Redaccion.h"

namespace plataforma {

// Why an archive could not be unpacked: a kind the window words in the user's language, and
// the values it names (a size in MB, an entry, unzip's code, the system's own words), which
// stay as they are, and the system's cause, which is worded as every refused write's is.
struct MotivoExtraccion {
  enum class Tipo : std::uint8_t {
    Sistema,  // the system's cause, or a helper's own words shown as they are
    NoExiste,
    SinPermiso,       // the user may not read it, or enter a folder on its way
    DemasiadoGrande,  // the limit in MB
    SinUnzip,         // the program looked for
    Cifrado,
    Solapado,
    Danado,
    NoEsZip,
    Vacio,
    DiscoLleno,
    MetodoNoSoportado,
    Interrumpido,
    CodigoUnzip,       // unzip's exit code
    EntradaRechazada,  // the entry, as unzip named it
    MiembroGrande,     // the entry, which unpacks to more than the archive lists
    SinCarpeta,        // the system's cause
    CarpetaNoExiste,   // the folder
    Detenido,          // the program, stopped on request
    TerminoAnormal,    // the program, the class library's words
    ListadoIlegible,   // the archive's list of files cannot be read, so its sizes are unknown
    // Why one member of an archive was not taken, the others being:
    MiembroDanado,    // its data does not unpack to what the archive stored
    MiembroMetodo,    // packed in a way unzip cannot unpack
    NombreLargo,      // the bytes of its name, the most the disk takes
    MiembroNoCreado,  // its file could not be made: the system's cause, as unzip told it
    MiembroEnlace,    // a symbolic link, not a file
    MiembroRepetido,  // an earlier member has the same name, and is the one taken
    MiembroCifrado,   // it needs a password
    MiembroEnCarpeta,  // it lies in a folder of the archive, and only the top is unpacked
    SinCanciones,      // the archive holds no member asked for: named by the archive's own name
    // A new kind goes here, with its row in kRedaccionesExtraccion.
    NumeroDeTipos
  };
  Tipo tipo = Tipo::Sistema;
  std::vector<std::string> valores;
  // Worded after the values, in the last "%s" (a Sistema reason is its cause alone); none when
  // the values say it all.
  std::optional<CausaEscritura> causa = std::nullopt;

  // A reason of kind `tipo` whose cause is the system's error number `error`.
  static MotivoExtraccion PorError(Tipo tipo, int error) { return {tipo, {}, CausaDeEscritura(error)}; }

  // More than `limite` bytes in all, named in MB.
  static MotivoExtraccion DemasiadoGrandePara(std::uintmax_t limite) {
    return {Tipo::DemasiadoGrande, {std::to_string(limite / (1024 * 1024))}};
  }
};

// Every kind of reason, in the order of its enum: its text code and its English wording.
inline constexpr Redaccion<MotivoExtraccion::Tipo> kRedaccionesExtraccion[] = {
    {MotivoExtraccion::Tipo::Sistema, nullptr, "%s"},
    {MotivoExtraccion::Tipo::NoExiste, "VE1", "the file does not exist"},
    {MotivoExtraccion::Tipo::SinPermiso, "WB3", "the file cannot be read: you have no permission to read it or to open its folder"},
    {MotivoExtraccion::Tipo::DemasiadoGrande, "VE2", "it holds more than %s MB of files, far more than any collection of songs"},
    {MotivoExtraccion::Tipo::SinUnzip, "VE3", "the program %s is not installed (install the package unzip)"},
    {MotivoExtraccion::Tipo::Cifrado, "VE4", "the archive is encrypted (archives with a password are not supported)"},
    {MotivoExtraccion::Tipo::Solapado, "VE5", "the archive's entries overlap (a ZIP bomb)"},
    {MotivoExtraccion::Tipo::Danado, "VE6", "the archive is damaged"},
    {MotivoExtraccion::Tipo::NoEsZip, "VE7", "the file is not a ZIP archive, or it is damaged"},
    {MotivoExtraccion::Tipo::Vacio, "VE8", "the archive holds no files"},
    {MotivoExtraccion::Tipo::DiscoLleno, "VE9", "the disk is full"},
    {MotivoExtraccion::Tipo::MetodoNoSoportado, "VEA", "the archive uses a compression method that unzip does not support"},
    {MotivoExtraccion::Tipo::Interrumpido, "VEB", "unzip was interrupted"},
    {MotivoExtraccion::Tipo::CodigoUnzip, "VEC", "unzip failed with code %s"},
    {MotivoExtraccion::Tipo::EntradaRechazada, "VED", "unzip refused an entry (%s): an entry goes through a link or a file of the archive"},
    {MotivoExtraccion::Tipo::MiembroGrande, "VEE", "%s unpacks to more than the archive's listing says"},
    {MotivoExtraccion::Tipo::SinCarpeta, "VEF", "cannot make a work folder: %s"},
    {MotivoExtraccion::Tipo::CarpetaNoExiste, "VEG", "the folder %s does not exist"},
    {MotivoExtraccion::Tipo::Detenido, "VEH", "%s was stopped"},
    {MotivoExtraccion::Tipo::TerminoAnormal, "VEI", "%s ended abnormally: %s"},
    {MotivoExtraccion::Tipo::ListadoIlegible, "VX1", "the archive's list of files cannot be read, so the sizes of its files are not known"},
    {MotivoExtraccion::Tipo::MiembroDanado, "WA2", "the file is damaged inside the archive"},
    {MotivoExtraccion::Tipo::MiembroMetodo, "WA3", "the file is packed with a compression method that unzip does not support"},
    {MotivoExtraccion::Tipo::NombreLargo, "WA4", "the file's name is too long for the disk: %s bytes, where at most %s fit"},
    {MotivoExtraccion::Tipo::MiembroNoCreado, "WA5", "the file could not be made: %s"},
    {MotivoExtraccion::Tipo::MiembroEnlace, "WA6", "the archive holds it as a link, not as a song file"},
    {MotivoExtraccion::Tipo::MiembroRepetido, "WA7", "the archive holds an earlier file of the same name, which is the one taken"},
    {MotivoExtraccion::Tipo::MiembroCifrado, "WZ1", "the file is encrypted in the archive (files with a password are not supported)"},
    {MotivoExtraccion::Tipo::MiembroEnCarpeta, "WZ2", "it is in a folder inside the archive: only the songs at the archive's top are installed"},
    {MotivoExtraccion::Tipo::SinCanciones, "WZ3", "the archive holds no song file"},
};
static_assert(Completa(kRedaccionesExtraccion));

inline std::string EnIngles(const MotivoExtraccion& motivo) {
  std::vector<std::string> valores = motivo.valores;
  if (motivo.causa) valores.push_back(EnIngles(*motivo.causa));
  return EnIngles(kRedaccionesExtraccion, motivo.tipo, valores);
}

// A member that would have been taken, and why it was not.
struct MiembroRechazado {
  std::string nombre;  // as unzip wrote it, or as stored when it wrote nothing
  MotivoExtraccion motivo;
};

// One unpacked archive. The work folder lives as long as this does and is then removed whole.
struct ExtraccionArchivo {
  std::unique_ptr<CarpetaTrabajo> carpeta;  // none when it could not be made
  std::filesystem::path contenido;  // the folder inside it that the archive was unpacked into
  // The regular files at the top of what was unpacked, by name; none after an error.
  std::vector<std::filesystem::path> archivos;
  // Members that would have been unpacked but stay packed because the archive lists them
  // larger than the limit, as stored.
  std::vector<std::string> grandes;
  // Members left out for a reason of their own (damaged, encrypted, a name the disk cannot hold,
  // a link, a second of one name, in a folder...) while the others were unpacked. An archive
  // with no member asked for at all has one, under the archive's own name, so it is never
  // passed over in silence.
  std::vector<MiembroRechazado> rechazados;
  // Why the archive could not be unpacked, in English naming the archive; empty when it was.
  std::string error;
  // The same reason for the window to word; none when the extractor gave only `error`.
  std::optional<MotivoExtraccion> motivo;

  bool Correcta() const { return error.empty(); }
};

// What an unpacking takes, how much it may write, and when it must stop. Only members at the
// top of the archive are ever unpacked, and only those the archive's listing can be read for.
struct LimitesExtraccion {
  // Members listed larger are left packed; no file grows past what its member lists.
  std::uintmax_t tamanoMiembro = 0;
  // An archive listing more than this for the members taken is not unpacked, and an unpacking
  // that writes more is stopped.
  std::uintmax_t tamanoTotal = 0;
  std::function<bool()> detener;  // asked while it works; true ends it at once
  // Only members whose names end so, in any letter case ({".kar"}); none: every member.
  std::vector<std::string> extensiones;
};

class Extractor {
 public:
  virtual ~Extractor() = default;
  // Unpacks the archive, exactly the file named whatever its name, into a fresh private work
  // folder inside the parent folder. Waits for the end while the windows keep painting. Never
  // asks anything (an encrypted member is refused). Limits of 0 are no limits.
  virtual ExtraccionArchivo Extrae(const std::filesystem::path& archivo,
                                   const std::filesystem::path& carpetaPadre,
                                   const LimitesExtraccion& limites = {}) = 0;
};

}  // namespace plataforma
