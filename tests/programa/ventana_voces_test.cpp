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

}  // namespace
