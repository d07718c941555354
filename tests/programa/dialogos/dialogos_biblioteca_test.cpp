/*
 * Tests the library dialogs (song list, regeneration, search and results window) against a library
 * built over a temporary folder of generated karaoke songs. The fixture writes five songs into
 * three classification folders, builds a TBiblioteca over a file system whose writes can be made
 * to fail, and regenerates its repository before any dialog is made, because each dialog reads the
 * classifications when it is built. Message boxes go through a scripted stub that records each
 * message and answers from a queue. Each test finds controls by object name, clicks them or sets
 * their text, then checks the repository, the recorded messages or the files written.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "Biblioteca.h"
#include "DialogoResultados.h"
#include "EscritorSmf.h"
#include "GrupoRadio.h"
#include "UnitBusqueda.h"
#include "UnitListado.h"
#include "UnitRepositorio.h"
#include "dialogos_comun.h"

namespace {

namespace fs = std::filesystem;
using dialogos_prueba::AseguraAplicacion;
using dialogos_prueba::ConDialogoAbierto;

// A karaoke song whose title tag and file name are the same text.
prueba::Bytes Cancion(const std::string& titulo, int notas) {
  // Builds a format 1 file with two tracks at 96 ticks per quarter: a tempo track at 500000
  // microseconds per quarter, and a lyric track holding the title tag, a second tag, 24 syllables
  // and `notas` note on/off pairs cycling over pitches 60 to 71. Varying `notas` gives each song
  // different bytes.
  prueba::PistaSmf tempo;
  tempo.tempo(0, 500000).fin();
  prueba::PistaSmf letra;
  letra.nombre(0, "Words").texto(0, "@T" + titulo).texto(0, "@TSomeone");
  for (int i = 0; i < 24; ++i) letra.letra(10, i % 4 == 0 ? "/sing " : "la ");
  for (int i = 0; i < notas; ++i) letra.notaOn(5, 0, 60 + i % 12).notaOff(5, 0, 60 + i % 12);
  letra.fin();
  prueba::EscritorSmf smf;
  smf.cabecera(1, 2, 96).pista(tempo).pista(letra);
  return smf.datos();
}

// Message boxes answered from a script (OK when it runs out), every one recorded; the other
// boxes answer as cancelled.
class DialogosGuionados final : public plataforma::Dialogos {
 public:
  // Every call is recorded before the answer is chosen, so a test can count messages even when it
  // scripted no answers; an empty queue answers OK.
  int Mensaje(QWidget*, const std::string& texto, const std::string& titulo, unsigned banderas) override {
    mensajes.push_back({texto, titulo, banderas});
    if (respuestas.empty()) return plataforma::kIdOk;
    const int r = respuestas.front();
    respuestas.pop_front();
    return r;
  }
  // Reports the input as not accepted and hands back the default text, so callers take their
  // cancel path.
  std::string PideTexto(QWidget*, const std::string&, const std::string&, const std::string& porDefecto,
                        bool* aceptado) override {
    if (aceptado) *aceptado = false;
    return porDefecto;
  }
  std::vector<std::string> AbreArchivos(QWidget*, const plataforma::PeticionArchivo&) override { return {}; }
  std::optional<std::string> GuardaArchivo(QWidget*, const plataforma::PeticionArchivo&) override {
    return std::nullopt;
  }
  std::optional<std::uint32_t> EligeColor(QWidget*, std::uint32_t) override { return std::nullopt; }
  std::optional<plataforma::Fuente> EligeFuente(QWidget*, const plataforma::Fuente&) override {
    return std::nullopt;
  }

  std::vector<dialogos_prueba::MensajeMostrado> mensajes;
  std::deque<int> respuestas;
};

// A file system whose writes can be made to fail.
class ArchivosQueFallan final : public plataforma::ArchivosSistemaReal {
 public:
  // While `fallaEscritura` is set, returns false without touching the disk; otherwise it writes
  // through the real file system.
  bool Escribe(const fs::path& ruta, const std::vector<std::uint8_t>& datos) override {
    if (fallaEscritura) return false;
    return ArchivosSistemaReal::Escribe(ruta, datos);
  }
  bool fallaEscritura = false;
};

class DialogosBiblioteca : public ::testing::Test {
 protected:
  // Each song gets a distinct note count so no two files are alike. `archivos_` is taken before
  // ownership moves into the library, so it stays valid only as long as `biblioteca_` lives.
  // TextoIdioma routes the library's texts through `idiomas_`, so a language change made in a test
  // also reaches messages built by the library.
  void SetUp() override {
    AseguraAplicacion();
    idiomas_.PonIdiomaActual("EN");
    for (const char* c : {"EN", "Pop", "Favoritos"}) fs::create_directories(carpeta_ / "canciones" / c);
    PonCancion("EN/ABC Song.kar", 4);
    PonCancion("EN/Zebra.kar", 5);
    PonCancion("Pop/little abc.kar", 6);
    PonCancion("Pop/Other.kar", 7);
    PonCancion("Favoritos/Abc Again.kar", 8);
    auto archivos = std::make_unique<ArchivosQueFallan>();
    archivos_ = archivos.get();
    biblioteca_ = std::make_unique<TBiblioteca>(carpeta_.ruta().string(), std::move(archivos));
    biblioteca_->Contexto.TextoIdioma = [this](std::string_view c) { return idiomas_.DameTexto(c); };
    ASSERT_TRUE(Repositorio().Regenera());
  }

  // The file stem becomes the title tag, so "EN/Zebra.kar" gets the title "Zebra" and its visible
  // name is the same whether songs are titled by tag or by file name.
  void PonCancion(const std::string& relativa, int notas) {
    const std::string nombre = fs::path(relativa).stem().string();
    prueba::guardaBytes(carpeta_ / "canciones" / relativa, Cancion(nombre, notas));
  }
  TRepositorio& Repositorio() { return biblioteca_->Repositorio; }
  TClasificacion* Clasificacion(const std::string& nombre) {
    for (auto& c : Repositorio().Clasificaciones)
      if (c->Nombre == nombre) return c.get();
    return nullptr;
  }
  // Returns the number of the first entry with that visible name in any classification, and 0 when
  // none has it; tests read 0 as "not in the library".
  int Numero(const std::string& visible) {
    for (auto& c : Repositorio().Clasificaciones)
      for (auto& a : c->Archivos)
        if (a->DameNombreVisible() == visible) return a->Numero;
    return 0;
  }

  template <class T>
  static T* Control(QWidget& ventana, const char* nombre) {
    T* control = ventana.findChild<T*>(QString::fromLatin1(nombre));
    EXPECT_NE(control, nullptr) << nombre;
    return control;
  }
  // Reaches a single radio button of a TGrupoRadio by its position in the group.
  static QRadioButton* Opcion(QWidget& ventana, const char* grupo, int indice) {
    return Control<TGrupoRadio>(ventana, grupo)->Boton(indice);
  }

  TGestorIdiomas idiomas_ = dialogos_prueba::IdiomasReales();
  prueba::CarpetaTemporal carpeta_;
  ArchivosQueFallan* archivos_ = nullptr;
  std::unique_ptr<TBiblioteca> biblioteca_;
  DialogosGuionados dialogos_;
};

// ---- Song list ----

TEST_F(DialogosBiblioteca, SongListOptionsAreCoupled) {
  TfrmListado listado(idiomas_, Repositorio(), dialogos_, {});
  auto* cboClasifica = Control<QComboBox>(listado, "cboClasifica");
  auto* cboAntiguedad = Control<QComboBox>(listado, "cboAntiguedad");
  auto* soloNovedades = Control<QCheckBox>(listado, "chkSoloNovedades");
  auto* voces = Control<QCheckBox>(listado, "chkVoces");
  auto* soloConVoces = Control<QCheckBox>(listado, "chkSoloConVoces");

  // Listing by classification is index 2; only that choice enables the classification combo.
  EXPECT_TRUE(Opcion(listado, "rgListar", 1)->isChecked());
  EXPECT_FALSE(cboClasifica->isEnabled());
  Opcion(listado, "rgListar", 2)->click();
  EXPECT_TRUE(cboClasifica->isEnabled());
  Opcion(listado, "rgListar", 0)->click();
  EXPECT_FALSE(cboClasifica->isEnabled());

  EXPECT_TRUE(Opcion(listado, "rgNovedades", 1)->isChecked());
  EXPECT_TRUE(cboAntiguedad->isEnabled());
  soloNovedades->click();
  EXPECT_TRUE(soloNovedades->isChecked());
  // Leaving index 1 of rgNovedades unchecks and disables "only new songs"; coming back enables it
  // again but leaves it unchecked.
  Opcion(listado, "rgNovedades", 0)->click();
  EXPECT_FALSE(soloNovedades->isChecked());
  EXPECT_FALSE(soloNovedades->isEnabled());
  EXPECT_FALSE(cboAntiguedad->isEnabled());
  Opcion(listado, "rgNovedades", 1)->click();
  EXPECT_TRUE(soloNovedades->isEnabled());
  EXPECT_TRUE(cboAntiguedad->isEnabled());
  EXPECT_FALSE(soloNovedades->isChecked());

  // The two voice options are coupled one way each: checking "only with voices" also checks
  // "voices", and unchecking "voices" also unchecks "only with voices"; the opposite moves leave
  // the other box alone.
  soloConVoces->click();
  EXPECT_TRUE(voces->isChecked());
  soloConVoces->click();  // unchecking leaves the voice tracks alone
  EXPECT_TRUE(voces->isChecked());
  soloConVoces->click();
  voces->click();
  EXPECT_FALSE(soloConVoces->isChecked());
  voces->click();  // checking leaves "only with voices" alone
  EXPECT_FALSE(soloConVoces->isChecked());
}

TEST_F(DialogosBiblioteca, SongListHasTenAgesInEveryLanguage) {
  TfrmListado listado(idiomas_, Repositorio(), dialogos_, {});
  auto* edades = Control<QComboBox>(listado, "cboAntiguedad");
  for (const char* idioma : {"EN", "ES", "HU"}) {
    listado.AplicaIdioma(idioma);
    ASSERT_EQ(edades->count(), 10);
    // The days are held as item data, separate from the text; the first item carries the L16 word
    // and the last the L17 word.
    const int dias[] = {1, 2, 3, 4, 5, 6, 7, 15, 21, 30};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(edades->itemData(i).toInt(), dias[i]);
    EXPECT_EQ(edades->itemText(0).toStdString(), "1 " + idiomas_.DameTextoIdioma(idioma, "L16"));
    EXPECT_EQ(edades->itemText(9).toStdString(), "30 " + idiomas_.DameTextoIdioma(idioma, "L17"));
    EXPECT_EQ(edades->currentIndex(), 0);
    EXPECT_EQ(listado.windowTitle().toStdString(), idiomas_.DameTextoIdioma(idioma, "L01"));
  }
}

TEST_F(DialogosBiblioteca, SongListItemsHoldFolderNames) {
  TfrmListado listado(idiomas_, Repositorio(), dialogos_, {});
  auto* combo = Control<QComboBox>(listado, "cboClasifica");
  // Three folders give three items, sorted by the text shown while the item data keeps the folder
  // name.
  ASSERT_EQ(combo->count(), 3);
  // Sorted by the names shown: "English", "Favourites", "Pop".
  EXPECT_EQ(combo->itemText(0).toStdString(), idiomas_.DameTexto("EN"));
  EXPECT_EQ(combo->itemText(1).toStdString(), idiomas_.DameTexto("013"));
  EXPECT_EQ(combo->itemData(1).toString(), "Favoritos");
  EXPECT_EQ(combo->itemData(2).toString(), "Pop");
  EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(DialogosBiblioteca, SongListIsWrittenToTheDataFolderAndOpened) {
  std::vector<fs::path> abiertas;
  TfrmListado listado(idiomas_, Repositorio(), dialogos_, [&](const fs::path& p) {
    abiertas.push_back(p);
    return plataforma::ResultadoEscritorio{};
  });
  // Lists only the "Pop" classification: the page goes to canciones.html in the data folder and
  // holds "little abc" but not the EN song "Zebra".
  Opcion(listado, "rgListar", 2)->click();
  auto* combo = Control<QComboBox>(listado, "cboClasifica");
  combo->setCurrentIndex(combo->findData("Pop"));
  Control<QPushButton>(listado, "btnVerListado")->click();
  ASSERT_EQ(abiertas.size(), 1u);
  EXPECT_EQ(abiertas[0], carpeta_ / "canciones.html");
  std::ifstream archivo(abiertas[0]);
  std::stringstream pagina;
  pagina << archivo.rdbuf();
  EXPECT_NE(pagina.str().find("little abc"), std::string::npos);
  EXPECT_EQ(pagina.str().find("Zebra"), std::string::npos);
  EXPECT_TRUE(dialogos_.mensajes.empty());
}

TEST_F(DialogosBiblioteca, SongListFailuresAreReported) {
  // The desktop opener fails: its reason becomes the message text, under the title with key "023".
  TfrmListado listado(idiomas_, Repositorio(), dialogos_, [](const fs::path&) {
    return plataforma::ResultadoEscritorio{false, "no web browser", plataforma::FalloEscritorio::Otro, {}};
  });
  auto* boton = Control<QPushButton>(listado, "btnVerListado");
  boton->click();
  ASSERT_EQ(dialogos_.mensajes.size(), 1u);
  EXPECT_EQ(dialogos_.mensajes[0].texto, "no web browser");
  EXPECT_EQ(dialogos_.mensajes[0].titulo, idiomas_.DameTexto("023"));

  // A failed write gives a second message that names the file.
  archivos_->fallaEscritura = true;
  boton->click();
  ASSERT_EQ(dialogos_.mensajes.size(), 2u);
  EXPECT_NE(dialogos_.mensajes[1].texto.find("canciones.html"), std::string::npos);
}

// ---- Regeneration ----

TEST_F(DialogosBiblioteca, RegenerationAnsweredNoChangesNothing) {
  // The first message is answered No: the dialog stays open and Button2 closes it with false.
  TfrmRepositorio dialogo(idiomas_, Repositorio(), dialogos_);
  PonCancion("Pop/New One.kar", 9);
  dialogos_.respuestas = {plataforma::kIdNo};
  const bool regenerado = ConDialogoAbierto(
      [&] {
        Opcion(dialogo, "rgTituloCanciones", 0)->click();
        Control<QPushButton>(dialogo, "btnRegenerar")->click();
        EXPECT_TRUE(dialogo.isVisible());  // the dialog stays open
        Control<QPushButton>(dialogo, "Button2")->click();
      },
      [&] { return dialogo.Ejecuta(); });
  EXPECT_FALSE(regenerado);
  EXPECT_FALSE(dialogo.Regenerado());
  ASSERT_EQ(dialogos_.mensajes.size(), 1u);
  EXPECT_EQ(dialogos_.mensajes[0].texto, idiomas_.DameTexto("014"));
  EXPECT_EQ(dialogos_.mensajes[0].banderas, 0x34u);
  // The song added after SetUp got no number, so nothing was regenerated.
  EXPECT_EQ(Numero("New One"), 0);
  EXPECT_FALSE(Repositorio().UsaNombresArchivo());  // choosing alone applies nothing
}

// Answering Yes regenerates with the chosen title mode and closes the dialog; the busy cursor set
// during the work is gone afterwards.
TEST_F(DialogosBiblioteca, RegenerationAppliesTheTitleModeAndCloses) {
  TfrmRepositorio dialogo(idiomas_, Repositorio(), dialogos_);
  PonCancion("Pop/New One.kar", 9);
  dialogos_.respuestas = {plataforma::kIdYes};
  const bool regenerado = ConDialogoAbierto(
      [&] {
        EXPECT_TRUE(Opcion(dialogo, "rgTituloCanciones", 1)->isChecked());  // songs by title
        Opcion(dialogo, "rgTituloCanciones", 0)->click();
        Control<QPushButton>(dialogo, "btnRegenerar")->click();
        if (dialogo.isVisible()) dialogo.reject();
      },
      [&] { return dialogo.Ejecuta(); });
  EXPECT_TRUE(regenerado);
  EXPECT_TRUE(Repositorio().UsaNombresArchivo());
  EXPECT_NE(Numero("New One"), 0);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // The next run starts without the flag and shows the mode in use.
  const bool otraVez = ConDialogoAbierto(
      [&] {
        // The radio group now shows the file-name mode that was applied, and Regenerado starts
        // false on this new run.
        EXPECT_TRUE(Opcion(dialogo, "rgTituloCanciones", 0)->isChecked());
        dialogo.reject();
      },
      [&] { return dialogo.Ejecuta(); });
  EXPECT_FALSE(otraVez);
}

TEST_F(DialogosBiblioteca, ARegenerationThatCannotNumberEverySongSaysHowManyAndWhich) {
  TfrmRepositorio dialogo(idiomas_, Repositorio(), dialogos_);
  // Every number but the five songs' is taken by another entry.
  TArchivoInst relleno(biblioteca_->Contexto);
  auto& numeros = biblioteca_->Contexto.Numeros;
  while (numeros.AsignaNumeroLibre(&relleno) != 0) {
  }
  PonCancion("Pop/New One.kar", 9);
  PonCancion("EN/New Two.kar", 10);
  // The warning is built while the current language is DE, so its text is German; the two skipped
  // songs are listed in path order, EN before Pop.
  idiomas_.PonIdiomaActual("DE");
  dialogos_.respuestas = {plataforma::kIdYes};
  const bool regenerado = ConDialogoAbierto(
      [&] {
        Control<QPushButton>(dialogo, "btnRegenerar")->click();
        if (dialogo.isVisible()) dialogo.reject();
      },
      [&] { return dialogo.Ejecuta(); });
  idiomas_.PonIdiomaActual("EN");
  EXPECT_TRUE(regenerado);
  ASSERT_EQ(dialogos_.mensajes.size(), 2u);
  EXPECT_EQ(dialogos_.mensajes[1].texto,
            "Die Bibliothek ist voll: 65.534 Lieder. Diese 2 in ihren Ordnern gefundenen Lieder wurden ohne Nummer "
            "ausgelassen:\nEN/New Two.kar\nPop/New One.kar");
  EXPECT_EQ(dialogos_.mensajes[1].banderas, plataforma::kMbIconWarning);
  EXPECT_EQ(Numero("New One"), 0);
  EXPECT_EQ(Numero("New Two"), 0);
  EXPECT_NE(Numero("Zebra"), 0);
  // Releases every number held by `relleno` before that local object goes out of scope, so the
  // library's number table keeps no pointer to it.
  for (int n = 1; n <= TablaNumerosCancion::NumeroMaximo; ++n) numeros.LiberaNumero(n, &relleno);
}

// ---- Search ----

class Busqueda : public DialogosBiblioteca {
 protected:
  // The two callbacks record the number of each song chosen and count the play requests.
  void SetUp() override {
    DialogosBiblioteca::SetUp();
    busqueda_ = std::make_unique<TfrmBusqueda>(
        idiomas_, Repositorio(), [this](int n) { elegidos_.push_back(n); }, [this] { ++plays_; });
  }
  // Chooses a classification by index (0 is "all"), types the text and presses the search button,
  // then returns the rows shown.
  std::vector<std::string> Busca(const std::string& texto, int clasificacion) {
    Control<QComboBox>(*busqueda_, "cboClasifica")->setCurrentIndex(clasificacion);
    Control<QLineEdit>(*busqueda_, "txtCadenaBuscar")->setText(QString::fromStdString(texto));
    Control<QPushButton>(*busqueda_, "Button1")->click();
    return Filas();
  }
  std::vector<std::string> Filas() {
    std::vector<std::string> filas;
    auto* lista = Control<QListWidget>(*busqueda_, "lbResultado");
    for (int i = 0; i < lista->count(); ++i) filas.push_back(lista->item(i)->text().toStdString());
    return filas;
  }
  // Selects the row and emits the double-click signal directly, which runs the same handler
  // without a real mouse.
  void DobleClic(int fila) {
    auto* lista = Control<QListWidget>(*busqueda_, "lbResultado");
    lista->setCurrentRow(fila);
    emit lista->itemDoubleClicked(lista->item(fila));
  }

  std::unique_ptr<TfrmBusqueda> busqueda_;
  std::vector<int> elegidos_;
  int plays_ = 0;
};

// Four items: "<<all>>" with no item data, then the three folders.
TEST_F(Busqueda, TextCaseDoesNotMatterOverOneOrAllClassifications) {
  auto* combo = Control<QComboBox>(*busqueda_, "cboClasifica");
  ASSERT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->itemText(0).toStdString(), "<<" + idiomas_.DameTexto("V39") + ">>");
  EXPECT_FALSE(combo->itemData(0).isValid());
  // Rows have the form "  title  (number)", for example "  Zebra  (n)".
  const auto fila = [&](const std::string& nombre) {
    return "  " + nombre + "  (" + std::to_string(Numero(nombre)) + ")";
  };

  const auto todas = Busca("ABC", 0);
  EXPECT_EQ(todas, (std::vector<std::string>{fila("Abc Again"), fila("ABC Song"), fila("little abc")}));
  EXPECT_EQ(Busca("abc", 0), todas);

  const int pop = combo->findData("Pop");
  EXPECT_EQ(Busca("ABC", pop), std::vector<std::string>{fila("little abc")});
  EXPECT_EQ(Busca("abc", pop), Busca("aBc", pop));
  // An empty search text shows no rows at all, rather than every song.
  EXPECT_TRUE(Busca("", 0).empty());
  EXPECT_TRUE(Busca("nothing like it", 0).empty());
}

// "All classifications" first whatever the names sort like; names and titles in the order of
// the chosen language (here Hungarian: digits first, accented capitals beside their letters).
TEST_F(Busqueda, AllFirstThenNamesAndTitlesInTheLanguagesOrder) {
  // The folders and the new songs only show after a fresh regeneration.
  for (const char* c : {"80s Hits/Zene dal.kar", "80s Hits/Ősz dal.kar", "80s Hits/Ozon dal.kar",
                        "Éjjel/Álom dal.kar"}) {
    fs::create_directories((carpeta_.ruta() / "canciones" / c).parent_path());
    PonCancion(c, 9);
  }
  ASSERT_TRUE(Repositorio().Regenera());
  idiomas_.PonIdiomaActual("HU");
  busqueda_->AplicaIdioma("HU");
  TfrmListado listado(idiomas_, Repositorio(), dialogos_, {});
  const auto textos = [](const QComboBox& combo) {
    std::vector<std::string> t;
    for (int i = 0; i < combo.count(); ++i) t.push_back(combo.itemText(i).toStdString());
    return t;
  };
  const std::vector<std::string> nombres = {"80s Hits", "Angol", "Éjjel", "Kedvencek", "Pop"};
  auto* combo = Control<QComboBox>(*busqueda_, "cboClasifica");
  std::vector<std::string> conTodas = {"<<Összes>>"};
  conTodas.insert(conTodas.end(), nombres.begin(), nombres.end());
  EXPECT_EQ(textos(*combo), conTodas);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(textos(*Control<QComboBox>(listado, "cboClasifica")), nombres);

  std::vector<std::string> titulos;
  // Cuts each row down to its title: from after the two leading blanks up to the "  (" before the
  // number.
  for (const auto& fila : Busca("dal", 0)) titulos.push_back(fila.substr(2, fila.find("  (") - 2));
  EXPECT_EQ(titulos, (std::vector<std::string>{"Álom dal", "Ozon dal", "Ősz dal", "Zene dal"}));
}

// The number a row ends with is no part of the order: titles in the language's order, equal
// titles by their number (3 before 12).
TEST_F(Busqueda, RowsAreOrderedByTitleThenByNumber) {
  // Numbers are set by hand after regeneration so the expected rows do not depend on how they were
  // assigned; each key is the classification name, the visible name and ".kar".
  for (const char* c : {"EN/Äpfel.kar", "EN/Apfel.kar", "EN/Birne.kar", "Pop/Birne.kar"}) PonCancion(c, 9);
  ASSERT_TRUE(Repositorio().Regenera());
  const std::map<std::string, int> numeros = {
      {"EN/Äpfel.kar", 1005}, {"EN/Apfel.kar", 1006}, {"EN/Birne.kar", 1012}, {"Pop/Birne.kar", 1003}};
  for (auto& c : Repositorio().Clasificaciones)
    for (auto& a : c->Archivos)
      if (const auto n = numeros.find(c->Nombre + "/" + a->DameNombreVisible() + ".kar"); n != numeros.end())
        a->Numero = n->second;
  for (const char* idioma : {"DE", "EN", "HU", "FR"}) {
    SCOPED_TRACE(idioma);
    idiomas_.PonIdiomaActual(idioma);
    busqueda_->AplicaIdioma(idioma);
    std::vector<std::string> filas = Busca("pfel", 0);
    const std::vector<std::string> birnen = Busca("birne", 0);
    filas.insert(filas.end(), birnen.begin(), birnen.end());
    // Äpfel has the lower number (1005) yet comes after Apfel (1006), so the title decides; the
    // two Birne rows tie on the title and go by number, 1003 before 1012.
    EXPECT_EQ(filas, (std::vector<std::string>{"  Apfel  (1006)", "  Äpfel  (1005)", "  Birne  (1003)",
                                               "  Birne  (1012)"}));
  }
}

// Muestra shows the window without a modal loop; the main window stays enabled behind it.
TEST_F(Busqueda, TheWindowStaysOnTopWithoutBlocking) {
  QWidget principal;
  principal.show();
  busqueda_->Muestra();
  EXPECT_TRUE(busqueda_->isVisible());
  EXPECT_FALSE(busqueda_->isModal());
  EXPECT_TRUE(busqueda_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Enter in the text presses the search button.
  auto* boton = Control<QPushButton>(*busqueda_, "Button1");
  // As the default button, the search button takes Enter typed in the text field.
  EXPECT_TRUE(boton->isDefault());
  auto* texto = Control<QLineEdit>(*busqueda_, "txtCadenaBuscar");
  texto->setText("zebra");
  dialogos_prueba::PulsaEnter(*texto);
  EXPECT_EQ(Filas(), std::vector<std::string>{"  Zebra  (" + std::to_string(Numero("Zebra")) + ")"});
  EXPECT_TRUE(principal.isEnabled());
  busqueda_->hide();
}

TEST_F(Busqueda, DoubleClickPlaysTheSongFound) {
  Busca("zebra", 0);
  DobleClic(0);
  EXPECT_EQ(elegidos_, std::vector<int>{Numero("Zebra")});
  EXPECT_EQ(plays_, 1);
}

// The row is kept after its song is deleted; only the double-click finds the entry gone.
TEST_F(Busqueda, DoubleClickAfterTheSongWasDeletedDoesNothing) {
  ASSERT_EQ(Busca("abc", 0).size(), 3u);
  const int numero = Numero("ABC Song");
  TClasificacion* en = Clasificacion("EN");
  TArchivoInst* cancion = nullptr;
  for (auto& a : en->Archivos)
    if (a->Numero == numero) cancion = a.get();
  ASSERT_NE(cancion, nullptr);
  ASSERT_TRUE(Repositorio().QuitaCancion(en, cancion));  // the entry is freed

  DobleClic(1);  // "  ABC Song  (n)"
  EXPECT_TRUE(elegidos_.empty());
  EXPECT_EQ(plays_, 0);
  // The double-click drops the row of the missing song, so three rows become two.
  EXPECT_EQ(Filas().size(), 2u);  // the row of the deleted song is gone
}

// The import takes the lowest free number, which is the one the deleted song had.
TEST_F(Busqueda, ARowNeverPlaysTheSongThatTookItsNumber) {
  ASSERT_EQ(Busca("abc", 0).size(), 3u);
  const int numero = Numero("ABC Song");
  TClasificacion* en = Clasificacion("EN");
  for (auto& a : en->Archivos)
    if (a->Numero == numero) {
      ASSERT_TRUE(Repositorio().QuitaCancion(en, a.get()));
      break;
    }
  const auto nueva = carpeta_ / "Another.kar";
  prueba::guardaBytes(nueva, Cancion("Another", 10));
  std::string nombre;
  int codigo = 0;
  ASSERT_NE(Repositorio().ImportaCancion(en, nueva.string(), nombre, codigo), nullptr);
  ASSERT_EQ(Numero("Another"), numero);  // the lowest free number
  // The row still shows the old number, yet it does not play the imported song now holding it.
  DobleClic(1);
  EXPECT_TRUE(elegidos_.empty());
  EXPECT_EQ(plays_, 0);
}

// Regeneration replaces every entry object; the row still plays, by the same number, the song it
// was found for.
TEST_F(Busqueda, RowsOutliveARegeneration) {
  ASSERT_EQ(Busca("little", 0).size(), 1u);
  ASSERT_TRUE(Repositorio().Regenera());  // every entry is made anew
  DobleClic(0);
  EXPECT_EQ(elegidos_, std::vector<int>{Numero("little abc")});
  EXPECT_EQ(plays_, 1);
}

// A language change rewrites the title and rebuilds the combo in that language, keeping its four
// items.
TEST_F(Busqueda, LanguageChangeRetitlesAndRefills) {
  busqueda_->AplicaIdioma("ES");
  EXPECT_EQ(busqueda_->windowTitle().toStdString(), idiomas_.DameTextoIdioma("ES", "DB3"));
  auto* combo = Control<QComboBox>(*busqueda_, "cboClasifica");
  EXPECT_EQ(combo->itemText(0).toStdString(), "<<" + idiomas_.DameTextoIdioma("ES", "V39") + ">>");
  EXPECT_EQ(combo->count(), 4);
}

// ---- Results window ----

TEST(DialogoResultados, ShowsItsLinesModallyUntilClosed) {
  // Lines are joined with newlines and an empty line is kept, so three lines give two newlines in
  // a row in the text.
  AseguraAplicacion();
  TDialogoResultados resultados;
  resultados.PonTitulo("Installed songs");
  resultados.AnadeLinea("[+] 1 - Song   ( song.kar )  ");
  resultados.AnadeLinea("");
  resultados.AnadeLinea("[!]    ( broken.kar )  ");
  EXPECT_EQ(resultados.windowTitle(), "Installed songs");
  auto* memo = resultados.findChild<QPlainTextEdit*>("Memo");
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->toPlainText(), "[+] 1 - Song   ( song.kar )  \n\n[!]    ( broken.kar )  ");
  EXPECT_EQ(resultados.Lineas().size(), 3u);
  bool modal = false;
  ConDialogoAbierto(
      [&] {
        // Muestra runs modally: while it is open the results window is the active modal widget.
        modal = QApplication::activeModalWidget() == &resultados;
        resultados.close();
      },
      [&] { resultados.Muestra(); return 0; });
  EXPECT_TRUE(modal);
  EXPECT_FALSE(resultados.isVisible());
}

// A long reason before a file's name widens the window, within the screen, so the name shows;
// a line wider than the screen goes on below rather than out of sight to the side.
TEST(DialogoResultados, WidensSoThatTheNamesOfLongLinesShow) {
  // `frase` grows by whole words until its width in the application font is at least twice the
  // screen width, so it cannot fit even when widened.
  AseguraAplicacion();
  const int pantalla = QGuiApplication::primaryScreen()->availableGeometry().width();
  std::string frase;
  while (QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromStdString(frase)) < 2 * pantalla)
    frase += "could not be written ";
  const struct {
    const char* caso;
    std::string linea;
  } casos[] = {
      {"a reason that fits once widened", "[!] " + std::string(60, 'x') + "   ( cancion.kar )  "},
      {"a reason in words wider than the screen", "[!] " + frase + "  ( cancion.kar )  "},
      {"a path wider than the screen", "[!] bad   ( " + std::string(400, 'p') + ".kar )  "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TDialogoResultados resultados;
    resultados.AnadeLinea(c.linea);
    resultados.AnadeLinea("[+] 1 - Song   ( song.kar )  ");
    auto* memo = resultados.findChild<QPlainTextEdit*>("Memo");
    ASSERT_NE(memo, nullptr);
    int anchoAlMostrar = 0;
    int desplazable = -1;
    ConDialogoAbierto(
        [&] {
          anchoAlMostrar = resultados.width();
          desplazable = memo->horizontalScrollBar()->maximum();
          resultados.close();
        },
        [&] { resultados.Muestra(); return 0; });
    // In each case the window is wider than 560 pixels but never wider than the screen, and the
    // horizontal scroll bar has no range, so long lines wrap instead of scrolling sideways; the
    // text itself is unchanged.
    EXPECT_GT(anchoAlMostrar, 560);
    EXPECT_LE(anchoAlMostrar, pantalla);
    EXPECT_EQ(desplazable, 0);
    EXPECT_EQ(memo->toPlainText().toStdString(), c.linea + "\n[+] 1 - Song   ( song.kar )  ");
  }
}

// A line longer than any a batch writes (a title of 1.2 MB without a blank) is shown cut, with
// a mark, so wrapping it at the window's width costs what a real line does; lines of real
// length, and letters of several bytes, are shown whole.
TEST(DialogoResultados, ALineOfNoRealLengthIsShownCutWithAMark) {
  // The first two lines go past the limit: each is shown cut to between 8000 and 8193 characters,
  // ending with an ellipsis, without a replacement character, and Lineas keeps the cut text rather
  // than the original.
  AseguraAplicacion();
  const std::string larga = "[+] 1 - " + std::string(1200 * 1024, 'a') + " (MIDI)";
  std::string acentos;
  for (int i = 0; i < 9000; ++i) acentos += "\xC3\xA9\xF0\x9F\x8E\xB5";  // two letters of two and four bytes
  // "[!] " (4) + 4096 + ".kar " (5) + 3000 gives 7105 characters, below the limit, so this line is
  // shown and kept whole.
  const std::string real = "[!] " + std::string(4096, 'p') + ".kar " + std::string(3000, 'r');
  TDialogoResultados resultados;
  for (const std::string* linea : std::initializer_list<const std::string*>{&larga, &acentos, &real})
    resultados.AnadeLinea(*linea);
  auto* memo = resultados.findChild<QPlainTextEdit*>("Memo");
  ASSERT_NE(memo, nullptr);
  ASSERT_EQ(memo->document()->blockCount(), 3);
  ASSERT_EQ(resultados.Lineas().size(), 3u);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const QString mostrada = memo->document()->findBlockByNumber(i).text();
    EXPECT_LE(mostrada.size(), 8193);
    EXPECT_GE(mostrada.size(), 8000);
    EXPECT_TRUE(mostrada.endsWith(QChar(0x2026)));
    EXPECT_FALSE(mostrada.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(resultados.Lineas()[static_cast<std::size_t>(i)], mostrada.toStdString());
  }
  EXPECT_TRUE(memo->document()->findBlockByNumber(0).text().startsWith(QStringLiteral("[+] 1 - aaaa")));
  EXPECT_EQ(memo->document()->findBlockByNumber(2).text().toStdString(), real);
  EXPECT_EQ(resultados.Lineas()[2], real);
}

}  // namespace
