#pragma once
// The song catalogue: artists, songs, versions of songs and the MIDI entries that recognise a
// song file by its signature. Its one question is which catalogue version an installed song
// file is. The program makes it empty and nothing fills it, so its lookups find nothing; its
// stream layout is complete all the same.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FirmaMidi.h"
#include "FlujoComponentes.h"

class TArchivoInst;

class TArtista : public TObjetoPersistente {
 public:
  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TArtista"; }

  std::int32_t Id = 0;
  std::string Nombre;
  std::string Idioma = "EN";
  bool Marca = false;
};

class TCancion : public TObjetoPersistente {
 public:
  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TCancion"; }

  std::int32_t Id = 0;
  std::int32_t Entero1 = 0;
  std::string Titulo;
  std::string Texto;
  std::int32_t Entero2 = 0;
};

class TVersionCancion : public TObjetoPersistente {
 public:
  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TVersionCancion"; }

  std::int32_t Id = 0;
  std::int32_t Entero1 = 0;
  std::string Fecha = "22/11/2000";
  std::int32_t IdMidi = 0;
  std::int32_t Entero2 = 0;
  std::int32_t NumSilabas = 0;
};

class TRegMidi : public TObjetoPersistente {
 public:
  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TRegMidi"; }

  FirmaMidi Firma;
  std::int32_t Id = 0;
};

// A manager: its format version and its list of records.
template <class Registro>
class TGestorRegistros : public TObjetoPersistente {
 public:
  void LeeDeFlujo(TLectorFlujo& lector) override {
    TObjetoPersistente::LeeDeFlujo(lector);
    Version = lector.LeeEntero();
    lector.LeeLista(Registros);
  }
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override {
    TObjetoPersistente::GuardaEnFlujo(escritor);
    escritor.EscribeEntero(Version);
    escritor.EscribeLista(Registros);
  }

  std::int32_t Version = 1;
  std::vector<std::unique_ptr<Registro>> Registros;
};

class TCatalogoMidi : public TGestorRegistros<TRegMidi> {
 public:
  std::string_view NombreClase() const override { return "TCatalogoMidi"; }
  // The first MIDI entry whose six values all equal the entry's signature.
  const TRegMidi* BuscaPorFirma(const TArchivoInst& archivo) const;
};

class TGestorVersionesCancion : public TGestorRegistros<TVersionCancion> {
 public:
  explicit TGestorVersionesCancion(const TCatalogoMidi& midi) : midi_(midi) {}
  std::string_view NombreClase() const override { return "TGestorVersionesCancion"; }
  const TVersionCancion* BuscaPorId(std::int32_t id) const;
  // By the entry's version id first, then by its signature and syllable count.
  const TVersionCancion* BuscaVersion(const TArchivoInst& archivo) const;

 private:
  const TCatalogoMidi& midi_;
};

class TGestorCanciones : public TGestorRegistros<TCancion> {
 public:
  explicit TGestorCanciones(const TGestorVersionesCancion& versiones) : versiones_(versiones) {}
  std::string_view NombreClase() const override { return "TGestorCanciones"; }

 private:
  [[maybe_unused]] const TGestorVersionesCancion& versiones_;
};

class TGestorArtistas : public TGestorRegistros<TArtista> {
 public:
  explicit TGestorArtistas(const TGestorCanciones& canciones) : canciones_(canciones) {}
  std::string_view NombreClase() const override { return "TGestorArtistas"; }

 private:
  [[maybe_unused]] const TGestorCanciones& canciones_;
};

class TBDCanciones : public TObjetoPersistente {
 public:
  TBDCanciones();
  void LeeDeFlujo(TLectorFlujo& lector) override;
  void GuardaEnFlujo(TEscritorFlujo& escritor) const override;
  std::string_view NombreClase() const override { return "TBDCanciones"; }

  // Made in this order, each linked to the one made before it.
  TCatalogoMidi Midi;
  TGestorVersionesCancion Versiones{Midi};
  TGestorCanciones Canciones{Versiones};
  TGestorArtistas Artistas{Canciones};
};
