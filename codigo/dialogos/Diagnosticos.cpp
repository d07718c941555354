/*
 * Builds the diagnostics window: a read-only, unwrapped, fixed-width text box above a
 * right-aligned close button that accepts the dialog. Muestra reads the title and button caption
 * from the language manager at each call, so a language change since construction shows. It writes
 * a header line with the product, its version and the running Qt version, then one translated line
 * per diagnostic; Texto returns whatever the box holds.
 */
#include "Diagnosticos.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "GestorIdiomas.h"
#include "Producto.h"
#include "qt/TextoQt.h"

using plataforma::Qs;

TfrmDiagnosticos::TfrmDiagnosticos(const TGestorIdiomas& idiomas, QWidget* padre)
    : QDialog(padre), idiomas_(idiomas) {
  setObjectName(QStringLiteral("frmDiagnosticos"));
  resize(560, 320);
  memoDiagnostico = new QPlainTextEdit(this);
  memoDiagnostico->setObjectName(QStringLiteral("memoDiagnostico"));
  memoDiagnostico->setReadOnly(true);
  // A fixed-width font without wrapping keeps the values in columns for copying.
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
  setWindowTitle(Qs(idiomas_.DameTexto("030")) + QStringLiteral(" - ") + Qs(idiomas_.DameTexto("DX04")));
  btnCerrar->setText(Qs(idiomas_.DameTexto("036")));
  QString texto = Qs(producto::kNombre) + QLatin1Char(' ') + Qs(producto::kVersion) +
                  QStringLiteral(", Qt ") + QString::fromLatin1(qVersion()) + QLatin1Char('\n');
  // With no lines, the header is followed only by the no-engine text.
  if (lineas.empty()) texto += Qs(idiomas_.DameTexto("VTB")) + QLatin1Char('\n');
  for (const auto& linea : lineas)
    texto += Qs(EnIdioma(idiomas_, plataforma::kRedaccionesDiagnostico, linea.etiqueta, linea.valores)) +
             QLatin1Char('\n');
  memoDiagnostico->setPlainText(texto);
  // show rather than exec leaves the window modeless; raise and activateWindow bring it forward if
  // it is already open.
  show();
  raise();
  activateWindow();
}

std::string TfrmDiagnosticos::Texto() const { return memoDiagnostico->toPlainText().toStdString(); }
