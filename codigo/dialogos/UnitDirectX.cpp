/*
 * The MIDI port dialog, laid out with fixed geometry. When enabled, Ejecuta refills the port combo
 * from the engine's FillPortCombo, records the name shown, runs modally, and reports a change only
 * when OK confirms a different name. A user pick of an external output port brings up an
 * informational message. The diagnostics window is made on the first click and reused, and the
 * help link is resolved per language from the application folder both when captions are set and
 * when it is clicked.
 */
#include "UnitDirectX.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "Diagnosticos.h"
#include "DirectMusicX.h"
#include "EtiquetaEnlace.h"
#include "GestorIdiomas.h"
#include "ImagenProducto.h"
#include "PaginasWeb.h"
#include "qt/Dialogos.h"
#include "qt/TextoQt.h"
#include "sonido/SalidaMidi.h"

using plataforma::Qs;

namespace {

// The same key is used for the label text and for the click, so both name the same page.
constexpr const char* kPaginaAyuda = "sintetizador";

}  // namespace

TfrmDirectX::TfrmDirectX(const TGestorIdiomas& idiomas, plataforma::Dialogos& dialogos, DameMotor motor,
                         AbrePagina abre, std::filesystem::path carpetaAplicacion, QWidget* padre)
    : QDialog(padre),
      idiomas_(idiomas),
      dialogos_(dialogos),
      motor_(std::move(motor)),
      abre_(std::move(abre)),
      carpetaAplicacion_(std::move(carpetaAplicacion)) {
  setObjectName(QStringLiteral("frmDirectX"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  // Every child is placed with absolute coordinates, so the size is fixed to match them.
  setFixedSize(400, 226);

  // The group title is fixed here; AplicaIdioma never changes it.
  GroupBox1 = new QGroupBox(QStringLiteral("FluidSynth / ALSA "), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(8, 6, 384, 176);

  Image1 = new QLabel(GroupBox1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(12, 26, 48, 48);
  Image1->setPixmap(QPixmap::fromImage(DibujaIconoProducto(48)));

  Label1 = new QLabel(GroupBox1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(72, 24, 300, 18);

  cboPuertosMidi = new QComboBox(GroupBox1);
  cboPuertosMidi->setObjectName(QStringLiteral("cboPuertosMidi"));
  cboPuertosMidi->setEditable(false);
  cboPuertosMidi->setGeometry(72, 44, 300, 26);
  // activated fires only on a user's choice, so refilling the combo in Ejecuta never brings up the
  // external-port message.
  connect(cboPuertosMidi, &QComboBox::activated, this, [this](int indice) { cboPuertosMidiChange(indice); });

  // The external-port note is told in a message box; this label only holds its text.
  Label2 = new QLabel(GroupBox1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(72, 74, 300, 18);
  Label2->hide();

  btnDiagnosticos = new QPushButton(GroupBox1);
  btnDiagnosticos->setObjectName(QStringLiteral("btnDiagnosticos"));
  // This sits where the hidden Label2 would be.
  btnDiagnosticos->setGeometry(72, 80, 150, 28);
  connect(btnDiagnosticos, &QPushButton::clicked, this, [this] { btnDiagnosticosClick(); });

  Label3 = new QLabel(GroupBox1);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setGeometry(12, 124, 360, 18);

  LWEB = new EtiquetaEnlace(GroupBox1);
  LWEB->setObjectName(QStringLiteral("LWEB"));
  LWEB->setGeometry(12, 144, 360, 18);
  LWEB->PonAccion([this] { LWEBClick(); });

  Button1 = new QPushButton(this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(232, 190, 76, 28);
  Button1->setDefault(true);
  // OK accepts and lets Ejecuta compare the port names; Cancel rejects, which Ejecuta reports as
  // no change.
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  Button2 = new QPushButton(this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setGeometry(316, 190, 76, 28);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  AplicaIdioma(idiomas_.DameIdiomaActual());
}

TfrmDirectX::~TfrmDirectX() = default;

void TfrmDirectX::AplicaIdioma(const std::string& codigo) {
  setWindowTitle(Qs(idiomas_.DameTextoIdioma(codigo, "063")));
  Label1->setText(Qs(idiomas_.DameTextoIdioma(codigo, "DX02")));
  Label2->setText(Qs(idiomas_.DameTextoIdioma(codigo, "DX03")));
  btnDiagnosticos->setText(Qs(idiomas_.DameTextoIdioma(codigo, "DX04")));
  Button1->setText(Qs(idiomas_.DameTextoIdioma(codigo, "036")));
  Button2->setText(Qs(idiomas_.DameTextoIdioma(codigo, "037")));
  Label3->setText(Qs(idiomas_.DameTextoIdioma(codigo, "VY2")));
  // The page named is the one a click opens, in the language of the texts.
  const auto pagina = BuscaPaginaWeb(carpetaAplicacion_, kPaginaAyuda, codigo);
  // When no page is found, the label and tooltip are emptied so no stale link stays.
  LWEB->setText(pagina ? Qs(TextoEnlacePagina(*pagina)) : QString());
  LWEB->setToolTip(pagina ? Qs(pagina->string()) : QString());
}

// For example, opened on port "A", the user picks "B" and presses OK: nombrePuerto_ becomes "B"
// and the answer is true. With Cancel, or with "A" again, the name stays "A" and the answer is
// false. When not activated the name is empty and the answer is always false.
bool TfrmDirectX::Ejecuta(bool activado) {
  activado_ = activado;
  if (activado_) {
    // Without an engine the combo keeps its earlier contents, and its current text is still taken
    // as the starting name.
    if (CDirectMusicX* motor = motor_ ? motor_() : nullptr) motor->FillPortCombo(cboPuertosMidi);
    nombrePuerto_ = cboPuertosMidi->currentText().toStdString();
  } else {
    nombrePuerto_.clear();
  }
  ActivaPuertos();
  if (exec() != QDialog::Accepted) return false;
  const std::string elegido = cboPuertosMidi->currentText().toStdString();
  if (!activado_ || elegido == nombrePuerto_) return false;
  nombrePuerto_ = elegido;
  return true;
}

void TfrmDirectX::ActivaPuertos() { cboPuertosMidi->setEnabled(activado_); }

void TfrmDirectX::cboPuertosMidiChange(int indice) {
  CDirectMusicX* motor = motor_ ? motor_() : nullptr;
  // A negative index means no item was chosen.
  if (motor == nullptr || indice < 0) return;
  bool valido = false;
  const int puerto = cboPuertosMidi->itemData(indice).toInt(&valido);
  // The item data is an index into the engine's Ports; it is checked against kMaxPuertos before
  // indexing, and a non-numeric value is ignored.
  if (!valido || puerto < 0 || puerto >= CDirectMusicX::kMaxPuertos) return;
  const PortInfo& info = motor->Ports[static_cast<std::size_t>(puerto)];
  // Only output ports flagged as external get the notice; any other port is chosen silently.
  if (info.Class != plataforma::kClasePuertoSalida || (info.Flags & plataforma::kBanderaPuertoExterno) == 0) return;
  // These texts use the current language, not the code last passed to AplicaIdioma.
  dialogos_.Mensaje(this,
                    idiomas_.DameTexto("DX02") + " " + info.Description + "\n" + idiomas_.DameTexto("DX03"),
                    idiomas_.DameTexto("008"), plataforma::kMbIconInformation);
}

void TfrmDirectX::btnDiagnosticosClick() {
  // Created on the first click with this dialog as parent, then reused.
  if (diagnosticos_ == nullptr) diagnosticos_ = new TfrmDiagnosticos(idiomas_, this);
  CDirectMusicX* motor = motor_ ? motor_() : nullptr;
  // Without an engine the window still opens, with an empty list.
  diagnosticos_->Muestra(motor ? motor->Diagnostico() : std::vector<plataforma::LineaDiagnostico>{});
}

// A missing page or browser shows nothing.
void TfrmDirectX::LWEBClick() {
  // The page is looked up again at click time rather than cached, so it follows the current
  // language.
  const auto pagina = BuscaPaginaWeb(carpetaAplicacion_, kPaginaAyuda, idiomas_.DameIdiomaActual());
  if (pagina && abre_) abre_(*pagina);
}
