#include "DialogoResultados.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

TDialogoResultados::TDialogoResultados(QWidget* dueno)
    : QDialog(dueno, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Memo_(new QPlainTextEdit(this)) {
  setObjectName("TDialogoResultados");
  setSizeGripEnabled(true);
  Memo_->setObjectName("Memo");
  Memo_->setReadOnly(true);
  Memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(Memo_);
  resize(560, 320);
}

void TDialogoResultados::PonTitulo(const std::string& titulo) {
  setWindowTitle(QString::fromStdString(titulo));
}

void TDialogoResultados::AnadeLinea(const std::string& linea) {
  Memo_->appendPlainText(QString::fromStdString(linea));
  lineas_.push_back(linea);
}

void TDialogoResultados::Muestra() {
  if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
    QRect marco = frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    move(marco.topLeft());
  }
  exec();
}
