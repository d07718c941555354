/*
 * Builds the fixed-size about box. The product picture, with a translucent white panel, fills the
 * whole dialog, and labels, two link labels and an OK button sit over the panel at fixed pixel
 * positions. Texts come from the language manager in AplicaTextos, which runs at construction and
 * again in Ejecuta before each modal run, so the current language shows. Clicking a link hands an
 * address to the abre_ callback, and an empty callback does nothing.
 */
#include "UnitAcercaDe.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "EtiquetaEnlace.h"
#include "GestorIdiomas.h"
#include "ImagenProducto.h"
#include "Producto.h"
#include "qt/TextoQt.h"

using plataforma::Qs;

namespace {

// The picture with a light panel under the texts, so black labels and navy links stay legible
// over the gradient.
QPixmap FondoAcercaDe() {
  // The picture is drawn at the dialog's own size, 422 by 232.
  QImage imagen = DibujaImagenProducto(422, 232);
  QPainter p(&imagen);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 215));
  // The panel spans x 160 to 414 and y 70 to 224, covering the labels (x 172 to 408) and the OK
  // button (330 to 405, 193 to 218).
  p.drawRoundedRect(QRectF(160, 70, 254, 154), 8, 8);
  return QPixmap::fromImage(imagen);
}

}  // namespace

TAboutBox::TAboutBox(const TGestorIdiomas& idiomas, AbreDireccion abre, QWidget* padre)
    : QDialog(padre), idiomas_(idiomas), abre_(std::move(abre)) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  setFixedSize(422, 232);
  setAutoFillBackground(true);
  QPalette plata = palette();
  plata.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
  setPalette(plata);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  // Image1 is created first, so every later child is stacked above it.
  Image1->setGeometry(0, 0, 422, 232);
  Image1->setPixmap(FondoAcercaDe());

  auto etiqueta = [this](const char* nombre, int x, int y, int ancho) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(x, y, ancho, 18);
    return l;
  };
  L_NombreVersion = etiqueta("L_NombreVersion", 172, 78, 236);
  QFont negrita = L_NombreVersion->font();
  negrita.setBold(true);
  // The name line is bold at 1.25 times the size, which is why its height grows from 18 to 22.
  negrita.setPointSizeF(negrita.pointSizeF() * 1.25);
  L_NombreVersion->setFont(negrita);
  L_NombreVersion->setFixedHeight(22);
  Copyright = etiqueta("Copyright", 172, 104, 236);
  L_Derechos = etiqueta("L_Derechos", 172, 122, 236);
  Label1 = etiqueta("Label1", 172, 148, 60);
  Label2 = etiqueta("Label2", 172, 168, 60);

  auto enlace = [this](const char* nombre, int y, std::string_view direccion, std::string_view visible) {
    auto* e = new EtiquetaEnlace(this);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setGeometry(234, y, 176, 18);
    e->setText(Qs(visible));
    e->setToolTip(Qs(direccion));
    return e;
  };
  std::string_view web = producto::kWeb;
  std::string_view webVisible = web.substr(web.find("//") + 2);
  if (!webVisible.empty() && webVisible.back() == '/') webVisible.remove_suffix(1);
  LWEB = enlace("LWEB", 148, web, webVisible);
  // The actions capture this; the link labels are children of the dialog and are freed with it.
  LWEB->PonAccion([this] { LWEBClick(); });
  LEmail = enlace("LEmail", 168, producto::kCorreo, producto::kCorreo);
  LEmail->PonAccion([this] { LEmailClick(); });

  OKButton = new QPushButton(this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setGeometry(330, 193, 75, 25);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  AplicaTextos();
}

void TAboutBox::AplicaTextos() {
  setWindowTitle(Qs(idiomas_.DameTexto("032")));
  L_Derechos->setText(Qs(idiomas_.DameTexto("033")));
  // The registered sign and a space stand between the product name and its version.
  L_NombreVersion->setText(Qs(idiomas_.DameTexto("030")) + QStringLiteral("\u00ae ") + Qs(producto::kVersion));
  OKButton->setText(Qs(idiomas_.DameTexto("036")));
  Copyright->setText(Qs(idiomas_.DameTexto("VT4")));
  Label1->setText(Qs(idiomas_.DameTexto("VT2")));
  Label2->setText(Qs(idiomas_.DameTexto("VT3")));
}

// Enter means OK: the links come first in the tab order, so without this the web link would take
// the focus and open the page.
void TAboutBox::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // This runs after the base handler, so it overrides the focus the dialog gave on showing.
  OKButton->setFocus(Qt::OtherFocusReason);
}

int TAboutBox::Ejecuta() {
  AplicaTextos();
  // The texts are refreshed before every modal run, and the dialog's result code is returned.
  return exec();
}

// A desktop with no browser or mail program shows nothing.
void TAboutBox::LWEBClick() {
  if (abre_) abre_(std::string(producto::kWeb));
}

void TAboutBox::LEmailClick() {
  // The address gets the mailto scheme so the desktop hands it to the mail program.
  if (abre_) abre_("mailto:" + std::string(producto::kCorreo));
}
