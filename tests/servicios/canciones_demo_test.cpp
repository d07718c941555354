// The demo songs that installing puts into a new user data folder: public-domain tunes and
// words, written here note by note with the SMF builder. The committed files under
// datos/canciones must be exactly what this source makes; to make them again after a change:
//   VOCALINDOREX_ESCRIBE_DEMOS=1 pruebas_servicios --gtest_filter='CancionesDemo.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "EscritorSmf.h"
#include "Texto.h"

namespace {

constexpr int kDivision = 480;
constexpr std::uint32_t kCorchea = kDivision / 2;
// A melody with nothing beside it plays at full channel volume and strength: a song with its
// accompaniment reaches a normal level with many instruments at once.
constexpr int kVolumenCanal = 127;
constexpr int kFuerzaNota = 127;

// One sung note: MIDI key, length in eighths and its syllable ("/" starts a line, "\" a
// page; words end with a blank).
struct Nota {
  int tecla;
  int corcheas;
  const char* silaba;
};

struct CancionDemo {
  const char* carpeta;  // classification (language code)
  const char* archivo;
  const char* titulo;
  const char* autor;
  const char* idiomaKar;
  int pulsosPorMinuto;
  int programa;
  std::vector<Nota> notas;
  int pulsosPorCompas = 4;
};

enum : int { G3 = 55, A3 = 57, C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69 };

std::vector<CancionDemo> Canciones() {
  std::vector<Nota> estrella;
  const std::vector<std::vector<const char*>> versos = {
      {"Twin", "kle, ", "twin", "kle, ", "lit", "tle ", "star, "},
      {"/How ", "I ", "won", "der ", "what ", "you ", "are! "},
      {"\\Up ", "a", "bove ", "the ", "world ", "so ", "high, "},
      {"/Like ", "a ", "dia", "mond ", "in ", "the ", "sky. "},
      {"\\Twin", "kle, ", "twin", "kle, ", "lit", "tle ", "star, "},
      {"/How ", "I ", "won", "der ", "what ", "you ", "are! "}};
  const std::vector<std::vector<int>> melodias = {{C4, C4, G4, G4, A4, A4, G4}, {F4, F4, E4, E4, D4, D4, C4},
                                                  {G4, G4, F4, F4, E4, E4, D4}, {G4, G4, F4, F4, E4, E4, D4},
                                                  {C4, C4, G4, G4, A4, A4, G4}, {F4, F4, E4, E4, D4, D4, C4}};
  for (std::size_t v = 0; v < versos.size(); ++v)
    for (std::size_t i = 0; i < 7; ++i) estrella.push_back({melodias[v][i], i == 6 ? 4 : 2, versos[v][i]});

  std::vector<Nota> jacques;
  for (const char* fre : {"Frè", "/Frè"})
    jacques.insert(jacques.end(), {{C4, 2, fre}, {D4, 2, "re "}, {E4, 2, "Jac"}, {C4, 2, "ques, "}});
  for (const char* dor : {"\\Dor", "/Dor"}) jacques.insert(jacques.end(), {{E4, 2, dor}, {F4, 2, "mez-"}, {G4, 4, "vous? "}});
  for (const char* son : {"\\Son", "/Son"})
    jacques.insert(jacques.end(), {{G4, 1, son}, {A4, 1, "nez "}, {G4, 1, "les "}, {F4, 1, "ma"},
                                   {E4, 2, "ti"}, {C4, 2, "nes, "}});
  for (const char* ding : {"\\Ding, ", "/Ding, "}) jacques.insert(jacques.end(), {{C4, 2, ding}, {G3, 2, "dang, "}, {C4, 4, "dong. "}});

  const std::vector<Nota> entchen = {
      {C4, 2, "Al"}, {D4, 2, "le "}, {E4, 2, "mei"}, {F4, 2, "ne "}, {G4, 4, "Ent"}, {G4, 4, "chen "},
      {A4, 2, "/schwim"}, {A4, 2, "men "}, {A4, 2, "auf "}, {A4, 2, "dem "}, {G4, 8, "See, "},
      {A4, 2, "/schwim"}, {A4, 2, "men "}, {A4, 2, "auf "}, {A4, 2, "dem "}, {G4, 8, "See, "},
      {F4, 2, "\\Köpf"}, {F4, 2, "chen "}, {F4, 2, "in "}, {F4, 2, "das "}, {E4, 4, "Was"}, {E4, 4, "ser, "},
      {D4, 2, "/Schwänz"}, {D4, 2, "chen "}, {D4, 2, "in "}, {D4, 2, "die "}, {C4, 8, "Höh'. "}};

  // In three-four time: a beat is two eighths, "me" and "see" hold a whole bar.
  const std::vector<Nota> gracia = {
      {G3, 2, "A"},      {C4, 4, "ma"},     {E4, 2, "zing "},  {E4, 4, "grace, "}, {D4, 2, "how "},
      {C4, 4, "sweet "}, {A3, 2, "the "},   {G3, 4, "sound "}, {G3, 2, "/That "},  {C4, 4, "saved "},
      {E4, 2, "a "},     {E4, 4, "wretch "}, {D4, 2, "like "}, {G4, 6, "me! "},    {E4, 2, "\\I "},
      {G4, 4, "once "},  {E4, 2, "was "},   {E4, 4, "lost, "}, {D4, 2, "but "},    {C4, 4, "now "},
      {A3, 2, "am "},    {G3, 4, "found, "}, {G3, 2, "/Was "}, {C4, 4, "blind, "}, {E4, 2, "but "},
      {E4, 4, "now "},   {D4, 2, "I "},     {C4, 6, "see. "}};

  return {
      {"EN", "Amazing Grace.kar", "Amazing Grace", "John Newton, traditional tune", "ENGL", 84, 73, gracia, 3},
      {"EN", "Twinkle Twinkle Little Star.kar", "Twinkle, Twinkle, Little Star", "Jane Taylor, traditional tune",
       "ENGL", 100, 73, estrella},
      {"FR", "Frere Jacques.kar", "Frère Jacques", "Traditionnel", "FRAN", 112, 73, jacques},
      {"DE", "Alle meine Entchen.kar", "Alle meine Entchen", "Volkslied", "DEUT", 112, 73, entchen},
  };
}

// Karaoke texts are stored in Windows-1252, as most song files hold them.
std::string Cp1252(std::string_view utf8) { return plataforma::Utf8ACp1252(utf8).value(); }

prueba::Bytes Construye(const CancionDemo& c) {
  prueba::PistaSmf control;
  control.nombre(0, Cp1252(c.titulo))
      .tempo(0, static_cast<std::uint32_t>(60'000'000 / c.pulsosPorMinuto))
      .compas(0, c.pulsosPorCompas, 4);

  prueba::PistaSmf letra;
  letra.nombre(0, "Words")
      .texto(0, "@KMIDI KARAOKE FILE")
      .texto(0, "@V0100")
      .texto(0, std::string("@L") + c.idiomaKar)
      .texto(0, "@T" + Cp1252(c.titulo))
      .texto(0, "@T" + Cp1252(c.autor))
      .texto(0, "@IVocalindorex demo song")
      .texto(0, "@IPublic domain");

  prueba::PistaSmf melodia;
  melodia.nombre(0, "Melody").programa(0, 0, c.programa).control(0, 0, 7, kVolumenCanal);

  // Each syllable stands at its note-on; a note sounds until just before the next one.
  constexpr std::uint32_t kSilencio = 30;
  std::uint32_t esperaMelodia = kCorchea * 2;  // one beat of lead-in
  std::uint32_t esperaLetra = kCorchea * 2;
  for (const Nota& n : c.notas) {
    const std::uint32_t largo = static_cast<std::uint32_t>(n.corcheas) * kCorchea;
    letra.texto(esperaLetra, Cp1252(n.silaba));
    esperaLetra = largo;
    melodia.notaOn(esperaMelodia, 0, n.tecla, kFuerzaNota).notaOff(largo - kSilencio, 0, n.tecla);
    esperaMelodia = kSilencio;
  }
  control.fin(0);
  letra.fin(esperaLetra);
  melodia.fin(esperaMelodia);
  return prueba::EscritorSmf().cabecera(1, 3, kDivision).pista(control).pista(letra).pista(melodia).datos();
}

#ifdef VOCALINDOREX_DATOS_FUENTE
TEST(CancionesDemo, LosArchivosSonLosQueEstaFuenteHace) {
  const bool escribe = std::getenv("VOCALINDOREX_ESCRIBE_DEMOS") != nullptr;
  const std::filesystem::path raiz = std::filesystem::path(VOCALINDOREX_DATOS_FUENTE) / "canciones";
  for (const auto& c : Canciones()) {
    SCOPED_TRACE(c.archivo);
    const auto ruta = raiz / c.carpeta / c.archivo;
    const auto bytes = Construye(c);
    if (escribe) {
      std::filesystem::create_directories(ruta.parent_path());
      prueba::guardaBytes(ruta, bytes);
    }
    ASSERT_TRUE(std::filesystem::exists(ruta));
    EXPECT_EQ(prueba::leeBytes(ruta), bytes);
  }
}
#endif

TEST(CancionesDemo, CadaSilabaTieneSuNotaYLasLineasEmpiezanConMarca) {
  for (const auto& c : Canciones()) {
    SCOPED_TRACE(c.archivo);
    ASSERT_FALSE(c.notas.empty());
    int lineas = 0;
    for (const Nota& n : c.notas) {
      const std::string_view s = n.silaba;
      ASSERT_FALSE(s.empty());
      if (s.front() == '/' || s.front() == '\\') ++lineas;
      EXPECT_TRUE(plataforma::Utf8ACp1252(s).has_value()) << s;
    }
    EXPECT_GE(lineas, 3);
  }
}

}  // namespace
