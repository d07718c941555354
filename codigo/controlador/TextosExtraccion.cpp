#include "TextosExtraccion.h"

#include "GestorIdiomas.h"
#include "Texto.h"

const char* CodigoMotivoExtraccion(plataforma::MotivoExtraccion::Tipo tipo) {
  using T = plataforma::MotivoExtraccion::Tipo;
  switch (tipo) {
    case T::Sistema: return nullptr;
    case T::NoExiste: return "VE1";
    case T::DemasiadoGrande: return "VE2";
    case T::SinUnzip: return "VE3";
    case T::Cifrado: return "VE4";
    case T::Solapado: return "VE5";
    case T::Danado: return "VE6";
    case T::NoEsZip: return "VE7";
    case T::Vacio: return "VE8";
    case T::DiscoLleno: return "VE9";
    case T::MetodoNoSoportado: return "VEA";
    case T::Interrumpido: return "VEB";
    case T::CodigoUnzip: return "VEC";
    case T::EntradaRechazada: return "VED";
    case T::MiembroGrande: return "VEE";
    case T::SinCarpeta: return "VEF";
    case T::CarpetaNoExiste: return "VEG";
    case T::Detenido: return "VEH";
    case T::TerminoAnormal: return "VEI";
    case T::ListadoIlegible: return "VX1";
  }
  return nullptr;
}

std::string EntradaDeUnzip(std::string_view queja) {
  // unzip's complaints about a path it cannot make ("checkdir error:  ..."), as it words them.
  static constexpr std::string_view kDelante[] = {"path too long: ", "cannot create "};
  static constexpr std::string_view kDetras = " exists but is not directory";
  for (const auto delante : kDelante)
    if (queja.starts_with(delante)) return std::string(queja.substr(delante.size()));
  if (queja.ends_with(kDetras)) return std::string(queja.substr(0, queja.size() - kDetras.size()));
  return std::string(queja);
}

std::string TextoFalloExtraccion(const TGestorIdiomas& idiomas, const plataforma::ExtraccionArchivo& extraccion,
                                 const std::string& nombre) {
  if (!extraccion.motivo) return extraccion.error;
  auto motivo = *extraccion.motivo;
  // unzip's own English stays out of the translated line: the entry's name goes in.
  if (motivo.tipo == plataforma::MotivoExtraccion::Tipo::EntradaRechazada)
    for (auto& valor : motivo.valores) valor = EntradaDeUnzip(valor);
  const char* codigo = CodigoMotivoExtraccion(motivo.tipo);
  const std::string razon = codigo != nullptr ? plataforma::RellenaHuecos(idiomas.DameTexto(codigo), motivo.valores)
                                              : plataforma::EnIngles(motivo);
  return plataforma::RellenaHuecos(idiomas.DameTexto("VE0"), {nombre, razon});
}
