// The MIDI port dialog over the real engine with a fake MIDI backend: which port it reports,
// when it answers true, the external-port note, the diagnostics window, the help page link
// and its texts in each language.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

#include "Diagnosticos.h"
#include "DirectMusicX.h"
#include "EtiquetaEnlace.h"
#include "PaginasWeb.h"
#include "Texto.h"
#include "UnitDirectX.h"
#include "dialogos_comun.h"
#include "falsos_dialogos.h"
#include "UnitKar.h"
#include "sonido/SalidaAudioSdl.h"
#include "sonido/SalidaMidi.h"
#include "sonido/SintetizadorFluid.h"

namespace {

using namespace dialogos_prueba;

// A MIDI output with a fixed port list that sends nothing. Opening works only for an index inside
// that list, and its diagnostics are exactly the lines it was given.
class SalidaFalsa final : public plataforma::SalidaMidi {
 public:
  // By default there is one diagnostic line with a default label and the value "fake backend
  // ready", which the diagnostics test looks for.
  explicit SalidaFalsa(std::vector<plataforma::PuertoMidi> puertos,
                       std::vector<plataforma::LineaDiagnostico> lineas = {{{}, {"fake backend ready"}}})
      : puertos_(std::move(puertos)), lineas_(std::move(lineas)) {}
  std::vector<plataforma::PuertoMidi> listaPuertos() override { return puertos_; }
  bool abre(std::size_t puerto) override {
    // An index past the end leaves the output closed and fails. With two ports, abre(1) opens and
    // abre(2) does not.
    abierto_ = puerto < puertos_.size();
    return abierto_;
  }
  void cierra() override { abierto_ = false; }
  bool abierta() const override { return abierto_; }
  void envia(std::span<const std::uint8_t>) noexcept override {}
  std::vector<plataforma::LineaDiagnostico> diagnostico() const override { return lineas_; }

