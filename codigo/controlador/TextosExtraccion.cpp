#include "TextosExtraccion.h"

#include "GestorIdiomas.h"
#include "Texto.h"

std::string EntradaDeUnzip(std::string_view queja) {
  // unzip's complaints about a path it cannot make ("checkdir error:  ..."), as it words them.
  static constexpr std::string_view kDelante[] = {"path too long: ", "cannot create "};
  static constexpr std::string_view kDetras = " exists but is not directory";
  for (const auto delante : kDelante)
    if (queja.starts_with(delante)) return std::string(queja.substr(delante.size()));
  if (queja.ends_with(kDetras)) return std::string(queja.substr(0, queja.size() - kDetras.size()));
  return std::string(queja);
}

std::string TextoMotivoExtraccion(const TGestorIdiomas& idiomas, plataforma::MotivoExtraccion motivo) {
  // unzip's own English stays out of the translated line: the entry's name goes in.
  if (motivo.tipo == plataforma::MotivoExtraccion::Tipo::EntradaRechazada)
    for (auto& valor : motivo.valores) valor = EntradaDeUnzip(valor);
  return EnIdioma(idiomas, plataforma::kRedaccionesExtraccion, motivo.tipo, motivo.valores);
}

std::string TextoFalloExtraccion(const TGestorIdiomas& idiomas, const plataforma::ExtraccionArchivo& extraccion,
                                 const std::string& nombre) {
  if (!extraccion.motivo) return extraccion.error;
  return plataforma::RellenaHuecos(idiomas.DameTexto("VE0"),
                                   {nombre, TextoMotivoExtraccion(idiomas, *extraccion.motivo)});
}
