/*
 * A modeless window for the subject references of one document; it deletes itself on close. The
 * constructor builds the controls, then Form_Load reads the document named by
 * estado.DocumentoActual and its header, stacks the header labels and has the panel list the
 * document's links. Searching, choosing and unlinking are done by catalogo::PanelReferencias,
 * which gets the window's controls and callbacks for the document, title, author, prompt text and
 * unlink button. The window's own handlers only pass the search and Enter on to it.
 */
#include "catalogue/AppeRefe.h"
#include "catalogue/panel_referencias.h"
#include "catalogue/referencias.h"

#include "app/aplicacion.h"
#include "platform/ui/colocacion.h"
#include "platform/ui/cuadros.h"
#include "platform/ui/iconos.h"
#include "platform/ui/manejadores.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Sizes are in twips, converted by ui::px and ui::cajaTwips. The header labels all start at
// kCabeceraX/kCabeceraY; Form_Load moves each one down below the previous.
constexpr int kAncho = 8040, kAlto = 6720;
constexpr int kCabeceraX = 240, kCabeceraY = 300, kCabeceraAncho = 7320;

// Sets the object name and returns the widget, so creating and naming fit in one expression.
template <typename T> T *nombrar(T *w, const char *nombre) {
  w->setObjectName(QLatin1String(nombre));
  return w;
}

} // namespace

