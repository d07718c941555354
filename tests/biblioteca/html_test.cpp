// The HTML song list and the lyrics page: exact output for a small library, escaping, links
// and where the pages are written.
#include <gtest/gtest.h>

#include "Html.h"
#include "TExtractorTexto.h"
#include "apoyo_biblioteca.h"

namespace fs = std::filesystem;

namespace {

// Page head shared by every song list; its "top" anchor is what each letter heading links back to
// with href="#top".
const std::string kCabecera =
    "<html><head><meta charset=\"utf-8\"><title>Vocalindorex: Vocalindorex</title></head>"
    "<body bgcolor=\"#D5ED63\"><p align=\"center\"><font face=\"Verdana, Arial, Helvetica, "
    "sans-serif\" size=\"5\"><b><font face=\"Tahoma, Arial\" color=\"#333399\"><a "
    "name=\"top\"></a>Vocalindorex</font></b></font><br></p><br><font face=\"Tahoma, "
    "Arial\"><blockquote><blockquote><font size=\"4\">";
const std::string kFin = "</blockquote></blockquote></font></body></html>";
// Opens one block of rows: one block per letter of a classification in mode 1, and a single block
// for the whole library in mode 0.
const std::string kFilas = "<br><blockquote><font size=\"2\" face=\"Tahoma, Arial\">";

class HtmlTest : public ::testing::Test {
 protected:
  // Builds one classification, Pop, with two songs. Águila has a title starting with a non-ASCII
  // letter, number 2 and date 10. Bésame has a title that needs escaping, a file name with a space
  // and one voice recording.
  void SetUp() override {
    auto pop = std::make_unique<TClasificacion>(b.contexto(), &b.biblioteca().Catalogo);
    pop->Nombre = "Pop";
    auto aguila = std::make_unique<TArchivoInst>(b.contexto());
    aguila->Titulo = "Águila";
    aguila->Ruta = "canciones\\Pop\\aguila.kar";
    aguila->Numero = 2;
    // Registering 2 in the number table takes that number, so Bésame, added without one, shows as
    // 00001 in the expected pages.
    b.contexto().Numeros.RegistraNumero(2, aguila.get());
    aguila->FechaAlta = 10;
    pop->AnadeArchivo(std::move(aguila));
    auto besame = std::make_unique<TArchivoInst>(b.contexto());
    besame->Titulo = "Bésame <1>";
    besame->Ruta = "canciones\\Pop\\b s.kar";
    auto voz = std::make_unique<TRegistroVoz>();
    voz->Titulo = "Voz & coro";
    voz->ArchivoAudio = "/v/voz.mp3";
    besame->AnadeRegistroVoz(std::move(voz));
    pop->AnadeArchivo(std::move(besame));
    b.repositorio().Clasificaciones.push_back(std::move(pop));
    // The expected file URLs are built by plain concatenation with this path. That only matches if
    // every character of the path passes through the URL encoding unchanged, which is what the
    // check below requires.
    datos = b.datos().string();
    ASSERT_EQ(datos.find_first_not_of(
                  "/ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~"),
              std::string::npos);
  }
  // Passes the flags to GeneraListadoHtml in the order it takes them, with no single
  // classification and 7 in the slot after marcaNuevas. It checks the page is written in the data
  // folder under the given name and returns the page as text.
  std::string Genera(int modo, bool marcaNuevas, int tipoOrden, bool enlaces, bool voces,
                     bool soloNuevas = false) {
    const auto ruta = b.repositorio().GeneraListadoHtml("canciones.html", modo, nullptr, marcaNuevas,
                                                        7, tipoOrden, enlaces, false, soloNuevas,
                                                        voces, false);
    EXPECT_EQ(ruta, b.datos() / "canciones.html");
    const auto bytes = prueba::leeBytes(ruta);
    return std::string(bytes.begin(), bytes.end());
  }
  prueba::BibliotecaDePrueba b;
  std::string datos;
};

// With Águila dated 10 and Bésame given no date, only Bésame is bold with the red tag. Águila is
// grouped under "*" and Bésame under "B", and the index links to each group.
TEST_F(HtmlTest, EveryClassificationWithItsLetterIndexLinksAndVoices) {
  // The backslashes of Ruta become slashes in the link. The space in "b s.kar" becomes %20 further
  // down, while the visible link text keeps the space.
  const std::string url = "file://" + datos + "/canciones/Pop/";
  const std::string esperado =
      kCabecera +
      "<font size=\"4\">Pop <font size=\"3\">( <a href=\"#Pop_*\">*</a>  <a "
      "href=\"#Pop_B\">B</a> )</font><br></font></blockquote></blockquote><hr>"
      "<blockquote><blockquote>"
      "<font size=\"4\" face=\"Tahoma, Arial\"><a name=\"Pop_*\"></a><a href=\"#top\">Pop</a> "
      "(*)</font>" +
      kFilas + "00002 - Águila ( <a href=\"" + url +
      "aguila.kar\">aguila.kar</a> )<br></font></blockquote></font></blockquote>"
      "</blockquote></blockquote><hr><blockquote><blockquote>"
      "<font size=\"4\" face=\"Tahoma, Arial\"><a name=\"Pop_B\"></a><a href=\"#top\">Pop</a> "
      "(B)</font>" +
      kFilas + "00001 - <b>Bésame &lt;1&gt; ( <a href=\"" + url +
      "b%20s.kar\">b s.kar</a> ) <font color=\"#FF0000\">[V07]</font></b><br>"
      "<font color=#003399>&nbsp;&nbsp;&nbsp;* Voz &amp; coro</font> ( <a "
      "href=\"file:///v/voz.mp3\">/v/voz.mp3</a> )<br></font></blockquote></font></blockquote>"
      "</blockquote></blockquote><hr><blockquote><blockquote>" +
      kFin;
  EXPECT_EQ(Genera(1, true, 0, true, true), esperado);
}

TEST_F(HtmlTest, AllSongsInOneListWithoutLinks) {
  const std::string esperado = kCabecera +
                               "</font></blockquote></blockquote><hr><blockquote><blockquote>" +
                               kFilas +
                               "00002 - aguila.kar <br>00001 - b s.kar <br>"
                               "<font color=#003399>&nbsp;&nbsp;&nbsp;* Voz &amp; coro</font><br>"
                               "</font></blockquote>"
                               "</font></blockquote>" +
                               kFin;
  // Mode 0 with sort type 1 gives one list ordered by file name, so aguila.kar comes before b
  // s.kar. Without links, each row shows the file name instead of the title, and the voice row has
  // no link.
  EXPECT_EQ(Genera(0, false, 1, false, true), esperado);
}

TEST_F(HtmlTest, OnlyNewSongsAndFilteredOutClassifications) {
  // With only new songs kept, Águila is dropped and Bésame stays.
  const std::string soloNuevas = Genera(0, true, 0, false, false, true);
  EXPECT_NE(soloNuevas.find("00001 - <b>Bésame &lt;1&gt; "), std::string::npos);
  EXPECT_EQ(soloNuevas.find("Águila"), std::string::npos);
  // A classification whose songs are all filtered out gives neither index nor rows.
  b.Clasificacion("Pop")->Archivos[1]->FechaAlta = 1;
  // Mode 2 lists just the classification passed in. Because none of its songs survives the filter,
  // the page is the bare head and foot.
  const auto ruta = b.repositorio().GeneraListadoHtml("canciones.html", 2, b.Clasificacion("Pop"),
                                                      true, 7, 0, true, false, true, true, false);
  const auto bytes = prueba::leeBytes(ruta);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            kCabecera + "</font></blockquote></blockquote><hr><blockquote><blockquote>" + kFin);
}

