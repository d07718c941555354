// The voice tracks of the typed song: listed by title after "none", added from a file with a
// title, renamed, deleted, and chosen for the next play.

#include <gtest/gtest.h>

#include <QComboBox>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "TRegistroVoz.h"
#include "UnitKar.h"
#include "ventana_comun.h"

namespace {

using ventana_prueba::EntornoVentana;
using ventana_prueba::Qs;

QStringList Items(QComboBox* lista) {
  QStringList items;
  for (int i = 0; i < lista->count(); ++i) items << lista->itemText(i);
  return items;
}

struct Voces : EntornoVentana {
  Voces() {
    Abre();
    numero = form->NumeroCargado();
    lista = C<QComboBox>("cboRegistrosVoz");
  }
  TArchivoInst& Entrada() { return *Cancion(numero); }
  void Anade(const std::string& archivo, std::optional<std::string> titulo) {
    dialogos.archivosAbrir.push_back({archivo});
    dialogos.textos.push_back(std::move(titulo));
    Pulsa("SBNuevoRegVoz");
  }
  int numero = 0;
  QComboBox* lista = nullptr;
};

TEST(VentanaVoces, AnadirElegirRenombrarYEliminarLaUltima) {
  Voces v;
  ASSERT_NE(v.numero, 0);
  EXPECT_EQ(v.ventana->NumeroTecleado(), v.numero);
  EXPECT_EQ(v.lista->count(), 1);
  EXPECT_FALSE(v.lista->isEnabled());

  v.Anade("/musica/voz uno.wav", "Voz Uno");
  ASSERT_EQ(v.dialogos.peticionesAbrir.size(), 1u);
  const plataforma::PeticionArchivo& peticion = v.dialogos.peticionesAbrir[0];
  EXPECT_EQ(peticion.titulo, v.Texto("V45"));
  EXPECT_EQ(peticion.filtro, v.Texto("V46") + " (*.mp3;*.wav;*.wma)|*.mp3;*.wav;*.wma");
  EXPECT_EQ(peticion.carpeta, v.form->DameCarpetaVoces());
  EXPECT_EQ(v.dialogos.preguntas.back(), v.Texto("030") + "|" + v.Texto("V44"));
  ASSERT_TRUE(v.Entrada().RegistrosVoz.has_value());
  ASSERT_EQ(v.Entrada().RegistrosVoz->size(), 1u);
  TRegistroVoz* uno = v.Entrada().RegistrosVoz->front().get();
  EXPECT_EQ(uno->Titulo, "Voz Uno");
  EXPECT_EQ(uno->ArchivoAudio, "/musica/voz uno.wav");
  EXPECT_TRUE(v.lista->isEnabled());
  EXPECT_EQ(v.lista->currentText(), QStringLiteral("Voz Uno"));
  EXPECT_EQ(v.lista->toolTip(), QStringLiteral("/musica/voz uno.wav"));
  EXPECT_EQ(v.form->RegistroVoz(), uno);
  // The song's own tags carry the list into the index.
  EXPECT_NE(v.Entrada().Etiquetas.find(v.Entrada().DameRegistrosVozHex()), std::string::npos);

  // A title that sorts before "none" still comes after it.
  v.Anade("/musica/a.mp3", "Alfa");
  EXPECT_EQ(Items(v.lista), (QStringList{Qs(v.Texto("V26")), "Alfa", "Voz Uno"}));
  EXPECT_EQ(v.form->RegistroVoz()->Titulo, "Alfa");

  // Choosing "none" plays no track.
  v.Elige("cboRegistrosVoz", Qs(v.Texto("V26")));
  EXPECT_EQ(v.form->RegistroVoz(), nullptr);
  EXPECT_TRUE(v.lista->toolTip().isEmpty());

  // Rename: a change of case is stored; the same text is not a change.
  v.Elige("cboRegistrosVoz", QStringLiteral("Voz Uno"));
  v.dialogos.textos.push_back("VOZ UNO");
  v.Pulsa("SBModificaRegVoz");
  EXPECT_EQ(uno->Titulo, "VOZ UNO");
  EXPECT_EQ(v.lista->currentText(), QStringLiteral("VOZ UNO"));
  v.dialogos.textos.push_back(std::nullopt);
  v.Pulsa("SBModificaRegVoz");
  EXPECT_EQ(uno->Titulo, "VOZ UNO");

  // Delete, after a question; No keeps it.
  v.dialogos.respuestasMensaje.push_back(plataforma::kIdNo);
  v.Pulsa("SBEliminaRegVoz");
  EXPECT_EQ(v.Entrada().RegistrosVoz->size(), 2u);
  EXPECT_EQ(v.dialogos.mensajes.back().texto, v.Texto("V42"));
  EXPECT_EQ(v.dialogos.mensajes.back().titulo, v.form->DameTextoNumero(23));
  for (const char* titulo : {"VOZ UNO", "Alfa"}) {
    v.Elige("cboRegistrosVoz", QString::fromLatin1(titulo));
    v.dialogos.respuestasMensaje.push_back(plataforma::kIdYes);
    v.Pulsa("SBEliminaRegVoz");
    EXPECT_EQ(v.form->RegistroVoz(), nullptr);
    EXPECT_EQ(v.lista->currentIndex(), 0);
  }
  EXPECT_FALSE(v.Entrada().RegistrosVoz.has_value());
  EXPECT_EQ(v.lista->count(), 1);
  EXPECT_FALSE(v.lista->isEnabled());
}

TEST(VentanaVoces, TitulosQueNoSeAnaden) {
  Voces v;
  // Cancelled title box, an emptied one, a title with a tag character, a cancelled file box.
  v.Anade("/musica/v.wav", std::nullopt);
  v.Anade("/musica/v.wav", "");
  v.Anade("/musica/v.wav", "a<b>");
  v.dialogos.archivosAbrir.push_back({});
  v.Pulsa("SBNuevoRegVoz");
  EXPECT_FALSE(v.Entrada().RegistrosVoz.has_value());
  ASSERT_EQ(v.dialogos.mensajes.size(), 1u);
  EXPECT_EQ(v.dialogos.mensajes[0].texto, v.Texto("VM5"));

  v.Anade("/musica/v.wav", "Buena");
  v.dialogos.textos.push_back("mala>");
  v.Pulsa("SBModificaRegVoz");
  EXPECT_EQ(v.Entrada().RegistrosVoz->front()->Titulo, "Buena");
  EXPECT_EQ(v.dialogos.mensajes.size(), 2u);
}

TEST(VentanaVoces, SinCancionTecleadaNadaQueAnadir) {
  Voces v;
  v.Teclea("txtUIDCancion", QStringLiteral("9999"));
  v.ventana->RellenaComboVoces({});
  EXPECT_EQ(v.lista->count(), 1);
  EXPECT_FALSE(v.lista->isEnabled());
  v.Pulsa("SBNuevoRegVoz");
  EXPECT_TRUE(v.dialogos.peticionesAbrir.empty());
}

TEST(VentanaVoces, LaListaSeApagaDuranteLaReproduccion) {
  Voces v;
  v.Anade("/musica/v.wav", "Una");
  v.Pulsa("sbPlayCancion");
  ASSERT_EQ(v.form->EstadoReproduccion(), kEstadoPlay);
  EXPECT_FALSE(v.lista->isEnabled());
  v.Pulsa("sbStopCancion");
  EXPECT_TRUE(v.lista->isEnabled());
  // Adding stops the song first.
  v.Pulsa("sbPlayCancion");
  v.Anade("/musica/w.wav", "Dos");
  EXPECT_EQ(v.form->EstadoReproduccion(), kEstadoStop);
}

TEST(VentanaVoces, UnCambioSinCancionCargadaLlegaAlIndice) {
  // With no song loaded (a first start on an empty classification, or the loaded song gone),
  // each change of the typed song's voice list still reaches the index at shutdown.
  struct Caso {
    const char* nombre;
    std::function<void(Voces&)> cambio;
  };
  const Caso casos[] = {
      {"add", [](Voces& v) { v.Anade("/musica/nueva.wav", "Nueva"); }},
      {"rename",
       [](Voces& v) {
         v.Elige("cboRegistrosVoz", QStringLiteral("Una"));
         v.dialogos.textos.push_back("Otra");
         v.Pulsa("SBModificaRegVoz");
       }},
      {"delete",
       [](Voces& v) {
         v.Elige("cboRegistrosVoz", QStringLiteral("Una"));
         v.dialogos.respuestasMensaje.push_back(plataforma::kIdYes);
         v.Pulsa("SBEliminaRegVoz");
       }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    Voces v;
    v.Anade("/musica/una.wav", "Una");
    ASSERT_TRUE(v.form->Repositorio()->Guarda(true));
    v.form->CierraCancion();
    ASSERT_EQ(v.form->ArchivoCargado(), nullptr);
    ASSERT_EQ(v.ventana->NumeroTecleado(), v.numero);
    const std::filesystem::path indice = v.carpeta.ruta() / "repositorio.dat";
    std::filesystem::remove(indice);

    caso.cambio(v);
    const std::string etiquetas = v.Entrada().Etiquetas;
    v.Cierra();
    std::ifstream archivo(indice, std::ios::binary);
    ASSERT_TRUE(archivo.is_open());
    const std::string escrito{std::istreambuf_iterator<char>(archivo), {}};
    EXPECT_NE(escrito.find(etiquetas), std::string::npos);
  }
}

TEST(VentanaVoces, LaListaEsSiempreLaDeLaCancionTecleada) {
  Voces v;
  const int otro = v.OtroNumero(v.numero);
  const int tercero = [&] {
    for (int n = 1; n < 200; ++n)
      if (n != v.numero && n != otro && v.Cancion(n)) return n;
    return 0;
  }();
  ASSERT_NE(tercero, 0);
  const QString ninguna = Qs(v.Texto("V26"));
  v.Anade("/musica/una.wav", "Una");
  v.Teclea("txtUIDCancion", QString::number(otro));
  v.Anade("/musica/dos.wav", "Dos");
  ASSERT_EQ(v.Cancion(otro)->RegistrosVoz->size(), 1u);
  ASSERT_EQ(v.Entrada().RegistrosVoz->size(), 1u);

  // Nothing loaded: each number typed lists its own song's tracks under its own title.
  v.form->CierraCancion();
  const struct {
    int numero;
    QStringList items;
  } tecleos[] = {{v.numero, {ninguna, "Una"}}, {otro, {ninguna, "Dos"}}, {tercero, {ninguna}},
                 {99999, {ninguna}}, {otro, {ninguna, "Dos"}}};
  for (const auto& t : tecleos) {
    SCOPED_TRACE(t.numero);
    v.Teclea("txtUIDCancion", QString::number(t.numero));
    EXPECT_EQ(Items(v.lista), t.items);
    EXPECT_EQ(v.lista->isEnabled(), t.items.size() > 1);
    EXPECT_EQ(v.lista->currentIndex(), 0);
    EXPECT_EQ(v.form->RegistroVoz(), nullptr);
    if (t.numero < 65535 && v.Cancion(t.numero) != nullptr) {
      EXPECT_EQ(v.C<QLabel>("lblTitulo")->text(), Qs(v.Cancion(t.numero)->DameNombreVisible()));
    }
  }

  // A rename acts on the typed song's track, never on the song typed before.
  v.Elige("cboRegistrosVoz", QStringLiteral("Dos"));
  v.dialogos.textos.push_back("Dos bis");
  v.Pulsa("SBModificaRegVoz");
  EXPECT_EQ(v.Cancion(otro)->RegistrosVoz->front()->Titulo, "Dos bis");
  EXPECT_EQ(v.Entrada().RegistrosVoz->front()->Titulo, "Una");

  // The track chosen for the typed song is the one its play opens, although the play loads it.
  v.Elige("cboRegistrosVoz", QStringLiteral("Dos bis"));
  v.Pulsa("sbPlayCancion");
  ASSERT_EQ(v.form->NumeroCargado(), otro);
  EXPECT_EQ(v.player().registroVoz, v.Cancion(otro)->RegistrosVoz->front().get());
  EXPECT_EQ(v.lista->currentText(), QStringLiteral("Dos bis"));
  v.Pulsa("sbStopCancion");

  // After a restart the index brings the tracks back, and a typed number lists them.
  v.Cierra();
  v.form.reset();
  v.Abre();
  v.lista = v.C<QComboBox>("cboRegistrosVoz");
  ASSERT_NE(v.ventana->NumeroTecleado(), otro);
  v.Teclea("txtUIDCancion", QString::number(otro));
  EXPECT_EQ(Items(v.lista), (QStringList{ninguna, "Dos bis"}));
  EXPECT_TRUE(v.lista->isEnabled());
}

// A new or renamed track is the one chosen, even beside a title that differs only in case or
// not at all.
TEST(VentanaVoces, LaPistaNuevaOLaRenombradaEsLaElegida) {
  const struct {
    const char* antigua;
    const char* nueva;
  } casos[] = {{"alfa", "ALFA"}, {"ALFA", "alfa"}, {"песня", "ПЕСНЯ"}, {"Straße", "STRASSE"},
               {"alfa", "alfa"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nueva);
    Voces v;
    v.Anade("/musica/antigua.wav", c.antigua);
    v.Anade("/musica/nueva.wav", c.nueva);
    ASSERT_EQ(v.Entrada().RegistrosVoz->size(), 2u);
    TRegistroVoz* antigua = v.Entrada().RegistrosVoz->front().get();
    TRegistroVoz* nueva = v.Entrada().RegistrosVoz->back().get();
    EXPECT_EQ(v.form->RegistroVoz(), nueva);
    EXPECT_EQ(v.lista->toolTip(), QStringLiteral("/musica/nueva.wav"));
    v.Pulsa("sbPlayCancion");
    EXPECT_EQ(v.player().registroVoz, nueva);
    v.Pulsa("sbStopCancion");

    // Renamed to the other's title, it stays the chosen one.
    v.dialogos.textos.push_back("zeta");
    v.Pulsa("SBModificaRegVoz");
    v.dialogos.textos.push_back(c.antigua);
    v.Pulsa("SBModificaRegVoz");
    EXPECT_EQ(nueva->Titulo, c.antigua);
    EXPECT_EQ(antigua->Titulo, c.antigua);
    EXPECT_EQ(v.form->RegistroVoz(), nueva);
  }
}

// A play asked from elsewhere (the search window's double-click) of the loaded song while
// another number is typed shows that song and plays it without the other song's track.
TEST(VentanaVoces, UnaCancionTocadaDesdeFueraNuncaLlevaLaPistaDeOtra) {
  Voces v;
  const int otro = v.OtroNumero(v.numero);
  v.Teclea("txtUIDCancion", QString::number(otro));
  v.Anade("/musica/dos.wav", "Dos");
  ASSERT_NE(v.form->RegistroVoz(), nullptr);
  ASSERT_EQ(v.form->NumeroCargado(), v.numero);
  v.form->SeleccionaNumero(v.numero);
  v.form->PlayCancion();
  EXPECT_EQ(v.form->NumeroCargado(), v.numero);
  EXPECT_EQ(v.ventana->NumeroTecleado(), v.numero);
  EXPECT_EQ(v.C<QLabel>("lblTitulo")->text(), Qs(v.Entrada().DameNombreVisible()));
  EXPECT_EQ(v.player().registroVoz, nullptr);
  EXPECT_EQ(Items(v.lista), QStringList{Qs(v.Texto("V26"))});
}

}  // namespace
