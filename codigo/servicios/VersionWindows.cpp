/*
 * Maps what the version query reports to one numeric code. Platform 1 goes through the Windows 95
 * family rules, platform 2 through the NT family rules, and no data or any other platform gives 0.
 * The NT rules use the product type and the suite mask when the extended record is there, and the
 * registry product type string otherwise.
 */
#include "VersionWindows.h"

#include "Texto.h"

namespace {

int Familia95(const DatosVersionWindows& d) {
  if (d.mayor != 4) return 0;
  if (d.menor == 0) return 1;
  // For minor 10, a service pack string whose second character is 'A' gives 3, and anything else
  // gives 2.
  if (d.menor == 10) return d.servicePack.size() >= 2 && d.servicePack[1] == 'A' ? 3 : 2;
  if (d.menor == 90) return 4;
  return 0;
}

int FamiliaNT(const DatosVersionWindows& d) {
  // The fallback code is 5 up to major 4, 6 for 5.0 and 0 otherwise. It is returned when no
  // product rule matches, so a type 1 record at 6.1 gives 0.
  int codigo = d.mayor <= 4 ? 5 : 0;
  if (d.mayor == 5 && d.menor == 0) codigo = 6;
  if (d.ampliada) {
    if (d.tipoProducto == 1) {
      if (d.mayor == 6 && d.menor == 0) return 9;
      if (d.mayor == 5 && d.menor == 1) return 7;
    } else if (d.tipoProducto == 3) {
      if (d.mascaraSuite & 0x80) return 11;
      if (d.mascaraSuite & 0x02) return d.mayor == 4 ? 12 : 13;
      if (d.mascaraSuite == 0x400) return 14;
      return 15;
    }
    return codigo;
  }
  if (plataforma::IgualSinCaso(d.tipoProductoRegistro, "WINNT")) return 16;
  if (plataforma::IgualSinCaso(d.tipoProductoRegistro, "LANMANNT")) return 17;
  if (plataforma::IgualSinCaso(d.tipoProductoRegistro, "SERVERNT")) return 18;
  return codigo;
}

}  // namespace

int DameVersionWindows(const DatosVersionWindows& datos) {
  if (!datos.disponible) return 0;
  if (datos.plataforma == 1) return Familia95(datos);
  if (datos.plataforma == 2) return FamiliaNT(datos);
  return 0;
}

// A default DatosVersionWindows has disponible false, so this overload always returns 0.
int DameVersionWindows() { return DameVersionWindows(DatosVersionWindows{}); }
