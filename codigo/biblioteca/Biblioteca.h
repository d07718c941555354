#pragma once
// The song library as the program owns it: one context (data folder, title mode, song number
// table, file system, callbacks), the song catalogue and the library itself, made and freed
// in this order.

#include <memory>
#include <string>

#include "ArchivosSistema.h"
#include "ContextoBiblioteca.h"
#include "TBDCanciones.h"
#include "TRepositorio.h"

class TBiblioteca {
 public:
  explicit TBiblioteca(std::string carpetaDatos,
                       std::unique_ptr<plataforma::ArchivosSistema> archivos =
                           std::make_unique<plataforma::ArchivosSistemaReal>())
      : archivos_(std::move(archivos)), Contexto(std::move(carpetaDatos), *archivos_) {}

 private:
  std::unique_ptr<plataforma::ArchivosSistema> archivos_;

 public:
  TContextoBiblioteca Contexto;
  TBDCanciones Catalogo;
  TRepositorio Repositorio{Contexto, &Catalogo};
};