// Sort texts equal without regard to case are songs of their own: each one has its row, in
// the order the library holds them (a favourite after its original).
TEST_F(HtmlTest, EverySongHasItsRowAlsoWhenItsSortTextEqualsAnothers) {
  // Returns the number that AnadeArchivo gave the new song, so the expected rows can name it.
  const auto anade = [&](TClasificacion& c, const std::string& titulo, const std::string& archivo) {
    auto a = std::make_unique<TArchivoInst>(b.contexto());
    a->Titulo = titulo;
    a->Ruta = "canciones\\" + c.Nombre + "\\" + archivo;
    return c.AnadeArchivo(std::move(a))->Numero;
  };
  TClasificacion& pop = *b.Clasificacion("Pop");
  // Added before the original, so the two titles equal without regard to case keep this order in
  // every case below.
  const int gemela = anade(pop, "amazing grace", "grace2.kar");
  auto fav = std::make_unique<TClasificacion>(b.contexto(), &b.biblioteca().Catalogo);
  fav->Nombre = "Favoritos";
  // A second Águila, in another classification, so one-list mode has two rows with the same title.
  const int copia = anade(*fav, "Águila", "AGUILA.kar");
  b.repositorio().Clasificaciones.push_back(std::move(fav));
  const int original = anade(pop, "Amazing Grace", "grace.kar");
  // Pads the number to five digits, so 7 gives "00007 - text <br>".
  const auto fila = [](int numero, const std::string& texto) {
    std::string n = std::to_string(numero);
    return std::string(5 - n.size(), '0') + n + " - " + texto + " <br>";
  };
  // Each entry is a run of rows that must appear in the page in the order given. A
  // classification's rows are joined into one string when they must be adjacent.
  const struct {
    const char* caso;
    int modo;
    int tipoOrden;
    std::vector<std::string> filas;  // in page order
  } casos[] = {
      {"per classification, by title", 1, 0,
       {fila(2, "Águila"), fila(gemela, "amazing grace") + fila(original, "Amazing Grace"), fila(1, "Bésame &lt;1&gt;"),
        fila(copia, "Águila")}},
      {"one list, by title", 0, 0,
       {fila(gemela, "amazing grace") + fila(original, "Amazing Grace") + fila(1, "Bésame &lt;1&gt;") +
        fila(2, "Águila") + fila(copia, "Águila")}},
      {"one list, by file name", 0, 1,
       {fila(2, "aguila.kar") + fila(copia, "AGUILA.kar") + fila(1, "b s.kar") + fila(original, "grace.kar") +
        fila(gemela, "grace2.kar")}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string pagina = Genera(c.modo, false, c.tipoOrden, false, false);
    // Each search starts where the previous match ended, so rows out of order fail the assertion.
    std::size_t desde = 0;
    for (const auto& filas : c.filas) {
      const auto en = pagina.find(filas, desde);
      ASSERT_NE(en, std::string::npos) << filas << "\n" << pagina;
      desde = en + filas.size();
    }
    // Each of the five songs once.
    std::size_t cuenta = 0;
    // Only song rows end in " <br>" when voices are off, because the head writes "<br>" with no
    // space before it. Counting them proves there is exactly one row per song.
    for (auto en = pagina.find(" <br>"); en != std::string::npos; en = pagina.find(" <br>", en + 1)) ++cuenta;
    EXPECT_EQ(cuenta, 5u);
  }
}

TEST_F(HtmlTest, AnEmptyLibraryGivesThePageWithoutIndexOrRows) {
  // With no classifications the page still has its head, separator and foot.
  b.repositorio().Clasificaciones.clear();
  EXPECT_EQ(Genera(1, false, 0, true, true),
            kCabecera + "</font></blockquote></blockquote><hr><blockquote><blockquote>" + kFin);
}

TEST(Html, EscapesTextAndEncodesFileUrls) {
  // All five HTML-special characters are escaped. The UTF-8 bytes of ó become %C3%B3, the space
  // becomes %20 and "#" becomes %23.
  EXPECT_EQ(EscapaHtml("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&#39;");
  EXPECT_EQ(UrlDeArchivo("/m/Canción #1.kar"), "file:///m/Canci%C3%B3n%20%231.kar");
}

TEST(PaginaLetra, WritesTheLyricsWithTheirBreaksIntoTheDataFolder) {
  prueba::BibliotecaDePrueba b{{"Pop"}};
  // A karaoke song titled with characters to escape and holding 20 syllables.
  b.PonCancion("Pop/s.kar", prueba::CancionKaraoke("Sol & <Luna>", "X", 20));
  TArchivoInst a(b.contexto());
  ASSERT_TRUE(a.IniciaDesdeArchivo("canciones\\Pop\\s.kar"));
  TExtractorTexto extractor;
  // Returns the path of the written page, or nothing when no page is written.
  const auto ruta = extractor.GeneraPaginaLetra(&a);
  ASSERT_TRUE(ruta);
  EXPECT_EQ(*ruta, b.datos() / "letra.html");
  const auto bytes = prueba::leeBytes(*ruta);
  const std::string pagina(bytes.begin(), bytes.end());
  std::string letra;
  // A break goes before syllables 0, 5, 10 and 15, so 20 syllables give four lines of five.
  for (int i = 0; i < 20; ++i) letra += i % 5 == 0 ? "<br>la " : "la ";
  EXPECT_EQ(pagina,
            "<html><head><meta charset=\"utf-8\"><title>Vocalindorex: Sol &amp; &lt;Luna&gt;"
            "</title></head><body bgcolor=\"#D5ED63\"><p align=\"center\"><font face=\"Verdana, "
            "Arial, Helvetica, sans-serif\" size=\"5\"><b><font face=\"Tahoma, Arial\" "
            "color=\"#333399\">Vocalindorex</font></b></font><br></p><p align=\"center\"><font "
            "face=\"Verdana, Arial, Helvetica, sans-serif\" size=\"5\"><i><b>Sol &amp; "
            "&lt;Luna&gt;</b></i></font></p><hr><blockquote>  <blockquote>    <p><font "
            "face=\"Verdana, Arial, Helvetica, sans-serif\" size=\"4\">" +
                letra +
                "</font><br>      <br>    </p>  </blockquote></blockquote><hr></body></html>");
  // File-name mode names the page after the file.
  b.contexto().UsaNombresArchivo = true;
  // The second call rewrites the same letra.html. The title now comes from the file's stem, "s",
  // instead of the song title.
  extractor.GeneraPaginaLetra(&a);
  const auto otra = prueba::leeBytes(*ruta);
  EXPECT_NE(std::string(otra.begin(), otra.end()).find("<title>Vocalindorex: s</title>"),
            std::string::npos);

  // A song without lyrics leaves the previous page and writes nothing.
  b.PonCancion("Pop/m.mid", prueba::CancionSinLetra());
  TArchivoInst m(b.contexto());
  ASSERT_TRUE(m.IniciaDesdeArchivo("canciones\\Pop\\m.mid"));
  // Both a song without lyrics and a null song return no path. The file keeps the bytes of the
  // second page, as the next check shows.
  EXPECT_FALSE(extractor.GeneraPaginaLetra(&m));
  EXPECT_FALSE(extractor.GeneraPaginaLetra(nullptr));
  EXPECT_EQ(prueba::leeBytes(*ruta), otra);
}

}  // namespace