 private:
  std::vector<plataforma::PuertoMidi> puertos_;
  std::vector<plataforma::LineaDiagnostico> lineas_;
  bool abierto_ = false;
};

// Internal ports keep the default flags. External ones carry kBanderaPuertoExterno, and the tests
// show this flag brings the connection note and the "(external)" mark in the diagnostics.
plataforma::PuertoMidi Interno(std::string nombre) { return {.nombre = std::move(nombre)}; }
plataforma::PuertoMidi Externo(std::string nombre) {
  return {.nombre = std::move(nombre), .banderas = plataforma::kBanderaPuertoExterno};
}

// Builds an engine over a single fake output; any extra arguments become its diagnostic lines. No
// audio output is given here, whereas the SoundFont test passes an SDL one in that place.
template <typename... Lineas>
std::unique_ptr<CDirectMusicX> Motor(std::vector<plataforma::PuertoMidi> puertos, Lineas&&... lineas) {
  std::vector<std::unique_ptr<plataforma::SalidaMidi>> salidas;
  salidas.push_back(std::make_unique<SalidaFalsa>(std::move(puertos), std::forward<Lineas>(lineas)...));
  return std::make_unique<CDirectMusicX>(std::move(salidas), nullptr);
}

class DialogoPuertos : public ::testing::Test {
 protected:
  // English is made current. Each test gets a folder named after it, cleared of leftovers from an
  // earlier run, with the web subfolder where help pages are looked up.
  void SetUp() override {
    AseguraAplicacion();
    idiomas.PonIdiomaActual("EN");
    carpeta = std::filesystem::path(::testing::TempDir()) /
              ("puertos_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(carpeta);
    std::filesystem::create_directories(carpeta / "web");
  }
  // The dialog is destroyed before its page folder is removed.
  void TearDown() override {
    dialogo.reset();
    std::filesystem::remove_all(carpeta);
  }

  // The getter reads `motor` each time it is called, so the dialog always reaches the engine held
  // at that moment.
  void Crea(std::vector<plataforma::PuertoMidi> puertos) {
    motor = Motor(std::move(puertos));
    CreaDialogo([this] { return motor.get(); });
  }
  // The page opener only records each path and answers true, so the link tests can check which
  // file would open. Assigning a new dialog destroys the earlier one.
  void CreaDialogo(TfrmDirectX::DameMotor dame) {
    dialogo = std::make_unique<TfrmDirectX>(
        idiomas, prompts, std::move(dame),
        [this](const std::filesystem::path& pagina) {
          abiertas.push_back(pagina);
          return true;
        },
        carpeta);
  }
  template <typename T>
  T* Control(const char* nombre) {
    auto* c = dialogo->findChild<T*>(QString::fromLatin1(nombre));
    EXPECT_NE(c, nullptr) << nombre;
    return c;
  }
  QComboBox* Lista() { return Control<QComboBox>("cboPuertosMidi"); }
  QStringList Elementos() {
    QStringList r;
    for (int i = 0; i < Lista()->count(); ++i) r << Lista()->itemText(i);
    return r;
  }
  // The user picks an item as with the mouse.
  void Elige(const QString& texto) {
    const int i = Lista()->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    Lista()->setCurrentIndex(i);
    emit Lista()->activated(i);
  }
  // Runs the dialog; `accion` acts on it while it is open and ends by pressing a button.
  bool Ejecuta(bool activado, std::function<void()> accion) {
    // `activado` goes straight to the dialog; a run with false leaves the list disabled.
    return ConDialogoAbierto(std::move(accion), [&] { return dialogo->Ejecuta(activado); });
  }
  void Pulsa(const char* boton) { Control<QPushButton>(boton)->click(); }
  // Writes a minimal page whose title is all the link label reads.
  void Escribe(const std::string& nombre, const std::string& titulo = {}) {
    std::ofstream(carpeta / "web" / nombre) << "<!DOCTYPE html><html lang=\"en\"><head><title>" << titulo
                                            << "</title></head></html>\n";
  }

  TGestorIdiomas idiomas = IdiomasReales();
  falsos::DialogosGuion prompts;
  std::unique_ptr<CDirectMusicX> motor;
  std::unique_ptr<TfrmDirectX> dialogo;
  std::vector<std::filesystem::path> abiertas;
  std::filesystem::path carpeta;
};

// Ports are listed in the backend's order, but the internal "Synth" is preselected rather than the
// first item. OK with no change answers false and shows no message.
TEST_F(DialogoPuertos, ListsTheOutputPortsWithTheDefaultSelected) {
  Crea({Externo("Keyboard: MIDI 1"), Interno("Synth"), Externo("Module: Out")});
  bool visto = false;
  EXPECT_FALSE(Ejecuta(true, [&] {
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_TRUE(Lista()->isEnabled());
    EXPECT_EQ(Elementos(), (QStringList{"Keyboard: MIDI 1", "Synth", "Module: Out"}));
    EXPECT_EQ(Lista()->currentText(), "Synth");
    visto = true;
    Pulsa("Button1");
  }));
  EXPECT_TRUE(visto);
  EXPECT_EQ(dialogo->DameNombrePuerto(), "Synth");
  EXPECT_TRUE(prompts.mensajes.empty());
}

// The answer is true only when OK confirms a port other than the one the run began on. Going back
// to "Synth" before OK, Cancel, and the close box all answer false and keep "Synth". Each case
// builds a fresh engine and dialog.
TEST_F(DialogoPuertos, TheAnswerSaysWhetherAnotherPortWasConfirmed) {
  struct Caso {
    const char* nombre;
    std::vector<const char*> elecciones;
    const char* boton;
    bool respuesta;
    const char* puerto;
  };
  const Caso casos[] = {
      {"OK without a change", {}, "Button1", false, "Synth"},
      {"OK after another port", {"Module: Out"}, "Button1", true, "Module: Out"},
      {"OK after going back to the first port", {"Module: Out", "Synth"}, "Button1", false, "Synth"},
      {"Cancel after another port", {"Module: Out"}, "Button2", false, "Synth"},
      {"the close box after another port", {"Module: Out"}, nullptr, false, "Synth"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    Crea({Interno("Synth"), Externo("Module: Out")});
    EXPECT_EQ(Ejecuta(true,
                      [&] {
                        // Each pick goes through Elige, so the dialog's handler runs for every
                        // step.
                        for (const char* e : caso.elecciones) Elige(QString::fromLatin1(e));
                        if (caso.boton) Pulsa(caso.boton);
                        else dialogo->close();
                      }),
              caso.respuesta);
    EXPECT_EQ(dialogo->DameNombrePuerto(), caso.puerto);
  }
}

// The test switches the engine itself after the first run, and SelectPort must succeed. The next
// enabled run fills the list again from the port the engine now uses, so "Module: Out" is current
// and OK answers false.
TEST_F(DialogoPuertos, EveryEnabledRunRefillsTheListFromThePortInUse) {
  Crea({Interno("Synth"), Externo("Module: Out")});
  ASSERT_TRUE(Ejecuta(true, [&] {
    Elige("Module: Out");
    Pulsa("Button1");
  }));
  ASSERT_TRUE(motor->SelectPort("Module: Out"));
  // The engine now plays on the new port: the next run shows it, and OK changes nothing.
  EXPECT_FALSE(Ejecuta(true, [&] {
    EXPECT_EQ(Lista()->currentText(), "Module: Out");
    Pulsa("Button1");
  }));
  EXPECT_EQ(dialogo->DameNombrePuerto(), "Module: Out");
}

// A run with false leaves the list disabled and as the last enabled run filled it. An index set in
// code is ignored: OK answers false and the port name is empty.
TEST_F(DialogoPuertos, WithoutAConfiguredPortTheListIsDisabledAndNothingChanges) {
  Crea({Interno("Synth"), Externo("Module: Out")});
  ASSERT_FALSE(Ejecuta(true, [&] { Pulsa("Button1"); }));
  EXPECT_FALSE(Ejecuta(false, [&] {
    EXPECT_FALSE(Lista()->isEnabled());
    // The list keeps what the last enabled run put in it.
    EXPECT_EQ(Lista()->count(), 2);
    Lista()->setCurrentIndex(1);
    Pulsa("Button1");
  }));
  EXPECT_EQ(dialogo->DameNombrePuerto(), "");
}

// An engine with no ports and a getter that returns null both end the same way: an empty list,
// false, and an empty port name.
TEST_F(DialogoPuertos, NoPortsOrNoEngineGiveAnEmptyChoice) {
  Crea({});
  EXPECT_FALSE(Ejecuta(true, [&] {
    EXPECT_EQ(Lista()->count(), 0);
    Pulsa("Button1");
  }));
  EXPECT_EQ(dialogo->DameNombrePuerto(), "");

  // The new dialog replaces the first one, and its getter gives no engine.
  CreaDialogo([] { return nullptr; });
  EXPECT_FALSE(Ejecuta(true, [&] {
    EXPECT_EQ(Lista()->count(), 0);
    Pulsa("Button1");
  }));
  EXPECT_EQ(dialogo->DameNombrePuerto(), "");
}

// Picking "Synth" shows nothing. Each activation of the external port adds a note, even a repeat
// of the current item, so two picks give two messages. The note is informational and the port
// stays chosen.
TEST_F(DialogoPuertos, AnExternalPortIsNotedOncePerChoiceAndStaysChosen) {
  Crea({Interno("Synth"), Externo("Module: Out")});
  EXPECT_TRUE(Ejecuta(true, [&] {
    Elige("Synth");
    EXPECT_TRUE(prompts.mensajes.empty());
    Elige("Module: Out");
    Elige("Module: Out");
    Pulsa("Button1");
  }));
  ASSERT_EQ(prompts.mensajes.size(), 2u);
  const auto& nota = prompts.mensajes[0];
  EXPECT_EQ(nota.texto, "MIDI output port: Module: Out\nThis port plays on an external synthesizer: "
                        "check that it is connected and switched on.");
  EXPECT_EQ(nota.titulo, "MIDI synthesizer");
  EXPECT_EQ(nota.banderas, plataforma::kMbIconInformation);
  EXPECT_EQ(dialogo->DameNombrePuerto(), "Module: Out");
}

// The diagnostics window is a child of the dialog named "frmDiagnosticos". The dialog stays
// visible behind it, and the text holds the program's name and version, the backend's lines and
// each port, with the external one marked.
TEST_F(DialogoPuertos, DiagnosticsListTheEngineAndItsPortsAndTheDialogStaysOpen) {
  Crea({Interno("Synth"), Externo("Module: Out")});
  EXPECT_FALSE(Ejecuta(true, [&] {
    Pulsa("btnDiagnosticos");
    auto* ventana = dialogo->findChild<TfrmDiagnosticos*>(QStringLiteral("frmDiagnosticos"));
    ASSERT_NE(ventana, nullptr);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_TRUE(dialogo->isVisible());
    const std::string texto = ventana->Texto();
    EXPECT_NE(texto.find("Vocalindorex 4.01"), std::string::npos) << texto;
    EXPECT_NE(texto.find("fake backend ready"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Synth"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Module: Out (external)"), std::string::npos) << texto;
    EXPECT_EQ(ventana->windowTitle(), "Vocalindorex - Diagnostics");
    ventana->close();
    Pulsa("Button2");
  }));

  // With no engine the handler is called directly, outside any modal run, and the window still
  // opens to say that no engine is running.
  CreaDialogo([] { return nullptr; });
  dialogo->btnDiagnosticosClick();
  auto* ventana = dialogo->findChild<TfrmDiagnosticos*>(QStringLiteral("frmDiagnosticos"));
  ASSERT_NE(ventana, nullptr);
  EXPECT_NE(ventana->Texto().find("No MIDI engine is running."), std::string::npos);
}

// Labelled lines are worded in the current language. Values from the backend, such as the version
// string, driver name, buffer size and error text, are inserted as given and never translated. The
// ports are enumerated directly because the dialog is never run here.
TEST_F(DialogoPuertos, DiagnosticsAreWordedInTheLanguageAndTheValuesStayAsTheBackEndGaveThem) {
  using E = plataforma::LineaDiagnostico::Etiqueta;
  motor = Motor({Interno("Synth"), Externo("Module: Out")},
                std::vector<plataforma::LineaDiagnostico>{{E::Valor, {"FluidSynth 2.3.4"}},
                                                          {E::ControladorAudio, {"pulseaudio", "1024"}},
                                                          {E::SinSoundFont, {}},
                                                          {E::AlsaPuertos, {"3"}},
                                                          {E::Error, {"Device or resource busy"}}});
  motor->EnumPorts();
  CreaDialogo([this] { return motor.get(); });
  struct Caso {
    const char* idioma;
    std::vector<std::string> lineas;
  };
  for (const auto& caso : {
           Caso{"EN", {"FluidSynth 2.3.4", "audio driver: pulseaudio, 1024 frames per buffer", "SoundFont: none found",
                       "ALSA sequencer: 3 writable ports", "error: Device or resource busy", "Module: Out (external)"}},
           Caso{"DE", {"FluidSynth 2.3.4", "Audiotreiber: pulseaudio, 1024 Frames pro Puffer",
                       "SoundFont: keiner gefunden", "ALSA-Sequencer: 3 beschreibbare Ports",
                       "Fehler: Device or resource busy", "Module: Out (extern)"}},
           Caso{"HU", {"FluidSynth 2.3.4", "hangillesztő: pulseaudio, pufferenként 1024 keret",
                       "SoundFont: nem található", "ALSA-szekvenszer: 3 írható port", "hiba: Device or resource busy",
                       "Module: Out (külső)"}}}) {
    SCOPED_TRACE(caso.idioma);
    idiomas.PonIdiomaActual(caso.idioma);
    dialogo->btnDiagnosticosClick();
    auto* ventana = dialogo->findChild<TfrmDiagnosticos*>(QStringLiteral("frmDiagnosticos"));
    ASSERT_NE(ventana, nullptr);
    const std::string texto = ventana->Texto();
    // The trailing newline makes each expected text the end of a line, so a longer line that only
    // contains it does not pass.
    for (const auto& linea : caso.lineas) EXPECT_NE(texto.find(linea + "\n"), std::string::npos) << linea << "\n" << texto;
    ventana->close();
  }
}

// The synthesizer has its SoundFont but the sound output does not open (SDL_AUDIODRIVER names
// no driver): the diagnostics say so in the words of the start-up question, with SDL's reason
// once, while the external port still plays.
TEST_F(DialogoPuertos, TheDiagnosticsBlameTheSoundOutputThatDidNotOpen) {
  // The test needs a SoundFont that a default synthesizer can find, so the synthesizer exists and
  // only the sound output fails.
  if (plataforma::SintetizadorFluid().soundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
  // The destructor sets the driver back to SDL's dummy even when an ASSERT leaves early, because
  // the other tests run on that driver.
  struct Restaura {
    ~Restaura() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  } restaura;
  // No driver has this name, so the SDL audio output cannot open.
  setenv("SDL_AUDIODRIVER", "ningun_controlador", 1);
  std::vector<std::unique_ptr<plataforma::SalidaMidi>> salidas;
  salidas.push_back(std::make_unique<plataforma::SintetizadorFluid>());
  // The synthesizer comes first and the external fake second, and only the external port ends up
  // listed.
  salidas.push_back(std::make_unique<SalidaFalsa>(std::vector<plataforma::PuertoMidi>{Externo("Module: Out")}));
  motor = std::make_unique<CDirectMusicX>(std::move(salidas), std::make_unique<plataforma::SalidaAudioSdl>());
  ASSERT_TRUE(motor->EnumPorts());
  EXPECT_EQ(motor->LastPort, 0);  // only the external port
  EXPECT_TRUE(motor->SintetizadorSinSalida());
  const auto fallo = motor->MotivoAudio();
  // The failure is reported as a single Error line with one value, and that value holds SDL's
  // reason, which names the missing driver.
  ASSERT_TRUE(fallo && fallo->etiqueta == plataforma::LineaDiagnostico::Etiqueta::Error && fallo->valores.size() == 1);
  const std::string motivo = fallo->valores[0];
  EXPECT_NE(motivo.find("ningun_controlador"), std::string::npos) << motivo;
  CreaDialogo([this] { return motor.get(); });
  for (const char* idioma : {"EN", "DE", "HU"}) {
    SCOPED_TRACE(idioma);
    idiomas.PonIdiomaActual(idioma);
    dialogo->btnDiagnosticosClick();
    auto* ventana = dialogo->findChild<TfrmDiagnosticos*>(QStringLiteral("frmDiagnosticos"));
    ASSERT_NE(ventana, nullptr);
    const std::string texto = ventana->Texto();
    // The expected line is the VS1 text with its placeholder filled by the reason, followed by the
    // VS2 text on a line of its own.
    const std::string salida = plataforma::RellenaHuecos(idiomas.DameTexto("VS1"), {motivo});
    EXPECT_NE(texto.find(salida + "\n"), std::string::npos) << texto;
    EXPECT_NE(texto.find(idiomas.DameTexto("VS2") + "\n"), std::string::npos) << texto;
    // The first and last positions are equal only when the reason occurs at most once, and the
    // check above has already found it once.
    EXPECT_EQ(texto.find(motivo), texto.rfind(motivo)) << "the reason is told once\n" << texto;
    ventana->close();
  }
}

// The link reads as the page's title, not as its file's name.
TEST_F(DialogoPuertos, TheLinkOpensTheHelpPageOfTheLanguageElseTheEnglishOne) {
  // Each link text is the part of the page title after ": ", with its first letter capitalised, as
  // the expected texts below show.
  Escribe("sintetizador_en.html", "Vocalindorex: synthesizer, SoundFont and MIDI ports");
  Escribe("sintetizador_es.html", "Vocalindorex: sintetizador, SoundFont y puertos MIDI");
  Crea({Interno("Synth")});
  auto* enlace = Control<EtiquetaEnlace>("LWEB");
  struct Caso {
    const char* idioma;
    const char* pagina;
    const char* texto;
  };
  // "ES" and "es" both find the Spanish page, whose file name is in lower case. Hungarian has no
  // page here, so it falls back to English.
  for (const auto& [idioma, pagina, texto] :
       {Caso{"ES", "sintetizador_es.html", "Sintetizador, SoundFont y puertos MIDI"},
        Caso{"es", "sintetizador_es.html", "Sintetizador, SoundFont y puertos MIDI"},
        Caso{"HU", "sintetizador_en.html", "Synthesizer, SoundFont and MIDI ports"}}) {
    SCOPED_TRACE(idioma);
    idiomas.PonIdiomaActual(idioma);
    // Setting the current language does not change the captions by itself, so the dialog is told
    // to apply the language explicitly.
    dialogo->AplicaIdioma(idioma);
    EXPECT_EQ(enlace->text().toStdString(), texto);
    abiertas.clear();
    // Each click must call the opener exactly once, with the full path under the web folder.
    enlace->Pulsa();
    ASSERT_EQ(abiertas.size(), 1u);
    EXPECT_EQ(abiertas[0], carpeta / "web" / pagina);
  }
}

// With no page at all, not even the English one, the link has no text and a click opens nothing.
TEST_F(DialogoPuertos, WithNoHelpPageTheLinkDoesNothing) {
  Crea({Interno("Synth")});
  auto* enlace = Control<EtiquetaEnlace>("LWEB");
  EXPECT_TRUE(enlace->text().isEmpty());
  enlace->Pulsa();
  EXPECT_TRUE(abiertas.empty());
}

// AplicaIdioma uses the code it is given, and the expected texts come from that language directly,
// whatever language is current. "Sin definir" is what the table answers for a missing key, so the
// title check catches a language without key 063.
TEST_F(DialogoPuertos, TextsFollowTheLanguageTheyAreAppliedIn) {
  Crea({Interno("Synth")});
  for (const std::string_view codigo : kCodigosIdioma) {
    const std::string c(codigo);
    SCOPED_TRACE(c);
    dialogo->AplicaIdioma(c);
    auto texto = [&](const char* clave) { return QString::fromStdString(idiomas.DameTextoIdioma(c, clave)); };
    EXPECT_EQ(dialogo->windowTitle(), texto("063"));
    EXPECT_EQ(Control<QLabel>("Label1")->text(), texto("DX02"));
    EXPECT_EQ(Control<QLabel>("Label2")->text(), texto("DX03"));
    EXPECT_EQ(Control<QPushButton>("btnDiagnosticos")->text(), texto("DX04"));
    EXPECT_EQ(Control<QLabel>("Label3")->text(), texto("VY2"));
    EXPECT_EQ(Control<QPushButton>("Button1")->text(), texto("036"));
    EXPECT_EQ(Control<QPushButton>("Button2")->text(), texto("037"));
    EXPECT_NE(texto("063"), "Sin definir");
  }
  EXPECT_EQ(Control<QPushButton>("Button2")->text(), "Mégse");  // the last language, Hungarian
  // The note label is never shown.
  EXPECT_TRUE(Control<QLabel>("Label2")->isHidden());
}

// The real engine of the build on SDL's dummy driver: its synthesizer is listed and chosen by
// default, and the diagnostics name the SoundFont and the audio driver.
TEST_F(DialogoPuertos, TheRealEngineOffersItsSynthesizer) {
  // A default-constructed engine uses the outputs the build provides. The test is skipped when no
  // port or no default port can be found.
  motor = std::make_unique<CDirectMusicX>();
  CreaDialogo([this] { return motor.get(); });
  PortInfo porDefecto;
  if (!motor->EnumPorts() || motor->GetDefaultPort(porDefecto) < 0)
    GTEST_SKIP() << "no port here (no SoundFont or no audio device)";
  EXPECT_FALSE(Ejecuta(true, [&] {
    EXPECT_GE(Lista()->count(), 1);
    // The engine's default port is the preselected item.
    EXPECT_EQ(Lista()->currentText().toStdString(), porDefecto.Description);
    // The diagnostics window opened during the run outlives it, as a child of the dialog, so its
    // text is checked after OK closes the dialog.
    Pulsa("btnDiagnosticos");
    Pulsa("Button1");
  }));
  EXPECT_EQ(dialogo->DameNombrePuerto(), porDefecto.Description);
  auto* ventana = dialogo->findChild<TfrmDiagnosticos*>(QStringLiteral("frmDiagnosticos"));
  ASSERT_NE(ventana, nullptr);
  EXPECT_NE(ventana->Texto().find("SoundFont: "), std::string::npos) << ventana->Texto();
  EXPECT_NE(ventana->Texto().find(porDefecto.Description), std::string::npos) << ventana->Texto();
}

// Pages are looked up as web/<name>_<code in lower case>.html, with English as the fallback.
// "manual_DE.html" is in upper case and so is not found for DE. "manual_fr.html" is a folder, not
// a file. An empty code and a path-like code also get the English page.
TEST(PaginasWeb, FoundInTheLanguageInLowerCaseElseInEnglish) {
  const auto carpeta = std::filesystem::path(::testing::TempDir()) / "paginas_web";
  std::filesystem::remove_all(carpeta);
  std::filesystem::create_directories(carpeta / "web" / "manual_fr.html");  // a folder, not a page
  for (const char* nombre : {"manual_en.html", "manual_hu.html", "manual_DE.html"})
    std::ofstream(carpeta / "web" / nombre) << "x";
  struct Caso {
    const char* idioma;
    const char* esperada;  // null: none
  };
  const Caso casos[] = {{"HU", "manual_hu.html"}, {"hu", "manual_hu.html"}, {"EN", "manual_en.html"},
                        {"DE", "manual_en.html"}, {"FR", "manual_en.html"}, {"", "manual_en.html"},
                        {"../web/manual_hu", "manual_en.html"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.idioma);
    const auto pagina = BuscaPaginaWeb(carpeta, "manual", caso.idioma);
    ASSERT_TRUE(pagina.has_value());
    EXPECT_EQ(*pagina, carpeta / "web" / caso.esperada);
  }
  // Without the English page, a language with no page of its own finds nothing, and a name with no
  // pages at all finds nothing in any language.
  std::filesystem::remove(carpeta / "web" / "manual_en.html");
  EXPECT_FALSE(BuscaPaginaWeb(carpeta, "manual", "ES").has_value());
  EXPECT_FALSE(BuscaPaginaWeb(carpeta, "sintetizador", "HU").has_value());
  std::filesystem::remove_all(carpeta);
}

}  // namespace
