// The whole program as a new user meets it, under Xvfb: a fresh home seeded as installing does,
// the real windows, boxes and player, the synthesizer on SDL's disk driver (so what is heard is
// written to a file) and a microphone fed from a file. The test only clicks, types and drops;
// the file dialogs and the colour dialog are scripted, every other box is the real one and is
// answered while it shows. Two starts of the program in this process, and a third one from the
// built executable while the second runs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QSet>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "AplicacionQt.h"
#include "LDisplayExtra.h"
#include "Programa.h"
#include "TArchivoInst.h"
#include "TClasificacion.h"
#include "TRepositorio.h"
#include "UnitKar.h"
#include "VentanaLyrics.h"
#include "instalacion_comun.h"
#include "qt/DialogosQt.h"

namespace {

namespace fs = std::filesystem;
using instalacion_prueba::CancionKar;
using instalacion_prueba::Zip;

// ---------------------------------------------------------------------------------------------
// What the program is given: the real boxes, with the file and colour dialogs scripted (they
// would need a real choice of file), and a desktop that records what it was asked to open, so
// no browser starts.

class DialogosRecorrido final : public plataforma::Dialogos {
 public:
  int Mensaje(QWidget* dueno, const std::string& texto, const std::string& titulo, unsigned banderas) override {
    return reales_.Mensaje(dueno, texto, titulo, banderas);
  }
  std::string PideTexto(QWidget* dueno, const std::string& titulo, const std::string& pregunta,
                        const std::string& porDefecto, bool* aceptado) override {
    return reales_.PideTexto(dueno, titulo, pregunta, porDefecto, aceptado);
  }
  std::vector<std::string> AbreArchivos(QWidget*, const plataforma::PeticionArchivo&) override {
    ADD_FAILURE() << "an open dialog was not expected";
    return {};
  }
  std::optional<std::string> GuardaArchivo(QWidget*, const plataforma::PeticionArchivo& p) override {
    guardados.push_back(p);
    if (archivosGuardar.empty()) return std::nullopt;
    std::string r = archivosGuardar.front();
    archivosGuardar.pop_front();
    return r;
  }
  std::optional<std::uint32_t> EligeColor(QWidget*, std::uint32_t) override {
    if (colores.empty()) return std::nullopt;
    const std::uint32_t r = colores.front();
    colores.pop_front();
    return r;
  }
  std::optional<plataforma::Fuente> EligeFuente(QWidget* dueno, const plataforma::Fuente& inicial) override {
    return reales_.EligeFuente(dueno, inicial);
  }

  std::deque<std::string> archivosGuardar;
  std::deque<std::uint32_t> colores;
  std::vector<plataforma::PeticionArchivo> guardados;

 private:
  plataforma::DialogosQt reales_;
};

// The program's folder is the build tree's (its language tables and pages are there); the
// documents folder follows the XDG rule of the temporary home.
class CarpetasRecorrido final : public plataforma::CarpetasSistema {
 public:
  std::filesystem::path CarpetaEjecutable() const override {
    return fs::path(VOCALINDOREX_EJECUTABLE).parent_path();
  }
  std::optional<std::filesystem::path> CarpetaDocumentos() const override { return linux_.CarpetaDocumentos(); }
  void PonDirectorioActual(const std::filesystem::path&) override {}

 private:
  plataforma::CarpetasLinux linux_;
};

// ---------------------------------------------------------------------------------------------
// Modal boxes are answered from a timer while they show: each expected box has a handler, in
// order; a box nobody expected is noted and closed, so the journey never hangs on it.

class Contestador {
 public:
  using Manejador = std::function<void(QWidget& modal)>;
  Contestador() {
    reloj_.setInterval(50);
    QObject::connect(&reloj_, &QTimer::timeout, [this] { Mira(); });
    reloj_.start();
  }
  void Espera(std::string nombre, Manejador manejador) {
    esperados_.push_back({std::move(nombre), std::move(manejador)});
  }
  bool Pendientes() const { return !esperados_.empty(); }
  std::vector<std::string> inesperados;

