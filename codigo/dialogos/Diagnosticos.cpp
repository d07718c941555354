#include "Diagnosticos.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "GestorIdiomas.h"
#include "Producto.h"

namespace {

QString Q(std::string_view texto) {
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

}  // namespace

const char* CodigoLineaDiagnostico(plataforma::LineaDiagnostico::Etiqueta etiqueta) {
  using E = plataforma::LineaDiagnostico::Etiqueta;
  switch (etiqueta) {
    case E::Valor: return nullptr;
    case E::ControladorAudio: return "VD1";
    case E::ControladorAudioReposo: return "VD2";
    case E::ControladorAudioCerrado: return "VD3";
    case E::ControladorAudioCerradoEnReposo: return "VDG";
    case E::SinDispositivoAudio: return "VD4";
    case E::Error: return "VD5";
    case E::SoundFont: return "VD6";
    case E::SinSoundFont: return "VD7";
    case E::SintetizadorEnMarcha: return "VD8";
    case E::AlsaSinBuscar: return "VD9";
    case E::AlsaSinSecuenciador: return "VDA";
    case E::AlsaNoSeAbre: return "VDB";
    case E::AlsaAbierto: return "VDC";
    case E::AlsaPuertos: return "VDD";
    case E::AlsaSinConexion: return "VDE";
    case E::PuertoExterno: return "VDF";
    case E::SalidaAudioNoAbre: return "VS1";
    case E::ComprobarSalidaAudio: return "VS2";
  }
  return nullptr;
}

TfrmDiagnosticos::TfrmDiagnosticos(const TGestorIdiomas& idiomas, QWidget* padre)
    : QDialog(padre), idiomas_(idiomas) {
  setObjectName(QStringLiteral("frmDiagnosticos"));
  resize(560, 320);
  memoDiagnostico = new QPlainTextEdit(this);
  memoDiagnostico->setObjectName(QStringLiteral("memoDiagnostico"));
  memoDiagnostico->setReadOnly(true);
  memoDiagnostico->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  memoDiagnostico->setLineWrapMode(QPlainTextEdit::NoWrap);
  btnCerrar = new QPushButton(this);
  btnCerrar->setObjectName(QStringLiteral("btnCerrar"));
  btnCerrar->setDefault(true);
  connect(btnCerrar, &QPushButton::clicked, this, &QDialog::accept);

  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(btnCerrar);
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(memoDiagnostico);
  columna->addLayout(botones);
}

void TfrmDiagnosticos::Muestra(const std::vector<plataforma::LineaDiagnostico>& lineas) {
  setWindowTitle(Q(idiomas_.DameTexto("030")) + QStringLiteral(" - ") + Q(idiomas_.DameTexto("DX04")));
  btnCerrar->setText(Q(idiomas_.DameTexto("036")));
  QString texto = Q(producto::kNombre) + QLatin1Char(' ') + Q(producto::kVersion) +
                  QStringLiteral(", Qt ") + QString::fromLatin1(qVersion()) + QLatin1Char('\n');
  if (lineas.empty()) texto += Q(idiomas_.DameTexto("VTB")) + QLatin1Char('\n');
  for (const auto& linea : lineas) {
    const char* codigo = CodigoLineaDiagnostico(linea.etiqueta);
    const std::string plantilla = codigo != nullptr ? idiomas_.DameTexto(codigo) : std::string("%s");
    texto += Q(plataforma::Redacta(linea, plantilla)) + QLatin1Char('\n');
  }
  memoDiagnostico->setPlainText(texto);
  show();
  raise();
  activateWindow();
}

std::string TfrmDiagnosticos::Texto() const { return memoDiagnostico->toPlainText().toStdString(); }
