// vocalindorex-cancion FILE...
// Loads each song file with the song model and prints what the system sees: header, tracks,
// the lyrics track's syllables with their ticks, milliseconds and breaks, title, artist,
// information lines, signature and length. A file that fails to load still shows what was read.

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "FirmaMidi.h"
#include "MidiTimeTable.h"
#include "TArchivoKar.h"

namespace {

// Prints whatever was read, even after a failed load. The song is loaded from its absolute path,
// while the timing map reads the same file on its own, from the path as given, and converts ticks
// to milliseconds.
void Muestra(const std::filesystem::path& ruta) {
  TArchivoKar kar(std::filesystem::absolute(ruta).string());
  const bool cargada = kar.CargaArchivo();
  MidiTimeTable mapa(ruta.c_str());
  mapa.read();

  std::printf("archivo: %s\n", ruta.c_str());
  std::printf("carga: %s%s\n", cargada ? "correcta" : "fallida (se muestra lo leido): ", kar.TextoFallo().c_str());
  std::printf("formato: %d  pistas anunciadas: %d  leidas: %zu  division: %d\n", kar.Formato, kar.NumPistas,
              kar.Pistas.size(), kar.Division);
  std::printf("tempo inicial: %g bpm  eventos de tempo: %d  notas: %d\n", static_cast<double>(kar.TempoInicial),
              kar.NumTempos, kar.NumNotas);
  // A track without a name prints as "".
  for (const auto& p : kar.Pistas) {
    std::printf("pista %d \"%s\": %zu eventos, %zu silabas\n", p->Numero, p->DameNombre().value_or("").c_str(),
                p->Eventos.size(), p->Silabas.size());
  }
  for (const auto& c : kar.Canales) {
    if (c.Usado) std::printf("canal %d: programa %d, volumen %d\n", c.Canal + 1, c.Programa, c.VolumenMax);
  }

  TPista* letra = kar.DamePistaLetra();
  std::string titulo, artista, linea1, linea2;
  kar.DameTitulo(titulo);
  kar.DameInformacion(artista, linea1, linea2);
  // The temporary from to_string lives until printf returns, so its c_str stays valid.
  std::printf("pista de letra: %s\n", letra ? std::to_string(letra->Numero).c_str() : "ninguna");
  std::printf("titulo: %s\nartista: %s\ninformacion: %s | %s\n", titulo.c_str(), artista.c_str(), linea1.c_str(),
              linea2.c_str());
  const FirmaMidi f = FirmaDe(kar);
  std::printf("firma: %d %d %d %d 0x%04X %d\n", f.NumPistas, f.Division, f.NumTempos, f.SumaProgramas,
              static_cast<unsigned>(f.MascaraCanales), f.NumNotas);
  std::printf("duracion: %" PRIu64 " ticks, %" PRIu64 " ms\n", mapa.maxunit(), mapa.maxms());
  // Without a lyrics track the report ends at the length.
  if (!letra) return;
  std::printf("silabas (tick, ms, saltos de linea/pagina, texto):\n");
  for (const auto& s : letra->Silabas) {
    // Tiempo is signed and printed as such, but it is cast to unsigned for the map.
    const auto ms = mapa.unittoms(static_cast<std::uint64_t>(s->Tiempo));
    // The visible text is a view, so its length goes through %.*s instead of relying on a
    // terminating null.
    std::printf("  %8" PRId64 " %9" PRIu64 "  %d/%d  \"%.*s\"\n", s->Tiempo, ms, s->SaltosLinea, s->SaltosPagina,
                static_cast<int>(s->TextoVisible().size()), s->TextoVisible().data());
  }
  std::string texto;
  kar.DameLetra(texto, "\n");
  std::printf("letra:\n%s\n", texto.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: %s ARCHIVO...\n", argv[0]);
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    // A blank line separates the reports of successive files.
    if (i > 1) std::printf("\n");
    Muestra(argv[i]);
  }
  return 0;
}