 private:
  struct Esperado {
    std::string nombre;  // objectName of the dialog, or "" for any box
    Manejador manejador;
  };
  void Mira() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || enManejador_) return;
    // A window that took a moment to show is answered on the next round, once it is drawn.
    if (!visto_.contains(modal)) {
      visto_.insert(modal);
      return;
    }
    visto_.remove(modal);
    enManejador_ = true;
    if (!esperados_.empty() &&
        (esperados_.front().nombre.empty() || modal->objectName().toStdString() == esperados_.front().nombre)) {
      Esperado e = std::move(esperados_.front());
      esperados_.pop_front();
      e.manejador(*modal);
    } else {
      std::string texto = modal->objectName().toStdString() + ": " + modal->windowTitle().toStdString();
      if (auto* caja = qobject_cast<QMessageBox*>(modal)) texto += " / " + caja->text().toStdString();
      inesperados.push_back(texto);
      if (auto* dialogo = qobject_cast<QDialog*>(modal)) dialogo->reject();
      else modal->close();
    }
    enManejador_ = false;
  }
  QTimer reloj_;
  std::deque<Esperado> esperados_;
  QSet<QWidget*> visto_;
  bool enManejador_ = false;
};

std::string Lista(const std::vector<std::string>& textos) {
  std::string r;
  for (const auto& t : textos) r += "[" + t + "] ";
  return r;
}

template <class T = QWidget>
T* Hijo(QWidget& padre, const char* nombre) {
  T* w = padre.findChild<T*>(QString::fromLatin1(nombre));
  EXPECT_NE(w, nullptr) << nombre;
  return w;
}

