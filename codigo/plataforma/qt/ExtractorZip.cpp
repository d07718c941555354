#include "ExtractorZip.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#include <sys/statvfs.h>
#include <unistd.h>

#include "ListadoZip.h"
#include "ProcesoExterno.h"
#include "QuejasUnzip.h"
#include "SistemaArchivos.h"
#include "VigiaExtraccion.h"

namespace plataforma {

namespace fs = std::filesystem;

namespace {

// The work folder's two parts: the archive under a plain name, and what is unpacked.
constexpr const char* kCarpetaArchivo = "archivo";
constexpr const char* kNombreArchivo = "archivo.zip";
constexpr const char* kNombreSegunda = "segunda.zip";  // members copied for the second run
constexpr const char* kCarpetaContenido = "contenido";

// The reason, kept for the window and written in English naming the archive.
void Falla(ExtraccionArchivo& r, const std::string& nombre, MotivoExtraccion motivo) {
  r.error = "Cannot unpack " + nombre + ": " + EnIngles(motivo);
  r.motivo = std::move(motivo);
}

// Why the archive cannot be read, told as a song file that cannot be read is; none when it can.
std::optional<MotivoExtraccion> MotivoSinLectura(const fs::path& archivo) {
  using T = MotivoExtraccion::Tipo;
  int error = 0;
  if (LeeArchivoCompleto(archivo, nullptr, 0, &error)) return std::nullopt;
  switch (ClaseDeFalloLectura(error)) {
    case FalloLectura::SinPermiso: return MotivoExtraccion{T::SinPermiso, {}};
    case FalloLectura::NoExiste: break;
    case FalloLectura::Otro:
      // Anything but a regular file is no archive that exists.
      if (error != EISDIR && error != EINVAL) return MotivoExtraccion::PorError(T::Sistema, error);
      break;
  }
  return MotivoExtraccion{T::NoExiste, {}};
}

// A member name as unzip matches it, with nothing read as a wildcard or an option.
std::string PatronLiteral(const std::string& nombre) {
  std::string patron;
  for (const char c : nombre) {
    if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\' || (c == '-' && patron.empty()))
      patron += '\\';
    patron += c;
  }
  return patron;
}

// The name unzip writes a member under: the leading "/", "./" and "../" it takes off to keep
// the member inside the folder.
std::string_view NombreDentro(std::string_view nombre) {
  for (;;) {
    if (nombre.starts_with("/")) nombre.remove_prefix(1);
    else if (nombre.starts_with("./")) nombre.remove_prefix(2);
    else if (nombre.starts_with("../")) nombre.remove_prefix(3);
    else return nombre;
  }
}

char MinusculaAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool TerminaEn(std::string_view nombre, std::string_view extension) {
  return nombre.size() >= extension.size() &&
         std::equal(extension.begin(), extension.end(), nombre.end() - static_cast<std::ptrdiff_t>(extension.size()),
                    [](char a, char b) { return MinusculaAscii(a) == MinusculaAscii(b); });
}

// Every name ending in the extension, in any letter case, whatever unzip makes of the rest of
// the name (it may recode names an archive made on another system holds).
std::string PatronExtension(std::string_view extension) {
  std::string patron = "*";
  for (const char c : extension) {
    const char minuscula = MinusculaAscii(c);
    if (minuscula >= 'a' && minuscula <= 'z')
      patron += std::string{'[', minuscula, static_cast<char>(minuscula - 'a' + 'A'), ']'};
    else
      patron += PatronLiteral(std::string(1, c));
  }
  return patron;
}

// A member unzip is asked for: the name it unpacks to, the member, and the extension it was
// asked for by (none when every member is).
struct Pedido {
  std::string nombre;
  const MiembroZip* miembro = nullptr;
  const std::string* extension = nullptr;
};

// What unzip is asked for: the members at the top of the archive with the extensions given,
// those listed too large left packed, links, encrypted members and members in folders left out.
// unzip cannot be asked for one member of a name several share, so a name a link or an
// encrypted member holds is left out of the first run; its first other member goes to a second
// run, from an archive of its own.
struct Plan {
  std::vector<std::string> argumentos;  // the patterns and exclusions of the first run, before "-d"
  bool primera = false;                 // whether the first run has anything to unpack
  std::map<std::string, std::uintmax_t, std::less<>> tamanos;  // name unpacked to: largest listed
  std::vector<Pedido> pedidos;  // in the archive's order
  std::vector<const MiembroZip*> segunda;
  std::vector<std::string> grandes;
  // Links, encrypted members and members in folders, from the listing.
  std::vector<MiembroRechazado> apartados;
  bool alguno = false;  // whether any member, at the top or not, has an extension asked for
  std::uintmax_t total = 0;
  std::uintmax_t mayor = 0;
};

Plan Planea(const std::vector<MiembroZip>& miembros, const LimitesExtraccion& limites) {
  using T = MotivoExtraccion::Tipo;
  Plan plan;
  std::vector<std::string> enCarpetas;
  // Every member at the top asked for, by the name it unpacks to.
  std::vector<std::pair<std::string_view, const MiembroZip*>> arriba;
  std::set<std::string, std::less<>> deApartados;
  bool rodeos = false;
  for (const auto& m : miembros) {
    if (m.EsCarpeta()) continue;
    const auto extension = std::find_if(limites.extensiones.begin(), limites.extensiones.end(),
                                        [&](const std::string& e) { return TerminaEn(m.nombre, e); });
    if (!limites.extensiones.empty() && extension == limites.extensiones.end()) continue;
    plan.alguno = true;
    const std::string_view dentro = NombreDentro(m.nombre);
    if (dentro.empty() || dentro.find('/') != std::string_view::npos) {
      enCarpetas.push_back(m.nombre);
      plan.apartados.push_back({m.nombre, {T::MiembroEnCarpeta, {}}});
      continue;
    }
    rodeos = rodeos || dentro.size() != m.nombre.size();
    arriba.emplace_back(dentro, &m);
    // A link is no song and takes no name; a password is never asked for.
    if (m.cifrado || m.enlace) {
      plan.apartados.push_back({m.nombre, {m.cifrado ? T::MiembroCifrado : T::MiembroEnlace, {}}});
      deApartados.emplace(dentro);
      continue;
    }
    if (limites.tamanoMiembro > 0 && m.tamano > limites.tamanoMiembro) {
      plan.grandes.push_back(m.nombre);
      continue;
    }
    plan.pedidos.push_back(
        {std::string(dentro), &m, extension != limites.extensiones.end() ? &*extension : nullptr});
    auto& tamano = plan.tamanos[std::string(dentro)];
    tamano = std::max<std::uintmax_t>(tamano, m.tamano);
    plan.total = m.tamano > UINTMAX_MAX - plan.total ? UINTMAX_MAX : plan.total + m.tamano;
    plan.mayor = std::max<std::uintmax_t>(plan.mayor, m.tamano);
  }
  std::vector<std::string> extensiones;
  std::set<std::string, std::less<>> enSegunda;
  for (const auto& p : plan.pedidos) {
    if (deApartados.contains(p.nombre)) {
      if (enSegunda.insert(p.nombre).second) plan.segunda.push_back(p.miembro);
      continue;
    }
    plan.primera = true;
    // A pattern that matches nothing is an error to unzip: only extensions some member has.
    if (p.extension != nullptr && std::find(extensiones.begin(), extensiones.end(), *p.extension) == extensiones.end())
      extensiones.push_back(*p.extension);
  }
  for (const auto& e : extensiones) plan.argumentos.push_back(PatronExtension(e));
  // Members in folders are left out by one pattern, unless a name unzip cuts down to the top
  // ("../song.kar") has a '/' too: then each is named.
  std::vector<std::string> excluidos;
  if (rodeos) {
    for (const auto& n : enCarpetas) excluidos.push_back(PatronLiteral(n));
  } else {
    excluidos.push_back("*/*");
  }
  for (const auto& g : plan.grandes) excluidos.push_back(PatronLiteral(g));
  std::set<std::string, std::less<>> nombrados;
  for (const auto& [dentro, m] : arriba)
    if (deApartados.contains(dentro) && nombrados.insert(m->nombre).second)
      excluidos.push_back(PatronLiteral(m->nombre));
  if (!excluidos.empty()) {
    plan.argumentos.push_back("-x");
    plan.argumentos.insert(plan.argumentos.end(), excluidos.begin(), excluidos.end());
  }
  return plan;
}

// The most bytes a name may have in the folder.
std::size_t NombreMaximo(const fs::path& carpeta) {
  const long maximo = ::pathconf(carpeta.c_str(), _PC_NAME_MAX);
  return maximo > 0 ? static_cast<std::size_t>(maximo) : 255;
}

// Whether the folder's disk has no room left for a file of `tamano` bytes, or for any new file.
bool SinSitio(const fs::path& carpeta, std::uintmax_t tamano) {
  struct statvfs disco {};
  if (::statvfs(carpeta.c_str(), &disco) != 0) return false;
  const std::uintmax_t libre = static_cast<std::uintmax_t>(disco.f_bavail) * disco.f_frsize;
  return libre < tamano || (disco.f_files > 0 && disco.f_favail == 0);
}

// Every unzip unpacks these (stored, deflated); a build may lack any other.
bool MetodoDeTodos(std::uint16_t metodo) { return metodo == 0 || metodo == 8; }

MotivoExtraccion NombreLargo(std::size_t bytes, std::size_t maximo) {
  return {MotivoExtraccion::Tipo::NombreLargo, {std::to_string(bytes), std::to_string(maximo)}};
}

// Why each member unzip complained of was not taken; the names of those it wrote damaged.
std::vector<MiembroRechazado> Quejados(const QuejasUnzip& quejas, const fs::path& carpeta,
                                      std::set<std::string>& danados) {
  using T = MotivoExtraccion::Tipo;
  std::vector<MiembroRechazado> rechazados;
  const std::size_t maximo = NombreMaximo(carpeta);
  for (const auto& q : quejas.miembros) {
    if (q.tipo == QuejaMiembro::Tipo::Danado) {
      danados.insert(q.nombre);
      rechazados.push_back({q.nombre, {T::MiembroDanado, {}}});
      continue;
    }
    const std::size_t bytes = fs::path(q.nombre).filename().native().size();
    rechazados.push_back({q.nombre, bytes > maximo
                                        ? NombreLargo(bytes, maximo)
                                        : MotivoExtraccion{T::MiembroNoCreado, {}, CausaDePalabras(q.sistema)}});
  }
  return rechazados;
}

// The members that left nothing to take and no complaint: links, and later members of a name
// already unpacked (unzip keeps the first). Quiet, unzip skips without a word a member packed in
// a way it cannot unpack (after a failed run, such a member that left no file is one), and a
// name longer than a path may be, which it cuts so that no pattern asked for matches it.
void Callados(const Plan& plan, const fs::path& carpeta, bool fallida, std::vector<MiembroRechazado>& rechazados) {
  using T = MotivoExtraccion::Tipo;
  std::map<std::string, int, std::less<>> quejas;
  for (const auto& r : rechazados) ++quejas[r.nombre];
  // A name unzip cut is named in its complaint as it was cut.
  const auto cortado = [&](const std::string& nombre) {
    return std::any_of(rechazados.begin(), rechazados.end(), [&](const MiembroRechazado& r) {
      return r.motivo.tipo == T::NombreLargo && nombre.starts_with(r.nombre);
    });
  };
  std::error_code ec;
  const auto existe = [&](const std::string& nombre) {
    return fs::exists(fs::symlink_status(carpeta / nombre, ec));
  };
  const std::size_t maximo = NombreMaximo(carpeta);
  for (const auto& p : plan.pedidos) {
    if (quejas.contains(p.nombre)) continue;
    if (p.nombre.size() > maximo && !cortado(p.nombre)) {
      rechazados.push_back({p.nombre, NombreLargo(p.nombre.size(), maximo)});
      ++quejas[p.nombre];
    } else if (fallida && !MetodoDeTodos(p.miembro->metodo) && !existe(p.nombre)) {
      rechazados.push_back({p.nombre, {T::MiembroMetodo, {}}});
      ++quejas[p.nombre];
    }
  }
  std::vector<std::string> enlaces;
  for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
    if (std::error_code ee; it->is_symlink(ee)) enlaces.push_back(it->path().filename().string());
  std::sort(enlaces.begin(), enlaces.end());
  for (auto& e : enlaces) rechazados.push_back({std::move(e), {T::MiembroEnlace, {}}});
  std::map<std::string, int, std::less<>> veces;
  for (const auto& p : plan.pedidos) ++veces[p.nombre];
  for (const auto& p : plan.pedidos) {
    auto& v = veces[p.nombre];
    // Each member of the name that unzip complained of had its own line; the first of the
    // others was unpacked (or is the link named above).
    if (v > 1 && v > std::max(quejas[p.nombre], 1)) {
      rechazados.push_back({p.nombre, {T::MiembroRepetido, {}}});
      --v;
    }
  }
}

}  // namespace

std::optional<MotivoExtraccion> ExtractorZip::FalloUnzip(int codigo, const QuejasUnzip& quejas, bool discoLleno) {
  using T = MotivoExtraccion::Tipo;
  if (codigo == 0 || codigo == 1) return std::nullopt;
  if (!quejas.entradaRechazada.empty()) return MotivoExtraccion{T::EntradaRechazada, {quejas.entradaRechazada}};
  if (quejas.clave || codigo == 82) return MotivoExtraccion{T::Cifrado, {}};
  if (quejas.solapadas) return MotivoExtraccion{T::Solapado, {}};
  switch (codigo) {
    case 2: case 3: case 51: return MotivoExtraccion{T::Danado, {}};
    case 9: return MotivoExtraccion{T::NoEsZip, {}};
    case 11: return MotivoExtraccion{T::Vacio, {}};
    case 50: return discoLleno ? MotivoExtraccion{T::DiscoLleno, {}} : MotivoExtraccion{T::CodigoUnzip, {"50"}};
    case 81: return MotivoExtraccion{T::MetodoNoSoportado, {}};
    case 80: return MotivoExtraccion{T::Interrumpido, {}};
    default: return MotivoExtraccion{T::CodigoUnzip, {std::to_string(codigo)}};
  }
}

ExtraccionArchivo ExtractorZip::Extrae(const fs::path& archivo, const fs::path& carpetaPadre,
                                       const LimitesExtraccion& limites) {
  using T = MotivoExtraccion::Tipo;
  ExtraccionArchivo r;
  const std::string nombre = archivo.filename().string();
  FalloCarpeta sinCarpeta;
  r.carpeta = CarpetaTrabajo::Crea(carpetaPadre, &sinCarpeta);
  if (!r.carpeta) {
    Falla(r, nombre, sinCarpeta.padreNoExiste ? MotivoExtraccion{T::CarpetaNoExiste, {carpetaPadre.string()}}
                                              : MotivoExtraccion::PorError(T::SinCarpeta, sinCarpeta.error));
    return r;
  }
  if (auto motivo = MotivoSinLectura(archivo)) {
    Falla(r, nombre, std::move(*motivo));
    return r;
  }
  std::error_code ec;
  // unzip reads '*', '?' and '[' in an archive's own name as wildcards: exactly this file is
  // unpacked under a plain name of its own in the work folder (a second name for the same
  // file, or a link to it when the folder is on another disk). The second name is made for the
  // file itself, never for a link to it, which may point nowhere from the work folder. What is
  // unpacked goes to a folder beside it, so no entry can ever write over it.
  const fs::path base = fs::absolute(r.carpeta->Ruta(), ec);
  const fs::path copia = base / kCarpetaArchivo / kNombreArchivo;
  const fs::path contenido = r.contenido = base / kCarpetaContenido;
  if (!fs::create_directory(copia.parent_path(), ec) || !fs::create_directory(contenido, ec)) {
    Falla(r, nombre, MotivoExtraccion::PorError(T::SinCarpeta, ec.value()));
    return r;
  }
  const fs::path origen = fs::canonical(archivo, ec);
  if (!ec) fs::create_hard_link(origen, copia, ec);
  if (ec) fs::create_symlink(origen, copia, ec);
  if (ec) {
    Falla(r, nombre, MotivoExtraccion::PorError(T::Sistema, ec.value()));
    return r;
  }
  // Sizes are checked on the archive's own listing, read from the name unzip is given, before
  // anything is written. An archive whose listing cannot be read is not unpacked at all.
  const auto listado = LeeListadoZip(copia);
  if (listado.estado != ListadoZip::Estado::Leido) {
    Falla(r, nombre, {listado.estado == ListadoZip::Estado::SinFinal ? T::NoEsZip : T::ListadoIlegible, {}});
    return r;
  }
  Plan plan = Planea(listado.miembros, limites);
  if (!plan.alguno) {
    r.rechazados.push_back({nombre, {T::SinCanciones, {}}});
    return r;
  }
  if (limites.tamanoTotal > 0 && plan.total > limites.tamanoTotal) {
    Falla(r, nombre, MotivoExtraccion::DemasiadoGrandePara(limites.tamanoTotal));
    return r;
  }
  r.grandes = std::move(plan.grandes);
  // Links, encrypted members and members in folders, named after what unzip complained of.
  std::vector<MiembroRechazado> apartados = std::move(plan.apartados);
  // The members the second run takes, each the first of its name after a link or an encrypted
  // member, copied as they are packed.
  const fs::path segunda = base / kCarpetaArchivo / kNombreSegunda;
  std::vector<std::string> sinCopia;
  if (MotivoExtraccion motivo;
      !plan.segunda.empty() && !CopiaMiembrosZip(copia, plan.segunda, segunda, sinCopia, motivo)) {
    Falla(r, nombre, std::move(motivo));
    return r;
  }
  for (auto& n : sinCopia) apartados.push_back({std::move(n), {T::MiembroDanado, {}}});
  if (!plan.primera && plan.segunda.size() == sinCopia.size()) {
    // Nothing to unpack: unzip would call that an error.
    r.rechazados = std::move(apartados);
    return r;
  }

  // No file can grow past the largest member listed (nor the member limit) by more than a byte,
  // and the folder is watched while unzip runs: a file larger than its member lists, or more in
  // all than the limit, stops it at once. No "-P": a password is never given, and the options
  // unzip would take from its environment are left out.
  const std::uintmax_t mayor = limites.tamanoMiembro > 0 ? std::min(plan.mayor, limites.tamanoMiembro) : plan.mayor;
  const std::uintmax_t tope = mayor == UINTMAX_MAX ? mayor : mayor + 1;
  std::optional<MotivoExtraccion> excedido;
  VigiaExtraccion vigia(contenido, plan.tamanos, tope, limites.tamanoTotal);
  const auto vigila = [&] {
    if (limites.detener && limites.detener()) return true;
    excedido = vigia.Mira();
    return excedido.has_value();
  };
  // Quiet, unzip names the member in each complaint; "-n" keeps the first of two members of one
  // name. Every complaint of both runs is read, however many there are. The second run goes on
  // only after a first that ended by itself and was not cut.
  LectorQuejasUnzip lector(contenido.string());
  const auto queja = [&](std::string_view linea, bool entera) {
    if (entera) lector.Linea(linea);
    else lector.LineaCortada();
  };
  const auto corre = [&](const fs::path& zip, const std::vector<std::string>& patrones) {
    std::vector<std::string> argumentos = {"-q", "-n", zip.string()};
    argumentos.insert(argumentos.end(), patrones.begin(), patrones.end());
    argumentos.insert(argumentos.end(), {"-d", contenido.string()});
    auto resultado = EjecutaYEspera(programa_, argumentos, {"UNZIP", "UNZIPOPT"}, {tope, vigila, queja});
    lector.TerminaSalida();
    return resultado;
  };
  ResultadoProceso proceso{true, true, false, 0, {}};
  if (plan.primera) proceso = corre(copia, plan.argumentos);
  if (plan.segunda.size() > sinCopia.size() && proceso.iniciado && proceso.terminoNormal && !proceso.detenido &&
      !excedido) {
    ResultadoProceso otro = corre(segunda, {});
    // The first failure of the two runs speaks for both.
    if (proceso.codigoSalida != 0 && proceso.codigoSalida != 1) otro.codigoSalida = proceso.codigoSalida;
    proceso = std::move(otro);
  }
  if (!proceso.iniciado) {
    Falla(r, nombre, {T::SinUnzip, {programa_}});
    return r;
  }
  if (!excedido && !proceso.detenido) excedido = vigia.Mira(true);
  if (excedido) {
    Falla(r, nombre, std::move(*excedido));
    return r;
  }
  if (proceso.detenido || !proceso.terminoNormal) {
    Falla(r, nombre, proceso.detenido ? MotivoExtraccion{T::Detenido, {programa_}}
                                      : MotivoExtraccion{T::TerminoAnormal, {programa_, proceso.errorSistema}});
    return r;
  }
  const int codigo = proceso.codigoSalida;
  const QuejasUnzip& quejas = lector.Quejas();
  // unzip reads any failed write, and any file it could not make, as a full disk: the disk says.
  const bool lleno =
      (codigo == 50 || quejas.escrituraFallida) && SinSitio(contenido, std::max<std::uintmax_t>(mayor, 1));
  std::set<std::string> danados;
  std::vector<MiembroRechazado> rechazados = Quejados(quejas, contenido, danados);
  const bool fallida = codigo != 0 && codigo != 1;
  Callados(plan, contenido, fallida, rechazados);
  // A failure its members' complaints explain whole leaves the other members good.
  const bool deMiembros =
      (codigo == 2 || codigo == 50 || codigo == 81) && !lleno && quejas.SoloDeMiembros() && !rechazados.empty();
  auto fallo = deMiembros ? std::nullopt : FalloUnzip(codigo, quejas, lleno);
  rechazados.insert(rechazados.end(), std::make_move_iterator(apartados.begin()),
                    std::make_move_iterator(apartados.end()));
  std::vector<fs::path> archivos = fallo ? std::vector<fs::path>() : r.carpeta->ArchivosRegulares(kCarpetaContenido);
  // A damaged member unzip wrote is never taken: if its file is not found by the name unzip
  // gave, nothing is.
  for (const auto& d : danados) {
    const auto es =
        std::find_if(archivos.begin(), archivos.end(), [&](const fs::path& a) { return a.filename() == d; });
    if (es == archivos.end()) {
      if (!fallo) fallo = MotivoExtraccion{T::Danado, {}};
      continue;
    }
    archivos.erase(es);
  }
  if (fallo) {
    // Files of a failed run may be cut short: none is taken.
    Falla(r, nombre, std::move(*fallo));
    return r;
  }
  r.archivos = std::move(archivos);
  r.rechazados = std::move(rechazados);
  return r;
}

}  // namespace plataforma