AppeRefe::AppeRefe(Aplicacion &app, QWidget *padre)
    : QDialog(padre, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      app_(app) {
  setObjectName(QStringLiteral("AppeRefe"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  construir();
  Form_Load();
}

QString AppeRefe::msg(int n) const {
  return app_.TextoMensaje(n);
}

void AppeRefe::construir() {
  setFixedSize(ui::px(kAncho), ui::px(kAlto));
  SSFrame1 = nombrar(new QGroupBox(this), "SSFrame1");
  SSFrame1->setGeometry(ui::cajaTwips(120, 60, kAncho - 240, 5880));
  // Each label starts 240 twips high; the header labels are resized to their wrapped text later.
  auto etiqueta = [this](const char *nombre, int x, int y, int ancho) {
    auto *l = nombrar(new QLabel(SSFrame1), nombre);
    l->setGeometry(ui::cajaTwips(x, y, ancho, 240));
    return l;
  };
  LTitulo = etiqueta("LTitulo", kCabeceraX, kCabeceraY, kCabeceraAncho);
  LSubtitulo = etiqueta("LSubtitulo", kCabeceraX, kCabeceraY, kCabeceraAncho);
  LTOriginal = etiqueta("LTOriginal", kCabeceraX, kCabeceraY, kCabeceraAncho);
  LAutores = etiqueta("LAutores", kCabeceraX, kCabeceraY, kCabeceraAncho);
  LRegistro = etiqueta("LRegistro", kCabeceraX, kCabeceraY, kCabeceraAncho);
  for (QLabel *l : {LTitulo, LSubtitulo, LTOriginal, LAutores, LRegistro})
    l->setWordWrap(true);
  QFont negrita = LTitulo->font();
  negrita.setBold(true);
  LTitulo->setFont(negrita);

  Label1 = etiqueta("Label1", 240, 2220, 3480);
  Text1 = nombrar(new QLineEdit(SSFrame1), "Text1");
  Text1->setGeometry(ui::cajaTwips(240, 2460, 3480, 315));
  Text1->setMaxLength(33);
  List1 = nombrar(new QListWidget(SSFrame1), "List1");
  List1->setGeometry(ui::cajaTwips(240, 2880, 3480, 2820));
  Label2 = etiqueta("Label2", 3960, 2220, 3600);
  List3 = nombrar(new QListWidget(SSFrame1), "List3");
  List3->setGeometry(ui::cajaTwips(3960, 2460, 3600, 3240));
  // List2 and List4 are never shown; they are handed to the panel with the visible lists.
  List2 = nombrar(new QListWidget(SSFrame1), "List2");
  List4 = nombrar(new QListWidget(SSFrame1), "List4");
  List2->hide();
  List4->hide();

  // Each button gets an icon number and a caption message number, at x in twips, all on the row y
  // 6060.
  auto boton = [this](const char *nombre, int icono, int mensaje, int x) {
    QPushButton *b = ui::boton(this, QLatin1String(nombre), icono);
    b->setText(msg(mensaje));
    b->setGeometry(ui::cajaTwips(x, 6060, 1560, 480));
    return b;
  };
  BtnEliminar = boton("BtnEliminar", 111, 119, 120);
  BtnSalir = boton("BtnSalir", 102, 19, 4680);
  SSCommand1 = boton("SSCommand1", 103, 118, kAncho - 1680);

  catalogo::PanelReferencias::Ventana v;
  v.documento = [this] { return documento_; };
  // The text for a reference T: messages 122, 186, 321, 425, 123 and 314 around T, the stored
  // title and the author, the first three quoted with apostrophes.
  v.preguntaCrear = [this](const QString &T) {
    const QString apo = QStringLiteral("'");
    return msg(122) + apo + T + apo + msg(186) + apo + titulo_ + apo + msg(321) + apo + autor_ +
           QStringLiteral("' ") + msg(425) + QStringLiteral(".\n\n") + msg(123) + T +
           QLatin1Char(' ') + msg(314) + QLatin1Char('.');
  };
  v.titulo = [this] { return titulo_; };
  v.autor = [this] { return autor_; };
  // When the panel offers unlinking, the delete button is enabled or disabled, not shown or
  // hidden.
  v.ofrecerDesenlazar = [this](bool si) { BtnEliminar->setEnabled(si); };
  referencias_ = std::make_unique<catalogo::PanelReferencias>(
      app_, this,
      catalogo::PanelReferencias::Controles{Text1, SSCommand1, List1, List2, List3, List4,
                                            BtnEliminar},
      catalogo::OrdenEnlaces::PorNumero, std::move(v));

  ui::conectar(BtnSalir, &QPushButton::clicked, this, [this] { BtnSalir_Click(); });
  // Lets eventFilter see Enter in the search box and the list before they do.
  Text1->installEventFilter(this);
  List1->installEventFilter(this);
}

void AppeRefe::Form_Load() {
  setWindowTitle(msg(114));
  SSFrame1->setTitle(msg(114));
  Label1->setText(msg(116));
  Label2->setText(msg(117));

  // The document the prompt chose, read by its number: the window keeps to
  // it whatever the shared cursor does later.
  documento_ = catalogo::documentoDe(app_.conexion(), app_.estado.DocumentoActual);
  // Indices as used below: 0 title, 1 subtitle, 2 original title, 3 to 5 authors. value(i) gives
  // an empty string past the end, so a short or empty header only leaves labels hidden.
  const QStringList cabecera = catalogo::cabeceraDe(app_.conexion(), documento_.numero);
  auto campo = [&](int i) { return cabecera.value(i); };
  titulo_ = campo(0);
  autor_ = campo(3);

  // The header, stacked from the top with the stored values as they are.
  int y = ui::px(kCabeceraY);
  // Moves the label to the running y and gives it the height its wrapped text needs at its fixed
  // width, or the size hint when heightForWidth gives none, then advances y. For example, a title
  // that wraps to two lines pushes the next label down by two lines.
  auto colocar = [&y](QLabel *l, const QString &texto) {
    l->setText(texto);
    l->move(l->x(), y);
    const int alto = l->heightForWidth(l->width());
    l->resize(l->width(), alto > 0 ? alto : l->sizeHint().height());
    y += l->height();
  };
  colocar(LTitulo, titulo_);
  // Subtitle and original title appear only when stored; an empty one takes no space.
  for (const auto &[label, i] : {std::pair{LSubtitulo, 1}, {LTOriginal, 2}}) {
    label->setVisible(!campo(i).isEmpty());
    if (!campo(i).isEmpty())
      colocar(label, campo(i));
  }
  QString autores;
  // Each stored author is followed by ". ", so two authors give "A. B. ".
  for (int i : {3, 4, 5})
    if (!campo(i).isEmpty())
      autores += campo(i) + QStringLiteral(". ");
  LAutores->setVisible(!autores.isEmpty());
  if (!autores.isEmpty())
    colocar(LAutores, autores);
  colocar(LRegistro, msg(98) + QStringLiteral(": ") + QString::number(documento_.numero));

  // Both start disabled until the panel's callbacks or state enable them.
  BtnEliminar->setEnabled(false);
  SSCommand1->setEnabled(false);
  referencias_->listarEnlaces();
  ui::colocar(this);
  Text1->setFocus();
}

void AppeRefe::SSCommand1_Click() {
  referencias_->buscar();
}

void AppeRefe::List1_Click(int fila) {
  referencias_->elegir(fila);
}

void AppeRefe::BtnSalir_Click() {
  close();
}

void AppeRefe::reject() {
  // Esc goes through close(), the same path as the exit button.
  ui::atender([&] { close(); });
}

void AppeRefe::closeEvent(QCloseEvent *e) {
  ui::atender([&] {
    QWidget::closeEvent(e); // QDialog's would reject() and so close again
  });
}

// Enter in the search box searches, and Enter in the list chooses the current row; every other
// event goes on to QDialog.
bool AppeRefe::eventFilter(QObject *o, QEvent *e) {
  return ui::atender(
      [&] {
        if (e->type() != QEvent::KeyPress)
          return QDialog::eventFilter(o, e);
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
          return QDialog::eventFilter(o, e);
        // Enter looks up again even after a listing disabled the button.
        if (o == Text1) {
          SSCommand1_Click();
          return true;
        }
        // currentRow is -1 with no row selected; then Enter is passed on unhandled.
        if (o == List1 && List1->currentRow() >= 0) {
          List1_Click(List1->currentRow());
          return true;
        }
        return QDialog::eventFilter(o, e);
      },
      true);
}