// Lets the program run until the condition holds; generous limits, never a timing assertion.
bool EsperaHasta(const std::function<bool()>& condicion, int limiteMs = 60000) {
  QElapsedTimer reloj;
  reloj.start();
  while (!condicion() && reloj.elapsed() < limiteMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condicion();
}

void Deja(int ms) {
  QElapsedTimer reloj;
  reloj.start();
  while (reloj.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Chooses an item as the user does: the list shows it, then says it was activated.
bool Elige(QComboBox* combo, const QString& texto) {
  if (combo == nullptr) return false;
  const int i = combo->findText(texto, Qt::MatchFixedString);
  if (i < 0) {
    QStringList lista;
    for (int j = 0; j < combo->count(); ++j) lista << combo->itemText(j);
    ADD_FAILURE() << texto.toStdString() << " is not among: " << lista.join(QStringLiteral(" | ")).toStdString();
    return false;
  }
  combo->setCurrentIndex(i);
  emit combo->activated(i);
  return true;
}

bool EligeDato(QComboBox* combo, const QString& dato) {
  if (combo == nullptr) return false;
  const int i = combo->findData(dato, TForm1::kRolDato);
  if (i < 0) return false;
  combo->setCurrentIndex(i);
  emit combo->activated(i);
  return true;
}

void Pulsa(QAbstractButton* boton) {
  ASSERT_NE(boton, nullptr);
  ASSERT_TRUE(boton->isEnabled()) << boton->objectName().toStdString();
  boton->click();
}

// A song number typed into the big number entry, then Enter, which selects its song.
void TecleaNumero(QWidget& ventana, int numero) {
  auto* entrada = Hijo<QLineEdit>(ventana, "txtUIDCancion");
  ASSERT_NE(entrada, nullptr);
  entrada->setFocus();
  entrada->selectAll();
  QTest::keyClicks(entrada, QString::number(numero).rightJustified(5, QLatin1Char('0')));
  QTest::keyClick(entrada, Qt::Key_Return);
}

void Suelta(QWidget& ventana, const fs::path& archivo) {
  QMimeData datos;
  datos.setUrls({QUrl::fromLocalFile(QString::fromStdString(archivo.string()))});
  QDragEnterEvent entra(QPoint(40, 40), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&ventana, &entra);
  EXPECT_TRUE(entra.isAccepted());
  QDropEvent suelta(QPointF(40, 40), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&ventana, &suelta);
  EXPECT_TRUE(suelta.isAccepted());
}

// ---------------------------------------------------------------------------------------------
// Sound: the disk driver writes interleaved stereo floats; takes are 16-bit WAV files.

std::uintmax_t Tamano(const fs::path& archivo) {
  std::error_code error;
  const auto n = fs::file_size(archivo, error);
  return error ? 0 : n;
}

// What was written between two sizes of the file. The disk driver starts its file again at
// every open, and the device closes after resting a while: a file now shorter than it was
// holds only what came after such an open.
std::vector<float> LeeMuestras(const fs::path& archivo, std::uintmax_t desde, std::uintmax_t hasta) {
  if (hasta < desde) desde = 0;
  desde -= desde % 8;
  hasta -= hasta % 8;
  std::vector<float> muestras;
  if (hasta <= desde) return muestras;
  std::ifstream f(archivo, std::ios::binary);
  f.seekg(static_cast<std::streamoff>(desde));
  muestras.resize((hasta - desde) / sizeof(float));
  f.read(reinterpret_cast<char*>(muestras.data()), static_cast<std::streamsize>(muestras.size() * sizeof(float)));
  muestras.resize(static_cast<std::size_t>(f.gcount()) / sizeof(float));
  return muestras;
}

float Pico(const std::vector<float>& m) {
  float pico = 0;
  for (float x : m) pico = std::max(pico, std::abs(x));
  return pico;
}

std::size_t Inicio(const std::vector<float>& m) {
  for (std::size_t i = 0; i < m.size(); ++i)
    if (std::abs(m[i]) > 0.01f) return i - i % 2;
  return m.size();
}

// How far two sounds differ over their first seconds from their first audible sample, as a
// share of their size: about 0 for the same sound, about 1 or more for unrelated ones. Two plain
// plays of one song differ by some 0.1 here (the player's timing), a transposed one by over 1.
double Diferencia(const std::vector<float>& a, const std::vector<float>& b) {
  const std::size_t ia = Inicio(a);
  const std::size_t ib = Inicio(b);
  const std::size_t n = std::min<std::size_t>({a.size() - ia, b.size() - ib, 44100 * 2 * 3});
  double diferencia = 0;
  double tamano = 0;
  for (std::size_t i = 0; i < n; ++i) {
    diferencia += std::abs(a[ia + i] - b[ib + i]);
    tamano += std::abs(a[ia + i]) + std::abs(b[ib + i]);
  }
  return tamano > 0 ? 2 * diferencia / tamano : 0;
}

// The largest sample of a WAV file's data, 0 when there is none.
int PicoWav(const fs::path& archivo) {
  const auto bytes = prueba::leeBytes(archivo);
  const std::string texto(bytes.begin(), bytes.end());
  const auto data = texto.find("data");
  if (data == std::string::npos) return 0;
  int pico = 0;
  for (std::size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
    const auto m = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
    pico = std::max(pico, std::abs(static_cast<int>(m)));
  }
  return pico;
}

// The microphone: 30 s of a 440 Hz tone, 16-bit stereo at 44.1 kHz, raw as SDL's disk driver
// reads it.
void EscribeMicrofono(const fs::path& archivo) {
  std::ofstream f(archivo, std::ios::binary);
  for (int i = 0; i < 44100 * 30; ++i) {
    const auto m = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * 440 * i / 44100.0));
    for (int canal = 0; canal < 2; ++canal) f.write(reinterpret_cast<const char*>(&m), sizeof m);
  }
}

// A picture the library takes as a background.
void EscribeFondo(const fs::path& archivo) {
  QImage imagen(320, 240, QImage::Format_RGB32);
  for (int y = 0; y < imagen.height(); ++y)
    for (int x = 0; x < imagen.width(); ++x) imagen.setPixel(x, y, qRgb(x % 256, y, 128));
  ASSERT_TRUE(imagen.save(QString::fromStdString(archivo.string()), "BMP"));
}

// ---------------------------------------------------------------------------------------------

const TArchivoInst* Buscada(TForm1& c, const std::string& nombre, const char* carpeta = nullptr) {
  for (const auto& clasificacion : c.Repositorio()->Clasificaciones) {
    if (carpeta != nullptr && clasificacion->Nombre != carpeta) continue;
    for (const auto& a : clasificacion->Archivos)
      if (a->DameNombreVisible() == nombre) return a.get();
  }
  return nullptr;
}

int ArchivosLlamados(const fs::path& carpeta, const std::string& nombre) {
  int n = 0;
  for (const auto& entrada : fs::recursive_directory_iterator(carpeta))
    if (entrada.path().filename() == nombre) ++n;
  return n;
}

class Recorrido : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    raiz_ = std::make_unique<prueba::CarpetaTemporal>();
    const fs::path raiz = raiz_->ruta();
    const fs::path home = raiz / "home";
    fs::create_directories(home);
    fs::create_directories(raiz / "run");
    fs::permissions(raiz / "run", fs::perms::owner_all);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (raiz / "run").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    // No language in the environment: the first start asks for one.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) unsetenv(v);
    setenv("LANG", "C", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", (raiz / "microfono.raw").c_str(), 1);
    EscribeMicrofono(raiz / "microfono.raw");

    // The seed as installed (configuration, demo songs and their index), then the script that
    // installing runs.
    const fs::path semilla = raiz / "semilla";
    fs::copy(VOCALINDOREX_SEMILLA, semilla, fs::copy_options::recursive);
    fs::copy_file(VOCALINDOREX_CONFIG_DAT, semilla / "config.dat");
    const std::string orden = "bash '" VOCALINDOREX_FUENTE "/scripts/sembrar-datos.sh' '" + semilla.string() + "' > /dev/null";
    ASSERT_EQ(std::system(orden.c_str()), 0);
    ASSERT_TRUE(fs::exists(home / "Documents/Vocalindorex/repositorio.dat"));

    // Both starts of the program run on this one application object.
    prueba::AseguraAplicacion();
  }

  // One start of the program; `guion` runs from its event loop and the window is closed after.
  void Ejecuta(const std::string& salida, const std::function<void(TForm1&, TForm2&)>& guion) {
    setenv("SDL_DISKAUDIOFILE", (raiz_->ruta() / salida).c_str(), 1);
    salida_ = raiz_->ruta() / salida;
    EntornoPrograma entorno;
    entorno.dialogos = &dialogos_;
    entorno.escritorio = &escritorio_;
    entorno.carpetas = std::make_unique<CarpetasRecorrido>();
    bool corrio = false;
    entorno.arrancado = [&](TForm1& controlador, QWidget& ventana) {
      QTimer::singleShot(0, &ventana, [&] {
        auto* form2 = dynamic_cast<TForm2*>(&ventana);
        if (form2 != nullptr) guion(controlador, *form2);
        corrio = true;
        ventana.close();
      });
    };
    static char nombre[] = "vocalindorex";
    char* argv[] = {nombre, nullptr};
    EXPECT_EQ(EjecutaVocalindorex(1, argv, std::move(entorno)), 0);
    EXPECT_TRUE(corrio) << "the program ended before its window was driven";
  }

  // Plays the selected song as the user does until `silabas` syllables have passed, then stops;
  // answers what the output file got meanwhile.
  std::vector<float> TocaYPara(TForm1& c, TForm2& v, int silabas) {
    const auto desde = Tamano(salida_);
    Pulsa(Hijo<QToolButton>(v, "sbPlayCancion"));
    EXPECT_TRUE(EsperaHasta([&] { return c.EstadoReproduccion() == kEstadoPlay; }));
    EXPECT_TRUE(EsperaHasta([&] { return c.Display()->SilabasPasadas() >= silabas; }))
        << "passed syllables: " << c.Display()->SilabasPasadas();
    const int primera = c.Display()->SilabasPasadas();
    // The lyrics go on.
    EXPECT_TRUE(EsperaHasta([&] { return c.Display()->SilabasPasadas() > primera; }));
    Pulsa(Hijo<QToolButton>(v, "sbStopCancion"));
    EXPECT_TRUE(EsperaHasta([&] { return c.EstadoReproduccion() == kEstadoStop; }));
    // What was rendered reaches the file.
    Deja(1000);
    return LeeMuestras(salida_, desde, Tamano(salida_));
  }

  static void TearDownTestSuite() { raiz_.reset(); }

  static inline std::unique_ptr<prueba::CarpetaTemporal> raiz_;
  DialogosRecorrido dialogos_;
  falsos::EscritorioGrabado escritorio_;
  Contestador contestador_;
  fs::path salida_;
};

