#pragma once
// The Windows version code that decides the data folder of a Windows NT 6.0 workstation
// (code 9). Kept as a pure mapping of what the version query reports; Linux is never such a
// workstation.

#include <string>

// What the version query reports.
struct DatosVersionWindows {
  bool disponible = false;  // false when neither version record could be obtained
  bool ampliada = false;    // the extended record, with product type and suite mask
  int plataforma = 0;       // 1: the Windows 95 family, 2: the NT family
  int mayor = 0;
  int menor = 0;
  std::string servicePack;
  int tipoProducto = 0;     // extended record: 1 workstation, 3 server
  unsigned mascaraSuite = 0;
  std::string tipoProductoRegistro;  // basic record only: the registry value "ProductType"
};

// 0 to 18 (8 and 10 never occur); 9 is a Windows NT 6.0 workstation.
int DameVersionWindows(const DatosVersionWindows& datos);
// The running system's code: always 0 on Linux.
int DameVersionWindows();
