/*
 * A non-modal, always-on-top tool window that finds songs by a text in their display names,
 * optionally within one classification. AplicaIdioma sets the captions and refills the
 * classification combo, putting an "all" item without data at index 0. Button1Click folds the
 * text's case, asks the repository's Busca for matching rows, sorts them by title in the current
 * language's collation and then by number, and lists them. Each row keeps only the song's number
 * and visible name. On a double click those are checked again against the library before the
 * controller's select and play callbacks run.
 */
#include "UnitBusqueda.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

#include "GestorIdiomas.h"
#include "ListasBiblioteca.h"
#include "TRepositorio.h"
#include "Texto.h"
#include "qt/CursorEspera.h"
#include "qt/OrdenTextos.h"
#include "qt/TextoQt.h"

using plataforma::Qs;

namespace {

// What a row keeps of its song.
constexpr int kRolNumero = Qt::UserRole;
// Kept next to the number so a double click can tell when that number now belongs to a different
// song.
constexpr int kRolNombre = Qt::UserRole + 1;

// Only the weight changes: the widget's own family and size are copied and kept.
void PonNegrita(QWidget* w) {
  QFont f = w->font();
  f.setBold(true);
  w->setFont(f);
}

}  // namespace

// Tool plus stays-on-top keeps the window above the main one while it stays usable, and
// setModal(false) lets both take input.
TfrmBusqueda::TfrmBusqueda(const TGestorIdiomas& idiomas, const TRepositorio& repositorio,
                           SeleccionaNumero selecciona, PlayCancion play, QWidget* padre)
    : QDialog(padre, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      idiomas_(idiomas),
      repositorio_(repositorio),
      selecciona_(std::move(selecciona)),
      play_(std::move(play)) {
  setObjectName(QStringLiteral("frmBusqueda"));
  setModal(false);
  setSizeGripEnabled(true);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  lblClasificacion = new QLabel(Panel1);
  lblClasificacion->setObjectName(QStringLiteral("lblClasificacion"));
  cboClasifica = new QComboBox(Panel1);
  cboClasifica->setObjectName(QStringLiteral("cboClasifica"));
  PonNegrita(cboClasifica);
  lblBuscar = new QLabel(Panel1);
  lblBuscar->setObjectName(QStringLiteral("lblBuscar"));
  txtCadenaBuscar = new QLineEdit(Panel1);
  txtCadenaBuscar->setObjectName(QStringLiteral("txtCadenaBuscar"));
  PonNegrita(txtCadenaBuscar);
  Button1 = new QPushButton(Panel1);
  Button1->setObjectName(QStringLiteral("Button1"));
  // As the dialog's default button, Enter in the search box runs the search.
  Button1->setDefault(true);
  Button1->setAutoDefault(true);
  lbResultado = new QListWidget(this);
  lbResultado->setObjectName(QStringLiteral("lbResultado"));

  auto* capaPanel = new QGridLayout(Panel1);
  capaPanel->addWidget(lblClasificacion, 0, 0);
  capaPanel->addWidget(cboClasifica, 0, 1, 1, 2);
  capaPanel->addWidget(lblBuscar, 1, 0);
  capaPanel->addWidget(txtCadenaBuscar, 1, 1);
  capaPanel->addWidget(Button1, 1, 2);
  capaPanel->setColumnStretch(1, 1);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(Panel1);
  capa->addWidget(lbResultado, 1);
  resize(420, 360);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(lbResultado, &QListWidget::itemDoubleClicked, this, [this] { lbResultadoDblClick(); });
  // Texts come last because AplicaIdioma needs every widget to exist already.
  AplicaIdioma(idiomas_.DameIdiomaActual());
}

void TfrmBusqueda::AplicaIdioma(const std::string& codigo) {
  const auto t = [&](const char* c) { return idiomas_.DameTextoIdioma(codigo, c); };
  setWindowTitle(Qs(t("DB3")));
  RellenaComboClasificaciones(*cboClasifica, repositorio_, codigo);
  // The item for every classification carries no name and always comes first.
  cboClasifica->insertItem(0, Qs("<<" + t("V39") + ">>"));
  // Each refill, for example after a regeneration, resets the choice to "all" and drops the
  // earlier pick.
  cboClasifica->setCurrentIndex(0);
  lblClasificacion->setText(Qs(t("DB4")));
  lblBuscar->setText(Qs(t("DB2")));
  Button1->setText(Qs(t("DB1")));
  lbResultado->setToolTip(Qs(t("DB5")));
}

void TfrmBusqueda::Muestra() {
  // The window is centred over its parent only on the first show, so later shows keep wherever the
  // user moved it. colocada_ is set even without a parent.
  if (!colocada_ && parentWidget()) {
    QRect marco = frameGeometry();
    marco.moveCenter(parentWidget()->frameGeometry().center());
    move(marco.topLeft());
  }
  colocada_ = true;
  show();
  // These bring an already open window back to the front instead of only making it visible.
  raise();
  activateWindow();
}

void TfrmBusqueda::Button1Click() {
  plataforma::CursorEspera cursor;
  // Cleared before any early return, so an empty or failed search leaves no rows from the last
  // one.
  lbResultado->clear();
  const std::string texto = plataforma::PliegaCaso(txtCadenaBuscar->text().toStdString());
  // An empty text finds nothing.
  if (texto.empty()) return;
  // Item 0 is the only item inserted without data, so an invalid value means "all". Only a valid
  // value whose classification is gone stops the search.
  const QVariant elegida = cboClasifica->currentData();
  const TClasificacion* clasificacion = ClasificacionElegida(*cboClasifica, repositorio_);
  // A classification that is no longer in the library holds nothing.
  if (elegida.isValid() && !clasificacion) return;
  ListaTextos<TArchivoInst> filas;
  repositorio_.Busca(clasificacion, texto, filas, 2, true);
  // By title, then by number: the row's number suffix would outrank the title's letters.
  struct Encontrada {
    std::string nombre;
    const ElementoLista<TArchivoInst>* fila;
  };
  std::vector<Encontrada> ordenadas;
  ordenadas.reserve(filas.Cuenta());
  // The display name is read once per row so the comparator does not fetch it on every comparison.
  // The pointers stay valid because filas outlives ordenadas.
  for (const auto& f : filas.Elementos()) ordenadas.push_back({f.Objeto->DameNombreVisible(), &f});
  const plataforma::OrdenTextos orden(idiomas_.DameIdiomaActual());
  // Stable, so rows equal in both title and number keep Busca's order. For example, "Ana" 12 and
  // "Ana" 3 come out 3 then 12, and titles compare by the language's collation, not by bytes.
  std::stable_sort(ordenadas.begin(), ordenadas.end(), [&orden](const Encontrada& a, const Encontrada& b) {
    const int titulos = orden.Compara(a.nombre, b.nombre);
    return titulos != 0 ? titulos < 0 : a.fila->Objeto->Numero < b.fila->Objeto->Numero;
  });
  for (const Encontrada& f : ordenadas) {
    // The row shows the search row's Texto, and giving the list as parent inserts and owns the
    // item.
    auto* fila = new QListWidgetItem(Qs(f.fila->Texto), lbResultado);
    fila->setData(kRolNumero, f.fila->Objeto->Numero);
    fila->setData(kRolNombre, Qs(f.nombre));
  }
}

// The row's song is looked up again by its number; a song deleted since the search, or whose
// number now belongs to another song, is not played and its row goes.
void TfrmBusqueda::lbResultadoDblClick() {
  QListWidgetItem* fila = lbResultado->currentItem();
  // Without a selected current row, for example after a clear, nothing runs.
  if (!fila || !fila->isSelected()) return;
  const int numero = fila->data(kRolNumero).toInt();
  const TArchivoInst* cancion = CancionDeNumero(repositorio_, numero);
  if (!cancion || Qs(cancion->DameNombreVisible()) != fila->data(kRolNombre).toString()) {
    // takeItem hands ownership to the caller, so the unique_ptr deletes the removed row.
    std::unique_ptr<QListWidgetItem> quitada(lbResultado->takeItem(lbResultado->row(fila)));
    return;
  }
  // Select runs before play so play acts on the song just chosen. Either callback may be empty and
  // is then skipped.
  if (selecciona_) selecciona_(numero);
  if (play_) play_();
}