TEST_F(Recorrido, ANewUserPlaysRecordsInstallsAndFindsEverythingAgainAfterARestart) {
  const fs::path raiz = raiz_->ruta();
  const fs::path datos = raiz / "home/Documents/Vocalindorex";
  const std::string twinkle = "Twinkle, Twinkle, Little Star";  // listed by title

  // The first start asks for the language before anything else.
  bool elegidoIdioma = false;
  contestador_.Espera("Form3", [&](QWidget& form3) {
    Hijo<QAbstractButton>(form3, "LENp")->click();
    Hijo<QAbstractButton>(form3, "Button1")->click();
    elegidoIdioma = true;
  });

  int numeroTwinkle = 0;
  Ejecuta("salida1.raw", [&](TForm1& c, TForm2& v) {
    ASSERT_TRUE(elegidoIdioma);
    ASSERT_TRUE(EsperaHasta([&] { return v.isVisible(); }));
    EXPECT_TRUE(v.windowTitle().startsWith(QStringLiteral("Vocalindorex")));
    EXPECT_EQ(c.Idiomas().DameIdiomaActual(), "EN");
    ASSERT_NE(c.Player(), nullptr);
    ASSERT_NE(c.Display(), nullptr);

    // A demo song by its classification, letter and title.
    ASSERT_TRUE(EligeDato(v.cboClasificacion(), QStringLiteral("EN")));
    Pulsa(Hijo<QToolButton>(v, "sbCLt"));
    ASSERT_TRUE(Elige(v.cboTitulos(), QString::fromStdString(twinkle)));
    ASSERT_NE(c.ArchivoSeleccionado(), nullptr);
    EXPECT_EQ(c.ArchivoSeleccionado()->DameNombreVisible(), twinkle);
    numeroTwinkle = c.ArchivoSeleccionado()->Numero;

    // Play: sound is written and the lyrics advance.
    const auto llano = TocaYPara(c, v, 3);
    EXPECT_GT(Pico(llano), 0.01f) << "the song was silent";

    // Two semitones up and 120 % tempo change what is heard, and are kept for the song.
    Hijo<QScrollBar>(v, "SBTono")->setValue(12 + 2);
    Hijo<QScrollBar>(v, "sbVelocidad")->setValue(120);
    EXPECT_EQ(c.Tono(), 2);
    EXPECT_EQ(c.Tempo(), 120);
    const auto cambiado = TocaYPara(c, v, 3);
    EXPECT_GT(Pico(cambiado), 0.01f);
    EXPECT_GT(Diferencia(llano, cambiado), 0.5) << "transposed and faster, it sounds the same";
    Pulsa(Hijo<QToolButton>(v, "spbGuardaPropCancion"));
    EXPECT_EQ(c.ArchivoSeleccionado()->Transposicion, 2);
    EXPECT_EQ(c.ArchivoSeleccionado()->Velocidad, 120);

    // Record the microphone over the song, stop, replay the take.
    if (!Hijo(v, "pGrabacion")->isVisible()) Pulsa(Hijo<QToolButton>(v, "sbPanelGrabacion"));
    const fs::path toma = raiz / "toma.wav";
    dialogos_.archivosGuardar.push_back(toma.string());
    Pulsa(v.sbSaveWAV());
    ASSERT_EQ(dialogos_.guardados.size(), 1u);
    EXPECT_EQ(dialogos_.guardados[0].nombre, twinkle + ".wav");
    EXPECT_TRUE(v.sbSaveWAV()->isChecked());
    Pulsa(Hijo<QToolButton>(v, "sbPlayCancion"));
    EXPECT_TRUE(EsperaHasta([&] { return c.EstadoReproduccion() == kEstadoRec; }));
    EXPECT_TRUE(EsperaHasta([&] { return c.Display()->SilabasPasadas() >= 3; }));
    Pulsa(Hijo<QToolButton>(v, "sbStopCancion"));
    EXPECT_TRUE(EsperaHasta([&] { return fs::exists(toma) && PicoWav(toma) > 1000; }))
        << "take " << (fs::exists(toma) ? "silent" : "missing");
    ASSERT_TRUE(EsperaHasta([&] { return v.sbPlayWAV()->isEnabled(); }));
    const auto antesReplay = Tamano(salida_);
    Pulsa(v.sbPlayWAV());
    EXPECT_TRUE(EsperaHasta([&] { return c.EstadoReproduccion() == kEstadoPlayRec; }));
    Deja(3000);
    Pulsa(Hijo<QToolButton>(v, "sbStopCancion"));
    Deja(1000);
    EXPECT_GT(Pico(LeeMuestras(salida_, antesReplay, Tamano(salida_))), 0.01f) << "the replay was silent";

    // A ZIP of two songs dropped on the window.
    const fs::path usuario = raiz / "usuario";
    fs::create_directories(usuario);
    prueba::guardaBytes(usuario / "Primera Cancion.kar", CancionKar("Primera Cancion", 3));
    prueba::guardaBytes(usuario / "Segunda Cancion.kar", CancionKar("Segunda Cancion", 5));
    ASSERT_TRUE(Zip(usuario, {"canciones.zip", "Primera Cancion.kar", "Segunda Cancion.kar"}));
    std::vector<std::string> resultados;
    contestador_.Espera("TDialogoResultados", [&](QWidget& d) {
      resultados = static_cast<TDialogoResultados&>(d).Lineas();
      static_cast<QDialog&>(d).accept();
    });
    Suelta(v, usuario / "canciones.zip");
    ASSERT_TRUE(EsperaHasta([&] { return !contestador_.Pendientes(); })) << "no results window";
    ASSERT_GE(resultados.size(), 2u);
    EXPECT_TRUE(resultados[0].starts_with("[+]")) << resultados[0];
    EXPECT_TRUE(resultados[1].starts_with("[+]")) << resultados[1];
    const TArchivoInst* segunda = Buscada(c, "Segunda Cancion");
    ASSERT_NE(segunda, nullptr);
    ASSERT_NE(Buscada(c, "Primera Cancion"), nullptr);
    const int numeroSegunda = segunda->Numero;

    // Found by the search window and played by a double click on its row.
    Pulsa(Hijo<QToolButton>(v, "sbBuscar"));
    QWidget* busqueda = nullptr;
    ASSERT_TRUE(EsperaHasta([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmBusqueda") && w->isVisible()) busqueda = w;
      return busqueda != nullptr;
    }));
    auto* texto = Hijo<QLineEdit>(*busqueda, "txtCadenaBuscar");
    texto->setFocus();
    QTest::keyClicks(texto, QStringLiteral("segunda"));
    Pulsa(Hijo<QAbstractButton>(*busqueda, "Button1"));
    auto* filas = Hijo<QListWidget>(*busqueda, "lbResultado");
    ASSERT_EQ(filas->count(), 1);
    const QRect fila = filas->visualItemRect(filas->item(0));
    const auto antesBusqueda = Tamano(salida_);
    QTest::mouseClick(filas->viewport(), Qt::LeftButton, {}, fila.center());
    QTest::mouseDClick(filas->viewport(), Qt::LeftButton, {}, fila.center());
    EXPECT_TRUE(EsperaHasta([&] { return c.NumeroCargado() == numeroSegunda; }));
    EXPECT_TRUE(EsperaHasta([&] { return c.EstadoReproduccion() == kEstadoStop; }));
    Deja(1000);
    EXPECT_GT(Pico(LeeMuestras(salida_, antesBusqueda, Tamano(salida_))), 0.01f) << "the found song was silent";
    busqueda->close();

    // Into the favourites.
    ASSERT_EQ(c.NumeroSeleccionado(), numeroSegunda);
    Pulsa(Hijo<QToolButton>(v, "sbAnadirFavoritos"));
    EXPECT_NE(Buscada(c, "Segunda Cancion", "Favoritos"), nullptr);

    // The song list as a page.
    contestador_.Espera("frmListado", [&](QWidget& listado) {
      Hijo<QAbstractButton>(listado, "btnVerListado")->click();
      Hijo<QAbstractButton>(listado, "Button2")->click();
    });
    escritorio_.peticiones.clear();
    Pulsa(Hijo<QToolButton>(v, "sbListadoCanciones"));
    EXPECT_FALSE(contestador_.Pendientes());
    ASSERT_EQ(escritorio_.peticiones.size(), 1u);
    ASSERT_TRUE(escritorio_.peticiones[0].starts_with("documento:"));
    const fs::path pagina = escritorio_.peticiones[0].substr(10);
    EXPECT_EQ(pagina.parent_path(), datos);
    const auto bytesPagina = prueba::leeBytes(pagina);
    const std::string textoPagina(bytesPagina.begin(), bytesPagina.end());
    EXPECT_NE(textoPagina.find("Segunda Cancion"), std::string::npos);
    EXPECT_NE(textoPagina.find(twinkle), std::string::npos);

    // The other song goes, by its number typed into the big entry and the real question box.
    const int numeroPrimera = Buscada(c, "Primera Cancion")->Numero;
    ASSERT_EQ(ArchivosLlamados(datos / "canciones", "Primera Cancion.kar"), 1);
    TecleaNumero(v, numeroPrimera);
    ASSERT_TRUE(EsperaHasta([&] { return c.NumeroSeleccionado() == numeroPrimera; }));
    std::string pregunta;
    contestador_.Espera("", [&](QWidget& caja) {
      auto* mensaje = qobject_cast<QMessageBox*>(&caja);
      ASSERT_NE(mensaje, nullptr);
      pregunta = mensaje->text().toStdString();
      mensaje->button(QMessageBox::Yes)->click();
    });
    Pulsa(Hijo<QToolButton>(v, "sbEliminarCancion"));
    EXPECT_FALSE(contestador_.Pendientes());
    EXPECT_EQ(pregunta, c.Idiomas().DameTexto("022"));
    EXPECT_EQ(Buscada(c, "Primera Cancion"), nullptr);
    EXPECT_EQ(ArchivosLlamados(datos / "canciones", "Primera Cancion.kar"), 0);

    // A display combination of its own, and a background picture dropped on the window.
    auto* combina = Hijo<QComboBox>(v, "ComboCombina");
    Hijo<QLineEdit>(v, "ECombinacion")->setText(QStringLiteral("Noche azul"));
    dialogos_.colores.push_back(0x00800000);  // dark blue, 0x00BBGGRR
    Pulsa(Hijo<QAbstractButton>(v, "BColorFondo"));
    Pulsa(Hijo<QAbstractButton>(v, "BCrear"));
    EXPECT_EQ(combina->currentText(), QStringLiteral("Noche azul"));
    ASSERT_TRUE(Elige(combina, QStringLiteral("Vocalindorex")));
    const std::uint32_t fondoIncorporado = c.Display()->ColorFondo;
    ASSERT_TRUE(Elige(combina, QStringLiteral("Noche azul")));
    EXPECT_EQ(c.Display()->ColorFondo, 0x00800000u);
    EXPECT_NE(fondoIncorporado, c.Display()->ColorFondo);

    EscribeFondo(usuario / "Playa.bmp");
    // A picture alone makes no results window.
    Suelta(v, usuario / "Playa.bmp");
    auto* imagenes = Hijo<QComboBox>(v, "comboImagenes");
    ASSERT_TRUE(EsperaHasta([&] { return imagenes->findText(QStringLiteral("Playa"), Qt::MatchStartsWith) >= 0; }));
    EXPECT_TRUE(fs::exists(datos / "Fondos/Playa.bmp"));
    const int iPlaya = imagenes->findText(QStringLiteral("Playa"), Qt::MatchStartsWith);
    imagenes->setCurrentIndex(iPlaya);
    emit imagenes->activated(iPlaya);
    EXPECT_NE(v.ImagenFondo(), nullptr);

    // Hungarian, through the language chooser.
    contestador_.Espera("Form3", [](QWidget& form3) {
      Hijo<QAbstractButton>(form3, "LHUp")->click();
      Hijo<QAbstractButton>(form3, "Button1")->click();
    });
    Pulsa(Hijo<QToolButton>(v, "sbSelecIdioma"));
    EXPECT_FALSE(contestador_.Pendientes());
    EXPECT_EQ(c.Idiomas().DameIdiomaActual(), "HU");
    EXPECT_EQ(Hijo<QLabel>(v, "lblTempoTexto")->text(), QString::fromUtf8("Tempó"));
    EXPECT_EQ(Hijo<QToolButton>(v, "sbPlayCancion")->toolTip(), QString::fromUtf8("Lejátszás"));
    EXPECT_EQ(v.cbCalidadWAV()->itemText(0), QString::fromUtf8("Magas minőség"));
    EXPECT_EQ(Hijo<QScrollBar>(v, "SBTono")->toolTip(), QString::fromUtf8("Transzponálás (félhangok)"));

    EXPECT_TRUE(contestador_.inesperados.empty()) << "boxes nobody expected: " << Lista(contestador_.inesperados);
  });
  ASSERT_NE(numeroTwinkle, 0);

  // Started again: no language question; the same language, combination and library; the
  // tuned song comes back with its transposition and tempo; a second start exits at once.
  Ejecuta("salida2.raw", [&](TForm1& c, TForm2& v) {
    ASSERT_TRUE(EsperaHasta([&] { return v.isVisible(); }));
    EXPECT_EQ(c.Idiomas().DameIdiomaActual(), "HU");
    EXPECT_EQ(Hijo<QLabel>(v, "lblTempoTexto")->text(), QString::fromUtf8("Tempó"));
    // The program opens on the classification of its language; no song is kept as selected.
    EXPECT_EQ(v.cboClasificacion()->currentData(TForm1::kRolDato).toString(), QStringLiteral("HU"));
    EXPECT_EQ(Hijo<QComboBox>(v, "ComboCombina")->currentText(), QStringLiteral("Noche azul"));
    EXPECT_EQ(c.Display()->ColorFondo, 0x00800000u);
    EXPECT_EQ(Buscada(c, "Primera Cancion"), nullptr);
    EXPECT_NE(Buscada(c, "Segunda Cancion"), nullptr);
    EXPECT_NE(Buscada(c, "Segunda Cancion", "Favoritos"), nullptr);

    QProcess segunda;
    segunda.setProcessChannelMode(QProcess::SeparateChannels);
    segunda.start(QStringLiteral(VOCALINDOREX_EJECUTABLE), {});
    ASSERT_TRUE(segunda.waitForStarted(30000));
    EXPECT_TRUE(EsperaHasta([&] { return segunda.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(segunda.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segunda.exitCode(), 0);
    EXPECT_TRUE(segunda.readAllStandardError().contains("already running"));

    // Twinkle by its number, typed into the big number entry.
    TecleaNumero(v, numeroTwinkle);
    EXPECT_TRUE(EsperaHasta([&] { return c.NumeroSeleccionado() == numeroTwinkle; }));
    EXPECT_TRUE(EsperaHasta([&] { return c.Tono() == 2 && c.Tempo() == 120; }))
        << "transposition " << c.Tono() << ", tempo " << c.Tempo();
    EXPECT_EQ(Hijo<QScrollBar>(v, "SBTono")->value(), 14);
    EXPECT_EQ(Hijo<QScrollBar>(v, "sbVelocidad")->value(), 120);
    const auto sonido = TocaYPara(c, v, 2);
    EXPECT_GT(Pico(sonido), 0.01f);
    EXPECT_TRUE(contestador_.inesperados.empty()) << "boxes nobody expected: " << Lista(contestador_.inesperados);
  });
}

}  // namespace
